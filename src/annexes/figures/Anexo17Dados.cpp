/*
 * Builds Annex XVII's guarantee sheet for three or four columns, picks the column that receives
 * annex III's revenue in a period, and loads what the legal-limits statement reads.
 */
#include "Anexo17Dados.h"

#include "Fiscal.h"

namespace kova::anexo17 {

using namespace demonstrativo;

// Any line up to 10, including zero or a negative number, gets type 1; every later line gets type
// 2.
int tipoCampo(int campo) { return campo <= kLimite ? 1 : 2; }

StatementSheet statement(int n)
{
    const QVector<int> todas = colunas(n);
    StatementSheet s;
    s.table = QStringLiteral("tabAnexo17Movimento");
    s.fields = QStringList{QStringLiteral("SaldoAnterior"), QStringLiteral("AteQuadri1"), QStringLiteral("AteQuadri2"),
                           QStringLiteral("AteQuadri3")}
                   .mid(0, n);
    for (int campo = 1; campo <= kLinhas; ++campo) s.storedLines << campo;
    // Subtotals 1, 4, 11 and 14 come first because 7 and 17 add them, and 9 comes last because it
    // reads 7. The limit uses 2200 hundredths of a percent: a revenue of 1.000,00 gives 220,00.
    s.derivations = {
        soma(1, todas, {mais(2), mais(3)}),
        soma(4, todas, {mais(5), mais(6)}),
        soma(11, todas, {mais(12), mais(13)}),
        soma(14, todas, {mais(15), mais(16)}),
        soma(kTotalGarantias, todas, {mais(1), mais(4)}),
        soma(kTotalContragarantias, todas, {mais(11), mais(14)}),
        formula(kLimite, todas, [](const Leitor &v, int c) { return fiscal::aplicaPercentual(v(kRcl, c), 2200); }),
        formula(kPercentual, todas,
                [](const Leitor &v, int c) { return fiscal::percentualDaRcl(v(kTotalGarantias, c), v(kRcl, c)); }),
    };
    return s;
}

std::optional<int> colunaDaRcl(bool quadrimestral, const QString &bimReferencia)
{
    // Only the last two characters count: "200404" in the quadrimester layout gives column 2,
    // while "200403" gives a column only in the semester layout.
    const QString bb = bimReferencia.right(2);
    if (quadrimestral) {
        if (bb == QLatin1String("02")) return 1;
        if (bb == QLatin1String("04")) return 2;
        if (bb == QLatin1String("06")) return 3;
        return std::nullopt;
    }
    if (bb == QLatin1String("03")) return 1;
    return std::nullopt;
}

std::optional<Folha> figuras(const QSqlDatabase &db, const QString &bimReferencia)
{
    return statement(kColunasQuadrimestre).load(db, bimReferencia, nullptr, {kTotalGarantias, kPercentual, kLimite});
}

} // namespace kova::anexo17
