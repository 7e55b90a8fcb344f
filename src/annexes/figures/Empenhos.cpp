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
    // Grouped by commitment, in the order of its key: the payments joined on their (covering)
    // index, the annulments summed beside them on theirs.
    SqlQuery q(db, QStringLiteral(
                       "SELECT e.Numero_Empenho FROM tabAnexo14Movimento e "
                       "LEFT JOIN tabAnexo14Pagamentos p ON p.Numero_Empenho = e.Numero_Empenho "
                       "WHERE e.BimReferencia = ? GROUP BY e.Numero_Empenho "
                       "HAVING MAX(COALESCE(e.Valor_Empenhado, 0)) < COALESCE(SUM(p.Valor_Pago), 0) + "
                       "(SELECT COALESCE(SUM(a.Valor_Anulado), 0) FROM tabAnexo14Anulacoes a WHERE a.Numero_Empenho = e.Numero_Empenho) "
                       "ORDER BY e.Numero_Empenho"));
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
