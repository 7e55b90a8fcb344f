/*
 * Reads annex III's net current revenue for a period from line "3", under the "TOT" key built from
 * the period's last two digits.
 */
#include "ReceitaCorrenteLiquida.h"

#include "Database.h"

namespace kova::anexo03 {

QString chaveTotal(const QString &bimestre) { return QStringLiteral("TOT") + bimestre; }
QString chavePrevisao(const QString &bimestre) { return QStringLiteral("PA") + bimestre; }

std::optional<Money> receitaDoAnexo03(const QSqlDatabase &db, const QString &bimReferencia, bool *ok)
{
    SqlQuery q(db, QStringLiteral("SELECT valor FROM tabAnexo03Movimento WHERE campo = ? AND AnoMes = ?"));
    // Only the last two characters of the period pick the key, so "200403" looks up "TOT03".
    const bool good = q.exec({QStringLiteral("3"), chaveTotal(bimReferencia.right(2))});
    if (ok) *ok = good;
    if (good && q.next()) return q.money(0);
    return std::nullopt;
}

Money receitaCorrenteLiquida(const QSqlDatabase &db, const QString &bimReferencia, bool *ok)
{
    return receitaDoAnexo03(db, bimReferencia, ok).value_or(Money());
}

} // namespace kova::anexo03
