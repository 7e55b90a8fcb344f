#include "SqlSum.h"

#include <limits>

namespace kova {

QString sqlSum(const QString &expression)
{
    // x is (x >> 32) * 2^32 + (x & (2^32 - 1)) for every 64-bit x; the shift rounds down, so the
    // lower parts are never negative. Their sum L carries into the upper sum H first: the total
    // is (H + (L >> 32)) * 2^32 + (L & (2^32 - 1)), whose product is the total less a part in
    // [0, 2^32) and so fits in 64 bits whenever the total is an amount, at the lower end too
    // (there H * 2^32 alone would leave the 64 bits before L brings it back). Past the range the
    // engine's integer arithmetic turns to REAL instead of failing. The engine computes the
    // repeated SUM of the lower parts once.
    return QStringLiteral("((SUM((%1) >> 32) + (SUM((%1) & 4294967295) >> 32)) * 4294967296 + (SUM((%1) & 4294967295) & 4294967295))")
        .arg(expression);
}

Money readSqlSum(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int) return Money::invalid();
    const qlonglong raw = v.toLongLong();
    return raw == std::numeric_limits<qlonglong>::min() ? Money::invalid() : Money::fromRaw(raw);
}

} // namespace kova
