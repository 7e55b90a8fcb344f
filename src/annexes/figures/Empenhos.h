#pragma once
// Annex XIV's commitments as the other code reads them: the balance of a commitment (its value
// less what was paid and annulled against its number in every bimester) and the over-spent
// commitments of a bimester. (Whether a number is registered: Registros.h.) The database is
// passed in; every look-up runs on the indexed commitment numbers, one query each.
#include "Money.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kova::anexo14 {

// SQL text of a commitment's paid and annulled total over every bimester: the sums of its
// payments and of its annulments, each read from its covering index by commitment. `numero` is
// "?" (a parameter for each sum) or a column of the outer query. With `ateLinha`, each sum takes
// the rows up to the rowid of a further parameter after its number's (the rows stored before
// some were added). A sum out of range is a REAL, above any committed amount (sqlSum).
QString sqlPagoEAnulado(const QString &numero, bool ateLinha = false);

// The sum of the commitment's payments and annulments over every bimester (0 without any).
// ok is false (Err() filled) when the query fails; the result is then 0.
Money pagoEAnulado(const QSqlDatabase &db, const QString &numeroEmpenho, bool *ok = nullptr);

// The balance with the commitment's stored value (a number is registered once over every
// bimester); a number without a commitment has the value 0.
Money saldoEmpenho(const QSqlDatabase &db, const QString &numeroEmpenho, bool *ok = nullptr);

// A change that takes the balance from `antes` to `depois` is refused only when it lowers the
// balance below zero: a balance already negative (a reinforcement imported later) may still be
// raised, and a payment or annulment may still be reduced.
inline bool saldoRecusado(Money antes, Money depois) { return depois < Money() && depois < antes; }

// The numbers of the period's commitments whose payments and annulments of every bimester
// exceed the committed value, in number order: one query over the bimester's commitments, each
// with its two sums read from their indexes.
QStringList empenhosExcedidos(const QSqlDatabase &db, const QString &bimReferencia, bool *ok = nullptr);

} // namespace kova::anexo14
