#pragma once
// Annex XIV: the bimester's commitments, with the payments and annulments of the commitment
// selected in the window. A commitment's balance (its value less what was paid and annulled
// against its number in every bimester) may not be lowered below zero by a payment, an
// annulment or a change of its value.
#include "Register.h"

class QLabel;

namespace kova {

class frmAnexo14 : public RegisterWindow {
    Q_OBJECT
public:
    enum Aba { Empenhos, Pagamentos, Anulacoes };
    enum ColunaEmpenho {
        Bim, NumeroEmpenho, NumeroProcesso, Tipo, ProcessoLicitacao, ElementoDespesa, FonteRecurso, TipoDocumento,
        NumeroDocumento, NomeCredor, DataEmpenho, ValorEmpenhado, Fundef
    };
    enum ColunaPagamento { PagBim, PagEmpenho, OrdemBancaria, NotaPagamento, DataPagamento, SerieNF, NumeroNF, ValorPago };
    enum ColunaAnulacao { AnuBim, AnuEmpenho, NotaAnulacao, ValorAnulado };

    // A commitment number in its longest usual form (year, "NE", sequence): the columns that show
    // one are wide enough for it.
    static inline const QString NumeroEmpenhoAmostra = QStringLiteral("2004NE000123");

    static RegisterSpec definicao();
    explicit frmAnexo14(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;   // "Saldo:" of the payments
    QLabel *lbSaldoP = nullptr;
    QLabel *Label3 = nullptr;   // "Saldo:" of the annulments
    QLabel *lblSaldoA = nullptr;

protected:
    // The balance of the selected commitment, after each fill, insert, update and delete.
    void detalheAtualizado(int aba) override;
};

} // namespace kova
