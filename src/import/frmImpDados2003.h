#pragma once
// The migration of the previous year's data: finds the body's database of the previous year's
// installation (or asks for it), and carries the ticked annexes over into the current body
// database, one transaction per annex, listing what each one did.
#include "Migracao.h"
#include "OutroBanco.h"

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <memory>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QProgressDialog;
class QPushButton;

namespace kova {

class frmImpDados2003 : public QWidget {
    Q_OBJECT
public:
    explicit frmImpDados2003(QWidget *parent = nullptr);
    ~frmImpDados2003() override;

    QLineEdit *txtArquivo = nullptr;
    QListWidget *List1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *cmdImportar = nullptr;
    QPushButton *cmdAjuda = nullptr;
    QPushButton *cmdSair = nullptr;
    // The check box of a step ("01" ... "25"), named "chkAnexo" followed by the number.
    QCheckBox *caixa(const QString &numero) const { return m_caixas.value(numero); }

    // Each time the window becomes the active one: empties the path and the list and finds the
    // previous year's database again.
    void Ativa();
    // The default location; when the file is not there (or the installation has no default),
    // the file dialog; a window left without a path closes.
    void LocalizaBanco2003();
    // The file dialog; a cancel leaves the path as it was.
    void SelecionaBanco2003();
    // Opens the database of the path for reading (importacao::OutroBanco) and reads its key
    // table; false after telling the user why.
    bool AbreBanco2003();
    // "&Importar": checks the database's body, then runs every ticked step in the fixed order.
    void ImportaDados2003();

    // The path of the previous year's database in use.
    QString caminho() const { return m_caminho; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void agendaAtivacao();
    void defineCaminho(const QString &caminho);
    // False when the user cancelled the step (the run stops).
    bool executaPasso(const migracao::Passo &p, migracao::Variante variante, importacao::LogRecusas *log,
                      int *recusadas);
    void executando(bool sim);
    void fecha();
    // The progress of the reading: keeps the window painted and takes the cancel.
    bool andamento(qint64 lidas);

    QMap<QString, QCheckBox *> m_caixas;
    QString m_caminho;
    std::unique_ptr<importacao::OutroBanco> m_banco;
    std::optional<importacao::OutroBanco::Chave> m_chave;
    QPointer<QProgressDialog> m_dialogo;
    QString m_textoPasso;
    qint64 m_lidasAntes = 0; // the rows the run read before the step
    bool m_executando = false;
    bool m_ativacaoPendente = false;
    bool m_mostrada = false;
};

} // namespace kova
