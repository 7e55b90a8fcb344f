#include "frmAnexo02_Codigo.h"

namespace kova {

frmAnexo02_Codigo::frmAnexo02_Codigo(QWidget *parent)
    : SeletorCodigo(QStringLiteral("frmAnexo02_Codigo"), QStringLiteral("Selecionar código de Despesa por Função"),
                    {{QStringLiteral("cmbFuncao"), QStringLiteral("Função:"),
                      QStringLiteral("SELECT codigo, descricao FROM tabDespFuncFuncao ORDER BY codigo"), 2,
                      QStringLiteral("Por selecione um código no campo Função."), QString()},
                     {QStringLiteral("cmbSubFuncao"), QStringLiteral("Sub-Função:"),
                      QStringLiteral("SELECT codigo, descricao FROM tabDespFuncSubFuncao ORDER BY codigo"), 3,
                      QStringLiteral("Por selecione um código no campo Sub-Função."), QString()}},
                    parent)
{
    cmbFuncao = lista(0);
    cmbSubFuncao = lista(1);
}

QString frmAnexo02_Codigo::escolhe(QWidget *parent)
{
    frmAnexo02_Codigo seletor(parent);
    return escolheCodigo(seletor);
}

} // namespace kova
