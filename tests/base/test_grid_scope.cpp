// The scope keys of the grid annexes: a grid reads, writes, addresses and numbers only the rows
// of its scope. The period is the first key; a detail grid adds the master row selected in its
// own window, asked for at each read and write. And a grid destroyed while its annex or its
// cell editor is in use.
#include "BudgetFixture.h"
#include "DataGrid.h"
#include "GridAnnex.h"
#include "Messages.h"
#include "Money.h"
#include "State.h"
#include "TestMain.h"
#include "Typing.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace kova;
using test::BudgetFixture;
using test::digita;

namespace {

enum { Codigo, Seq, Valor };

const QString kTodas = QStringLiteral("SELECT BimReferencia, Processo, Codigo, Seq, Valor FROM tabTesteEscopo "
                                      "ORDER BY BimReferencia, Processo, Codigo, Seq");

// Lines keyed by a code and a number within the scope.
GridAnnexSpec especie()
{
    GridAnnexSpec s;
    s.gridName = QStringLiteral("GridEscopo");
    s.table = QStringLiteral("tabTesteEscopo");
    s.columns = {
        GridAnnexColumn::texto(QStringLiteral("Código"), 800, 3, QStringLiteral("Codigo")).chave().novaLinha(),
        GridAnnexColumn::inteiro(QStringLiteral("Seq"), 0, 10, QStringLiteral("Seq")).oculta().chave(),
        GridAnnexColumn::valor(QStringLiteral("Valor"), 1500, 20, QStringLiteral("Valor")),
    };
    s.orderBy = QStringLiteral("m.Codigo, m.Seq");
    s.seqColumn = Seq;
    s.seqScope = SeqScope::ScopeAndKeys;
    s.deleteQuestion.clear();
    return s;
}

QVariantList linha(const char *bim, const char *processo, const char *codigo, int seq, qint64 reais)
{
    return {QString::fromLatin1(bim), QString::fromLatin1(processo), QString::fromLatin1(codigo), seq,
            Money::fromUnits(reais).toVariant()};
}

} // namespace

class TestGridScope : public QObject {
    Q_OBJECT
    BudgetFixture fx;
    std::unique_ptr<MessageRecorder> rec;
    std::unique_ptr<GridAnnexWindow> w;
    DataGrid *g = nullptr;

    void abre(GridAnnexSpec s)
    {
        w = std::make_unique<GridAnnexWindow>(GridAnnexWindowInfo{QStringLiteral("frmTeste"), QStringLiteral("Teste")}, std::move(s));
        QVERIFY(BudgetFixture::mostra(w.get()));
        g = w->grid();
    }
    static void insere(const QVariantList &l)
    {
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabTesteEscopo VALUES (?, ?, ?, ?, ?)"), l));
    }
    static void confere(const QList<QVariantList> &esperadas)
    {
        const QList<QVariantList> linhas = BudgetFixture::rows(kTodas);
        QCOMPARE(linhas.size(), esperadas.size());
        for (int i = 0; i < linhas.size(); ++i) {
            for (int c = 0; c < 4; ++c) QCOMPARE(linhas[i][c].toString(), esperadas[i][c].toString());
            QCOMPARE(Money::fromVariant(linhas[i][4]), Money::fromVariant(esperadas[i][4]));
        }
    }

private slots:
    void init()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        QVERIFY(BudgetFixture::exec(QStringLiteral(
            "CREATE TABLE tabTesteEscopo (BimReferencia TEXT NOT NULL, Processo TEXT NOT NULL DEFAULT '', "
            "Codigo TEXT NOT NULL, Seq INTEGER NOT NULL, Valor INTEGER, PRIMARY KEY (BimReferencia, Processo, Codigo, Seq))")));
        rec = std::make_unique<MessageRecorder>();
    }
    void cleanup()
    {
        w.reset();
        rec.reset();
        fx.fecha();
    }

    // The row of the same key in another bimester is neither shown, changed nor deleted.
    void anotherBimesterSurvivesUpdateAndDelete()
    {
        insere(linha("200401", "", "A", 1, 30));
        insere(linha("200402", "", "A", 1, 10));
        abre(especie());
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->text(0, Valor), QStringLiteral("10,00"));
        QVERIFY(digita(g, 0, Valor, QStringLiteral("15")));
        QVERIFY(g->commitRow());
        confere({linha("200401", "", "A", 1, 30), linha("200402", "", "A", 1, 15)});
        // A new line of the same code is numbered within the bimester.
        QVERIFY(digita(g, 1, Codigo, QStringLiteral("A")));
        QVERIFY(g->commitRow());
        confere({linha("200401", "", "A", 1, 30), linha("200402", "", "A", 1, 15), linha("200402", "", "A", 2, 0)});
        QVERIFY(g->setCurrentCell(0, Valor));
        w->cmdExcluir->click();
        QVERIFY(g->setCurrentCell(0, Valor));
        w->cmdExcluir->click();
        QCOMPARE(g->rowCount(), 0);
        confere({linha("200401", "", "A", 1, 30)});
        QVERIFY(rec->shown().isEmpty());
    }

    // A detail grid's second key: the master row selected in its own window. Rows of another
    // master (or of another bimester) are not touched; with no master selected a row is refused.
    void masterRowOfTheWindow()
    {
        insere(linha("200401", "P1", "A", 1, 30));
        insere(linha("200402", "P1", "A", 1, 10));
        insere(linha("200402", "P2", "A", 1, 20));
        auto mestre = std::make_shared<QString>(QStringLiteral("P1"));
        GridAnnexSpec s = especie();
        s.scope = {GridScopeKey{QStringLiteral("Processo"), [mestre] { return QVariant(*mestre); },
                                QStringLiteral("Selecione um Processo de Licitação.")}};
        abre(s);
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->text(0, Valor), QStringLiteral("10,00"));
        QVERIFY(digita(g, 1, Codigo, QStringLiteral("A")));
        QVERIFY(digita(g, 1, Valor, QStringLiteral("5")));
        QVERIFY(g->commitRow());
        QVERIFY(digita(g, 0, Valor, QStringLiteral("11")));
        QVERIFY(g->commitRow());
        confere({linha("200401", "P1", "A", 1, 30), linha("200402", "P1", "A", 1, 11), linha("200402", "P1", "A", 2, 5),
                 linha("200402", "P2", "A", 1, 20)});
        QVERIFY(g->setCurrentCell(0, Valor));
        w->cmdExcluir->click();
        confere({linha("200401", "P1", "A", 1, 30), linha("200402", "P1", "A", 2, 5), linha("200402", "P2", "A", 1, 20)});
        QVERIFY(rec->shown().isEmpty());

        // Another master: its own rows, numbered on their own.
        *mestre = QStringLiteral("P2");
        QVERIFY(w->PreencheGrid());
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->text(0, Valor), QStringLiteral("20,00"));

        // No master: the row is refused with the window's message and nothing is stored.
        mestre->clear();
        QVERIFY(w->PreencheGrid());
        QCOMPARE(g->rowCount(), 0);
        QVERIFY(digita(g, 0, Codigo, QStringLiteral("B")));
        QVERIFY(!g->commitRow());
        QCOMPARE(rec->texts(), QStringList{QStringLiteral("Selecione um Processo de Licitação.")});
        QCOMPARE(BudgetFixture::rows(kTodas).size(), 3);
    }

    // A grid destroyed while a cell is being typed (its window closed by the program, or the
    // grid alone): the editor loses the focus inside the grid's destructor, when the grid is no
    // longer a grid. Nothing is committed into it, nothing stored, no message.
    void destroyedWithTheEditorOpen_data()
    {
        QTest::addColumn<bool>("windowToo");
        QTest::newRow("grid") << false;
        QTest::newRow("window") << true;
    }
    void destroyedWithTheEditorOpen()
    {
        QFETCH(bool, windowToo);
        insere(linha("200402", "", "A", 1, 10));
        abre(especie());
        QVERIFY(g->setCurrentCell(0, Valor));
        QVERIFY(test::type(QStringLiteral("77")));
        QVERIFY(g->cellEditor());
        QCOMPARE(QApplication::focusWidget(), g->cellEditor());
        if (windowToo) w.reset();
        else delete g;
        QApplication::processEvents();
        confere({linha("200402", "", "A", 1, 10)});
        QVERIFY(rec->shown().isEmpty());
    }

    // A grid that owns its annex: the annex goes in the grid's destructor, when the grid is no
    // longer a grid, and lets it be.
    void annexOwnedByItsGrid()
    {
        auto *grid = new DataGrid;
        auto *annex = new GridAnnex(grid, especie(), grid);
        QVERIFY(annex->Formatagrid());
        QVERIFY(annex->PreencheGrid());
        QCOMPARE(grid->events(), annex);
        delete grid;
        QVERIFY(rec->shown().isEmpty());
    }
};

KOVA_TEST_CLASS(TestGridScope)
#include "test_grid_scope.moc"
