// The items of annexes XI and XII on the real main window: after the login they open frmAnexo11
// and, by the body code, frmAnexo12 (the state government) or frmAnexo12mun.
#include "BudgetFixture.h"
#include "JanelasMinimos.h"
#include "MenuTeste.h"
#include "Messages.h"
#include "State.h"
#include "TestMain.h"
#include "WindowRegistry.h"
#include "frmMenu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace kova;
using test::BudgetFixture;

class TestMenuMinimos : public QObject {
    Q_OBJECT
    BudgetFixture fx;

private slots:
    // Clears any modal scripts left from an earlier test, then registers the windows the menu
    // items open by name, so each data row starts from the same registry.
    void init()
    {
        clearModalScripts();
        registraJanelasShell();
        registraJanelasMinimos();
    }
    void cleanup()
    {
        // Takes the three annex windows back out of the registry; the following check fails if any
        // modal dialog ran without a queued script.
        for (const char *n : {"frmAnexo11", "frmAnexo12", "frmAnexo12mun"}) WindowRegistry::remove(QString::fromLatin1(n));
        QCOMPARE(unscriptedModalRuns(), 0);
        fx.fecha();
    }

    void itensAbremAsJanelas_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("janelaXII");
        // Each row pairs a body code with the Annex XII window the menu must choose for it.
        QTest::newRow("município") << "P001" << "frmAnexo12mun";
        QTest::newRow("estado") << "G001" << "frmAnexo12";
    }
    void itensAbremAsJanelas()
    {
        QFETCH(QString, sigla);
        QFETCH(QString, janelaXII);
        QVERIFY(fx.abre(QStringLiteral("200402"), sigla));
        QVERIFY(test::preparaMenu({"11", "12"}));
        MessageRecorder rec;
        frmMenu m;
        // A failed menu opening reports the recorded message texts joined by "|".
        QVERIFY2(test::abreMenu(m), qPrintable(rec.texts().join(u'|')));
        // Items 10 and 11 of "mnuRegistrar" open annexes XI and XII.
        const QList<QPair<int, QString>> itens = {{10, QStringLiteral("frmAnexo11")}, {11, janelaXII}};
        for (const auto &[indice, janela] : itens) {
            QAction *item = m.item(QStringLiteral("mnuRegistrar"), indice);
            QVERIFY(item && item->isEnabled());
            item->trigger();
            QMdiSubWindow *sub = test::moldura(m, janela);
            QVERIFY2(sub, qPrintable(janela));
            QVERIFY(sub->isMaximized());
        }
        QVERIFY(rec.shown().isEmpty());
        // Closes the opened sub-windows and lets their events run while the menu still exists.
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }
};

KOVA_TEST_CLASS(TestMenuMinimos)

#include "test_menu_minimos.moc"
