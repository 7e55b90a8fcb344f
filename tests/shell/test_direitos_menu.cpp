// Rights of the main window's menus, used with real keys on the shown main window: sub-menus of a
// user whose group lacks their code (the denial answered on a real message box) and the previous
// year's migration.
#include "Database.h"
#include "Desktop.h"
#include "Fixture.h"
#include "Identify.h"
#include "MenuTeste.h"
#include "Messages.h"
#include "State.h"
#include "TestMain.h"
#include "WindowRegistry.h"
#include "frmMenu.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kova;

namespace {

const QString kSenha = QStringLiteral("segredo");

enum class Resposta { Enter, Escape, Mouse };
QWidget *destino();
enum class Abertura { Direita, Enter, Mouse };

// The program's real boxes for the guard's life (the test run's own service set aside): each box
// goes through this service, which keeps its text and shows the real box.
class CaixasDoPrograma : public MessageService {
public:
    CaixasDoPrograma() : m_anterior(setMessageService(this)) {}
    ~CaixasDoPrograma() override { setMessageService(m_anterior); }
    MsgAnswer show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons, MsgAnswer def) override
    {
        ultimo = text;
        return realMessageService().show(text, title, icon, buttons, def);
    }
    QString ultimo; // the text of the box shown last

private:
    MessageService *m_anterior;
};

// Answers every real message box once it is up, as a user does: Return or Escape typed where the
// keyboard goes at that moment, or a click on its button. Keeps the text of every box answered.
class RespondeCaixas : public QObject {
public:
    RespondeCaixas(Resposta resposta, const CaixasDoPrograma &caixas) : m_resposta(resposta), m_caixas(caixas)
    {
        connect(&m_relogio, &QTimer::timeout, this, &RespondeCaixas::olha);
        m_relogio.start(20);
    }
    QStringList textos;

private:
    void olha()
    {
        QWidget *caixa = QApplication::activeModalWidget();
        // A user answers the box once it is in front.
        if (!caixa || !caixa->isActiveWindow() || caixa->property("respondida").toBool()) return;
        caixa->setProperty("respondida", true);
        textos << m_caixas.ultimo;
        switch (m_resposta) {
        case Resposta::Enter: QTest::keyClick(destino(), Qt::Key_Return); break;
        case Resposta::Escape: QTest::keyClick(destino(), Qt::Key_Escape); break;
        case Resposta::Mouse: QTest::mouseClick(caixa->findChild<QAbstractButton *>(), Qt::LeftButton); break;
        }
    }
    Resposta m_resposta;
    const CaixasDoPrograma &m_caixas;
    QTimer m_relogio;
};

// Where the keyboard goes: an open menu (it holds the keyboard), else the focused widget of the
// active window, else that window.
QWidget *destino()
{
    if (QWidget *p = QApplication::activePopupWidget()) return p->focusWidget() ? p->focusWidget() : p;
    if (QWidget *f = QApplication::focusWidget()) return f;
    return QApplication::activeWindow();
}

void tecla(Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QWidget *w = destino();
    QVERIFY(w);
    QTest::keyClick(w, k, mod);
}

QMenu *menuAberto() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

// Shows the main window and logs the user in through its login window, typing.
void entra(frmMenu &m, const QString &usuario)
{
    m.resize(1200, 800);
    m.show();
    m.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m));
    queueModalScript([](QDialog &d) { d.accept(); }); // the due-annex window
    Identify *id = m.janelaLogin();
    QVERIFY(id);
    id->txtUser->setFocus();
    id->txtUser->selectAll();
    QTest::keyClicks(id->txtUser, usuario);
    tecla(Qt::Key_Return);
    QTest::keyClicks(id->txtSenha, kSenha);
    tecla(Qt::Key_Return);
    QCOMPARE(gUsuario, usuario);
    QTRY_VERIFY(!m.janelaLogin());
    m.activateWindow(); // as the window system gives it back when the due-annex window closes
    QVERIFY(QTest::qWaitForWindowActive(&m));
}

// Opens a menu of the bar by its access key and moves to the item with the arrow keys.
void vaiAte(Qt::Key menu, QAction *item)
{
    tecla(menu, Qt::AltModifier);
    QTRY_VERIFY(menuAberto());
    QMenu *aberto = menuAberto();
    for (int k = 0; k < 40 && aberto->activeAction() != item; ++k) tecla(Qt::Key_Down);
    QVERIFY2(aberto->activeAction() == item, qPrintable(item->objectName()));
}

// Whether a menu of the window, or a part of one, holds a running timer (a sub-menu's delayed
// opening, for one).
bool menuComTimer(const frmMenu &m)
{
    const QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance();
    for (QMenu *menu : m.findChildren<QMenu *>()) {
        QObjectList partes = menu->findChildren<QObject *>();
        partes << menu;
        for (QObject *o : partes)
            if (!d->registeredTimers(o).isEmpty()) return true;
    }
    return !d->registeredTimers(m.menuBar()).isEmpty();
}

QWidget *novaJanela(const QString &nome)
{
    auto *w = new QWidget;
    w->setObjectName(nome);
    return w;
}

} // namespace

class TestSubmenusNegados : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Installation> inst;
    const QStringList janelas = {"frmAnexo1R",    "frmAnexo1D",    "frmAnexo27Pessoal", "frmAnexo27",
                                 "frmAnexo27Cargo", "frmAnexo27Lotacao", "frmAnexo27NivelFuncional",
                                 "frmRelAnexo1R", "frmRelatorios", "frmImpAnexo1R", "frmImpAnexo1D"};
private slots:
    void init()
    {
        inst = std::make_unique<test::Installation>();
        inst->addBody("P001", "10001", true, "200402");
        QVERIFY(inst->openBody());
        QVERIFY(test::preparaMenu({"01", "13", "14", "21", "26", "28"}));
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabGrupos (Codigo, Descricao, Permissoes) VALUES ('02', 'Movimento', 'P02;')"));
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabUsuarios (Codigo, Nome, Username, Senha, Codigo_tabGrupos) "
                                   "VALUES ('002', 'Pedro', 'PEDRO', ?, '02')",
                        {test::hashDeTeste(kSenha)}));
        clearModalScripts();
        registraJanelasShell();
        for (const QString &n : janelas) WindowRegistry::add(n, [n] { return novaJanela(n); });
    }
    void cleanup()
    {
        for (const QString &n : janelas) WindowRegistry::remove(n);
        QCOMPARE(unscriptedModalRuns(), 0);
        inst.reset();
    }

    // Every item with a sub-menu, opened by a user whose group lacks its code: the denial is shown
    // once, however it is answered; nothing opens; the menus are closed and the program goes on.
    void deniedSubmenuShowsDenialOnce_data()
    {
        QTest::addColumn<Resposta>("resposta");
        QTest::newRow("Return") << Resposta::Enter;
        QTest::newRow("Escape") << Resposta::Escape;
        QTest::newRow("mouse") << Resposta::Mouse;
    }
    void deniedSubmenuShowsDenialOnce()
    {
        QFETCH(Resposta, resposta);
        struct Submenu {
            Qt::Key menu;
            const char *array;
            int indice;
            Abertura abertura;
        };
        const QList<Submenu> submenus = {
            {Qt::Key_G, "mnuRegistrar", 0, Abertura::Direita},   {Qt::Key_G, "mnuRegistrar", 27, Abertura::Enter},
            {Qt::Key_R, "mnuRelatorios", 0, Abertura::Mouse},    {Qt::Key_R, "mnuRelatorios", 12, Abertura::Direita},
            {Qt::Key_R, "mnuRelatorios", 13, Abertura::Enter},   {Qt::Key_R, "mnuRelatorios", 20, Abertura::Direita},
            {Qt::Key_R, "mnuRelatorios", 25, Abertura::Mouse},   {Qt::Key_I, "mnuImportacao", 0, Abertura::Direita},
        };
        frmMenu m;
        entra(m, "PEDRO");
        if (QTest::currentTestFailed()) return;

        const QString negado = QStringLiteral("O usuário 'PEDRO' não tem acesso a esta operação.");
        CaixasDoPrograma reais;
        for (const Submenu &s : submenus) {
            const QString nome = QStringLiteral("%1_%2").arg(s.array).arg(s.indice);
            QAction *pai = m.item(s.array, s.indice);
            QVERIFY2(pai && pai->menu() && pai->isEnabled(), qPrintable(nome));
            RespondeCaixas respostas(resposta, reais);
            vaiAte(s.menu, pai);
            if (QTest::currentTestFailed()) return;
            QMenu *menu = menuAberto();
            switch (s.abertura) {
            case Abertura::Direita: tecla(Qt::Key_Right); break;
            case Abertura::Enter: tecla(Qt::Key_Return); break;
            case Abertura::Mouse: QTest::mouseMove(menu, menu->actionGeometry(pai).center()); break;
            }
            QTRY_VERIFY2(!respostas.textos.isEmpty(), qPrintable(nome));
            QTRY_VERIFY2(!QApplication::activeModalWidget() && !QApplication::activePopupWidget(), qPrintable(nome));
            // Nothing more comes: no menu holds a timer that could open a sub-menu again, and
            // what is pending has run.
            QTRY_VERIFY2(!menuComTimer(m), qPrintable(nome));
            QApplication::processEvents();
            QVERIFY2(!QApplication::activeModalWidget(), qPrintable(nome));
            QCOMPARE(respostas.textos, QStringList{negado});
            QVERIFY2(!QApplication::activePopupWidget(), qPrintable(nome));
            QVERIFY2(m.mdiArea()->subWindowList().isEmpty(), qPrintable(nome));
            m.activateWindow(); // the window system gives it back when the box closes
            QVERIFY(QTest::qWaitForWindowActive(&m));
        }
        // The program goes on: an item of the group's code opens its window.
        bool abriu = false;
        queueModalScript([&](QDialog &d) {
            abriu = d.objectName() == QLatin1String("frmControleMov");
            d.reject();
        });
        tecla(Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(menuAberto());
        tecla(Qt::Key_M);
        QTRY_VERIFY(abriu);
    }
};

// The previous year's migration adds and replaces annex rows: from the menu it needs the annex
// windows' right "P03", whatever else the group may do.
class TestMigracaoPeloMenu : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Installation> inst;
private slots:
    void init()
    {
        inst = std::make_unique<test::Installation>();
        inst->addBody("P001", "10001", true, "200402");
        QVERIFY(inst->openBody());
        QVERIFY(test::preparaMenu({"02"}));
        clearModalScripts();
        registraJanelasShell();
        WindowRegistry::add("frmImpDados2003", [] { return novaJanela("frmImpDados2003"); });
    }
    void cleanup()
    {
        WindowRegistry::remove("frmImpDados2003");
        QCOMPARE(unscriptedModalRuns(), 0);
        inst.reset();
    }

    void needsP03_data()
    {
        QTest::addColumn<QString>("permissoes");
        QTest::addColumn<bool>("abre");
        QTest::newRow("all but P03") << "P01;P02;P04;P05;P06;" << false;
        QTest::newRow("P03 only") << "P03;" << true;
        QTest::newRow("every code") << "P00;" << true;
    }
    void needsP03()
    {
        QFETCH(QString, permissoes);
        QFETCH(bool, abre);
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabGrupos (Codigo, Descricao, Permissoes) VALUES ('02', 'Grupo', ?)",
                        {permissoes}));
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabUsuarios (Codigo, Nome, Username, Senha, Codigo_tabGrupos) "
                                   "VALUES ('002', 'Pedro', 'PEDRO', ?, '02')",
                        {test::hashDeTeste(kSenha)}));
        // The bimester is closed: the migration fills the year's bimesters whichever is open.
        QVERIFY(execSql(dbOrgao(), "UPDATE tabControleMovimento SET Situacao = 'FECHADO'"));
        MessageRecorder rec;
        frmMenu m;
        entra(m, "PEDRO");
        if (QTest::currentTestFailed()) return;
        QAction *item = m.item("mnuUtilitarios", 0);
        QVERIFY(item->isEnabled());
        vaiAte(Qt::Key_T, item);
        if (QTest::currentTestFailed()) return;
        tecla(Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(test::moldura(m, "frmImpDados2003") != nullptr, abre);
        QCOMPARE(rec.texts(), abre ? QStringList() : QStringList{"O usuário 'PEDRO' não tem acesso a esta operação."});
    }
};

KOVA_TEST_CLASS(TestSubmenusNegados)
KOVA_TEST_CLASS(TestMigracaoPeloMenu)
#include "test_direitos_menu.moc"
