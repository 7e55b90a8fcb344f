#pragma once
// Annex XXIV: the legislature's spending figures of the bimester, one row stored as a whole on
// "&Gravar". Five tabs of boxes; from the typed revenues the window shows the four legal limit
// values (the general expense's percentage by population band) and the part of each base that
// its expense reaches. The stored limit values are always computed anew from the population and
// the revenues being stored.
#include "Anexo24Dados.h"
#include "Recarga.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kova {

class frmAnexo24 : public QWidget, public JanelaDeTabelas {
    Q_OBJECT
public:
    explicit frmAnexo24(QWidget *parent = nullptr);

    // JanelaDeTabelas: the bimester's row, shown again when one is stored.
    QStringList tabelasMostradas() const override { return {QStringLiteral("tabAnexo24Movimento")}; }
    Recarga recarregaTabelas() override;
    bool temDigitacao() const override { return digitado() != m_lido; }

    QTabWidget *Tab19 = nullptr;
    QLineEdit *txtNumero_Habitantes = nullptr;
    QLineEdit *txtNumero_Vereadores = nullptr;
    QLineEdit *txtRemun_Vereadores = nullptr;
    QLineEdit *txtRemun_Presidente = nullptr;
    QLineEdit *txtAto_Normativo = nullptr;

    // One limit group: its base and expense boxes, its limit percentage and value labels and its
    // reached-percentage box (written only).
    struct CaixasGrupo {
        QLineEdit *base = nullptr;
        QLineEdit *despesa = nullptr;
        QLabel *percentual = nullptr;
        QLabel *limite = nullptr;
        QLineEdit *atingido = nullptr;
    };
    std::array<CaixasGrupo, anexo24::kGrupos> grupos{};

    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdAjuda = nullptr;
    QPushButton *cmdFechar = nullptr;

    void cmdGravar_Click();
    // Stores the row the boxes hold; false when refused (a general expense without a limit) or
    // failed, the user told.
    bool grava();
    void cmdAjuda_Click();
    void cmdFechar_Click();

    // The limit percentage the window holds for a group.
    int percentual(anexo24::Grupo g) const { return m_percentuais[g]; }

    // The main window shows the form in a frame of this size: every tab's caption whole.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    // Typed figures not yet stored: the question whether to store them (as every statement
    // window asks); Cancel, or a save refused, keeps the window open.
    void closeEvent(QCloseEvent *e) override;

private:
    void montaAba(int aba, const QString &titulo, const QString &nota, anexo24::Grupo g, const QString &prefixo,
                  const QString &rotuloBase, const QString &rotuloDespesa, const QString &rotuloLimite);
    // Shows the stored row; false when it could not be read (the user was told).
    bool PreencheCampos();
    void DefineLimites();
    // The limit value of a group from its base box and percentage.
    void CalculaLimite(anexo24::Grupo g);
    void CalculaLimiteAtingido(anexo24::Grupo g);
    // What leaving a box does: its text re-shown, then the limits of its group. false when its
    // text is an amount the program cannot hold (recusaForaDaFaixa).
    bool saiDaCaixa(QLineEdit *caixa);
    // A typed amount that the program cannot hold is refused naming the box's line, never read
    // as 0: the box keeps the text and has the keys again, its page shown. true when refused.
    bool recusaForaDaFaixa(QLineEdit *caixa);
    void vereadoresMudou();
    // The row the boxes hold.
    anexo24::Registro registro() const;
    // What the typed boxes hold, as values (a box left and reformatted holds the same).
    QStringList digitado() const;
    void mostraLimites(const anexo24::Registro &r);

    std::array<int, anexo24::kGrupos> m_percentuais{};
    bool m_formatando = false;
    QStringList m_lido; // digitado() as last read or stored
};

} // namespace kova
