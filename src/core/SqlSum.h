#pragma once
// Sums of amounts in SQL that never stop the statement. The engine's SUM of integers fails the
// whole statement ("integer overflow") as soon as a running total leaves the 64-bit range, so a
// bimester holding a few huge amounts could not be read at all. sqlSum sums each value's
// upper and lower 32 bits apart (neither sum can leave the range for any number of rows a
// table holds) and puts them together: an integer, exact, for every total that lies in the
// range of the amounts, either end; a REAL once it does not, which readSqlSum reads as the
// invalid amount.
#include "Money.h"

#include <QString>
#include <QVariant>

namespace kova {

// SQL text of the sum of an expression of amounts (ten-thousandths stored as INTEGER); NULL
// when no value was summed, like SUM. The expression is SQL text of the program's own, never
// typed text.
QString sqlSum(const QString &expression);
// A value of a sqlSum column: an integer as ten-thousandths, NULL as 0, anything else (the REAL
// of a total out of range) as the invalid amount.
Money readSqlSum(const QVariant &v);

} // namespace kova
