/*
 * Tells whether a bid process number is stored in annex XIII's movement table, limited to one
 * bimester unless the key is empty.
 */
#include "Licitacoes.h"

#include "Database.h"

namespace kova::anexo13 {

bool processoExiste(const QSqlDatabase &db, const QString &numeroProcesso, const QString &bimReferencia, bool *ok)
{
    SqlQuery q(db, bimReferencia.isEmpty()
                       ? QStringLiteral("SELECT 1 FROM tabAnexo13Movimento WHERE Numero_Processo = ? LIMIT 1")
                       : QStringLiteral("SELECT 1 FROM tabAnexo13Movimento WHERE Numero_Processo = ? AND BimReferencia = ? LIMIT 1"));
    const bool done = bimReferencia.isEmpty() ? q.exec({numeroProcesso}) : q.exec({numeroProcesso, bimReferencia});
    // Set ok to separate a failed query from an absent process, because both return false.
    if (ok) *ok = done;
    return done && q.next();
}

} // namespace kova::anexo13
