/*
 * Implements Money's text, variant and rounding conversions. parse turns Brazilian amount text
 * into ten-thousandths, with half-to-even rounding and overflow checks; outOfRange and fromVariant
 * build on it. format and formatNumber share groupDigits for the thousands points. mulDiv and
 * ratio both go through roundedQuotient, which divides a 128-bit product with half-away-from-zero
 * rounding and checks the range.
 */
#include "Money.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kova {

Money Money::fromVariant(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return {};
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>();
    // Text is an amount in the Brazilian form; a stored integer is ten-thousandths.
    if (v.metaType() == QMetaType::fromType<QString>()) return parse(v.toString()).value_or(Money{});
    bool ok = false;
    // Any other type that converts to an integer is read as ten-thousandths; one that does not
    // convert gives 0.
    const qlonglong r = v.toLongLong(&ok);
    return ok ? fromRaw(r) : Money{};
}

std::optional<Money> Money::parse(QStringView text)
{
    QStringView t = text.trimmed();
    bool negative = false;
    // The currency mark may come before or after a leading sign, so "R$ -3" and "-R$ 3" both read
    // as -3.
    if (t.startsWith(QLatin1String("R$"))) t = t.mid(2).trimmed();
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.front() == u'-';
        t = t.mid(1).trimmed();
        if (t.startsWith(QLatin1String("R$"))) t = t.mid(2).trimmed();
    } else if (t.endsWith(u'-')) {
        negative = true;
        t = t.chopped(1).trimmed();
    }
    if (t.isEmpty()) return std::nullopt;

    // Integer part: digits with points between thousands (the points are ignored).
    qint64 units = 0;
    int digits = 0;
    qsizetype i = 0;
    // Largest integer part whose scaling by Scale still fits qint64; checking it inside the loop
    // stops a long digit string from overflowing units.
    const qint64 maxUnits = std::numeric_limits<qint64>::max() / Scale;
    for (; i < t.size() && t[i] != u','; ++i) {
        const QChar c = t[i];
        if (c == u'.') continue;
        // isDigit also accepts non-ASCII digits; the second test keeps only 0-9.
        if (!c.isDigit() || c.unicode() > '9') return std::nullopt;
        units = units * 10 + (c.unicode() - '0');
        if (units > maxUnits) return std::nullopt;
        ++digits;
    }
    // Fraction: up to four digits kept, the rest decides the rounding (half to even).
    qint64 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < t.size()) {
        ++i; // the comma
        QString rest;
        for (; i < t.size(); ++i) {
            const QChar c = t[i];
            if (!c.isDigit() || c.unicode() > '9') return std::nullopt;
            rest += c;
            ++digits;
        }
        for (; fracDigits < 4 && fracDigits < rest.size(); ++fracDigits)
            frac = frac * 10 + (rest[fracDigits].unicode() - '0');
        for (int k = fracDigits; k < 4; ++k) frac *= 10;
        if (rest.size() > 4) {
            const int first = rest[4].unicode() - '0';
            bool beyond = false;
            for (qsizetype k = 5; k < rest.size(); ++k) beyond = beyond || rest[k] != u'0';
            // Half to even on the fifth decimal: "0,00005" keeps 0 (frac even), "0,00015" rounds
            // to 0,0002, and "0,000051" rounds up because a later digit is nonzero.
            roundUp = first > 5 || (first == 5 && (beyond || (frac % 2) == 1));
        }
    }
    // digits counts both parts, so "." alone is refused while ",5" reads as 0,5.
    if (digits == 0) return std::nullopt;
    // The whole range of the type, and nothing past it (922.337.203.685.477,5807 at most).
    qint64 raw = 0;
    // The sign is applied after the checked build, so the negative limit mirrors the positive one
    // and qint64 min, the invalid marker, is never produced.
    if (__builtin_mul_overflow(units, Scale, &raw) || __builtin_add_overflow(raw, frac + (roundUp ? 1 : 0), &raw))
        return std::nullopt;
    return fromRaw(negative ? -raw : raw);
}

bool Money::outOfRange(QStringView text)
{
    if (parse(text)) return false;
    // The same text with every digit 0 reads as an amount exactly when only the range refused it.
    QString zeros = text.toString();
    for (QChar &c : zeros)
        if (c.isDigit() && c.unicode() <= '9') c = u'0';
    return parse(zeros).has_value();
}

static QString groupDigits(const QString &intDigits)
{
    QString out;
    const int n = int(intDigits.size());
    for (int k = 0; k < n; ++k) {
        // A point goes before each digit that starts a group of three counted from the right:
        // "1234567" becomes "1.234.567".
        if (k > 0 && (n - k) % 3 == 0) out += u'.';
        out += intDigits[k];
    }
    return out;
}

QVariant Money::toVariant() const
{
    return isValid() ? QVariant::fromValue<qlonglong>(m_raw) : QVariant::fromValue(*this);
}

QString Money::format(int decimals, bool grouping) const
{
    if (!isValid()) return QStringLiteral("Valor Inválido.");
    decimals = std::clamp(decimals, 0, 4);
    qint64 div = 1;
    for (int k = decimals; k < 4; ++k) div *= 10;
    const bool negative = m_raw < 0;
    // |raw| rounded half away from zero to the shown decimals.
    const quint64 mag = negative ? quint64(-(m_raw + 1)) + 1 : quint64(m_raw);
    // With two decimals div is 100: raw 12345 gives (12345+50)/100 = 123, shown "1,23"; raw -5
    // gives 0 and shows "0,00" with no sign.
    const quint64 scaled = (mag + quint64(div / 2)) / quint64(div);
    qint64 unitDiv = 1;
    for (int k = 0; k < decimals; ++k) unitDiv *= 10;
    const quint64 units = scaled / quint64(unitDiv);
    const quint64 frac = scaled % quint64(unitDiv);
    QString s = QString::number(units);
    if (grouping) s = groupDigits(s);
    if (decimals > 0) s += u',' + QString::number(frac).rightJustified(decimals, u'0');
    if (negative && scaled != 0) s.prepend(u'-');
    return s;
}

// p / d rounded half away from zero to a multiple of `unit` ten-thousandths; invalid outside
// the range. Both fit 128 bits with room to spare: |p| < 2^126, 0 < |d| < 2^78.
static Money roundedQuotient(__int128 p, __int128 d, qint64 unit)
{
    // The unit is folded into the divisor so the quotient counts whole steps of unit; multiplying
    // back afterwards puts the raw value on that grid.
    d *= unit;
    if (d < 0) {
        p = -p;
        d = -d;
    }
    const bool negative = p < 0;
    const __int128 mag = negative ? -p : p;
    __int128 q = mag / d;
    // A remainder of at least half the divisor rounds the magnitude up, which is half away from
    // zero once the sign returns.
    if ((mag % d) * 2 >= d) ++q;
    q *= unit;
    // Only the upper limit needs checking: q is a magnitude, so its negation stays above qint64
    // min.
    if (q > std::numeric_limits<qint64>::max()) return Money::invalid();
    return Money::fromRaw(static_cast<qint64>(negative ? -q : q));
}

Money Money::mulDiv(qint64 num, qint64 den) const
{
    if (den == 0) return {};
    if (!isValid()) return invalid();
    return roundedQuotient(static_cast<__int128>(m_raw) * num, den, 1);
}

Money Money::ratio(Money a, Money b, Money c, int decimals)
{
    if (!a.isValid() || !b.isValid() || !c.isValid()) return invalid();
    if (c.isZero()) return {};
    qint64 unit = 1;
    // decimals 2 gives unit 100: a raw quotient of 123456,7 becomes 1234,567 steps, rounds to
    // 1235, and returns raw 123500 (12,35).
    for (int k = std::clamp(decimals, 0, 4); k < 4; ++k) unit *= 10;
    return roundedQuotient(static_cast<__int128>(a.m_raw) * b.m_raw, c.m_raw, unit);
}

std::optional<long double> Money::percent(Money part, Money whole)
{
    if (whole.isZero() || !part.isValid() || !whole.isValid()) return std::nullopt;
    // Computed in long double, so the result is a plain number that is not rounded to Money's
    // grid.
    return static_cast<long double>(part.raw()) * 100.0L / static_cast<long double>(whole.raw());
}

QString formatNumber(long double value, int decimals, bool grouping)
{
    // Infinite or NaN values give an empty text.
    if (!std::isfinite(static_cast<double>(value))) return QString();
    long double scale = 1;
    for (int k = 0; k < decimals; ++k) scale *= 10;
    const bool negative = value < 0;
    // Example: 1234,567 with two decimals scales to 123456,7, rounds to 123457, and prints
    // "1.234,57" when grouped.
    const long double mag = std::round(std::fabs(value) * scale); // half away from zero
    const auto scaled = static_cast<unsigned long long>(mag);
    const auto unitDiv = static_cast<unsigned long long>(scale);
    QString s = QString::number(scaled / unitDiv);
    if (grouping) s = groupDigits(s);
    if (decimals > 0) s += u',' + QString::number(scaled % unitDiv).rightJustified(decimals, u'0');
    if (negative && scaled != 0) s.prepend(u'-');
    return s;
}

// Two decimals with no grouping: 1234,5 gives "1234,50".
QString formatPercent(long double value) { return formatNumber(value, 2, false); }

} // namespace kova
