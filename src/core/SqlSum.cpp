#include "SqlSum.h"

#include <limits>

namespace kova {

QString sqlSum(const QString &expression)
{
    // (x >> 32) * 2^32 + (x & (2^32 - 1)) is x for every 64-bit x; the shift rounds down, so the
    // lower parts are never negative and the upper sum times 2^32 never exceeds a total that
    // fits. Past the range the engine's integer arithmetic turns to REAL instead of failing.
    return QStringLiteral("(SUM((%1) >> 32) * 4294967296 + SUM((%1) & 4294967295))").arg(expression);
}

Money readSqlSum(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int) return Money::invalid();
    const qlonglong raw = v.toLongLong();
    return raw == std::numeric_limits<qlonglong>::min() ? Money::invalid() : Money::fromRaw(raw);
}

} // namespace kova
