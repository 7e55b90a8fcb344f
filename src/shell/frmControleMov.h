#pragma once
// Period control: the bimesters of the body. Opens the next bimester of the collection year,
// closes a bimester, reopens a closed one with a reason; an opened or reopened bimester gets
// the responsible persons of the latest earlier bimester (movimento::abre, movimento::reabre).
// When the current bimester is closed, the program goes on, once the window closes, with the
// earliest bimester not closed, as the start does.
#include "ControleMovimento.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kova {

class frmControleMov : public QDialog {
    Q_OBJECT
public:
    explicit frmControleMov(QWidget *parent = nullptr);

    QTableWidget *Grid = nullptr;
    QLineEdit *txtDtAbertura = nullptr;
    QLineEdit *txtDtFechamento = nullptr;
    QLineEdit *txtDtReabertura = nullptr;
    QPlainTextEdit *txtMotivo = nullptr;
    QPushButton *cmdNovo = nullptr;
    QPushButton *cmdReabrir = nullptr;
    QPushButton *cmdFecharMov = nullptr;
    QPushButton *cmdAjuda = nullptr;
    QPushButton *cmdFechar = nullptr;

    void PreencheGrid();
    void NovoMovimento();
    void FechaMovimento();
    void ReabreMovimento();

    // Grid row (0 = first bimester shown) of a period key; -1 when it is not listed.
    int linhaDoPeriodo(const QString &bimReferencia) const;

    void done(int r) override;

private:
    void MostraLinhaSelecionada();
    void moveMarcador(int linha);
    void selecionaPeriodo(const QString &bimReferencia);
    // Key and state of the current row; false when no bimester row is selected.
    bool linhaAtual(QString *chave, QString *situacao) const;
    // The error box of each copy of a responsible person that failed.
    static void mostraFalhasDasCopias(const movimento::FalhasDasCopias &falhas);
    // The result of an update of one bimester row: true when it was made; a failure, or a row
    // gone behind the window's back, is told (and the grid read again).
    bool bimestreAtualizado(std::optional<bool> feito, const QString &chave);

    QString m_bimInicial;
    bool m_atualFechado = false; // the current bimester was closed here
};

} // namespace kova
