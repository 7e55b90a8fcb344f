// The two annex-window bases on small statements of their own, for what annexes V, VII and IX
// do not use: numbering within the bimester and a key, a key typed only on the new row with its
// picker button, row styles, the upsert and cache-only store policies, a save refused by the
// window's check, a window's own carry-over, and the captions of a period outside the table.
#include "BudgetFixture.h"
#include "Database.h"
#include "DataGrid.h"
#include "Environment.h"
#include "GridAnnex.h"
#include "Messages.h"
#include "State.h"
#include "TableList.h"
#include "TestMain.h"
#include "TextBoxAnnex.h"
#include "Typing.h"
#include "frmAnexo05.h"
#include "frmAnexo07.h"
#include "frmAnexo09.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace kova;
using test::BudgetFixture;
using test::digita;

namespace {


// Column positions shared by both grid specs below; they also index the fields of a kGrade row,
// whose SELECT lists Codigo, Seq, Descricao and Valor in the same order.
enum { Codigo, Seq, Descricao, Valor };

// Lines numbered within the bimester and their code; the code is typed (or picked) only on the
// new row; "TOT" lines are grey.
GridAnnexSpec especieComCodigo()
{
    GridAnnexSpec s;
    s.gridName = QStringLiteral("GridTeste");
    s.table = QStringLiteral("tabTesteGrade");
    s.columns = {
        GridAnnexColumn::texto(QStringLiteral("Código"), 800, 3, QStringLiteral("Codigo")).chave().novaLinha().botao().estilo(QStringLiteral("cinza")),
        GridAnnexColumn::inteiro(QStringLiteral("Seq"), 0, 10, QStringLiteral("Seq")).oculta().chave(),
        GridAnnexColumn::texto(QStringLiteral("Descrição"), 3000, 50, QStringLiteral("Descricao")).estilo(QStringLiteral("Amarelo")),
        GridAnnexColumn::valor(QStringLiteral("Valor"), 1500, 20, QStringLiteral("Valor")),
    };
    s.orderBy = QStringLiteral("m.Codigo, m.Seq");
    // Seq is filled in by the annex rather than typed; numbersWithinBimesterAndCode expects it to
    // count from 1 separately for each code of the current bimester.
    s.seqColumn = Seq;
    // With the bimester and the key columns as the scope, typing codes 01, 01, 02 gives Seq 1, 2,
    // 1. A row of another bimester with Seq 7 does not push the first 01 to 8.
    s.seqScope = SeqScope::BimesterAndKeys;
    // A row whose code is blank is not stored; requiredMessage is the text shown for it.
    s.requiredColumns = {Codigo};
    s.requiredMessage = QStringLiteral("Informe o Código.");
    // Picker callback for the column marked botao(): it writes "03" into the clicked column of the
    // row being edited, which the test reads back from the line editor.
    s.button = [](GridAnnex &, GridRow &row, int col) { row.set(col, QStringLiteral("03")); };
    // Row-wide style that applies over every cell of the row. A row whose cached code is "TOT"
    // turns grey even in the Valor column, which has no style of its own. An empty string leaves
    // the column styles in force.
    s.rowStyle = [](const GridAnnex &a, int row) {
        return a.grid()->cachedValue(row, Codigo).toString() == QLatin1String("TOT") ? textos::EstiloCinza : QString();
    };
    return s;
}

// The lines of a fixed catalogue, each stored only once it is typed (upsert).
GridAnnexSpec especieCatalogo(StorePolicy store)
{
    GridAnnexSpec s;
    s.gridName = QStringLiteral("GridCatalogo");
    s.table = QStringLiteral("tabTesteGrade");
    s.columns = {
        GridAnnexColumn::texto(QStringLiteral("Código"), 800, 3, QStringLiteral("Codigo")).chave().somenteLeitura(),
        GridAnnexColumn::inteiro(QStringLiteral("Seq"), 0, 10, QStringLiteral("Seq")).oculta().chave(),
        GridAnnexColumn::texto(QStringLiteral("Descrição"), 3000, 50, QStringLiteral("Descricao")).somenteLeitura(),
        GridAnnexColumn::valor(QStringLiteral("Valor"), 1500, 20, QStringLiteral("Valor")),
    };
    // The LEFT JOIN yields one grid row per catalogue entry, A, B and TOT, whether or not the
    // table holds a stored line for it. Seq is fixed at 1, and Valor is NULL for a line that was
    // never stored.
    s.select = QStringLiteral("SELECT c.Codigo, 1, c.Descricao, m.Valor FROM tabTesteCatalogo c "
                              "LEFT JOIN tabTesteGrade m ON m.Codigo = c.Codigo AND m.Seq = 1 AND m.BimReferencia = ? "
                              "ORDER BY c.Codigo");
    // With no adding and no deleting, the grid keeps exactly the catalogue's rows (three in these
    // tests).
    s.allowAdd = false;
    s.allowDelete = false;
    // A NULL amount from the join is shown as "0,00" rather than blank.
    s.nullsAsZero = true;
    // Upsert writes a line as soon as it is edited; CacheOnly keeps edits in the grid until
    // gravaTudo is called.
    s.store = store;
    return s;
}

// Reads the current bimester's stored lines in key order, so index 0 is the smallest code and each
// row's fields follow the column enum.
const QString kGrade = QStringLiteral("SELECT Codigo, Seq, Descricao, Valor FROM tabTesteGrade WHERE BimReferencia = ? ORDER BY Codigo, Seq");

} // namespace

class TestGridAnnexBase : public QObject {
    Q_OBJECT
    BudgetFixture fx;
    // Records the messages the annex shows, so tests can check for no message, the last one, or
    // the whole list.
    std::unique_ptr<MessageRecorder> rec;
    // Owns the grid and the annex as Qt children; resetting it destroys all three objects.
    std::unique_ptr<QWidget> janela;
    DataGrid *g = nullptr;
    GridAnnex *annex = nullptr;

    // Builds a fresh window for each test. The grid must be formatted before it is filled, and the
    // window is shown before any typing is simulated; the grid is then sized to the window.
    void abre(GridAnnexSpec decl)
    {
        janela = std::make_unique<QWidget>();
        g = new DataGrid(janela.get());
        annex = new GridAnnex(g, std::move(decl), janela.get());
        QVERIFY(annex->Formatagrid());
        QVERIFY(annex->PreencheGrid());
        QVERIFY(BudgetFixture::mostra(janela.get()));
        g->resize(janela->size());
    }

private slots:
    void init()
    {
        // Opens the fixture on bimester 200402. Rows inserted with '200402' therefore belong to
        // the current period, and '200401' is the one before it.
        QVERIFY(fx.abre(QStringLiteral("200402")));
        // The primary key includes the bimester, the code and Seq, so two lines with the same code
        // in one bimester need distinct Seq values.
        QVERIFY(BudgetFixture::exec(QStringLiteral(
            "CREATE TABLE tabTesteGrade (BimReferencia TEXT NOT NULL, Codigo TEXT NOT NULL, Seq INTEGER NOT NULL, "
            "Descricao TEXT, Valor INTEGER, Data TEXT, PRIMARY KEY (BimReferencia, Codigo, Seq))")));
        QVERIFY(BudgetFixture::exec(QStringLiteral("CREATE TABLE tabTesteCatalogo (Codigo TEXT PRIMARY KEY, Descricao TEXT)")));
        // Three catalogue entries, which become the three fixed rows of especieCatalogo.
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabTesteCatalogo VALUES ('A', 'Primeira'), ('B', 'Segunda'), ('TOT', 'Total')")));
        rec = std::make_unique<MessageRecorder>();
    }
    void cleanup()
    {
        // The window goes first, destroying the grid and the annex before the recorder and the
        // fixture's database are released.
        janela.reset();
        rec.reset();
        fx.fecha();
    }

    void numbersWithinBimesterAndCode()
    {
        // A line in the previous bimester with a high Seq; it must not affect the numbering of the
        // current bimester.
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabTesteGrade (BimReferencia, Codigo, Seq, Descricao, Valor) VALUES ('200401', '01', 7, 'outro bimestre', 0)")));
        abre(especieComCodigo());
        for (const QString &codigo : {QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("02")}) {
            // Row index rowCount() is the grid's empty new row; typing there starts a new line.
            const int r = g->rowCount();
            QVERIFY(digita(g, r, Codigo, codigo));
            QVERIFY(digita(g, r, Valor, QStringLiteral("10")));
            // Moving down off the new row stores it, so each pass through the loop adds one
            // database row.
            QVERIFY(test::key(Qt::Key_Down));
        }
        const auto db = BudgetFixture::rows(kGrade, {gBimReferencia});
        QCOMPARE(db.size(), 3);
        QCOMPARE((QList<int>{db[0][1].toInt(), db[1][1].toInt(), db[2][1].toInt()}), (QList<int>{1, 2, 1}));
        // The code of a stored row is read-only; its picker button shows on the new row only.
        QVERIFY(g->setCurrentCell(0, Descricao));
        QVERIFY(g->setCurrentCell(0, Codigo));
        // No editor opens on a stored row's code, and typing "9" does not open one either, so the
        // key cannot be changed.
        QVERIFY(!g->cellEditor());
        QVERIFY(test::type(QStringLiteral("9")));
        QVERIFY(!g->cellEditor());
        // Only on the new row does the code cell open a line editor, and that editor carries the
        // picker action.
        QVERIFY(g->setCurrentCell(g->rowCount(), Codigo));
        auto *editor = qobject_cast<QLineEdit *>(g->cellEditor());
        QVERIFY(editor);
        QAction *button = editor->findChild<QAction *>(QStringLiteral("btnReticencias"));
        QVERIFY(button);
        button->trigger();
        QCOMPARE(editor->text(), QStringLiteral("03"));
        // Leaving the new row stores the picked code as a fourth line, which sorts after 01, 01
        // and 02, at index 3.
        QVERIFY(g->setCurrentCell(0, Valor));
        QCOMPARE(BudgetFixture::rows(kGrade, {gBimReferencia}).size(), 4);
        QCOMPARE(g->cachedValue(3, Codigo).toString(), QStringLiteral("03"));
    }

    void dateCells_data()
    {
        // Each case gives the raw keystrokes, the text the cell then displays, the value written
        // to Data, and the expected last message (empty when none is shown).
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("eight digits") << "01022004" << "01/02/2004" << "2004-02-01" << "";
        // The key filter drops the letters, so "1a5x0/32004" arrives as 15/03/2004.
        QTest::newRow("letters refused") << "1a5x0/32004" << "15/03/2004" << "2004-03-15" << "";
        // An impossible or pre-1900 date is refused with a message, and the cell falls back to the
        // fixed clock's day, 10/05/2004.
        QTest::newRow("no such day") << "31022004" << "10/05/2004" << "2004-05-10" << "Data Inválida.";
        QTest::newRow("before 1900") << "31121899" << "10/05/2004" << "2004-05-10" << "A Data não pode ser Antes de 1900.";
    }
    void dateCells()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        // Pins "today" so the fallback date is predictable; setClock({}) at the end removes the
        // override for later tests.
        setClock([] { return QDateTime(QDate(2004, 5, 10), QTime(9, 0)); });
        GridAnnexSpec s;
        s.gridName = QStringLiteral("GridDatas");
        s.table = QStringLiteral("tabTesteGrade");
        s.columns = {GridAnnexColumn::texto(QStringLiteral("Código"), 800, 3, QStringLiteral("Codigo")).chave(),
                     GridAnnexColumn::inteiro(QStringLiteral("Seq"), 0, 10, QStringLiteral("Seq")).oculta().chave(),
                     GridAnnexColumn::data(QStringLiteral("Data"), 1500, QStringLiteral("Data"))};
        // Seq is the hidden column at index 1; this spec sets no orderBy or scope.
        s.seqColumn = 1;
        abre(s);
        // A code is typed first so the row has its key before the date cell is tested.
        QVERIFY(digita(g, 0, 0, QStringLiteral("X")));
        QVERIFY(digita(g, 0, 2, typed));
        QCOMPARE(g->text(0, 2), shown);
        QVERIFY(test::key(Qt::Key_Down));
        // The stored date uses the yyyy-MM-dd form, whatever form was shown in the cell.
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT Data FROM tabTesteGrade")).value(0).value(0).toString(), stored);
        QCOMPARE(rec->lastText(), message);
        setClock({});
    }

    void stylesOfRowsAndColumns()
    {
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabTesteGrade (BimReferencia, Codigo, Seq, Descricao, Valor) VALUES ('200402', 'A', 1, 'linha', 0), "
                                                   "('200402', 'TOT', 1, 'total', 0)")));
        abre(especieComCodigo());
        // Reads the background the model reports for a cell; an invalid QColor means the cell has
        // no background of its own.
        const auto back = [&](int r, int c) { return g->model()->data(g->model()->index(r, c), Qt::BackgroundRole).value<QColor>(); };
        QCOMPARE(back(0, Codigo), QColor(224, 224, 224));
        QCOMPARE(back(0, Descricao), QColor(255, 255, 192));
        QVERIFY(!back(0, Valor).isValid());
        QCOMPARE(back(1, Valor), QColor(224, 224, 224)); // the total row is grey throughout
    }

    void upsertStoresTypedCatalogueLines()
    {
        abre(especieCatalogo(StorePolicy::Upsert));
        QCOMPARE(g->rowCount(), 3);
        // Catalogue line B has nothing stored yet, and nullsAsZero shows it as 0,00.
        QCOMPARE(g->text(1, Valor), QStringLiteral("0,00"));
        QVERIFY(digita(g, 1, Valor, QStringLiteral("25")));
        QVERIFY(g->setCurrentCell(0, Valor));
        QVERIFY(digita(g, 0, Valor, QStringLiteral("5")));
        QVERIFY(g->setCurrentCell(1, Valor));
        // Editing B a second time updates its stored line rather than adding one, so the table
        // ends with A=5 and B=30. TOT, never typed, is not stored.
        QVERIFY(digita(g, 1, Valor, QStringLiteral("30")));
        QVERIFY(g->setCurrentCell(2, Valor));
        const auto db = BudgetFixture::rows(kGrade, {gBimReferencia});
        QCOMPARE(db.size(), 2);
        QCOMPARE(db[0][0].toString(), QStringLiteral("A"));
        QCOMPARE(Money::fromVariant(db[0][3]), Money::fromUnits(5));
        QCOMPARE(db[1][0].toString(), QStringLiteral("B"));
        QCOMPARE(Money::fromVariant(db[1][3]), Money::fromUnits(30));
        QVERIFY(rec->shown().isEmpty());
    }

    void cacheOnlyUntilSaved()
    {
        // Amounts are stored as integers in ten-thousandths: 990000 is shown as 99,00 and 50000 as
        // 5,00.
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabTesteGrade (BimReferencia, Codigo, Seq, Descricao, Valor) VALUES ('200402', 'B', 1, 'velha', 990000)")));
        abre(especieCatalogo(StorePolicy::CacheOnly));
        QCOMPARE(g->text(1, Valor), QStringLiteral("99,00"));
        QVERIFY(digita(g, 0, Valor, QStringLiteral("7")));
        QVERIFY(g->setCurrentCell(2, Valor));
        // Under CacheOnly, the typed 7 lives only in the grid cache; the table still holds just
        // the pre-existing B line.
        QCOMPARE(g->cachedValue(0, Valor).value<Money>(), Money::fromUnits(7));
        QCOMPARE(BudgetFixture::rows(kGrade, {gBimReferencia}).size(), 1); // nothing written yet
        {
            // gravaTudo runs inside a transaction on the body database and needs a commit to take
            // effect.
            Transaction t(dbOrgao());
            QVERIFY(annex->gravaTudo());
            QVERIFY(t.commit());
        }
        const auto db = BudgetFixture::rows(kGrade, {gBimReferencia});
        // After the save, every catalogue row is written: A with the typed 7, B with its loaded
        // 99, and TOT with an empty amount.
        QCOMPARE(db.size(), 3);
        QCOMPARE(Money::fromVariant(db[0][3]), Money::fromUnits(7));
        QCOMPARE(Money::fromVariant(db[1][3]), Money::fromUnits(99));
        QCOMPARE(Money::fromVariant(db[2][3]), Money());
    }

    // An amount cell takes what the key filter lets through; a minus sign only when the cell
    // already showed one (a negative amount edited in part), never a new one.
    void amountTextChecked_data()
    {
        // "old" is the value the cell held before the edit. It decides whether a minus sign may
        // stay.
        QTest::addColumn<QVariant>("old");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");
        const QVariant negative = QVariant::fromValue(Money::fromUnits(-100));
        const QVariant positive = QVariant::fromValue(Money::fromUnits(100));
        QTest::newRow("minus kept") << negative << "-200,00" << true << "-200,00";
        // The leading space is dropped and the text is normalised to two decimals: " -1.250,5"
        // becomes "-1.250,50".
        QTest::newRow("minus kept, thousands") << negative << " -1.250,5" << true << "-1.250,50";
        QTest::newRow("minus removed") << negative << "200" << true << "200,00";
        QTest::newRow("cleared") << negative << "" << true << "";
        QTest::newRow("new minus") << positive << "-200" << false << "";
        QTest::newRow("minus on a blank cell") << QVariant() << "-5" << false << "";
        QTest::newRow("two minus signs") << negative << "--200" << false << "";
        QTest::newRow("minus inside") << negative << "-2-00" << false << "";
        QTest::newRow("minus alone") << negative << "-" << false << "";
        QTest::newRow("three decimals") << negative << "-2,001" << false << "";
        QTest::newRow("letters") << positive << "2a" << false << "";
    }
    void amountTextChecked()
    {
        QFETCH(QVariant, old);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        abre(especieCatalogo(StorePolicy::Upsert));
        QString text = typed;
        // beforeCellUpdate both judges and rewrites the typed text in place; on refusal it shows
        // ValorInvalido and nothing else.
        QCOMPARE(annex->beforeCellUpdate(*g, 0, Valor, old, text), accepted);
        if (accepted) {
            QCOMPARE(text, shown);
            QVERIFY(rec->shown().isEmpty());
        } else {
            QCOMPARE(rec->texts(), QStringList{textos::ValorInvalido});
        }
    }

    // A column whose blank amount is 0: an amount never typed is stored (and then shown) as 0,
    // a cleared one becomes 0 at once. Without it a blank amount stays blank.
    void blankAmountAsZero_data()
    {
        QTest::addColumn<bool>("blankIsZero");
        QTest::newRow("blank is zero") << true;
        QTest::newRow("blank stays blank") << false;
    }
    void blankAmountAsZero()
    {
        QFETCH(bool, blankIsZero);
        GridAnnexSpec s = especieComCodigo();
        // vazioZero returns the altered column, which is assigned back into the copied spec; the
        // column is left unchanged for the other data row.
        if (blankIsZero) s.columns[Valor] = std::move(s.columns[Valor]).vazioZero();
        const auto stored = [] {
            const QVariant v = BudgetFixture::rows(kGrade, {gBimReferencia}).value(0).value(Valor);
            return v.isNull() ? QStringLiteral("NULL") : v.toString();
        };
        abre(s);
        QVERIFY(digita(g, 0, Codigo, QStringLiteral("01")));
        // Commits a row with only its code typed, so the amount has never been entered.
        QVERIFY(g->commitRow());
        QCOMPARE(g->text(0, Valor), blankIsZero ? QStringLiteral("0,00") : QString());
        QCOMPARE(stored(), blankIsZero ? QStringLiteral("0") : QStringLiteral("NULL"));
        QVERIFY(digita(g, 0, Valor, QStringLiteral("12")));
        QVERIFY(g->setCurrentCell(0, Valor));
        // F2 opens the editor on the amount; clearing it and committing the editor exercises a
        // cleared amount, not a never-typed one.
        QVERIFY(test::key(Qt::Key_F2));
        qobject_cast<QLineEdit *>(g->cellEditor())->clear();
        g->commitCellEditor();
        QCOMPARE(g->text(0, Valor), blankIsZero ? QStringLiteral("0,00") : QString());
        QVERIFY(g->commitRow());
        QCOMPARE(stored(), blankIsZero ? QStringLiteral("0") : QStringLiteral("NULL"));
        QVERIFY(rec->shown().isEmpty());
    }

    // A table without a period key: the save replaces the whole table by the grid's rows.
    void cacheOnlyWithoutPeriodKey()
    {
        QVERIFY(BudgetFixture::exec(QStringLiteral("CREATE TABLE tabTesteSemPeriodo (Codigo TEXT PRIMARY KEY, Valor INTEGER)")));
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabTesteSemPeriodo VALUES ('Z', 50000)")));
        GridAnnexSpec s;
        s.gridName = QStringLiteral("GridSemPeriodo");
        s.table = QStringLiteral("tabTesteSemPeriodo");
        // Without a period field, rows are neither filtered nor stored by bimester.
        s.periodField.clear();
        s.columns = {GridAnnexColumn::texto(QStringLiteral("Código"), 800, 3, QStringLiteral("Codigo")).chave(),
                     GridAnnexColumn::valor(QStringLiteral("Valor"), 1500, 20, QStringLiteral("Valor"))};
        s.orderBy = QStringLiteral("m.Codigo");
        s.store = StorePolicy::CacheOnly;
        abre(s);
        QCOMPARE(g->rowCount(), 1);
        // Row 1 is the new row, below the single stored line Z.
        QVERIFY(digita(g, 1, 0, QStringLiteral("A")));
        QVERIFY(digita(g, 1, 1, QStringLiteral("7")));
        QVERIFY(g->commitRow());
        {
            Transaction t(dbOrgao());
            QVERIFY(annex->gravaTudo());
            QVERIFY(t.commit());
        }
        // Z, loaded into the grid and left unchanged, survives the save next to the new A=7
        // (stored as 70000).
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT Codigo, Valor FROM tabTesteSemPeriodo ORDER BY Codigo")),
                 (QList<QVariantList>{{QStringLiteral("A"), qlonglong(70000)}, {QStringLiteral("Z"), qlonglong(50000)}}));
        QVERIFY(rec->shown().isEmpty());
    }
};

class TestTextBoxAnnexBase : public QObject {
    Q_OBJECT
    BudgetFixture fx;
    // Guarded pointer, so cleanup's delete is harmless when no window was created or it is already
    // gone.
    QPointer<TextBoxAnnex> w;

    // A one-column statement on tabTesteCaixas, without lines.
    static StatementSpec folha()
    {
        StatementSpec s;
        s.name = QStringLiteral("frmTeste");
        s.caption = QStringLiteral("Teste");
        s.table = QStringLiteral("tabTesteCaixas");
        // A single value column, so each line has one box, named txt<line>a.
        s.fields = {QStringLiteral("Valor")};
        return s;
    }

    static StatementSpec especie(bool recusa)
    {
        StatementSpec s = folha();
        s.lines = {StatementLine::digitada(1, QStringLiteral("Parcela"), 1),
                   StatementLine::derivada(2, QStringLiteral("Dobro"), 1,
                                           [](const TextBoxAnnex &a, int c) { return a.valor(1, c) * 2; })};
        s.carryOver = [](TextBoxAnnex &a, const QString &anterior) {
            // Only the typed line comes over, plus one.
            return execSql(dbOrgao(),
                           QStringLiteral("INSERT INTO tabTesteCaixas (BimReferencia, Campo, Valor) "
                                          "SELECT ?, Campo, Valor + 10000 FROM tabTesteCaixas WHERE BimReferencia = ? AND Campo = 1"),
                           {gBimReferencia, anterior}) &&
                   a.decl().table == QLatin1String("tabTesteCaixas");
        };
        if (recusa)
            s.beforeSave = [](TextBoxAnnex &a) {
                return a.valor(1, 0) > Money::fromUnits(100) ? QStringLiteral("Valor acima do limite.") : QString();
            };
        return s;
    }

private slots:
    void init()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        QVERIFY(BudgetFixture::exec(QStringLiteral(
            "CREATE TABLE tabTesteCaixas (BimReferencia TEXT NOT NULL, Campo INTEGER NOT NULL, Valor INTEGER, "
            "PRIMARY KEY (BimReferencia, Campo))")));
    }
    void cleanup()
    {
        delete w;
        fx.fecha();
    }

    void ownCarryOverAndRefusedSave()
    {
        // Only the previous bimester has data, which makes the window's own carry-over run on
        // open.
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabTesteCaixas VALUES ('200401', 1, 40000), ('200401', 2, 80000)")));
        MessageRecorder rec;
        w = new TextBoxAnnex(especie(true));
        QVERIFY(BudgetFixture::mostra(w));
        QCOMPARE(w->caixa(QStringLiteral("txt1a"))->text(), QStringLiteral("5,00"));
        QCOMPARE(w->caixa(QStringLiteral("txt2a"))->text(), QStringLiteral("10,00"));
        QLineEdit *box = w->caixa(QStringLiteral("txt1a"));
        box->setFocus();
        QVERIFY(test::type(QStringLiteral("150")));
        QVERIFY(test::key(Qt::Key_Tab));
        QCOMPARE(w->caixa(QStringLiteral("txt2a"))->text(), QStringLiteral("300,00"));
        w->cmdGravar->click();
        // 150 is above the 100 limit, so nothing is written; the table keeps only the carried-over
        // 50000 for Campo 1.
        QCOMPARE(rec.lastText(), QStringLiteral("Valor acima do limite."));
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT Valor FROM tabTesteCaixas WHERE BimReferencia = '200402'")),
                 (QList<QVariantList>{{QVariant(qlonglong(50000))}}));
        box->setFocus();
        QVERIFY(test::type(QStringLiteral("60")));
        QVERIFY(test::key(Qt::Key_Tab));
        w->cmdGravar->click();
        QCOMPARE(rec.lastText(), QStringLiteral("Valores gravados com sucesso!"));
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT Campo, Valor FROM tabTesteCaixas WHERE BimReferencia = '200402' ORDER BY Campo")),
                 (QList<QVariantList>{{1, qlonglong(600000)}, {2, qlonglong(1200000)}}));
    }

    // Derived boxes and total labels without a formula of their own compute the statement's
    // derivations, in the derivations' order (line 2 reads line 3, computed first); a total
    // line is never loaded nor stored.
    void derivationsComputeInTheirOrder()
    {
        using namespace demonstrativo;
        StatementSpec s = folha();
        s.lines = {StatementLine::digitada(1, QStringLiteral("Parcela"), 1),
                   StatementLine::totais(2, QStringLiteral("Dobro menos parcela"), {QStringLiteral("lblTotal")}),
                   StatementLine::derivada(3, QStringLiteral("Dobro"), 1)};
        s.derivations = {soma(3, {0}, {mais(1), mais(1)}), soma(2, {0}, {mais(3), menos(1)})};
        // A stored value for the total line; the label still opens at 0,00, and the save leaves
        // only Campo 1 and 3 in the table.
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabTesteCaixas VALUES ('200402', 2, 990000)")));
        MessageRecorder rec;
        w = new TextBoxAnnex(s);
        QVERIFY(BudgetFixture::mostra(w));
        QCOMPARE(w->rotulo(QStringLiteral("lblTotal"))->text(), QStringLiteral("0,00"));
        w->caixa(QStringLiteral("txt1a"))->setFocus();
        QVERIFY(test::type(QStringLiteral("5")));
        QVERIFY(test::key(Qt::Key_Tab));
        QCOMPARE(w->caixa(QStringLiteral("txt3a"))->text(), QStringLiteral("10,00"));
        QCOMPARE(w->rotulo(QStringLiteral("lblTotal"))->text(), QStringLiteral("5,00"));
        w->cmdGravar->click();
        QCOMPARE(rec.lastText(), QStringLiteral("Valores gravados com sucesso!"));
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT Campo, Valor FROM tabTesteCaixas WHERE BimReferencia = '200402' ORDER BY Campo")),
                 (QList<QVariantList>{{1, qlonglong(50000)}, {3, qlonglong(100000)}}));
    }

    void periodOutsideTheTableKeepsDesignCaptions()
    {
        // Reopens the fixture on bimester 200501, for which the window's captions keep their
        // design-time placeholders and no message is shown.
        fx.fecha();
        QVERIFY(fx.abre(QStringLiteral("200501")));
        MessageRecorder rec;
        w = new frmAnexo05;
        QVERIFY(BudgetFixture::mostra(w));
        QCOMPARE(w->rotulo(QStringLiteral("labTitulo_B"))->text(), QStringLiteral("Em <bim. anterior>"));
        QCOMPARE(w->rotulo(QStringLiteral("lblesp"))->text(), QStringLiteral("<até o bim.>"));
        QVERIFY(rec.shown().isEmpty());
    }
};

// The annex windows name only tables and columns of the body database.
class TestAnnexNames : public QObject {
    Q_OBJECT
    static bool known(const QString &table, const QStringList &fields)
    {
        // Converts the name to UTF-8 for the schema lookup. It fails when the table is unknown or
        // outside the body database, or when any listed column is missing.
        const QByteArray t = table.toUtf8();
        const schema::Table *found = schema::findTable(std::string_view(t.constData(), size_t(t.size())));
        if (!found || found->database != schema::Database::Body) return false;
        for (const QString &f : fields) {
            const QByteArray c = f.toUtf8();
            if (!schema::hasColumn(*found, std::string_view(c.constData(), size_t(c.size())))) return false;
        }
        return true;
    }
    static QStringList fieldsOf(const GridAnnexSpec &s)
    {
        // The period field comes first, then every column bound to a database field; columns with
        // no field are skipped.
        QStringList out{s.periodField};
        for (const GridAnnexColumn &c : s.columns)
            if (!c.field.isEmpty()) out << c.field;
        return out;
    }

private slots:
    void declaredNamesExist()
    {
        QVERIFY(known(frmAnexo07::definicao().table, fieldsOf(frmAnexo07::definicao())));
        QVERIFY(known(frmAnexo09::definicao().table, fieldsOf(frmAnexo09::definicao())));
        QVERIFY(known(QStringLiteral("tabAnexo07Poderes"), {QStringLiteral("Codigo")}));
        const StatementSpec v = frmAnexo05::definicao();
        QVERIFY(known(v.table, v.fields + QStringList{QStringLiteral("BimReferencia"), QStringLiteral("Campo")}));
        // Each carry entry maps a target field to a source; an empty source means the field
        // carries from itself.
        for (const auto &[target, source] : v.carry) QVERIFY(known(v.table, {target, source.isEmpty() ? target : source}));
        // A negative case, showing that known() does reject a column that does not exist.
        QVERIFY(!known(QStringLiteral("tabAnexo07Movimento"), {QStringLiteral("SemColuna")}));
    }
};

KOVA_TEST_CLASS(TestAnnexNames)
KOVA_TEST_CLASS(TestGridAnnexBase)
KOVA_TEST_CLASS(TestTextBoxAnnexBase)
#include "test_bases.moc"
