// Annexes V, VII and IX open from their items of the real main window after the login, take
// typed values, store them, and show them again when closed and opened once more.
#include "BudgetFixture.h"
#include "DataGrid.h"
#include "Database.h"
#include "Desktop.h"
#include "HelpWindow.h"
#include "Identify.h"
#include "MenuTeste.h"
#include "Messages.h"
#include "State.h"
#include "TestMain.h"
#include "Typing.h"
#include "WindowRegistry.h"
#include "frmAnexo05.h"
#include "frmAnexo07.h"
#include "frmAnexo09.h"
#include "frmMenu.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace kova;
using test::BudgetFixture;
using test::digita;

namespace {
// Its test hash is stored as ADMIN's password in init, and the same plain text is used to log in.
const QString kSenha = QStringLiteral("segredo");

// Returns the first sub-window whose widget has the given object name, or null when none has it,
// so a null result after closing shows that the window went away.
QMdiSubWindow *moldura(frmMenu &m, const QString &nome)
{
    for (QMdiSubWindow *s : m.mdiArea()->subWindowList())
        if (s->widget() && s->widget()->objectName() == nome) return s;
    return nullptr;
}
} // namespace

// Opens the fixture at period 200402, gives body P001 menu type 'A' with menu rows only for
// annexes 05, 07 and 09, and registers those three factories; cleanup undoes the registration.
class TestMenuAnexos : public QObject {
    Q_OBJECT
    BudgetFixture fx;

private slots:
    void init()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        // The password column gets the output of test::hashDeTeste, so the login with kSenha below
        // can succeed.
        QVERIFY(execSql(dbOrgao(), QStringLiteral("UPDATE tabUsuarios SET Senha = ? WHERE Username = 'ADMIN'"), {test::hashDeTeste(kSenha)}));
        QVERIFY(execSql(dbOrgao(), QStringLiteral("UPDATE tabOrgaos SET TipoMenu = 'A' WHERE Codigo = 'P001'")));
        // The menu table is emptied first, so the only rows of menu type 'A' are the three
        // inserted next.
        QVERIFY(execSql(dbOrgao(), QStringLiteral("DELETE FROM tabMenu")));
        QVERIFY(execSql(dbOrgao(), QStringLiteral("INSERT INTO tabMenu (TipoMenu, Anexo, bimestre) VALUES "
                                                  "('A', '05', '123456'), ('A', '07', '123456'), ('A', '09', '123456')")));
        clearModalScripts();
        // The shell windows are registered first, and then the three annex factories under the
        // names that the menu items look up.
        registraJanelasShell();
        // As the composition root registers them.
        WindowRegistry::add(QStringLiteral("frmAnexo05"), [] { return new frmAnexo05; });
        WindowRegistry::add(QStringLiteral("frmAnexo07"), [] { return new frmAnexo07; });
        WindowRegistry::add(QStringLiteral("frmAnexo09"), [] { return new frmAnexo09; });
    }
    void cleanup()
    {
        for (const char *n : {"frmAnexo05", "frmAnexo07", "frmAnexo09"}) WindowRegistry::remove(QString::fromLatin1(n));
        QCOMPARE(unscriptedModalRuns(), 0);
        fx.fecha();
    }

    void annexesOpenFromTheirItems()
    {
        MessageRecorder rec;
        frmMenu m;
        // Logs in as ADMIN with the password set in init; on failure every recorded message is
        // joined with '|' into the report.
        QVERIFY2(test::abreMenu(m, QStringLiteral("ADMIN"), kSenha), qPrintable(rec.texts().join(u'|')));

        // Annex VII: a line typed, stored, shown again after closing and reopening.
        QAction *itemVII = m.item(QStringLiteral("mnuRegistrar"), 6);
        QVERIFY(itemVII->isEnabled());
        itemVII->trigger();
        QMdiSubWindow *sub = moldura(m, QStringLiteral("frmAnexo07"));
        QVERIFY(sub);
        QVERIFY(sub->isMaximized());
        // The grid is found by its object name inside the annex widget, not through a typed
        // accessor.
        auto *g = sub->widget()->findChild<DataGrid *>(QStringLiteral("GridAnexo7"));
        QVERIFY(g);
        QVERIFY(digita(g, 0, frmAnexo07::Poder, QStringLiteral("1")));
        QVERIFY(digita(g, 0, frmAnexo07::Orgao, QStringLiteral("Prefeitura")));
        QVERIFY(digita(g, 0, frmAnexo07::InscExercAnt, QStringLiteral("250,75")));
        // Moving down off row 0 commits the row before the window is closed.
        QVERIFY(test::key(Qt::Key_Down));
        sub->widget()->findChild<QPushButton *>(QStringLiteral("cmdFechar"))->click();
        QApplication::processEvents();
        QVERIFY(!moldura(m, QStringLiteral("frmAnexo07")));
        itemVII->trigger();
        sub = moldura(m, QStringLiteral("frmAnexo07"));
        QVERIFY(sub);
        g = sub->widget()->findChild<DataGrid *>(QStringLiteral("GridAnexo7"));
        // The reopened window shows exactly the one stored row, and the amount typed as
        // InscExercAnt comes back in the APagar column.
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->text(0, frmAnexo07::APagar), QStringLiteral("250,75"));

        // Annex IX.
        m.item(QStringLiteral("mnuRegistrar"), 8)->trigger();
        sub = moldura(m, QStringLiteral("frmAnexo09"));
        QVERIFY(sub);
        g = sub->widget()->findChild<DataGrid *>(QStringLiteral("GridAnexo"));
        QVERIFY(digita(g, 0, frmAnexo09::Exercicio, QStringLiteral("2005")));
        // The loop walks the columns by their numeric order from RecValor to DespPercent and types
        // 3 into each one.
        for (int c = frmAnexo09::RecValor; c <= frmAnexo09::DespPercent; ++c) QVERIFY(digita(g, 0, c, QStringLiteral("3")));
        QVERIFY(test::key(Qt::Key_Down));
        // Closed through the sub-window itself rather than the Fechar button, so the row must be
        // kept on this path too.
        sub->close();
        QApplication::processEvents();
        m.item(QStringLiteral("mnuRegistrar"), 8)->trigger();
        g = moldura(m, QStringLiteral("frmAnexo09"))->widget()->findChild<DataGrid *>(QStringLiteral("GridAnexo"));
        QCOMPARE(g->rowCount(), 1);
        // With 3 typed into every column, the result column of the stored row reads 0,00.
        QCOMPARE(g->text(0, frmAnexo09::ResultadoValor), QStringLiteral("0,00"));

        // Annex V: typed, saved, reopened.
        m.item(QStringLiteral("mnuRegistrar"), 4)->trigger();
        sub = moldura(m, QStringLiteral("frmAnexo05"));
        QVERIFY(sub);
        QVERIFY(sub->isMaximized());
        auto *v = qobject_cast<frmAnexo05 *>(sub->widget());
        QVERIFY(v);
        v->caixa(QStringLiteral("txt1c"))->setFocus();
        QVERIFY(test::type(QStringLiteral("1500")));
        // The Tab leaves the box before saving, so the box and the total read the same figure.
        QVERIFY(test::key(Qt::Key_Tab));
        v->cmdGravar->click();
        QCOMPARE(rec.lastText(), QStringLiteral("Valores gravados com sucesso!"));
        v->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(!moldura(m, QStringLiteral("frmAnexo05")));
        m.item(QStringLiteral("mnuRegistrar"), 4)->trigger();
        v = qobject_cast<frmAnexo05 *>(moldura(m, QStringLiteral("frmAnexo05"))->widget());
        QCOMPARE(v->caixa(QStringLiteral("txt1c"))->text(), QStringLiteral("1.500,00"));
        // The total label is derived from the box, so it reopens with the same 1.500,00.
        QCOMPARE(v->rotulo(QStringLiteral("labTotal_C"))->text(), QStringLiteral("1.500,00"));
        m.mdiArea()->closeAllSubWindows();
    }

    // While an annex window is active its own access keys come first: Alt+G stores at once
    // (the main menu's "Re&gistrar Informações" has the same key), Alt+A asks for help (the
    // main menu's "&Arquivo"), Alt+F closes; in a grid annex Alt+X deletes.
    void annexAccessKeysComeFirst()
    {
        MessageRecorder rec;
        frmMenu m;
        // Logs in with the default arguments of test::abreMenu.
        QVERIFY(test::abreMenu(m));
        m.item(QStringLiteral("mnuRegistrar"), 4)->trigger();
        auto *v = qobject_cast<frmAnexo05 *>(test::moldura(m, QStringLiteral("frmAnexo05"))->widget());
        QVERIFY(v);
        QLineEdit *caixa = v->caixa(QStringLiteral("txt1c"));
        caixa->setFocus();
        QVERIFY(caixa->hasFocus());
        QVERIFY(test::type(QStringLiteral("1500")));
        // Alt+G is pressed while the box holds the focus, so the annex and not the menu bar takes
        // the key.
        QVERIFY(test::key(Qt::Key_G, Qt::AltModifier));
        QCOMPARE(rec.lastText(), QStringLiteral("Valores gravados com sucesso!"));
        // The stored BimAtual is the raw integer of the Money amount: 15000000 for the 1500 typed.
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT BimAtual FROM tabAnexo05Movimento WHERE BimReferencia = ? "
                                                    "AND Campo = 1"),
                                     {gBimReferencia}),
                 (QList<QVariantList>{{QVariant(qlonglong(15000000))}}));
        // No active action on the menu bar shows that Alt+G did not open the menu with the same
        // key.
        QVERIFY(!m.menuBar()->activeAction()); // the main menu did not open
        // The focus goes back to the box so that Alt+A reaches the annex.
        v->caixa(QStringLiteral("txt1c"))->setFocus();
        QVERIFY(test::key(Qt::Key_A, Qt::AltModifier));
        QCOMPARE(HelpSystem::lastPage(), QStringLiteral("500.html"));
        QVERIFY(test::key(Qt::Key_F, Qt::AltModifier));
        QApplication::processEvents();
        // After Alt+F the frmAnexo05 sub-window is no longer in the MDI area.
        QVERIFY(!test::moldura(m, QStringLiteral("frmAnexo05")));
        m.mdiArea()->closeAllSubWindows();
    }
};

KOVA_TEST_CLASS(TestMenuAnexos)
#include "test_menu_annexes.moc"
