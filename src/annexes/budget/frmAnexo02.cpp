/*
 * Builds Annex II's grid window over the function-expense table, with the look-ups that run when a
 * row's code is set. codigoAlterado runs both when the code cell is edited and when the picker
 * hands back a composed code. It checks each part of the code against the catalogues, fills the
 * description and copies the previous bimester's amounts for that code. definicao takes the common
 * expense grid from grade with six value captions and adds this annex's reactions to edits, the
 * picker button, the row checks and what happens after a store or a deletion.
 */
#include "frmAnexo02.h"

#include "DespesaCodificada.h"
#include "Failure.h"
#include "Messages.h"
#include "Rotinas.h"
#include "State.h"
#include "frmAnexo02_Codigo.h"

namespace kova {

using namespace despesa;

// A blank or all-space code does nothing, so clearing the cell leaves the description and amounts
// as they are.
void frmAnexo02::codigoAlterado(GridRow &r)
{
    const TabelaCodificada &t = tabelaDespFunc();
    const QString codigo = r.value(Codigo).toString().trimmed();
    if (codigo.isEmpty()) return;
    // partesValidas gives one flag per part of the code. With no result at all, the failure is
    // shown through MostraFalhaDescricao; if any part is false, the user sees "Codigo Invalido".
    // Either way the code and the description are emptied.
    const auto validas = partesValidas(t, codigo);
    if (!validas || validas->contains(false)) {
        if (!validas) MostraFalhaDescricao();
        else msgBox(QStringLiteral("Codigo Invalido"));
        r.clear(Codigo);
        r.clear(Descricao);
        // The keys stay in the code's cell, to type it again.
        r.grid().stayOnCell();
        return;
    }
    r.set(Descricao, descricaoCodigo(t, codigo));
    // When the previous bimester has no line for this code, the allotments and year amounts keep
    // whatever the row holds.
    const auto anterior = leLinha(t, BimAnterior(gBimReferencia), codigo, nullptr);
    if (!anterior) return;
    r.setMoney(DotInicial, anterior->dotInicial);
    r.setMoney(DotAtualizada, anterior->dotAtualizada);
    r.setMoney(EmpExercicio, anterior->empExercicio);
    r.setMoney(LiqExercicio, anterior->liqExercicio);
    // Bimester amounts typed before the code count in the year's amounts.
    if (!r.money(EmpBimestre).isZero() || !r.money(LiqBimestre).isZero()) acumula(r, t, Acumula::Ambos);
}

GridAnnexSpec frmAnexo02::definicao()
{
    GridAnnexSpec s = grade({&tabelaDespFunc(),
                             {QStringLiteral("Inicial"), QStringLiteral("Atualizada"), QStringLiteral("No Bimestre"),
                              QStringLiteral("Até o Bimestre"), QStringLiteral("Liq. Bimestre"),
                              QStringLiteral("Liq. Exercício")},
                             false});
    // Editing either bimester amount adds it into the year's amounts again, for both the committed
    // and the settled figures.
    s.cellChanged = [](GridAnnex &, GridRow &r, int col) {
        if (col == Codigo) codigoAlterado(r);
        else if (col == EmpBimestre || col == LiqBimestre) acumula(r, tabelaDespFunc(), Acumula::Ambos);
    };
    // The picker only opens from the code column of a row not yet stored. A stored row's code is
    // not changed this way.
    s.button = [](GridAnnex &a, GridRow &r, int col) {
        if (col != Codigo || !r.isNew()) return;
        colocaCodigo(a, r, frmAnexo02_Codigo::escolhe(a.grid()->window()), [&r] { codigoAlterado(r); });
    };
    // A repeated code is reported first. The order rule over the row's values is only checked when
    // the code is unique.
    s.check = [](GridRow &r) {
        const QString repetido = codigoRepetido(tabelaDespFunc(), r, QStringLiteral("código de Função/Subfunção"));
        return repetido.isEmpty() ? ordemDosValores(valores(r)) : repetido;
    };
    // After a row is written the current column returns to the code for the next line.
    s.afterStored = [](GridAnnex &a, int row) { a.voltaAColuna(row, Codigo); };
    s.afterDelete = [](GridAnnex &a) { a.PreencheGrid(); };
    s.texts.inclusao.clear(); // a refused insert shows the database's description
    s.texts.incluido = QStringLiteral("Registro incluído com sucesso!");
    return s;
}

frmAnexo02::frmAnexo02(QWidget *parent)
    : GridAnnexWindow({QStringLiteral("frmAnexo02"), QStringLiteral("Anexo II - Despesas por Função"), 200, {}, QString()},
                      definicao(), parent)
{
}

} // namespace kova
