/*
 * Reads the amendments of voluntary transfers. It fetches one amendment's stored text by bimester,
 * process, expense element and number, and gives the grid's query text, which lists every
 * bimester's amendments.
 */
#include "Anexo21Dados.h"

#include "Database.h"

namespace kova::anexo21 {

std::optional<QString> termoAditivo(const QSqlDatabase &db, const QString &bimReferencia, const QString &processo,
                                    const QString &elemento, const QString &numero)
{
    SqlQuery q(db, QStringLiteral("SELECT Termo_Aditivo FROM tabAnexo21Aditivos WHERE BimReferencia = ? AND "
                                  "Numero_Processo = ? AND Elemento_Despesa = ? AND Numero_Aditivo = ?"));
    if (!q.exec({bimReferencia, processo, elemento, numero})) return std::nullopt;
    // A missing row gives an empty string, not nullopt, which only a failed query returns.
    return q.next() ? q.text(0) : QString();
}

QString consultaAditivos()
{
    // The query is not limited to one bimester: its two placeholders are the process and the
    // expense element.
    return QStringLiteral("SELECT BimReferencia, Numero_Processo, Elemento_Despesa, Numero_Aditivo, Termo_Aditivo "
                          "FROM tabAnexo21Aditivos WHERE Numero_Processo = ? AND Elemento_Despesa = ? "
                          "ORDER BY BimReferencia, Numero_Aditivo");
}

} // namespace kova::anexo21
