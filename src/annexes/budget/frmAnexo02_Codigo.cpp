/*
 * Builds the function-code picker on SeletorCodigo over the function-expense table, with two lists
 * in order, function and then sub-function. It also gives a static helper that opens the picker
 * modally and returns its choice.
 */
#include "frmAnexo02_Codigo.h"

#include "DespesaCodificada.h"

namespace kova {

frmAnexo02_Codigo::frmAnexo02_Codigo(QWidget *parent)
    : SeletorCodigo(QStringLiteral("frmAnexo02_Codigo"), QStringLiteral("Selecionar código de Despesa por Função"),
                    tabelaDespFunc(),
                    {{QStringLiteral("cmbFuncao"), QStringLiteral("Função:"),
                      QStringLiteral("Por selecione um código no campo Função."), QString()},
                     {QStringLiteral("cmbSubFuncao"), QStringLiteral("Sub-Função:"),
                      QStringLiteral("Por selecione um código no campo Sub-Função."), QString()}},
                    parent)
{
    // lista(i) follows the order of the Lista entries above, so index 0 is the function list and
    // index 1 the sub-function list.
    cmbFuncao = lista(0);
    cmbSubFuncao = lista(1);
}

QString frmAnexo02_Codigo::escolhe(QWidget *parent)
{
    // The picker lives only for this call. Its choice is read before it is destroyed.
    frmAnexo02_Codigo seletor(parent);
    return escolheCodigo(seletor);
}

} // namespace kova
