// The record finder over the program database.
#include "AdminFixture.h"
#include "Database.h"
#include "Find.h"
#include "Messages.h"
#include "State.h"
#include "TestMain.h"
#include "Ui.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace kova;

// Each test starts from a fresh installation holding one body, P001 with code 10001, which is
// opened before the finder runs its queries against Orgaos.
class TestFind : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Installation> inst;

private slots:
    void init()
    {
        inst = std::make_unique<test::Installation>();
        QVERIFY(inst->ok());
        // Modal scripts left over from an earlier test would otherwise answer this test's dialogs.
        clearModalScripts();
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
    }

    void cleanup()
    {
        // A modal dialog that ran with no queued script fails the test here, before the
        // installation is torn down.
        QCOMPARE(unscriptedModalRuns(), 0);
        inst.reset();
    }

    // --- Find ------------------------------------------------------------------------------

    void findWritesOnlyTheColumnsOfItsQuery_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("campos");
        QTest::newRow("one column") << "SELECT Codigo FROM Orgaos WHERE Codigo = '10002'"
                                    << QStringList{"10002", "velho2", "velho3", "velho4"};
        QTest::newRow("two columns") << "SELECT Codigo, Nome FROM Orgaos WHERE Codigo = '10002'"
                                     << QStringList{"10002", "PREFEITURA MUNICIPAL DE SÃO JOÃO D'OESTE", "velho3", "velho4"};
        // NULL columns are written as empty strings, not left at their previous values.
        QTest::newRow("null third and fourth") << "SELECT Codigo, Nome, NULL, NULL FROM Orgaos WHERE Codigo = '10002'"
                                               << QStringList{"10002", "PREFEITURA MUNICIPAL DE SÃO JOÃO D'OESTE", "", ""};
        // Only the first four columns reach the four globals: 'y' in the fifth column is dropped.
        QTest::newRow("five columns") << "SELECT Codigo, Nome, Sigla_Lrf, 'x', 'y' FROM Orgaos WHERE Codigo = '10002'"
                                      << QStringList{"10002", "PREFEITURA MUNICIPAL DE SÃO JOÃO D'OESTE", "P002", "x"};
    }

    void findWritesOnlyTheColumnsOfItsQuery()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, campos);
        // The globals are seeded with old values so that the check shows which ones Find leaves
        // alone: with one column, only gFindCampo1 changes and the other three stay velho2 to
        // velho4.
        gFindCampo1 = "velho1";
        gFindCampo2 = "velho2";
        gFindCampo3 = "velho3";
        gFindCampo4 = "velho4";
        Find f(sql);
        // OK takes the current row, so a row must be selected first.
        f.Grid->setCurrentIndex(f.Grid->model()->index(0, 0));
        f.findChild<QPushButton *>("cmdOk")->click();
        QVERIFY(gFindOk);
        QCOMPARE((QStringList{gFindCampo1, gFindCampo2, gFindCampo3, gFindCampo4}), campos);
    }

    void findRefusesNullKeyAndClosesWithoutChoice()
    {
        MessageRecorder rec;
        {
            // The inner scope destroys this dialog before the second one is built.
            Find f("SELECT NULL, Nome FROM Orgaos WHERE Codigo = '10001'");
            f.Grid->setCurrentIndex(f.Grid->model()->index(0, 0));
            // A NULL key in the chosen row is refused: one warning titled "Erro", gFindOk stays
            // false and the dialog ends as Rejected.
            f.cmdOk_Click();
            QVERIFY(!gFindOk);
            QCOMPARE(rec.shown().size(), 1);
            QCOMPARE(rec.shown()[0].title, QStringLiteral("Erro"));
            QCOMPARE(rec.shown()[0].icon, MsgIcon::Warning);
            QCOMPARE(f.result(), int(QDialog::Rejected));
        }
        // gFindOk is set to true first, so the check below proves that cmdFechar clears it.
        gFindOk = true;
        Find f("SELECT Codigo, Nome FROM Orgaos ORDER BY Codigo");
        f.findChild<QPushButton *>("cmdFechar")->click();
        QVERIFY(!gFindOk);
    }

    void findSortsByName()
    {
        Find f("SELECT Codigo AS \"Código\", Nome AS \"Descrição\", Sigla_Lrf AS \"Sigla Kova\" FROM Orgaos "
               "WHERE Codigo IN ('10001', '10002', '20001') ORDER BY Codigo");
        // Over the three rows, cmdZA puts "PREFEITURA…" first in the name column and cmdAZ puts
        // "CÂMARA…" first.
        f.findChild<QPushButton *>("cmdZA")->click();
        QCOMPARE(f.Grid->model()->index(0, 1).data().toString(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO D'OESTE"));
        f.findChild<QPushButton *>("cmdAZ")->click();
        QCOMPARE(f.Grid->model()->index(0, 1).data().toString(), QStringLiteral("CÂMARA MUNICIPAL DE ALTO DO VALE"));
    }

    // Typing on the shown list finds a row by the start of its name, or of its code when the
    // typed text begins with a digit; Return takes it.
    void findByTyping_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("name") << "prefeitura municipal de a" << "10001";
        // "2000" begins with a digit, so it is matched against the codes and finds 20001.
        QTest::newRow("code") << "2000" << "20001";
    }
    void findByTyping()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, codigo);
        Find f("SELECT Codigo AS \"Código\", Nome AS \"Descrição\", Sigla_Lrf AS \"Sigla Kova\" FROM Orgaos "
               "ORDER BY Nome");
        // The window must be shown and active for the typed keys to reach the grid.
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Grid->setFocus();
        QTest::keyClicks(f.Grid, digitado);
        // Return takes the found row in the same way as the OK button.
        QTest::keyClick(f.Grid, Qt::Key_Return);
        QVERIFY(gFindOk);
        QCOMPARE(gFindCampo1, codigo);
    }
};

KOVA_TEST_CLASS(TestFind)
#include "test_consulta.moc"
