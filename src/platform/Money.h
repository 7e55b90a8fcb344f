#pragma once
// Fixed-point money: 64-bit ten-thousandths, the range and precision of the original currency
// columns. Text conversions always use the Brazilian form ("1.234,56").
#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

namespace kova {

class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 raw) { Money m; m.m_raw = raw; return m; }
    static constexpr Money fromUnits(qint64 units) { return fromRaw(units * Scale); }
    // Whole cents, e.g. fromCents(123456) is 1.234,56.
    static constexpr Money fromCents(qint64 cents) { return fromRaw(cents * 100); }
    // A value: a Money as it is, a stored integer as ten-thousandths, a text as a Brazilian
    // amount; NULL and anything else read as 0.
    static Money fromVariant(const QVariant &v);

    // Brazilian amount text: optional "R$", sign before or after ("-3", "3-"), points between
    // thousands, one decimal comma. More than four decimals are rounded half to even.
    // Returns nothing when the text is not an amount (no digit, two commas, stray characters).
    static std::optional<Money> parse(QStringView text);

    constexpr qint64 raw() const { return m_raw; }
    QVariant toVariant() const { return QVariant::fromValue<qlonglong>(m_raw); }
    bool isZero() const { return m_raw == 0; }

    // "#,##0.00" in the Brazilian form ("1.234,50", "-3,00"); decimals rounded half away from zero.
    QString format(int decimals = 2, bool grouping = true) const;
    // Value as a double, only for display of ratios; never store it.
    long double toLongDouble() const { return static_cast<long double>(m_raw) / Scale; }

    constexpr Money operator+(Money o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Money operator-(Money o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr Money operator-() const { return fromRaw(-m_raw); }
    constexpr Money &operator+=(Money o) { m_raw += o.m_raw; return *this; }
    constexpr Money &operator-=(Money o) { m_raw -= o.m_raw; return *this; }
    constexpr Money operator*(qint64 k) const { return fromRaw(m_raw * k); }
    constexpr auto operator<=>(const Money &) const = default;

    // this * num / den, rounded half away from zero to ten-thousandths.
    Money mulDiv(qint64 num, qint64 den) const;
    // Percentage of part in whole (100 * part / whole); nothing when whole is zero.
    static std::optional<long double> percent(Money part, Money whole);

private:
    qint64 m_raw = 0;
};

// "##0.00" with a decimal comma and no thousands separator (percentages of the statements).
QString formatPercent(long double value);
// Brazilian number text with the given decimals and optional grouping, rounded half away from zero.
QString formatNumber(long double value, int decimals, bool grouping);

} // namespace kova

Q_DECLARE_METATYPE(kova::Money)
