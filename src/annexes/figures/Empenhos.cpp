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

} // namespace

QString sqlPagoEAnulado(const QString &numero, bool ateLinha)
{
    // Sums of the engine's integers stop the statement when they leave the range; these never do.
    const QString ate = ateLinha ? QStringLiteral(" AND rowid <= ?") : QString();
    return QStringLiteral("(SELECT COALESCE(") + sqlSum(QStringLiteral("Valor_Pago")) +
           QStringLiteral(", 0) FROM tabAnexo14Pagamentos WHERE Numero_Empenho = ") + numero + ate +
           QStringLiteral(") + (SELECT COALESCE(") + sqlSum(QStringLiteral("Valor_Anulado")) +
           QStringLiteral(", 0) FROM tabAnexo14Anulacoes WHERE Numero_Empenho = ") + numero + ate + u')';
}

Money pagoEAnulado(const QSqlDatabase &db, const QString &numeroEmpenho, bool *ok)
{
    SqlQuery q(db, QStringLiteral("SELECT ") + sqlPagoEAnulado(QStringLiteral("?")));
    const bool done = q.exec({numeroEmpenho, numeroEmpenho}) && q.next();
    marca(ok, done);
    return done ? readSqlSum(q.value(0)) : Money();
}

Money saldoEmpenho(const QSqlDatabase &db, const QString &numeroEmpenho, bool *ok)
{
    SqlQuery q(db, QStringLiteral("SELECT COALESCE((SELECT Valor_Empenhado FROM tabAnexo14Movimento WHERE Numero_Empenho = ? "
                                  "LIMIT 1), 0) - (") +
                       sqlPagoEAnulado(QStringLiteral("?")) + u')');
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
                       sqlPagoEAnulado(QStringLiteral("e.Numero_Empenho")) +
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
