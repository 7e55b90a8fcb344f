#pragma once
// The bodies configured in this installation: choose the body to work on, or add one from the
// catalogue (its folder is created from the template folder).
#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace kova {

class frmOrgaos : public QDialog {
    Q_OBJECT
public:
    explicit frmOrgaos(QWidget *parent = nullptr);

    QListWidget *List1 = nullptr;
    QPushButton *Command1 = nullptr; // "&Novo"
    QPushButton *Command2 = nullptr; // "&Ok"
    QPushButton *Command3 = nullptr; // "&Excluir"

    void FormataCampos();
    void AbreRegistro(const QString &codigo, const QString &campo2, const QString &campo3, const QString &campo4);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    bool novoPendente() const { return m_novo; }
    // Folders (under the program folder) that this window made for the bodies it added.
    const QStringList &pastasCriadas() const { return m_pastasCriadas; }

private:
    void Form_Load();
    bool orgaoConfigurado(const QString &codigo);
    // A body database of this program (it has the key table), opened without writing into it.
    static bool bancoDoPrograma(const QString &arquivo);
    class Find *m_find = nullptr;
    bool m_novo = false;
    QStringList m_pastasCriadas;
};

} // namespace kova
