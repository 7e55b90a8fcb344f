// The registers open from their items of the real main window after the login and the "P03"
// check, once each, in their own size or maximised.
#include "BudgetFixture.h"
#include "DataGrid.h"
#include "Desktop.h"
#include "HelpWindow.h"
#include "JanelasRegistros.h"
#include "MenuTeste.h"
#include "Messages.h"
#include "Register.h"
#include "TestMain.h"
#include "Typing.h"
#include "WindowRegistry.h"
#include "frmMenu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace kova;
using test::BudgetFixture;

namespace {
// A letter typed with Alt held down since the key before it: its shortcut check and its press
// as the system sends them, without a second press of Alt (QTest::keyClick presses Alt again,
// and Alt pressed alone closes an open menu).
void letraComAlt(QWidget *alvo, Qt::Key k)
{
    const QString texto(QChar(k).toLower());
    if (qt_sendShortcutOverrideEvent(alvo, 0, k, Qt::AltModifier, texto)) return;
    QKeyEvent press(QEvent::KeyPress, k, Qt::AltModifier, texto);
    QApplication::sendEvent(alvo, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::AltModifier, texto);
    QApplication::sendEvent(alvo, &release);
}

struct Item {
    int indice;
    const char *janela;
    const char *titulo;
    const char *ajuda;
    bool maximizada = false;
    bool centrada = false;
};
const Item kItens[] = {
    {12, "frmAnexo13", "Anexo XIII - Licitações e Atos de Dispensa", "1300.html"},
    {13, "frmAnexo14", "Anexo XIV - Empenhos e Notas de Pagamento", "1400.html"},
    {20, "frmAnexo21", "Anexo XXI - Relação de Transferências Voluntárias", "2100.html"},
    {23, "frmAnexo23", "Anexo XXIII - Relatório Sobre Projetos em Execução e a Executar", "2300.html"},
    {24, "frmAnexo24", "Anexo XXIV - Despesas do Poder Legislativo", "2400.html", false, true},
    {25, "frmAnexo25", "Anexo XXV - Relação de Suprimento de Fundos", "2500.html"},
    {26, "frmAnexo26", "Anexo XXVI - Cadastro de Contas Correntes", "2600.html", true},
};
} // namespace

class TestMenuRegistros : public QObject {
    Q_OBJECT
    BudgetFixture fx;

private slots:
    void init()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        QVERIFY(test::preparaMenu({"13", "14", "21", "24", "25", "26", "27"}));
        clearModalScripts();
        registraJanelasShell();
        registraJanelasRegistros();
    }
    void cleanup()
    {
        for (const Item &i : kItens) WindowRegistry::remove(QString::fromLatin1(i.janela));
        QCOMPARE(unscriptedModalRuns(), 0);
        fx.fecha();
    }

    void registersOpenFromTheirItems()
    {
        MessageRecorder rec;
        frmMenu m;
        QVERIFY2(test::abreMenu(m), qPrintable(rec.texts().join(u'|')));
        for (const Item &i : kItens) {
            QAction *item = m.item(QStringLiteral("mnuRegistrar"), i.indice);
            QVERIFY(item && item->isEnabled());
            item->trigger();
            item->trigger();
            int abertas = 0;
            for (QMdiSubWindow *s : m.mdiArea()->subWindowList())
                if (s->widget() && s->widget()->objectName() == QLatin1String(i.janela)) ++abertas;
            QCOMPARE(abertas, 1);
            QMdiSubWindow *sub = test::moldura(m, QString::fromLatin1(i.janela));
            QCOMPARE(sub->isMaximized(), i.maximizada);
            // The statement window stands in the middle of the main window's area.
            if (i.centrada)
                QVERIFY((sub->geometry().center() - m.mdiArea()->viewport()->rect().center()).manhattanLength() <= 2);
            QWidget *w = sub->widget();
            QCOMPARE(w->windowTitle(), QString::fromUtf8(i.titulo));
            // "&Ajuda" shows the window's topic.
            auto *ajuda = w->findChild<QPushButton *>(QStringLiteral("cmdAjuda"));
            QVERIFY(ajuda);
            ajuda->click();
            QCOMPARE(HelpSystem::lastPage(), QString::fromLatin1(i.ajuda));
        }
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        QCOMPARE(rec.texts(), QStringList());
    }

    // Inside the main window (whose child-window area takes Ctrl+Tab to change windows) Ctrl+Tab
    // in a register's grid still changes the register's page; a second window open beside it
    // stays where it is.
    void ctrlTabChangesTheRegistersPageInTheMainWindow()
    {
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        m.item(QStringLiteral("mnuRegistrar"), 26)->trigger();
        m.item(QStringLiteral("mnuRegistrar"), 23)->trigger();
        QMdiSubWindow *sub = test::moldura(m, QStringLiteral("frmAnexo23"));
        QVERIFY(sub);
        auto *w = qobject_cast<RegisterWindow *>(sub->widget());
        QVERIFY(w && w->SSTab1);
        QTRY_COMPARE(m.mdiArea()->activeSubWindow(), sub);
        w->grade(0)->setFocus();
        QTRY_VERIFY(w->grade(0)->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control);
        QCOMPARE(w->SSTab1->currentIndex(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control);
        QCOMPARE(w->SSTab1->currentIndex(), 0);
        QApplication::processEvents();
        QCOMPARE(m.mdiArea()->activeSubWindow(), sub);
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }

    // While a menu is open the keys are the menus': with a row half typed in a register, Alt with
    // a letter held by a button of the window behind the menus (the payroll's "&Importar do
    // Bimestre Anterior", annex XIV's "E&xcluir") acts in the menus, never on that button. The
    // row stays as typed: nothing is checked, stored or dropped.
    void openMenusKeepTheirKeys_data()
    {
        QTest::addColumn<QString>("array");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("janela");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<int>("tecla");
        QTest::newRow("payroll, Alt+I") << "mnuAnexo27" << 1 << "frmAnexo27" << 2 << int(Qt::Key_I);
        QTest::newRow("annex XIV, Alt+X") << "mnuRegistrar" << 13 << "frmAnexo14" << 1 << int(Qt::Key_X);
    }
    void openMenusKeepTheirKeys()
    {
        QFETCH(QString, array);
        QFETCH(int, indice);
        QFETCH(QString, janela);
        QFETCH(int, coluna);
        QFETCH(int, tecla);
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        m.item(array, indice)->trigger();
        QMdiSubWindow *sub = test::moldura(m, janela);
        QVERIFY(sub);
        auto *w = qobject_cast<RegisterWindow *>(sub->widget());
        QVERIFY(w);
        DataGrid *g = w->grade(0);
        QVERIFY(g->setCurrentCell(g->rowCount(), coluna));
        g->setFocus();
        QTRY_VERIFY(g->hasFocus());
        QVERIFY(test::type(QStringLiteral("M1")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        letraComAlt(QApplication::activePopupWidget(), Qt::Key(tecla));
        QApplication::processEvents();
        QCOMPARE(rec.texts(), QStringList());
        QVERIFY(QApplication::activePopupWidget());
        while (QWidget *aberto = QApplication::activePopupWidget()) aberto->close();
        QApplication::processEvents();
        QVERIFY(test::moldura(m, janela));
        g->commitCellEditor();
        QCOMPARE(g->editRow(), g->rowCount());
        QCOMPARE(g->text(g->rowCount(), coluna), QStringLiteral("M1"));
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT COUNT(*) FROM ") + w->controle(0)->decl().table),
                 (QList<QVariantList>{{QVariant(qlonglong(0))}}));
        g->cancelRowEdit();
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }

    // "L" is the letter of annex III, of XXII-B and of XXIV; with only XXIV due, the letter opens
    // it at once.
    void aLetterCountsOnlyEnabledItems()
    {
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QVERIFY(!m.item(QStringLiteral("mnuRegistrar"), 2)->isEnabled());
        // The keys go to the open menu, else to the focus, else to the main window.
        const auto tecla = [&m](Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier) {
            QWidget *w = QApplication::activePopupWidget();
            if (!w) w = QApplication::focusWidget();
            QTest::keyClick(w ? w : &m, k, mod);
        };
        tecla(Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        tecla(Qt::Key_L);
        QTRY_VERIFY(test::moldura(m, QStringLiteral("frmAnexo24")));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        QCOMPARE(rec.texts(), QStringList());
    }
};

KOVA_TEST_CLASS(TestMenuRegistros)
#include "test_menu_registros.moc"
