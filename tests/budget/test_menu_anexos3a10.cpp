// Annexes III, IV, VI, VIII and X open from their items of the real main window after the login,
// compute, store, and show the stored figures when opened once more.
#include "BudgetFixture.h"
#include "DataGrid.h"
#include "Database.h"
#include "Desktop.h"
#include "Messages.h"
#include "State.h"
#include "TestMain.h"
#include "Typing.h"
#include "WindowRegistry.h"
#include "frmAnexo03.h"
#include "frmAnexo04.h"
#include "frmAnexo06.h"
#include "frmAnexo08.h"
#include "frmAnexo10.h"
#include "MenuTeste.h"
#include "frmMenu.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace kova;
using test::BudgetFixture;
using test::moldura;

namespace {
// Window object names in the same order as the menu positions in indices below, so entry i of each
// list is the same annex; cleanup also removes each of these names from the registry.
const QStringList kJanelas = {QStringLiteral("frmAnexo03"), QStringLiteral("frmAnexo04"), QStringLiteral("frmAnexo06"),
                              QStringLiteral("frmAnexo08"), QStringLiteral("frmAnexo10")};

// Types into a box of a text-box annex and leaves it.
void digitaCaixa(TextBoxAnnex *w, const QString &nome, const QString &texto)
{
    QLineEdit *b = w->caixa(nome);
    QVERIFY(b);
    // The box takes the focus first so the keys sent by test::type land in it, and the Tab then
    // moves the focus out so the annex reacts to leaving the box before its derived field is read.
    b->setFocus();
    QVERIFY(test::type(texto));
    QVERIFY(test::key(Qt::Key_Tab));
}
} // namespace

// Each test opens the fixture at period 200403 in init, registers the five annex factories, and in
// cleanup removes them and checks that no modal dialog ran without a queued script.
class TestMenuAnexos3a10 : public QObject {
    Q_OBJECT
    BudgetFixture fx;

private slots:
    void init()
    {
        QVERIFY(fx.abre(QStringLiteral("200403")));
        // Only the annex codes given here are expected as enabled items in the loop of
        // anexosAbremDosItens.
        QVERIFY(test::preparaMenu({"03", "04", "06", "08", "10"}));
        clearModalScripts();
        // The shell windows are registered before the annex factories; the menu items open their
        // windows by these registered names.
        registraJanelasShell();
        // As the composition root registers them.
        WindowRegistry::add(QStringLiteral("frmAnexo03"), [] { return new frmAnexo03; });
        WindowRegistry::add(QStringLiteral("frmAnexo04"), [] { return new frmAnexo04; });
        WindowRegistry::add(QStringLiteral("frmAnexo06"), [] { return new frmAnexo06; });
        WindowRegistry::add(QStringLiteral("frmAnexo08"), [] { return new frmAnexo08; });
        WindowRegistry::add(QStringLiteral("frmAnexo10"), [] { return new frmAnexo10; });
    }
    void cleanup()
    {
        for (const QString &n : kJanelas) WindowRegistry::remove(n);
        // Checked before the fixture closes, so a dialog that ran with nothing queued fails the
        // test that caused it.
        QCOMPARE(unscriptedModalRuns(), 0);
        fx.fecha();
    }

    void anexosAbremDosItens()
    {
        // Collects every message shown: its texts become the failure text when the login fails,
        // and lastText confirms each save below.
        MessageRecorder rec;
        frmMenu m;
        QVERIFY2(test::abreMenu(m), qPrintable(rec.texts().join(u'|')));

        // Each item opens its window maximised, once.
        const QList<int> indices = {2, 3, 5, 7, 9};
        for (int i = 0; i < kJanelas.size(); ++i) {
            QAction *item = m.item(QStringLiteral("mnuRegistrar"), indices[i]);
            QVERIFY(item && item->isEnabled());
            // The item is triggered twice to exercise a repeated opening; the check that follows
            // looks for the window by name with moldura.
            item->trigger();
            item->trigger();
            QMdiSubWindow *sub = moldura(m, kJanelas[i]);
            QVERIFY2(sub, qPrintable(kJanelas[i]));
            QVERIFY(sub->isMaximized());
        }
        m.mdiArea()->closeAllSubWindows();
        // Lets the queued events of the closing run before the windows are opened again one by
        // one.
        QApplication::processEvents();

        // Annex III: June typed for IPTU; the net current revenue of bimester 03 follows.
        QAction *itemIII = m.item(QStringLiteral("mnuRegistrar"), 2);
        itemIII->trigger();
        auto *iii = qobject_cast<frmAnexo03 *>(moldura(m, QStringLiteral("frmAnexo03"))->widget());
        QVERIFY(iii);
        DataGrid *g = iii->grid();
        int iptu = -1, liquida = -1;
        for (int r = 0; r < g->rowCount(); ++r) {
            // Rows are located by the value in the Campo column rather than by a fixed index; a
            // code not found leaves its row at -1.
            if (g->text(r, frmAnexo03::Campo) == QLatin1String("116")) iptu = r;
            if (g->text(r, frmAnexo03::Campo) == QLatin1String("3")) liquida = r;
        }
        QVERIFY(test::digita(g, iptu, frmAnexo03::UltimoMes, QStringLiteral("1500")));
        // Moving down off the row commits the typed cell, so the stored revenue can be read right
        // after.
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(anexo03::receitaCorrenteLiquida(dbOrgao(), gBimReferencia), Money::fromUnits(1500));
        iii->cmdFechar->click();
        QApplication::processEvents();
        itemIII->trigger();
        iii = qobject_cast<frmAnexo03 *>(moldura(m, QStringLiteral("frmAnexo03"))->widget());
        // The row index found before closing is reused on the reopened grid, so both openings must
        // list the rows in the same order; 1500 typed shows as 1.500,00.
        QCOMPARE(iii->grid()->text(liquida, frmAnexo03::Total), QStringLiteral("1.500,00"));

        // The text-box annexes: a figure typed, saved, shown again.
        struct Caso {
            int item;
            QString janela, caixa, digitado, derivada, esperado;
        };
        // Each case gives the menu position, the window name, the box typed into, the typed text,
        // the name of the derived field and its expected text; in annex VIII, 70 typed into txt3a
        // shows -70,00 in txt5a.
        const QList<Caso> casos = {
            {3, "frmAnexo04", "txt4c", "250", "lbltrp_2", "250,00"},
            {5, "frmAnexo06", "txt2d", "80", "lbltotal_d", "80,00"}, // columns a to c follow annex I
            {7, "frmAnexo08", "txt3a", "70", "txt5a", "-70,00"},
            {9, "frmAnexo10", "txt3ace8", "90", "txtsaldo8", "90,00"},
        };
        for (const Caso &c : casos) {
            QAction *item = m.item(QStringLiteral("mnuRegistrar"), c.item);
            item->trigger();
            auto *w = qobject_cast<TextBoxAnnex *>(moldura(m, c.janela)->widget());
            QVERIFY2(w, qPrintable(c.janela));
            digitaCaixa(w, c.caixa, c.digitado);
            // rotulo is taken to be null when no label has that name, so the derived field is read
            // from a label or, failing that, from a line edit of that name.
            QCOMPARE(w->rotulo(c.derivada) ? w->rotulo(c.derivada)->text() : w->caixa(c.derivada)->text(), c.esperado);
            w->cmdGravar->click();
            QCOMPARE(rec.lastText(), QStringLiteral("Valores gravados com sucesso!"));
            w->cmdFechar->click();
            QApplication::processEvents();
            // The window must be gone after Fechar, so the next trigger builds it anew and shows
            // only what was stored.
            QVERIFY(!moldura(m, c.janela));
            item->trigger();
            w = qobject_cast<TextBoxAnnex *>(moldura(m, c.janela)->widget());
            // The reopened box holds the stored figure in the formatted form that Money gives the
            // typed text.
            QCOMPARE(w->caixa(c.caixa)->text(), Money::parse(c.digitado)->format());
            QCOMPARE(w->rotulo(c.derivada) ? w->rotulo(c.derivada)->text() : w->caixa(c.derivada)->text(), c.esperado);
        }
        m.mdiArea()->closeAllSubWindows();
    }
};

KOVA_TEST_CLASS(TestMenuAnexos3a10)
#include "test_menu_anexos3a10.moc"
