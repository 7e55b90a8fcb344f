#include "Anexo05Dados.h"

#include "Periodo.h"

namespace kova::anexo05 {

using namespace demonstrativo;

const QVector<Derivacao> &derivacoes()
{
    static const QVector<int> todas = colunas(kColunas);
    static const QVector<Derivacao> d = {
        formula(2, todas, [](const Leitor &v, int c) { return naoNegativo(v(3, c) + v(4, c) - v(5, c)); }),
        soma(6, todas, {mais(1), menos(2)}),
        soma(kDividaFiscal, todas, {mais(6), menos(7), mais(8)}),
        soma(kResultado, {kColB}, {mais(kDividaFiscal, kColC), menos(kDividaFiscal, kColB)}),
        soma(kResultado, {kColC}, {mais(kDividaFiscal, kColC), menos(kDividaFiscal, kColA)}),
    };
    return d;
}

const StatementSheet &statement()
{
    static const StatementSheet s{.table = QStringLiteral("tabAnexo05Movimento"),
                                  .fields = {QStringLiteral("Em31DezAnoAnterior"), QStringLiteral("BimAnterior"),
                                             QStringLiteral("BimAtual")},
                                  .storedLines = intervalo(1, kMeta),
                                  .derivations = derivacoes(),
                                  .carry = {{QStringLiteral("Em31DezAnoAnterior"), QStringLiteral("Em31DezAnoAnterior")},
                                            {QStringLiteral("BimAnterior"), QStringLiteral("BimAtual")},
                                            {QStringLiteral("BimAtual"), QString()}}};
    return s;
}

std::optional<Money> metaDoAno(const QSqlDatabase &db, const QString &bimReferencia, bool *ok)
{
    *ok = true;
    const QString primeiro = PrimeiroBimestre(bimReferencia);
    if (bimReferencia == primeiro) return std::nullopt;
    const std::optional<Folha> f = statement().load(db, primeiro, nullptr, {kMeta});
    if (!f) {
        *ok = false;
        return std::nullopt;
    }
    if (!f->campos().contains(kMeta)) return std::nullopt;
    return f->valor(kMeta, kColC);
}

} // namespace kova::anexo05
