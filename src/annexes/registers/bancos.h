#pragma once
// The bank picker of annex XXVI: the shipped bank list, filtered by a part of the code and of
// the name (each taken literally, anywhere in the text; a code typed in the name box finds the
// code), in code order. "&Ok", Enter in the list or a double click hands back the current bank;
// "&Fechar" nothing. A search that finds nothing says so.
#include "Anexo26Dados.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kova {

class bancos : public QDialog {
    Q_OBJECT
public:
    explicit bancos(QWidget *parent = nullptr);

    // The choice, read after the dialog closed: "code-name" and the code; empty when none.
    QString selecionado;
    QString codigo;

    QLineEdit *txtBanco = nullptr;
    QLineEdit *txtCodigo = nullptr;
    QPushButton *cmdConsultar = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdFechar = nullptr;
    QTableWidget *GridBancos = nullptr;

    void Formatagrid();
    // Lists the banks that the two filters find; false (error box shown) when the query fails.
    bool PreencheGrid(const QString &filtroCodigo = QString(), const QString &filtroBanco = QString());
    void cmdConsultar_Click();
    void cmdOk_Click();
    void cmdFechar_Click();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QList<anexo26::Banco> m_bancos; // the rows shown
};

// Runs the picker modally; the code of the bank chosen, or "" when none was.
QString EscolheBanco(QWidget *parent = nullptr);

} // namespace kova
