#pragma once
// Annex XXVII: the education fund's payroll of the bimester (frmAnexo27) and the four registers
// it names, kept per bimester: workplaces, functional levels, positions and personnel. Each is a
// single-list register with the copy from the latest earlier bimester (one transaction); a row
// that the payroll of any bimester names cannot be deleted.
#include "Register.h"

class QLabel;

namespace kova {

class frmAnexo27Lotacao : public RegisterWindow {
    Q_OBJECT
public:
    enum Coluna { Codigo, Descricao };
    static RegisterSpec definicao();
    explicit frmAnexo27Lotacao(QWidget *parent = nullptr) : RegisterWindow(definicao(), parent) {}
};

class frmAnexo27NivelFuncional : public RegisterWindow {
    Q_OBJECT
public:
    enum Coluna { Codigo, Descricao };
    static RegisterSpec definicao();
    explicit frmAnexo27NivelFuncional(QWidget *parent = nullptr) : RegisterWindow(definicao(), parent) {}
};

class frmAnexo27Cargo : public RegisterWindow {
    Q_OBJECT
public:
    enum Coluna { Codigo, Descricao, TipoCargo };
    static RegisterSpec definicao();
    explicit frmAnexo27Cargo(QWidget *parent = nullptr) : RegisterWindow(definicao(), parent) {}
};

class frmAnexo27Pessoal : public RegisterWindow {
    Q_OBJECT
public:
    enum Coluna { Cpf, Nome, Rg, TituloEleitor, DataNascimento, Sexo, GrauInstrucao };
    static RegisterSpec definicao();
    explicit frmAnexo27Pessoal(QWidget *parent = nullptr) : RegisterWindow(definicao(), parent) {}
};

// The payroll: one row per employment link of a person of the bimester's personnel, with the
// totals of its amounts below the grid.
class frmAnexo27 : public RegisterWindow {
    Q_OBJECT
public:
    enum Coluna {
        Id, Bim, Matricula, Cpf, Nome, Vinculo, DataAdmissao, DataAfastamento, CodCargo, Cargo, NivelFuncional,
        CodLotacao, Lotacao, FormaIngresso, FormaAfastamento, SituacaoFuncional, VencimentoBase, OutrasVantagens,
        Inss, Irrf, OutrosDescontos
    };
    static RegisterSpec definicao();
    explicit frmAnexo27(QWidget *parent = nullptr);

    QLabel *lblTotais = nullptr; // "Totais:"
    // The totals of the five amounts, in their columns' order.
    QList<QLabel *> lblTotal;

    // Sums the amounts of the listed rows.
    void somaTotais();
};

} // namespace kova
