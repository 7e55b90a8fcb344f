#include "Empenhos.h"

#include "Database.h"

#include <QSqlError>

namespace kova::anexo14 {

namespace {

void marca(bool *ok, bool value)
{
    if (ok) *ok = value;
}

// The paid and annulled total of one commitment, the number bound twice; the two sums run on
// the number's indexes.
const char *kPagoAnulado = "(SELECT COALESCE(SUM(Valor_Pago), 0) FROM tabAnexo14Pagamentos WHERE Numero_Empenho = ?) + "
                           "(SELECT COALESCE(SUM(Valor_Anulado), 0) FROM tabAnexo14Anulacoes WHERE Numero_Empenho = ?)";

} // namespace

Money pagoEAnulado(const QSqlDatabase &db, const QString &numeroEmpenho, bool *ok)
{
    SqlQuery q(db, QStringLiteral("SELECT ") + QString::fromLatin1(kPagoAnulado));
    const bool done = q.exec({numeroEmpenho, numeroEmpenho}) && q.next();
    marca(ok, done);
    return done ? q.money(0) : Money();
}

Money saldoEmpenho(const QSqlDatabase &db, const QString &numeroEmpenho, Money valor, bool *ok)
{
    bool done = false;
    const Money gasto = pagoEAnulado(db, numeroEmpenho, &done);
    marca(ok, done);
    return done ? valor - gasto : Money();
}

Money saldoEmpenho(const QSqlDatabase &db, const QString &numeroEmpenho, bool *ok)
{
    SqlQuery q(db, QStringLiteral("SELECT COALESCE((SELECT Valor_Empenhado FROM tabAnexo14Movimento WHERE Numero_Empenho = ? "
                                  "LIMIT 1), 0) - (") +
                       QString::fromLatin1(kPagoAnulado) + u')');
    const bool done = q.exec({numeroEmpenho, numeroEmpenho, numeroEmpenho}) && q.next();
    marca(ok, done);
    return done ? q.money(0) : Money();
}

QStringList empenhosExcedidos(const QSqlDatabase &db, const QString &bimReferencia, bool *ok)
{
    // The payments and annulments are summed once per commitment number, only for the
    // numbers of the period's commitments, and joined to them.
    SqlQuery q(db, QStringLiteral(
                       "WITH e AS (SELECT Numero_Empenho, COALESCE(Valor_Empenhado, 0) AS Valor FROM tabAnexo14Movimento "
                       "WHERE BimReferencia = ?), "
                       "g AS (SELECT Numero_Empenho, SUM(Valor_Pago) AS Valor FROM tabAnexo14Pagamentos "
                       "WHERE Numero_Empenho IN (SELECT Numero_Empenho FROM e) GROUP BY Numero_Empenho "
                       "UNION ALL SELECT Numero_Empenho, SUM(Valor_Anulado) FROM tabAnexo14Anulacoes "
                       "WHERE Numero_Empenho IN (SELECT Numero_Empenho FROM e) GROUP BY Numero_Empenho), "
                       "s AS (SELECT Numero_Empenho, SUM(COALESCE(Valor, 0)) AS Gasto FROM g GROUP BY Numero_Empenho) "
                       "SELECT e.Numero_Empenho FROM e JOIN s ON s.Numero_Empenho = e.Numero_Empenho "
                       "WHERE e.Valor < s.Gasto ORDER BY e.Numero_Empenho"));
    QStringList numeros;
    const bool done = q.exec({bimReferencia});
    while (done && q.next()) numeros << q.text(0);
    const bool read = done && !q.raw().lastError().isValid();
    marca(ok, read);
    if (!read) {
        if (done) Db::setFailure(q.raw().lastError());
        return {};
    }
    return numeros;
}

} // namespace kova::anexo14
