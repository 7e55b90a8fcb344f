#pragma once
// Annex XXV: the cash advances of the bimester, each under a process number and an expense
// element and paid by a commitment of annex XIV, with the rendering of accounts of the advance
// selected in the window. An advance with renderings (of any bimester) is not deleted.
#include "Register.h"

#include <QStringList>

namespace kova {

class frmAnexo25 : public RegisterWindow {
    Q_OBJECT
public:
    enum Aba { Suprimentos, Prestacoes };
    enum ColunaSuprimento {
        Bim, NumeroProcesso, ElementoDespesa, Cpf, Nome, Funcao, DataConcessao, Valor, Fonte, Beneficiado, FundamentoLegal,
        NumeroEmpenho
    };
    enum ColunaPrestacao { PreBim, PreProcesso, PreElemento, Seq, DataPrazo, DataEntrega, Destino };

    static RegisterSpec definicao();
    explicit frmAnexo25(QWidget *parent = nullptr);
};

// Asks for the process and the expense element of an advance to render accounts of, until they
// name an advance of the current bimester ("Processo não cadastrado no movimento de suprimento de
// fundos." after each miss) or an answer is left empty: {process, element}, or {} for none.
QStringList PedeProcessoSuprimento(QWidget *parent = nullptr);

} // namespace kova
