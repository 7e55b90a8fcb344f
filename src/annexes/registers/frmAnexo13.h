#pragma once
// Annex XIII: the bimester's bid and waiver processes, with the participants of the process
// selected in the window and the amendments of its contracts. A process is described by codes of
// two catalogues (modality, legal basis), typed or picked; it cannot be deleted while rows of
// this or other registers refer to it.
#include "Register.h"

namespace kova {

class frmAnexo13 : public RegisterWindow {
    Q_OBJECT
public:
    enum Aba { Licitacoes, Empresas, Aditivos };
    enum ColunaLicitacao { Processo, Data, Objeto, Modalidade, FundamentoLegal };
    enum ColunaEmpresa { Cnpj, Empresa, ItensVencidos, ValorTotal, DataPublicacao };
    enum ColunaAditivo { AdiBim, NumeroAditivo, Ano, Valor, AdiObjeto, DataInicio, DataTermino, AdiFundamento };

    static RegisterSpec definicao();
    explicit frmAnexo13(QWidget *parent = nullptr);
};

} // namespace kova
