/*
 * Builds Annex XVIII's one-column credit-operations sheet once and shares it, picks the revenue
 * column's caption by kind of body, and loads the lines the legal-limits statement reads.
 */
#include "Anexo18Dados.h"

#include "Fiscal.h"

namespace kova::anexo18 {

using namespace demonstrativo;

QString legendaColuna(const QString &tipoMenu)
{
    // Only kind C, with spaces and case ignored, gets the semester caption.
    return tipoMenu.trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("RECEITA REALIZADA ATÉ O SEMESTRE")
               : QStringLiteral("RECEITA REALIZADA ATÉ O QUADRIMESTRE");
}

const StatementSheet &statement()
{
    // Built on the first call only and kept alive after that, so the returned reference stays
    // valid.
    static const StatementSheet s = [] {
        const QVector<int> a{0};
        // Makes the formula that gives a line as a percentage of line kRcl.
        const auto sobreRcl = [](int campo) {
            return [campo](const Leitor &v, int c) { return fiscal::percentualDaRcl(v(campo, c), v(kRcl, c)); };
        };
        StatementSheet st;
        st.table = QStringLiteral("tabAnexo18Movimento");
        st.fields = {QStringLiteral("AteQuadrimestre")};
        for (int campo = 1; campo <= kLinhas; ++campo) st.storedLines << campo;
        // Operations are summed before the total and their percentage read them; the limits take
        // 1600 and 700 hundredths of a percent, so 16 % and 7 % of the revenue.
        st.derivations = {
            soma(kOperacoes, a, {mais(2), mais(3)}),
            soma(kTotal, a, {mais(kOperacoes), mais(kAntecipacao)}),
            formula(kPercentualOperacoes, a, sobreRcl(kOperacoes)),
            formula(kPercentualAntecipacao, a, sobreRcl(kAntecipacao)),
            formula(kLimiteOperacoes, a, [](const Leitor &v, int c) { return fiscal::aplicaPercentual(v(kRcl, c), 1600); }),
            formula(kLimiteAntecipacao, a, [](const Leitor &v, int c) { return fiscal::aplicaPercentual(v(kRcl, c), 700); }),
        };
        return st;
    }();
    return s;
}

std::optional<Folha> figuras(const QSqlDatabase &db, const QString &bimReferencia)
{
    return statement().load(db, bimReferencia, nullptr,
                            {kOperacoes, kAntecipacao, kRcl, kPercentualOperacoes, kPercentualAntecipacao, kLimiteOperacoes,
                             kLimiteAntecipacao});
}

} // namespace kova::anexo18
