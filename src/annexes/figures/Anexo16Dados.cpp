/*
 * Builds Annex XVI's debt sheet for three or four columns, applying every derivation in each
 * column, and loads from the four-column layout what the legal-limits statement reads.
 */
#include "Anexo16Dados.h"

#include "Fiscal.h"

namespace kova::anexo16 {

using namespace demonstrativo;

// Trimmed and compared without case, so " g001" also counts as the state government.
bool limiteDoEstado(const QString &codigoOrgao) { return codigoOrgao.trimmed().compare(QLatin1String("G001"), Qt::CaseInsensitive) == 0; }

StatementSheet statement(int n, bool estado)
{
    const QVector<int> todas = colunas(n);
    StatementSheet s;
    s.table = QStringLiteral("tabAnexo16Movimento");
    s.fields = {QStringLiteral("SaldoExercAnt"), QStringLiteral("SaldoAte1Quad"), QStringLiteral("SaldoAte2Quad"),
                QStringLiteral("SaldoAte3Quad")};
    // Keeps the first n names, so three columns leave out SaldoAte3Quad.
    s.fields = s.fields.mid(0, n);
    for (int campo = 1; campo <= kLinhas; ++campo) s.storedLines << campo;
    // Example: a revenue of 1.000,00 gives a limit of 2.000,00 for the state and 1.200,00
    // otherwise, through mulDiv(vezes, 10).
    const int vezes = estado ? 20 : 12; // tenths of the net current revenue
    // Dependencies set the order: 8 feeds 6, 6 feeds 1, and 1 with 13 feeds 21, which the
    // percentages then read.
    s.derivations = {
        soma(8, todas, {mais(9), mais(10)}),
        soma(6, todas, {mais(7), mais(8), mais(11)}),
        soma(kDividaConsolidada, todas, {mais(2), mais(3), mais(4), mais(5), mais(6), mais(12)}),
        formula(kDeducoes, todas, [](const Leitor &v, int c) { return naoNegativo(v(14, c) + v(15, c) - v(16, c)); }),
        soma(kObrigacoes, todas, {mais(18), mais(19), mais(20)}),
        soma(kDcl, todas, {mais(kDividaConsolidada), menos(kDeducoes)}),
        formula(kPercentualDc, todas, [](const Leitor &v, int c) { return fiscal::percentual(v(kDividaConsolidada, c), v(kRcl, c)); }),
        formula(kPercentualDcl, todas, [](const Leitor &v, int c) { return fiscal::percentual(v(kDcl, c), v(kRcl, c)); }),
        formula(kLimite, todas, [vezes](const Leitor &v, int c) { return v(kRcl, c).mulDiv(vezes, 10); }),
    };
    return s;
}

std::optional<Folha> figuras(const QSqlDatabase &db, const QString &bimReferencia)
{
    return statement(kColunasQuadrimestre, false).load(db, bimReferencia, nullptr, {kDcl, kPercentualDcl, kLimite});
}

} // namespace kova::anexo16
