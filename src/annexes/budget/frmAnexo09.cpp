/*
 * Declares annex IX as a grid over tabAnexo09Movimento, one row per projected year and ordered by
 * year. The bimester and the sequence columns are hidden and read-only, and the sequence is
 * numbered within the bimester. compute derives the two result columns from the revenue and
 * expense pairs, and every column must be filled.
 */
#include "frmAnexo09.h"

namespace kova {

GridAnnexSpec frmAnexo09::definicao()
{
    const auto valor = [](const QString &caption, const QString &field) {
        // These amount columns have no default, so a new row starts blank and compute clears the
        // results.
        return GridAnnexColumn::valor(caption, 1000, 20, field);
    };
    GridAnnexSpec s;
    s.gridName = QStringLiteral("GridAnexo");
    s.table = QStringLiteral("tabAnexo09Movimento");
    s.columns = {
        GridAnnexColumn::texto(QStringLiteral("Bim."), 500, 6, QStringLiteral("BimReferencia")).somenteLeitura().oculta(),
        GridAnnexColumn::inteiro(QStringLiteral("Seq."), 500, 10, QStringLiteral("seq")).somenteLeitura().oculta().chave(),
        GridAnnexColumn::texto(QStringLiteral("Exercício"), 2000, 10, QStringLiteral("Exercicio")),
        valor(QStringLiteral("Valor (a)"), QStringLiteral("RecValor")),
        valor(QStringLiteral("% do PIB"), QStringLiteral("RecPercentPIB")),
        valor(QStringLiteral("Valor (b)"), QStringLiteral("DespValor")),
        valor(QStringLiteral("% do PIB"), QStringLiteral("DespPercentPIB")),
        valor(QStringLiteral("Valor(a-b)"), QStringLiteral("ResultadoValor")),
        valor(QStringLiteral("% do PIB"), QStringLiteral("ResultadoPercentPIB")),
    };
    s.orderBy = QStringLiteral("m.Exercicio");
    s.periodColumn = Bim;
    s.seqColumn = Seq;
    s.seqScope = SeqScope::Bimester;
    // The result columns are required too, so a row is accepted only once both of its inputs are
    // present.
    s.requiredColumns = {Exercicio, RecValor, RecPercent, DespValor, DespPercent, ResultadoValor, ResultadoPercent};
    s.requiredMessage = QStringLiteral("Preencha Todos os Campos.");
    s.compute = [](GridRow &r) {
        // For example, revenue 500 and expense 700 give -200; the sign is kept for the value.
        if (!r.blank(RecValor) && !r.blank(DespValor)) r.setMoney(ResultadoValor, r.money(RecValor) - r.money(DespValor));
        else r.clear(ResultadoValor);
        if (!r.blank(RecPercent) && !r.blank(DespPercent)) {
            const Money diferenca = r.money(RecPercent) - r.money(DespPercent);
            // The percentage keeps no sign: 2.5 less 4.0 gives -1.5, stored as 1.5.
            r.setMoney(ResultadoPercent, diferenca < Money() ? -diferenca : diferenca);
        } else {
            r.clear(ResultadoPercent);
        }
    };
    return s;
}

frmAnexo09::frmAnexo09(QWidget *parent)
    : GridAnnexWindow({QStringLiteral("frmAnexo09"), QStringLiteral("Anexo IX"), 2300,
                       {QStringLiteral("LRF, art. 53, inciso V - Anexo IX")}, QStringLiteral("em R$")},
                      definicao(), parent)
{
}

} // namespace kova
