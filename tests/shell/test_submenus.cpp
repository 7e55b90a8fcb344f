// Sub-menus of a user whose group lacks their permission: opened with real keys on the shown main
// window, the denial answered on a real message box.
#include "Acesso.h"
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

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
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

// Answers every real message box once it is up, as a user does: Return or Escape typed where the
// keyboard goes at that moment, or a click on its button. Keeps the text of every box answered.
class RespondeCaixas : public QObject {
public:
    explicit RespondeCaixas(Resposta resposta) : m_resposta(resposta)
    {
        connect(&m_relogio, &QTimer::timeout, this, &RespondeCaixas::olha);
        m_relogio.start(20);
    }
    QStringList textos;

private:
    void olha()
    {
        auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A user answers the box once it is in front.
        if (!caixa || !caixa->isActiveWindow() || caixa->property("respondida").toBool()) return;
        caixa->setProperty("respondida", true);
        textos << caixa->text();
        switch (m_resposta) {
        case Resposta::Enter: QTest::keyClick(destino(), Qt::Key_Return); break;
        case Resposta::Escape: QTest::keyClick(destino(), Qt::Key_Escape); break;
        case Resposta::Mouse: QTest::mouseClick(caixa->buttons().value(0), Qt::LeftButton); break;
        }
    }
    Resposta m_resposta;
    QTimer m_relogio;
};

// The real boxes of the program for the guard's life (the test run's own service set aside).
class CaixasDoPrograma {
public:
    CaixasDoPrograma() : m_anterior(setMessageService(nullptr)) {}
    ~CaixasDoPrograma() { setMessageService(m_anterior); }

private:
    MessageService *m_anterior;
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
                        {HashSenha(kSenha)}));
        clearModalScripts();
        registraJanelasShell();
        for (const QString &n : janelas) WindowRegistry::add(n, [n] {
            auto *w = new QWidget;
            w->setObjectName(n);
            return w;
        });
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
        m.resize(1200, 800);
        m.show();
        m.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m));
        // PEDRO logs in through the login window.
        queueModalScript([](QDialog &d) { d.accept(); }); // the due-annex window
        Identify *id = m.janelaLogin();
        QVERIFY(id);
        id->txtUser->setFocus();
        id->txtUser->selectAll();
        QTest::keyClicks(id->txtUser, "PEDRO");
        tecla(Qt::Key_Return);
        QTest::keyClicks(id->txtSenha, kSenha);
        tecla(Qt::Key_Return);
        QCOMPARE(gUsuario, QStringLiteral("PEDRO"));
        QTRY_VERIFY(!m.janelaLogin());
        m.activateWindow(); // as the window system gives it back when the due-annex window closes
        QVERIFY(QTest::qWaitForWindowActive(&m));

        const QString negado = QStringLiteral("O usuário 'PEDRO' não tem acesso a esta operação.");
        CaixasDoPrograma reais;
        for (const Submenu &s : submenus) {
            const QString nome = QStringLiteral("%1_%2").arg(s.array).arg(s.indice);
            QAction *pai = m.item(s.array, s.indice);
            QVERIFY2(pai && pai->menu() && pai->isEnabled(), qPrintable(nome));
            RespondeCaixas respostas(resposta);
            tecla(s.menu, Qt::AltModifier);
            QTRY_VERIFY2(menuAberto(), qPrintable(nome));
            QMenu *menu = menuAberto();
            for (int k = 0; k < 40 && menu->activeAction() != pai; ++k) tecla(Qt::Key_Down);
            QVERIFY2(menu->activeAction() == pai, qPrintable(nome));
            switch (s.abertura) {
            case Abertura::Direita: tecla(Qt::Key_Right); break;
            case Abertura::Enter: tecla(Qt::Key_Return); break;
            case Abertura::Mouse: QTest::mouseMove(menu, menu->actionGeometry(pai).center()); break;
            }
            QTRY_VERIFY2(!respostas.textos.isEmpty(), qPrintable(nome));
            QTRY_VERIFY2(!QApplication::activeModalWidget() && !QApplication::activePopupWidget(), qPrintable(nome));
            QTest::qWait(300); // nothing more comes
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

KOVA_TEST_CLASS(TestSubmenusNegados)
#include "test_submenus.moc"
