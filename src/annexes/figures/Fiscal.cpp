/*
 * Computes percentage shares of amounts in the money scale with two decimals and formats them for
 * the fiscal statements. An invalid input gives an invalid result, not a number.
 */
#include "Fiscal.h"

namespace kova::fiscal {

Money percentual(Money parte, Money todo)
{
    if (!parte.isValid() || !todo.isValid()) return Money::invalid();
    if (todo.isZero()) return {};
    return Money::ratio(parte, Money::fromUnits(100), todo, 2);
}

Money percentualDaRcl(Money parte, Money rcl)
{
    if (!parte.isValid() || !rcl.isValid()) return Money::invalid();
    return rcl > Money() ? percentual(parte, rcl) : Money();
}

Money aplicaPercentual(Money parte, int centesimos) { return parte.mulDiv(centesimos, 10000); }

QString semAgrupar(Money valor) { return valor.format(2, false); }

QString semZeroInicial(Money valor)
{
    QString t = valor.format(2, true);
    if (t == QLatin1String("0,00")) return t;
    // Below one, the leading zero is dropped, so "0,50" reads ",50" and "-0,50" reads "-,50". Zero
    // itself was returned whole above.
    if (t.startsWith(QLatin1String("0,"))) t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0,"))) t.remove(1, 1);
    return t;
}

} // namespace kova::fiscal
