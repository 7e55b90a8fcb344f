#include "Empenhos.h"

#include "Database.h"

#include <QSqlError>

namespace kova::anexo14 {

namespace {

void marca(bool *ok, bool value)
{
    if (ok) *ok = value;
}

// The paid and annulled total of a commitment: the number bound as "?" (given twice) or the
// column e.Numero_Empenho of the outer query; the two sums run on the number's covering indexes.
enum class NumeroEmpenho { Parametro, Coluna };
QString pagoAnulado(NumeroEmpenho numero)
{
    if (numero == NumeroEmpenho::Parametro)
        return QStringLiteral("(SELECT COALESCE(SUM(Valor_Pago), 0) FROM tabAnexo14Pagamentos WHERE Numero_Empenho = ?) + "
                              "(SELECT COALESCE(SUM(Valor_Anulado), 0) FROM tabAnexo14Anulacoes WHERE Numero_Empenho = ?)");
    return QStringLiteral("(SELECT COALESCE(SUM(Valor_Pago), 0) FROM tabAnexo14Pagamentos WHERE Numero_Empenho = e.Numero_Empenho) + "
                          "(SELECT COALESCE(SUM(Valor_Anulado), 0) FROM tabAnexo14Anulacoes WHERE Numero_Empenho = e.Numero_Empenho)");
}

} // namespace

Money pagoEAnulado(const QSqlDatabase &db, const QString &numeroEmpenho, bool *ok)
{
    SqlQuery q(db, QStringLiteral("SELECT ") + pagoAnulado(NumeroEmpenho::Parametro));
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
                       pagoAnulado(NumeroEmpenho::Parametro) + u')');
    const bool done = q.exec({numeroEmpenho, numeroEmpenho, numeroEmpenho}) && q.next();
    marca(ok, done);
    return done ? q.money(0) : Money();
}

QStringList empenhosExcedidos(const QSqlDatabase &db, const QString &bimReferencia, bool *ok)
{
    // The bimester's commitments in the order of their key, each with the paid and annulled
    // totals of its number read from their covering indexes (on the year body two correlated
    // sums take less than a join grouped by commitment: tools/bench_submission times both).
    SqlQuery q(db, QStringLiteral("SELECT e.Numero_Empenho FROM tabAnexo14Movimento e "
                                  "WHERE e.BimReferencia = ? AND COALESCE(e.Valor_Empenhado, 0) < ") +
                       pagoAnulado(NumeroEmpenho::Coluna) +
                       QStringLiteral(" ORDER BY e.Numero_Empenho"));
    QStringList numeros;
    const bool done = q.exec({bimReferencia});
    while (done && q.next()) numeros << q.text(0);
    const bool read = done && !q.raw().lastError().isValid();
    marca(ok, read);
    if (!read) {
        if (done) Db::setFailure(q.raw().lastError(), q.raw().driver());
        return {};
    }
    return numeros;
}

} // namespace kova::anexo14
