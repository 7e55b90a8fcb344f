#include "Anexo20Dados.h"

#include "Database.h"

namespace kova::anexo20 {

std::optional<Totais> totais(const QSqlDatabase &db, const QString &bimReferencia)
{
    // Group 1: types 01 and 02; group 2: type 03. Other types are in neither.
    SqlQuery q(db, QStringLiteral("SELECT CASE WHEN Codigo_Adm = ? THEN 2 ELSE 1 END AS Grupo, "
                                  "SUM(Exercicios_Anteriores), SUM(Exercicio_Atual), SUM(Exercicio_Atual_NP), "
                                  "SUM(Suficiencia), SUM(Nao_Inscritos) FROM tabAnexo20Movimento "
                                  "WHERE BimReferencia = ? AND Codigo_Adm IN (?, ?, ?) GROUP BY Grupo"));
    if (!q.exec({kDestinacao, bimReferencia, kDireta, kIndireta, kDestinacao})) return std::nullopt;
    Totais t;
    while (q.next()) {
        Valores &v = q.value(0).toInt() == 2 ? t.destinacao : t.administracao;
        for (int i = 0; i < kValores; ++i) v[std::size_t(i)] = q.money(i + 1);
    }
    return t;
}

} // namespace kova::anexo20
