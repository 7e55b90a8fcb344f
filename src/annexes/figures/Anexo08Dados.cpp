#include "Anexo08Dados.h"

#include "SomaAnexo1.h"

namespace kova::anexo08 {

using namespace demonstrativo;

const QVector<Linha> &linhas()
{
    static const QVector<Linha> l = {
        {1, QStringLiteral("RECEITAS DE OPERAÇÕES DE CRÉDITO (I)")},
        {2, QStringLiteral("DESPESA DE CAPITAL")},
        {3, QStringLiteral("(-)Incentivos Fiscais a Contribuinte")},
        {4, QStringLiteral("(-)Incentivos Fiscais a Contribuinte por        Instituição Financeira")},
        {5, QStringLiteral("DESPESAS DE CAPITAL LÍQUIDA(II)")},
    };
    return l;
}

const QVector<Derivacao> &derivacoes()
{
    static const QVector<int> todas = colunas(kColunas);
    static const QVector<Derivacao> d = {
        soma(1, {kColD}, {mais(1, kColC), menos(1, kColA)}),
        soma(2, {kColD}, {mais(2, kColC), menos(2, kColA)}),
        soma(3, {kColD}, {mais(3, kColC), menos(3, kColA)}),
        soma(4, {kColD}, {mais(4, kColC), menos(4, kColA)}),
        soma(5, todas, {mais(2), menos(3), menos(4)}),
        soma(kDiferenca, todas, {mais(1), menos(5)}),
    };
    return d;
}

const QVector<Limite> &limites()
{
    static const QVector<Limite> l = [] {
        const QString texto = QStringLiteral("Valor no Bimestre não pode ser superior ao Atualizado.");
        QVector<Limite> v;
        for (int campo = 1; campo <= 4; ++campo) {
            v << Limite{campo, kColB, kColA, texto};
            v << Limite{campo, kColC, kColA, texto};
        }
        return v;
    }();
    return l;
}

const StatementSheet &statement()
{
    static const StatementSheet s{.table = QStringLiteral("tabAnexo08Movimento"),
                                  .fields = {QStringLiteral("Atualizada"), QStringLiteral("NoBimestre"),
                                             QStringLiteral("AteBimAtual"), QStringLiteral("Saldo")},
                                  .storedLines = intervalo(1, kLinhas),
                                  .derivations = derivacoes(),
                                  .limits = limites()};
    return s;
}

QList<int> linhasReceita(const QString &codigo)
{
    // Any code not starting with "21" adds to no line.
    if (codigo.left(2) == QLatin1String("21")) return {1};
    return {};
}

bool importaAnexo1(const QSqlDatabase &db, const QString &bimReferencia, Folha &folha)
{
    const Destino abc{kColA, kColB, kColC};
    return somaReceitaAnexo1(db, bimReferencia, linhasReceita, abc, folha)
           && somaDespesaAnexo1(
               db, bimReferencia,
               [](const CodigoDespesa &c) { return c.categoria == QLatin1String("4") ? QList<int>{2} : QList<int>{}; },
               abc, folha);
}

} // namespace kova::anexo08
