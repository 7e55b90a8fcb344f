#pragma once
// The body's three responsible persons, one row per bimester each: their tables and columns in
// table order, and the copy of a person into a new bimester.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kova {

enum class Responsavel { Informacao, Preenchimento, Contabilidade };

inline constexpr Responsavel kResponsaveis[] = {Responsavel::Informacao, Responsavel::Preenchimento,
                                                Responsavel::Contabilidade};

QString tabelaResponsavel(Responsavel r);
// Every column of the table in its order, BimReferencia first.
const QStringList &colunasResponsavel(Responsavel r);
// The columns after BimReferencia, joined by ", " (for statements that name them all).
QString listaColunasDados(Responsavel r);

// Copies into the bimester the row of the latest earlier bimester that has one, unless the
// bimester has its own row already. Every column is copied as it is (NULL stays NULL).
// Returns false (Err() filled) when the copy fails; nothing is written then.
bool CopiaResponsavel(const QSqlDatabase &db, Responsavel r, const QString &bimReferencia);

} // namespace kova
