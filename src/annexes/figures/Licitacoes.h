#pragma once
// Annex XIII's bid processes as the other code reads them: whether a process number is
// registered (in a bimester, or in any). The database is passed in.
#include <QSqlDatabase>
#include <QString>

namespace kova::anexo13 {

// A process with this number exists in the bimester, or in any bimester when bimReferencia is
// empty. ok is false (Err() filled) when the query fails.
bool processoExiste(const QSqlDatabase &db, const QString &numeroProcesso, const QString &bimReferencia = QString(),
                    bool *ok = nullptr);

} // namespace kova::anexo13
