#include "Empenhos.h"

#include "Database.h"
#include "SqlSum.h"

#include <QSqlError>

namespace kova::anexo14 {

namespace {

void marca(bool *ok, bool value)
{
    if (ok) *ok = value;
}

// The paid and annulled total of a commitment: the number bound as "?" (given twice) or the
// column e.Numero_Empenho of the outer query; the two sums run on the number's covering indexes.
// Sums of the engine's integers stop the statement when they leave the range; these never do
// (sqlSum), and a total out of range is a REAL, above any committed amount.
enum class NumeroEmpenho { Parametro, Coluna };
QString pagoAnulado(NumeroEmpenho numero)
{
    const QString chave = numero == NumeroEmpenho::Parametro ? QStringLiteral("?") : QStringLiteral("e.Numero_Empenho");
    return QStringLiteral("(SELECT COALESCE(") + sqlSum(QStringLiteral("Valor_Pago")) +
           QStringLiteral(", 0) FROM tabAnexo14Pagamentos WHERE Numero_Empenho = ") + chave + QStringLiteral(") + (SELECT COALESCE(") +
           sqlSum(QStringLiteral("Valor_Anulado")) + QStringLiteral(", 0) FROM tabAnexo14Anulacoes WHERE Numero_Empenho = ") + chave +
           u')';
}

} // namespace

Money pagoEAnulado(const QSqlDatabase &db, const QString &numeroEmpenho, bool *ok)
{
    SqlQuery q(db, QStringLiteral("SELECT ") + pagoAnulado(NumeroEmpenho::Parametro));
    const bool done = q.exec({numeroEmpenho, numeroEmpenho}) && q.next();
    marca(ok, done);
    return done ? readSqlSum(q.value(0)) : Money();
}

Money saldoEmpenho(const QSqlDatabase &db, const QString &numeroEmpenho, bool *ok)
{
    SqlQuery q(db, QStringLiteral("SELECT COALESCE((SELECT Valor_Empenhado FROM tabAnexo14Movimento WHERE Numero_Empenho = ? "
                                  "LIMIT 1), 0) - (") +
                       pagoAnulado(NumeroEmpenho::Parametro) + u')');
    const bool done = q.exec({numeroEmpenho, numeroEmpenho, numeroEmpenho}) && q.next();
    marca(ok, done);
    return done ? readSqlSum(q.value(0)) : Money();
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
