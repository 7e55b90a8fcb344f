#pragma once
// Shared pieces of the fiscal management statements (annexes XV to XIX): the share of an amount
// in the net current revenue, kept in the money scale with two decimals, and the display forms
// that those statements use for it.
#include "Money.h"

#include <QString>

namespace kova::fiscal {

// 100 * parte / todo rounded half away from zero to two decimals, in the money scale (12,34 %
// is the amount 12,34); 0 when todo is zero; out of range when either amount is.
Money percentual(Money parte, Money todo);
// The share of parte in a net current revenue that may be negative: percentual while the revenue
// is above zero, else 0; out of range when either amount is.
Money percentualDaRcl(Money parte, Money rcl);
// parte * centesimos / 10000: an amount times a percentage given in hundredths (5130 = 51,30 %).
Money aplicaPercentual(Money parte, int centesimos);

// "##0.00": two decimals, no thousands separator (1234,50).
QString semAgrupar(Money valor);
// Grouped with two decimals and no leading zero below one (",50", "1.234,50"); zero itself
// reads "0,00".
QString semZeroInicial(Money valor);

} // namespace kova::fiscal
