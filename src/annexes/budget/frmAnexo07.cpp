/*
 * Declares annex VII as a grid over tabAnexo07Movimento, shown only through an inner join with the
 * branch catalogue. Each row holds a branch picked from four, a hidden key sequence, a body and
 * the amounts of processed and unprocessed unpaid commitments. The two "A Pagar" columns are
 * read-only and are recomputed by compute whenever one of the seven typed amounts changes.
 */
#include "frmAnexo07.h"

namespace kova {

GridAnnexSpec frmAnexo07::definicao()
{
    const auto valor = [](const QString &caption, const QString &field) {
        // Each amount column defaults to an empty Money.
        return GridAnnexColumn::valor(caption, 2000, 15, field).padrao(QVariant::fromValue(Money()));
    };
    GridAnnexSpec s;
    s.gridName = QStringLiteral("GridAnexo7");
    s.table = QStringLiteral("tabAnexo07Movimento");
    // The order must match the Coluna enum, since computeOn, compute and requiredColumns address
    // columns by its values.
    s.columns = {
        GridAnnexColumn::lista(QStringLiteral("Poder"), 2000, QStringLiteral("Codigo_Poder"),
                               {{QStringLiteral("1"), QStringLiteral("1-Executivo")},
                                {QStringLiteral("2"), QStringLiteral("2-Legislativo")},
                                {QStringLiteral("3"), QStringLiteral("3-Judiciario")},
                                {QStringLiteral("4"), QStringLiteral("4-Ministério Público")}}),
        GridAnnexColumn::inteiro(QStringLiteral("seq"), 0, 15, QStringLiteral("Seq")).oculta().chave(),
        GridAnnexColumn::texto(QStringLiteral("Orgão."), 4000, 50, QStringLiteral("Orgao")),
        valor(QStringLiteral("Insc.-Exerc.Ant."), QStringLiteral("RPPInscritosExercAnt")),
        valor(QStringLiteral("Insc.-Exerc.Ref."), QStringLiteral("RPPInscritosExercRef")),
        valor(QStringLiteral("Cancelados"), QStringLiteral("RPPCancelados")),
        valor(QStringLiteral("Pagos"), QStringLiteral("RPPPagos")),
        valor(QStringLiteral("A Pagar"), QStringLiteral("RPPAPagar")).somenteLeitura(),
        valor(QStringLiteral("Não Proc-Insc."), QStringLiteral("RPNPInscritos")),
        valor(QStringLiteral("Não Proc-Canc."), QStringLiteral("RPNPCancelados")),
        valor(QStringLiteral("Não Proc-Pagos."), QStringLiteral("RPNPPagos")),
        valor(QStringLiteral("Não Proc-A PAgar."), QStringLiteral("RPNPAPagar")).somenteLeitura(),
    };
    // Only lines of a branch in the catalogue are shown.
    s.join = QStringLiteral("INNER JOIN tabAnexo07Poderes c ON m.Codigo_Poder = c.Codigo");
    s.orderBy = QStringLiteral("m.Seq");
    s.seqColumn = Seq;
    // Sequence numbers run over the whole table, not per bimester.
    s.seqScope = SeqScope::Table;
    // A line without a branch would be stored but never shown again.
    s.requiredColumns = {Poder};
    s.requiredMessage = QStringLiteral("Informe o Poder.");
    s.deleteQuestion = QStringLiteral("Confirma a exclusão do Resto a Pagar ?");
    s.deleteTitle.clear();
    // Only typed amounts trigger the recompute; the two results are outputs.
    s.computeOn = {InscExercAnt, InscExercRef, Cancelados, Pagos, NaoProcInsc, NaoProcCanc, NaoProcPagos};
    s.compute = [](GridRow &r) {
        // For example, 100 earlier plus 50 this year, less 20 cancelled and 30 paid, gives 100 to
        // pay. A negative result isn't prevented.
        r.setMoney(APagar, (r.money(InscExercAnt) + r.money(InscExercRef)) - (r.money(Cancelados) + r.money(Pagos)));
        // For example, 80 entered less 10 cancelled and 25 paid gives 45.
        r.setMoney(NaoProcAPagar, r.money(NaoProcInsc) - (r.money(NaoProcCanc) + r.money(NaoProcPagos)));
    };
    return s;
}

// The window's name, caption, number 700 and legal heading, with an empty last string.
frmAnexo07::frmAnexo07(QWidget *parent)
    : GridAnnexWindow({QStringLiteral("frmAnexo07"), QStringLiteral("Anexo VII - Demonstrativo dos Restos a Pagar"), 700,
                       {QStringLiteral("LRF, art. 53, inciso V - Anexo VII")}, QString()},
                      definicao(), parent)
{
}

} // namespace kova
