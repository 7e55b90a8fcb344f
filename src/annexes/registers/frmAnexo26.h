#pragma once
// Annex XXVI: the body's bank current accounts of the bimester (bank, agency, account,
// description, holder). The bank is chosen in the bank picker; the accounts of the latest
// earlier bimester that has any can replace the bimester's accounts as a whole.
#include "Register.h"

namespace kova {

class frmAnexo26 : public RegisterWindow {
    Q_OBJECT
public:
    enum Coluna { Bim, Banco, Agencia, ContaCorrente, DescricaoConta, TitularConta };

    static RegisterSpec definicao();
    explicit frmAnexo26(QWidget *parent = nullptr);
};

} // namespace kova
