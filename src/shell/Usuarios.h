#pragma once
// Users, their groups with permission codes, and the password change.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace kova {

class frmUsuarios : public QDialog {
    Q_OBJECT
public:
    explicit frmUsuarios(QWidget *parent = nullptr);

    QTableWidget *grdUsuarios = nullptr;
    QLineEdit *txtCod = nullptr;
    QLineEdit *txtNome = nullptr;
    QLineEdit *txtUser = nullptr;
    QLineEdit *txtSenha = nullptr;
    QComboBox *cmbGrupo = nullptr;
    QPushButton *cmdOk = nullptr, *cmdNovo = nullptr, *cmdExcluir = nullptr, *cmdAjuda = nullptr,
                *cmdFechar = nullptr, *cmdAlterar = nullptr;

    void grdUsuarios_Click(int row);
    void cmdNovo_Click();
    void cmdAlterar_Click();
    void cmdExcluir_Click();
    bool GravaUsuario();
    // The hash handed back by the password window (empty when the password was not changed).
    void recebeNovaSenha(const QString &hash);

private:
    bool carregaUsuario(int row); // the row's user into the boxes
    void PreencheGrid();
    void LimpaCampos();
    void mostraSenhaGuardada();
    QString m_hashNovo;
};

class frmAlteraSenha : public QDialog {
    Q_OBJECT
public:
    explicit frmAlteraSenha(QWidget *parent = nullptr);

    QLineEdit *txtSenhaAnt = nullptr;
    QLineEdit *txtSenhaNova = nullptr;
    QLineEdit *txtConSenha = nullptr;
    QPushButton *cmdOk = nullptr, *cmdFechar = nullptr;

    void cmdOk_Click();
    // The new password's hash after a successful "&Ok".
    QString novoHash() const { return m_hash; }

private:
    QString m_hash;
};

class frmGrupos : public QDialog {
    Q_OBJECT
public:
    explicit frmGrupos(QWidget *parent = nullptr);

    QTableWidget *grdGrupos = nullptr;
    QLineEdit *txtCod = nullptr;
    QLineEdit *txtDesc = nullptr;
    QListWidget *lstPermissoes = nullptr;
    QPushButton *cmdOk = nullptr, *cmdNovo = nullptr, *cmdExcluir = nullptr, *cmdAjuda = nullptr, *cmdFechar = nullptr;

    void grdGrupos_Click(int row);
    void cmdNovo_Click();
    void cmdExcluir_Click();
    bool GravaGrupo();

private:
    void PreencheGrid();
    void CarregaPermissoes();
    void LimpaCampos();
};

} // namespace kova
