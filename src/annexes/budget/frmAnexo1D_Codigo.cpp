/*
 * Builds the expense-code picker on SeletorCodigo with four lists. Each list has a caption and a
 * message for when nothing is chosen, and the group list also has a message for when no category
 * is set. The category is refilled into the group list both when it is activated and when the
 * category list loses focus. escolhe runs a picker on the stack and returns escolheCodigo's
 * result.
 */
#include "frmAnexo1D_Codigo.h"

#include "DespesaCodificada.h"
#include "Messages.h"

#include <QComboBox>
#include <QEvent>

namespace kova {

frmAnexo1D_Codigo::frmAnexo1D_Codigo(QWidget *parent)
    : SeletorCodigo(QStringLiteral("frmAnexo1D_Codigo"), QStringLiteral("Selecionar Código de Despesa"),
                    tabelaDespesa(),
                    {{QStringLiteral("cmbCatEconom"), QStringLiteral("Categoria Econômica:"),
                      QStringLiteral("Por selecione um código no campo Categoria Econômica."), QString()},
                     {QStringLiteral("cmbGrupoDesp"), QStringLiteral("Grupo de Despesa:"),
                      QStringLiteral("Por selecione um código no campo Grupo de Despesa."),
                      QStringLiteral("Antes de selecionar o Grupo de Despesa, indique a Categoria Econômica.")},
                     {QStringLiteral("cmbModalAplic"), QStringLiteral("Modalidade Aplicação:"),
                      QStringLiteral("Por selecione um código no campo Modalidade Aplicação."), QString()},
                     {QStringLiteral("cmbElemDesp"), QStringLiteral("Elemento de Despesa:"),
                      QStringLiteral("Por selecione um código no campo Elemento de Despesa."), QString()}},
                    parent)
{
    // Indices 0 to 3 follow the order of the list specs given to the base.
    cmbCatEconom = lista(0);
    cmbGrupoDesp = lista(1);
    cmbModalAplic = lista(2);
    cmbElemDesp = lista(3);
    // activated covers a choice made by the user, and the focus-out filter covers leaving the list
    // without activating it.
    connect(cmbCatEconom, &QComboBox::activated, this, &frmAnexo1D_Codigo::cmbCatEconom_Click);
    cmbCatEconom->installEventFilter(this);
}

bool frmAnexo1D_Codigo::eventFilter(QObject *o, QEvent *e)
{
    if (o == cmbCatEconom && e->type() == QEvent::FocusOut) {
        // This object is held for the whole refill.
        const BoxesAfterFocusChange boxes;
        cmbCatEconom_Click();
    }
    // The event always goes on to the base filter, so the combo box still gets its focus-out.
    return SeletorCodigo::eventFilter(o, e);
}

void frmAnexo1D_Codigo::cmbCatEconom_Click()
{
    // With no category selected, the group list stays as it is.
    if (cmbCatEconom->currentIndex() < 0) return;
    // The groups of the chosen category only.
    preenche(1, cmbCatEconom->currentText().left(1));
}

QString frmAnexo1D_Codigo::escolhe(QWidget *parent)
{
    // The picker lives only for this call.
    frmAnexo1D_Codigo seletor(parent);
    return escolheCodigo(seletor);
}

} // namespace kova
