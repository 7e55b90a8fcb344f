#include "Anexo10Dados.h"

#include "SomaAnexo1.h"

namespace kova::anexo10 {

using namespace demonstrativo;

const QVector<Linha> &linhas()
{
    static const QVector<Linha> l = {
        {1, 1, QStringLiteral("RECEITAS DE CAPITAL"), {false, false, false}},
        {2, 1, QStringLiteral("ALIENAÇÃO DE ATIVOS"), {false, false, false}},
        {3, 1, QStringLiteral("Alienação de Bens Móveis"), {true, true, false}},
        {4, 1, QStringLiteral("Alienação de Bens Imóveis"), {true, true, false}},
        {5, 2, QStringLiteral("APLICAÇÃO DOS RECURSOS DA ALIENAÇÃO DE ATIVOS"), {false, false, false}},
        {6, 2, QStringLiteral("Amortização/Refinanciamento da Dívida"), {true, true, false}},
        {7, 2, QStringLiteral("Outros"), {true, true, false}},
        {8, 3, QStringLiteral("SALDO FINANCEIRO A APLICAR"), {true, false, false}},
    };
    return l;
}

QString nomeCaixa(int campo, int coluna)
{
    if (campo < 1 || campo > kLinhas) return {};
    if (coluna == kColSaldo) return QStringLiteral("txtsaldo%1").arg(campo);
    const int tipo = linhas()[campo - 1].tipo;
    return QStringLiteral("txt%1%2%3").arg(tipo).arg(coluna == kColPrimeira ? QLatin1String("ace") : QLatin1String("bdf")).arg(campo);
}

const QVector<Derivacao> &derivacoes()
{
    static const QVector<int> valores = {kColPrimeira, kColSegunda};
    static const QVector<Derivacao> d = [] {
        QVector<Derivacao> v;
        v << soma(kTotalReceitas, valores, {mais(3), mais(4)});
        v << soma(kTotalDespesas, valores, {mais(6), mais(7)});
        for (int total : {kTotalReceitas, kTotalDespesas})
            v << soma(total, {kColSaldo}, {mais(total, kColPrimeira), menos(total, kColSegunda)});
        v << soma(1, valores, {mais(kTotalReceitas)});
        v << soma(2, valores, {mais(kTotalReceitas)});
        v << soma(5, valores, {mais(kTotalDespesas)});
        for (int campo = 1; campo <= 7; ++campo)
            v << soma(campo, {kColSaldo}, {mais(campo, kColPrimeira), menos(campo, kColSegunda)});
        v << soma(8, {kColSegunda}, {mais(kTotalReceitas, kColSegunda), menos(kTotalDespesas, kColSegunda)});
        v << soma(8, {kColSaldo}, {mais(8, kColPrimeira), mais(8, kColSegunda)});
        return v;
    }();
    return d;
}

const QVector<Limite> &limites()
{
    // Line 5 repeats the sum of lines 6 and 7: it keeps within its dotation when they do.
    static const QVector<Limite> l = {
        {6, kColSegunda, kColPrimeira, QStringLiteral(" Valor Liquidado não pode ser maior que o previsto.")},
        {7, kColSegunda, kColPrimeira, QStringLiteral(" Valor Liquidado não pode ser maior que o previsto.")},
    };
    return l;
}

const StatementSheet &statement()
{
    static const StatementSheet s{.table = QStringLiteral("tabAnexo10Movimento"),
                                  .fields = {QStringLiteral("ACE"), QStringLiteral("BDF"), QStringLiteral("Saldo")},
                                  .storedLines = intervalo(1, kLinhas),
                                  .derivations = derivacoes(),
                                  .limits = limites()};
    return s;
}

QList<int> linhasReceita(const QString &codigo)
{
    // Only the first three characters are compared. A shorter code is compared whole, so it
    // matches no rule and goes to no line.
    const QString c3 = codigo.left(3);
    if (c3 == QLatin1String("221")) return {3};
    if (c3 == QLatin1String("222")) return {4};
    return {};
}

bool importaAnexo1(const QSqlDatabase &db, const QString &bimReferencia, Folha &folha)
{
    // Forecast (or dotation) into the first column, the year's realised (liquidated) amount
    // into the second; the bimester's amount is not used.
    const Destino destino{kColPrimeira, -1, kColSegunda};
    return somaReceitaAnexo1(db, bimReferencia, linhasReceita, destino, folha)
           && somaDespesaAnexo1(
               db, bimReferencia,
               [](const CodigoDespesa &c) { return c.grupo == QLatin1String("6") ? QList<int>{6} : QList<int>{}; },
               destino, folha);
}

} // namespace kova::anexo10
