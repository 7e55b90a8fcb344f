#pragma once
// The main window: the frame that holds the annex windows, its menus with their permission
// checks, the status bar and the exit question.
#include "Principal.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace kova {

class Identify;

class frmMenu : public QMainWindow, public JanelaPrincipal {
    Q_OBJECT
public:
    explicit frmMenu(QWidget *parent = nullptr);
    ~frmMenu() override;

    QMdiArea *mdiArea() const { return m_mdi; }
    QLabel *painelPasta() const { return m_painel1; }
    QLabel *painelUsuario() const { return m_painel2; }
    // The menu item of an array by index ("mnuRegistrar", 4): also its objectName "mnuRegistrar_4".
    QAction *item(const QString &array, int indice) const;
    Identify *janelaLogin() const;

    // JanelaPrincipal
    void habilitaMenu() override;
    void fechaJanelasAnexos() override;
    void mostraUsuario() override;
    void efetuaLogoff() override;
    QWidget *widget() override { return this; }

    // Opens a registered window: a dialog modally, any other window as a child (one instance;
    // an open one comes forward). The caption, when given, is set before it is shown.
    QWidget *abreJanela(const QString &nome, const QString &titulo = QString());
    void mostraLogin();

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *e) override;

private:
    struct Item {
        QStringList verificacoes;           // permission codes checked in order
        std::function<QString()> janela;    // registered window to open (by the current body)
        QStringList variantes;              // every window the item may open
        QString titulo;                     // caption set on the window (report items)
        std::function<void()> acao;         // items that run an action instead
        int slot = 0;                       // due slot the item follows
        bool semPeriodo = false;            // opens whether or not a bimester is open
    };

    static Item abre(const QStringList &verificacoes, const char *janela);
    QAction *adiciona(QMenu *menu, const QString &array, int indice, const QString &texto, Item item);
    QMenu *adicionaSubmenu(QMenu *menu, const QString &array, int indice, const QString &texto,
                           const QString &arraySub, const QString &verificacao, int slot);
    void separador(QMenu *menu, const QString &array, int indice);
    void criaMenus();
    void executa(QAction *a);
    void atualizaDisponiveis();
    void aposLogin();
    void centralizaLogin();
    // Ctrl+F4 closes the child window as its "Close" does (the window's question first).
    static void fechaComCtrlF4(QMdiSubWindow *sub);
    void mantemNaArea(QMdiSubWindow *sub) const;
    // Closes the child windows but the login window; with `podeRecusar` a window may refuse
    // (its user chose to stay), and false tells that one did.
    bool fechaFilhas(bool podeRecusar);

    QMdiArea *m_mdi = nullptr;
    QLabel *m_painel1 = nullptr;
    QLabel *m_painel2 = nullptr;
    QHash<QAction *, Item> m_itens;
    QHash<QString, QAction *> m_porNome;
    QHash<QAction *, QList<QAction *>> m_filhos; // sub-menu parent -> its items
    QHash<QAction *, bool> m_devido;            // enabled by the due rule
    QPointer<QMdiSubWindow> m_login;
    bool m_encerrando = false;
    bool m_negacaoPendente = false; // a refused sub-menu's denial is on its way
};

// Registers the shell's own windows (main window, users, groups, about, support) by name.
void registraJanelasShell();

} // namespace kova
