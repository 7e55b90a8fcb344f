#pragma once
// Body configuration: the body's key row (code, CNPJ, address) and the three responsible
// persons of the current period. On the first run it is where the body is chosen; it also
// imports the previous year's configuration.
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kova {

class ImportadorConfiguracao;
enum class Responsavel;

class frmConfSistema : public QDialog {
    Q_OBJECT
public:
    explicit frmConfSistema(QWidget *parent = nullptr);
    ~frmConfSistema() override;

    QLineEdit *txtCod = nullptr;
    QLineEdit *txtOrgao = nullptr;
    QPushButton *cmdLoc = nullptr;
    QPushButton *cmdImportar = nullptr;
    QTabWidget *TabConf = nullptr;
    QPushButton *cmdAplicarConf = nullptr;
    QPushButton *cmdAjuda = nullptr;
    QPushButton *cmdFechar = nullptr;

    // The boxes of the four tabs by objectName ("txtCGC", "txtINome", "cmbUF", ...).
    QLineEdit *caixa(const QString &nome) const;
    QComboBox *combo(const QString &nome) const;

    void CarregaConfiguracao();
    void LimpaCampos();
    void CarregaResponsavelInformacao();
    void CarregaResponsavelPreenchimento();
    void CarregaResponsavelContabilidade();
    bool ValidaCampos();
    // Writes the key row and the three persons of the current period in one transaction.
    bool SalvaConfiguracao();

    void cmdLoc_Click();
    void cmdAplicarConf_Click();

    // Leaving a CPF box, the CNPJ box or the birth-date box.
    void saiCPF(QLineEdit *caixa);
    // The boxes left and not yet checked, checked now in order; false when one was refused (its
    // box shown). Each button runs it before it acts.
    bool confereSaidas();
    void saiCGC();
    void saiDataNascimento();

    // The previous year's configuration, by the importer that the import library provides.
    void ImportaConfiguracao2003();
    QString caminhoBanco2003() const;
    // The columns of the body's key row that the window shows (and the import copies).
    static QStringList colunasChave();

    // The body now shown was added to the installation in this opening of the window.
    bool orgaoNovo() const { return m_orgaoNovo; }

    void done(int r) override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    // A box of a tab and the column it shows.
    struct Campo {
        QString coluna;
        QWidget *controle;
        int tipo;
    };

    void montaJanela();
    QWidget *montaAba(int indice);
    void carregaResponsavel(Responsavel r, const QString &mensagemErro);
    QVariantList valores(const QList<Campo> &campos) const;
    void mostraValores(const QList<Campo> &campos, const QVariantList &valores);
    void saiDocumento(QLineEdit *caixaDoc, bool cnpj);
    void mostraAba(int aba, QWidget *foco);
    bool recusa(const QString &mensagem, int aba, QWidget *foco);
    void ativa();
    void posicionaCombo(QComboBox *combo, const QString &valor);
    void excluiOrgao();
    void aposFechar();
    const QList<Campo> &camposDe(Responsavel r) const;
    // The table columns of the boxes, in their order.
    static QStringList colunasDe(const QList<Campo> &campos);

    QHash<QString, QWidget *> m_controles;
    QList<QPointer<QLineEdit>> m_saidas; // boxes left, to be checked
    bool m_conferindo = false;
    QList<Campo> m_campos[4]; // key row, informant, filler, accountant
    QString m_pastaInicial; // the body's folder when the window was loaded
    std::unique_ptr<ImportadorConfiguracao> m_importador;
    bool m_chaveCriada = false;
    bool m_orgaoNovo = false;
    bool m_pastaCriada = false; // the new body's folder was made in this opening
    bool m_ofertaMigracao = false;
    bool m_fechado = false;
    int m_semValidacao = 0;
};

} // namespace kova
