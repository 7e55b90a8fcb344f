#pragma once
// The text-file import windows of annexes I (revenue, expense), II, XIII, XIV, XXV and the
// payroll of XXVII. They share one window: choose a file (a text file is checked whole; a body
// database of another installation is imported at once, except for the payroll), then import it
// with the progress shown.
#include "Definicoes.h"
#include "Importador.h"
#include "LeituraArquivo.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kova {

class frmImportacao : public QDialog {
    Q_OBJECT
public:
    explicit frmImportacao(importacao::Anexo anexo, QWidget *parent = nullptr);

    QPushButton *cmdOk = nullptr;
    QPushButton *cmdAbrir = nullptr;
    QPushButton *cmdAjuda = nullptr;
    QPushButton *cmdFechar = nullptr;
    QPlainTextEdit *txtLinhas = nullptr;
    QLabel *lblNomeArquivo = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *lblParcial = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblTotal = nullptr;

    // Click of cmdAbrir: chooses the file and checks it (or imports a database).
    void AbrirArquivo();
    // Click of cmdOk: imports the chosen text file.
    void ImportarArquivo();
    // Imports the annex's tables from the database named in lblNomeArquivo.
    void ImportaBanco();

    // The log file of the window and bimester, in the program folder.
    QString caminhoLog() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // Reads and checks the chosen text file; shows the refusal and returns false.
    bool verificaTexto(importacao::Arquivo *arquivo);
    void executando(bool sim);
    importacao::Contexto contexto() const;
    // The line or row being imported and the count, on the bar and its labels.
    void mostraProgresso(qint64 feito, qint64 total);
    void avisaLogNaoGravado(const QString &falha);
    // The question after an import that refused lines or rows: opens the log on "Yes". It says
    // whether any record was saved, and when the bimester's rows were deleted for none.
    struct Recusas {
        QString contagens;
        bool logGravado = true;
        bool algumGravado = true;
        bool bimestreExcluido = false;
    };
    void avisaRecusas(const Recusas &r);

    const importacao::Definicao &m_def;
    QString m_caminho;
    bool m_executando = false;
};

class frmImpAnexo1R : public frmImportacao {
    Q_OBJECT
public:
    explicit frmImpAnexo1R(QWidget *parent = nullptr) : frmImportacao(importacao::Anexo::Receita, parent) {}
};

class frmImpAnexo1D : public frmImportacao {
    Q_OBJECT
public:
    explicit frmImpAnexo1D(QWidget *parent = nullptr) : frmImportacao(importacao::Anexo::Despesa, parent) {}
};

class frmImpAnexo02 : public frmImportacao {
    Q_OBJECT
public:
    explicit frmImpAnexo02(QWidget *parent = nullptr) : frmImportacao(importacao::Anexo::DespFunc, parent) {}
};

class frmImpAnexo13 : public frmImportacao {
    Q_OBJECT
public:
    explicit frmImpAnexo13(QWidget *parent = nullptr) : frmImportacao(importacao::Anexo::Licitacao, parent) {}
};

class frmImpAnexo14 : public frmImportacao {
    Q_OBJECT
public:
    explicit frmImpAnexo14(QWidget *parent = nullptr) : frmImportacao(importacao::Anexo::Empenho, parent) {}
};

class frmImpAnexo25 : public frmImportacao {
    Q_OBJECT
public:
    explicit frmImpAnexo25(QWidget *parent = nullptr) : frmImportacao(importacao::Anexo::Suprimento, parent) {}
};

// The payroll of annex XXVII and its four registers, from text files only.
class frmImpAnexo27Pessoal : public frmImportacao {
    Q_OBJECT
public:
    explicit frmImpAnexo27Pessoal(QWidget *parent = nullptr) : frmImportacao(importacao::Anexo::Pessoal, parent) {}
};

} // namespace kova
