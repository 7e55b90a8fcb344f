#include "SomaAnexo1.h"

#include "Database.h"

namespace kova {

namespace {
void somaLinha(const QList<int> &linhas, const SqlQuery &q, int primeiro, const Destino &destino,
               demonstrativo::Folha &folha)
{
    // Every line the code maps to gets each chosen amount. A Destino of {0, -1, 1} adds the first
    // amount to column 0, skips the second, and adds the year's amount to column 1.
    for (int linha : linhas)
        for (int i = 0; i < 3; ++i)
            if (destino[std::size_t(i)] >= 0) folha.soma(linha, destino[std::size_t(i)], q.money(primeiro + i));
}
} // namespace

bool somaReceitaAnexo1(const QSqlDatabase &db, const QString &bimReferencia, const ClassificaReceita &classifica, const Destino &destino,
                       demonstrativo::Folha &folha)
{
    SqlQuery q(db, QStringLiteral("SELECT Codigo_tabReceitaCodigo, ValorPrevistoAtualizado, "
                                         "ValorRealizadoBimestre, ValorRealizadoExercicio "
                                         "FROM tabReceitaMovimento WHERE BimReferencia = ?"));
    if (!q.exec({bimReferencia})) return false;
    while (q.next()) somaLinha(classifica(q.text(0)), q, 1, destino, folha);
    return true;
}

bool somaDespesaAnexo1(const QSqlDatabase &db, const QString &bimReferencia, const ClassificaDespesa &classifica, const Destino &destino,
                       demonstrativo::Folha &folha)
{
    SqlQuery q(db, QStringLiteral("SELECT Codigo_tabDespesaCategoriaEconomica, Codigo_tabDespesaGrupoDespesa, "
                                         "Codigo_tabDespesaModalidadeAplicacao, Codigo_tabDespesaElementoDespesa, "
                                         "ValorDotAtualizada, ValorLiqBimestre, ValorLiqExercicio "
                                         "FROM tabDespesaMovimento WHERE BimReferencia = ?"));
    if (!q.exec({bimReferencia})) return false;
    while (q.next()) {
        const CodigoDespesa c{q.text(0), q.text(1), q.text(2), q.text(3)};
        somaLinha(classifica(c), q, 4, destino, folha);
    }
    return true;
}

} // namespace kova
