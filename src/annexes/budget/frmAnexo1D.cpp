#include "frmAnexo1D.h"

#include "DespesaCodificada.h"
#include "Failure.h"
#include "Rotinas.h"
#include "State.h"
#include "frmAnexo1D_Codigo.h"

namespace kova {

using namespace despesa;

void frmAnexo1D::codigoAlterado(GridRow &r)
{
    const TabelaCodificada &t = tabelaDespesa();
    const QString codigo = r.value(Codigo).toString();
    r.set(Descricao, descricaoCodigo(t, codigo));
    acumula(r, t, Acumula::Ambos);
    // In bimester 01 the allotments are typed, so nothing is copied.
    if (EhPrimeiroBimestre(gBimReferencia)) return;
    // When bimester 01 has nothing for the code, the row keeps its allotments.
    if (const auto d = verificainicial(t, gBimReferencia, codigo)) {
        r.setMoney(DotInicial, d->inicial);
        r.setMoney(DotAtualizada, d->atualizada);
    }
}

GridAnnexSpec frmAnexo1D::definicao()
{
    GridAnnexSpec s = grade({&tabelaDespesa(),
                             {QStringLiteral("Dot. Inicial"), QStringLiteral("Dot. Atualizada"),
                              QStringLiteral("Emp. No Bimestre"), QStringLiteral("Emp. Até o Bimestre"),
                              QStringLiteral("Liq. Bimestre"), QStringLiteral("Liq. Exercício")},
                             true});
    // "Dot. Inicial" is typed only in bimester 01.
    s.canEdit = [](GridAnnex &, int, int col) { return col != DotInicial || EhPrimeiroBimestre(gBimReferencia); };
    s.cellChanged = [](GridAnnex &, GridRow &r, int col) {
        if (col == Codigo) codigoAlterado(r);
        else if (col == EmpBimestre) acumula(r, tabelaDespesa(), Acumula::Empenho);
        else if (col == LiqBimestre) acumula(r, tabelaDespesa(), Acumula::Liquidacao);
    };
    s.button = [](GridAnnex &a, GridRow &r, int col) {
        if (col != Codigo || !r.isNew()) return;
        // The picker opens over the grid's window, and codigoAlterado runs on the row after the
        // code is placed.
        colocaCodigo(a, r, frmAnexo1D_Codigo::escolhe(a.grid()->window()), [&r] { codigoAlterado(r); });
    };
    s.check = [](GridRow &r) {
        // A repeated code is reported before the code is parsed.
        const QString repetido = codigoRepetido(tabelaDespesa(), r, QStringLiteral("Elemento Despesa"));
        if (!repetido.isEmpty()) return repetido;
        const QString codigo = r.value(Codigo).toString();
        const auto validas = partesValidas(tabelaDespesa(), codigo);
        // Invalid code parts return the current error's description.
        if (!validas) return Err().description;
        return Valida(codigo, *validas, valores(r));
    };
    s.texts.inclusao.clear(); // a refused insert shows the database's description
    s.texts.excluido = QStringLiteral("Registro excluido com sucesso!");
    return s;
}

frmAnexo1D::frmAnexo1D(QWidget *parent)
    : GridAnnexWindow({QStringLiteral("frmAnexo1D"), QStringLiteral("Anexo I - Despesa"), 102, {}, QString()}, definicao(),
                      parent)
{
}

} // namespace kova
