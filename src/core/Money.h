#pragma once
// Fixed-point money: 64-bit ten-thousandths, the range and precision of a currency column. Text
// conversions always use the Brazilian form ("1.234,56").
//
// Arithmetic is checked: a sum, difference or product that leaves the range gives the invalid
// amount, and every operation on an invalid amount gives it again, so that an overflow at any
// step of a computation reaches its result. An invalid amount is never a number: format() shows
// "Valor Inválido.", toVariant() hands the database a value that every statement refuses, and
// the windows, checks and reports that compute amounts test isValid() before they show or
// store a result.
#include <QString>
#include <QVariant>
#include <compare>
#include <limits>
#include <optional>

namespace kova {

class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 raw) { Money m; m.m_raw = raw; return m; }
    // The result of a computation that left the range.
    static constexpr Money invalid() { return fromRaw(kInvalid); }
    static constexpr Money fromUnits(qint64 units) { return checkedMul(units, Scale); }
    // Whole cents, e.g. fromCents(123456) is 1.234,56.
    static constexpr Money fromCents(qint64 cents) { return checkedMul(cents, 100); }
    // A value: a Money as it is, a stored integer as ten-thousandths, a text as a Brazilian
    // amount; NULL and anything else read as 0.
    static Money fromVariant(const QVariant &v);

    // Brazilian amount text: optional "R$", sign before or after ("-3", "3-"), points between
    // thousands, one decimal comma. More than four decimals are rounded half to even.
    // Returns nothing when the text is not an amount (no digit, two commas, stray characters)
    // or lies outside the range (922.337.203.685.477,5807 either way).
    static std::optional<Money> parse(QStringView text);
    // The text has the form of an amount that parse reads but lies outside the range
    // ("922.337.203.685.477,59", "9999999999999999"): a typed amount the type cannot hold, which
    // is refused as such and never read as 0.
    static bool outOfRange(QStringView text);

    constexpr qint64 raw() const { return m_raw; }
    constexpr bool isValid() const { return m_raw != kInvalid; }
    // The stored form: ten-thousandths as an integer. An invalid amount is handed over as itself,
    // which the database layer refuses ("Valor Inválido."), so that it is never stored.
    QVariant toVariant() const;
    bool isZero() const { return m_raw == 0; }

    // "#,##0.00" in the Brazilian form ("1.234,50", "-3,00"); decimals rounded half away from
    // zero. An invalid amount shows "Valor Inválido.".
    QString format(int decimals = 2, bool grouping = true) const;

    constexpr Money operator+(Money o) const
    {
        qint64 r = 0;
        if (!isValid() || !o.isValid() || __builtin_add_overflow(m_raw, o.m_raw, &r)) return invalid();
        return fromRaw(r);
    }
    constexpr Money operator-(Money o) const
    {
        qint64 r = 0;
        if (!isValid() || !o.isValid() || __builtin_sub_overflow(m_raw, o.m_raw, &r)) return invalid();
        return fromRaw(r);
    }
    // The range is symmetric (the invalid amount lies below it), so a negation never leaves it.
    constexpr Money operator-() const { return isValid() ? fromRaw(-m_raw) : invalid(); }
    constexpr Money &operator+=(Money o) { return *this = *this + o; }
    constexpr Money &operator-=(Money o) { return *this = *this - o; }
    constexpr Money operator*(qint64 k) const { return isValid() ? checkedMul(m_raw, k) : invalid(); }
    constexpr auto operator<=>(const Money &) const = default;

    // this * num / den, rounded half away from zero to ten-thousandths; invalid when the result
    // leaves the range. A zero den gives 0.
    Money mulDiv(qint64 num, qint64 den) const;
    // a * b / c, rounded once, half away from zero, to `decimals` decimals (0 to 4). The product
    // is held in 128 bits, so the result is exact whenever it fits the range, however large the
    // product before the division; invalid when the result leaves the range or an operand is
    // invalid. A zero c gives 0. Percentages: ratio(part, fromUnits(100), whole, 2).
    static Money ratio(Money a, Money b, Money c, int decimals = 4);
    // Percentage of part in whole (100 * part / whole); nothing when whole is zero or either is
    // invalid.
    static std::optional<long double> percent(Money part, Money whole);

private:
    static constexpr qint64 kInvalid = std::numeric_limits<qint64>::min();
    static constexpr Money checkedMul(qint64 a, qint64 b)
    {
        qint64 r = 0;
        if (__builtin_mul_overflow(a, b, &r) || r == kInvalid) return invalid();
        return fromRaw(r);
    }
    qint64 m_raw = 0;
};

// "##0.00" with a decimal comma and no thousands separator (percentages of the statements).
QString formatPercent(long double value);
// Brazilian number text with the given decimals and optional grouping, rounded half away from zero.
QString formatNumber(long double value, int decimals, bool grouping);

} // namespace kova

Q_DECLARE_METATYPE(kova::Money)
