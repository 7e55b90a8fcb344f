#include "ReceitaCorrenteLiquida.h"

#include "Database.h"

namespace kova::anexo03 {

QString chaveTotal(const QString &bimestre) { return QStringLiteral("TOT") + bimestre; }
QString chavePrevisao(const QString &bimestre) { return QStringLiteral("PA") + bimestre; }

Money receitaCorrenteLiquida(const QSqlDatabase &db, const QString &bimReferencia, bool *ok)
{
    SqlQuery q(db, QStringLiteral("SELECT valor FROM tabAnexo03Movimento WHERE campo = ? AND AnoMes = ?"));
    const bool good = q.exec({QStringLiteral("3"), chaveTotal(bimReferencia.right(2))});
    if (ok) *ok = good;
    return good && q.next() ? q.money(0) : Money();
}

} // namespace kova::anexo03
