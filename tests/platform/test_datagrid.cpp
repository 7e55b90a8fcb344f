// DataGrid: formats and styles, the row cache filled from a query, typing into cells with the
// key filter, the row commit when the row is left (refused, failed, stored), Esc, deletion,
// the ellipsis button and the frozen columns.
#include "DataGrid.h"
#include "Desktop.h"
#include "Money.h"
#include "TestMain.h"
#include "Typing.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>

using namespace kova;

namespace {

// Records every notice and answers from its settings.
struct Recorder : DataGridEvents {
    QStringList log;
    bool refuseCheck = false;
    bool failInsert = false;
    bool failUpdate = false;
    bool allowDelete = true;
    int keyCol = -1; // column whose keys go through the money filter
    QVector<DataGrid::Row> stored;

    int readOnlyCol = -1; // column whose editor the owner refuses
    int newRow = -1;      // column where a new row begins
    int newRowColumn(const DataGrid &) override { return newRow; }
    bool beforeEdit(DataGrid &, int r, int c) override
    {
        log << QStringLiteral("beforeEdit %1,%2").arg(r).arg(c);
        return c != readOnlyCol;
    }
    void afterCellUpdate(DataGrid &g, int r, int c) override
    {
        log << QStringLiteral("changed %1,%2=%3").arg(r).arg(c).arg(g.text(r, c));
    }
    bool beforeRowCommit(DataGrid &, int r) override
    {
        log << QStringLiteral("check %1").arg(r);
        return !refuseCheck;
    }
    bool insertRow(DataGrid &g, int r) override
    {
        log << QStringLiteral("insert %1").arg(r);
        if (failInsert) return false;
        g.setValue(r, 0, QStringLiteral("K%1").arg(stored.size() + 1));
        DataGrid::Row row;
        for (int c = 0; c < g.columnCountDefined(); ++c) row << g.value(r, c);
        stored << row;
        return true;
    }
    bool updateRow(DataGrid &, int r) override
    {
        log << QStringLiteral("update %1").arg(r);
        return !failUpdate;
    }
    bool beforeDelete(DataGrid &, int r) override
    {
        log << QStringLiteral("beforeDelete %1").arg(r);
        return allowDelete;
    }
    bool deleteRow(DataGrid &, int r) override
    {
        log << QStringLiteral("delete %1").arg(r);
        return true;
    }
    void afterRowStored(DataGrid &g, int r) override
    {
        log << QStringLiteral("stored %1 at %2").arg(r).arg(g.currentRow());
    }
    int keyFilter(DataGrid &, int, int c, int k) override
    {
        if (k == 39) return 0;
        if (c != keyCol) return k;
        if (k == 46) return 44;
        return (k == 8 || k == 44 || (k >= 48 && k <= 57)) ? k : 0;
    }
    bool pickerWindow = false; // the button opens a window that is closed without a choice
    void buttonClick(DataGrid &g, int r, int c) override
    {
        log << QStringLiteral("button %1,%2").arg(r).arg(c);
        if (pickerWindow) {
            QDialog picker(g.window());
            auto *search = new QLineEdit(&picker);
            queueModalScript([search](QDialog &d) {
                d.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&d));
                search->setFocus();
                QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(search));
                QTest::keyClick(search, Qt::Key_Escape);
            });
            runModal(picker);
            return;
        }
        g.setValue(r, c, QStringLiteral("PICKED"));
    }
    QString rowStyle(const DataGrid &g, int r) override
    {
        return g.cachedValue(r, 0).toString() == QLatin1String("TOTAL") ? QStringLiteral("Cinza") : QString();
    }
};

} // namespace

class TestDataGrid : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    DataGrid *grid = nullptr;
    Recorder rec;

    // Code (text, max 5), amount (money, default 0), kind (value list), note (text, button).
    void build(bool addNew = true)
    {
        window = std::make_unique<QWidget>();
        auto *lay = new QVBoxLayout(window.get());
        grid = new DataGrid(window.get());
        grid->setObjectName(QStringLiteral("GridTeste"));
        lay->addWidget(grid);
        rec = Recorder{};
        rec.keyCol = 1;
        grid->setEvents(&rec);
        grid->addStyle(QStringLiteral("Cinza"), corBGR(0xE0E0E0));
        grid->addStyle(QStringLiteral("Amarelo"), corBGR(0xC0FFFF));
        DataGridColumn code;
        code.caption = QStringLiteral("Código");
        code.maxLength = 5;
        code.style = QStringLiteral("cinza");
        grid->addColumn(code);
        DataGridColumn amount;
        amount.caption = QStringLiteral("Valor");
        amount.format = GridFormat::Standard;
        amount.defaultValue = QVariant::fromValue(Money());
        grid->addColumn(amount);
        DataGridColumn kind;
        kind.caption = QStringLiteral("Tipo");
        kind.editKind = GridEditKind::ValueList;
        kind.valueList = {{QStringLiteral("1"), QStringLiteral("1-Um")}, {QStringLiteral("2"), QStringLiteral("2-Dois")}};
        grid->addColumn(kind);
        DataGridColumn note;
        note.caption = QStringLiteral("Nota");
        note.button = true;
        grid->addColumn(note);
        grid->setAllowAddNew(addNew);
        grid->setAllowDelete(true);
        window->resize(700, 300);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        grid->setFocus();
        QApplication::processEvents();
    }

    void seed()
    {
        grid->setRows({{QStringLiteral("A"), QVariant::fromValue(Money::fromCents(150)), QStringLiteral("1"), QString()},
                       {QStringLiteral("B"), QVariant(), QStringLiteral("2"), QString()}});
    }

private slots:
    void cleanup()
    {
        // A test's own events object is gone by now, and the window's close may still commit an
        // open editor through the grid's events.
        if (grid) grid->setEvents(nullptr);
        grid = nullptr;
        window.reset();
    }

    void bgrColoursAndFormats()
    {
        QCOMPARE(corBGR(0xC0FFFF), QColor(255, 255, 192));
        QCOMPARE(corBGR(0xE0E0E0), QColor(224, 224, 224));
        QCOMPARE(corBGR(0x0000FF), QColor(255, 0, 0));
        build();
        seed();
        QCOMPARE(grid->text(0, 1), QStringLiteral("1,50"));
        QCOMPARE(grid->text(1, 1), QString());
        QCOMPARE(grid->text(1, 2), QStringLiteral("2-Dois"));
        QCOMPARE(grid->value(1, 2).toString(), QStringLiteral("2"));
        const QModelIndex code = grid->model()->index(0, 0);
        QCOMPARE(grid->model()->data(code, Qt::BackgroundRole).value<QColor>(), QColor(224, 224, 224));
        const Qt::Alignment right = grid->model()->data(grid->model()->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>();
        QVERIFY(right & Qt::AlignRight);
        QCOMPARE(grid->model()->rowCount(), 3); // two rows and the new-row line
        QCOMPARE(grid->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("*"));
        // A row style wins over the column style.
        grid->setCachedValue(1, 0, QStringLiteral("TOTAL"));
        QCOMPARE(grid->model()->data(grid->model()->index(1, 3), Qt::BackgroundRole).value<QColor>(),
                 QColor(224, 224, 224));
    }

    void fillFromQueryConvertsEachColumn_data()
    {
        QTest::addColumn<bool>("nullsAsZero");
        QTest::newRow("nulls kept") << false;
        QTest::newRow("nulls as zero") << true;
    }
    void fillFromQueryConvertsEachColumn()
    {
        QFETCH(bool, nullsAsZero);
        build();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dg"));
            db.setDatabaseName(QStringLiteral(":memory:"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (c TEXT, v INTEGER, k TEXT, n TEXT)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO t VALUES ('X', 12345600, '1', NULL), ('Y', NULL, '2', 'obs')")));
            QVERIFY(q.exec(QStringLiteral("SELECT c, v, k, n FROM t ORDER BY c")));
            QVERIFY(grid->fillFromQuery(q, nullsAsZero));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("dg"));
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->text(0, 1), QStringLiteral("1.234,56"));
        QCOMPARE(grid->money(0, 1), Money::fromCents(123456));
        QCOMPARE(grid->text(1, 1), nullsAsZero ? QStringLiteral("0,00") : QString());
        QCOMPARE(grid->text(1, 3), QStringLiteral("obs"));
    }

    void typedNewRowIsInsertedWhenLeft()
    {
        build();
        seed();
        QVERIFY(grid->setCurrentCell(2, 1));
        QVERIFY(test::type(QStringLiteral("12.5")));
        QVERIFY(test::key(Qt::Key_Tab)); // to the value list
        QCOMPARE(grid->text(2, 1), QStringLiteral("12,50")); // point typed as comma
        QCOMPARE(grid->editRow(), 2);
        QCOMPARE(grid->rowCount(), 2); // nothing stored yet
        QVERIFY(rec.log.contains(QStringLiteral("changed 2,1=12,50")));
        // Leaving the row commits it.
        QVERIFY(grid->setCurrentCell(0, 0));
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(rec.stored.size(), 1);
        QCOMPARE(grid->cachedValue(2, 0).toString(), QStringLiteral("K1")); // filled by the owner
        QCOMPARE(grid->money(2, 1), Money::fromCents(1250));
        QCOMPARE(grid->model()->rowCount(), 4); // a fresh new-row line
        QCOMPARE(grid->editRow(), -1);
        const int check = int(rec.log.indexOf(QStringLiteral("check 2")));
        QVERIFY(check >= 0);
        QCOMPARE(rec.log.value(check + 1), QStringLiteral("insert 2"));
        QCOMPARE(rec.log.last(), QStringLiteral("stored 2 at 0")); // after the move
    }

    void downOnNewRowCommitsAndStandsOnFreshLine()
    {
        build();
        QVERIFY(grid->setCurrentCell(0, 0));
        QVERIFY(test::type(QStringLiteral("AB")));
        QVERIFY(test::key(Qt::Key_Return)); // commits the cell, moves to the next one
        QCOMPARE(grid->currentColumn(), 1);
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->currentRow(), 1);
        QVERIFY(grid->isNewRow(grid->currentRow()));
        QCOMPARE(rec.log.last(), QStringLiteral("stored 0 at 1")); // on the fresh line, as after any move
        // The default of the amount column came with the new row.
        QCOMPARE(grid->text(0, 1), QStringLiteral("0,00"));
        // Down straight from an open cell editor commits the cell and the row.
        QVERIFY(grid->setCurrentCell(1, 3));
        QVERIFY(test::type(QStringLiteral("obs")));
        QVERIFY(grid->cellEditor());
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->cachedValue(1, 0).toString(), QStringLiteral("K2"));
        QCOMPARE(rec.stored.last().value(3).toString(), QStringLiteral("obs"));
        QCOMPARE(grid->currentRow(), 2);
    }

    // Down from the last cell of a row, the new row it commits or a stored one, opens the fresh
    // line in the column where the owner begins rows.
    void downOpensTheNewRowWhereRowsBegin()
    {
        build();
        rec.newRow = 0;
        QVERIFY(grid->setCurrentCell(0, 3));
        QVERIFY(test::type(QStringLiteral("obs")));
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), 0);
        QVERIFY(grid->setCurrentCell(0, 2));
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), 0);
    }

    // The cell the owner makes current once a row is stored (here the code column, as a window
    // that waits on its key) is the cell shown as current, the only one selected, and the one
    // the next keys are typed into: however the row was left, beside frozen columns or not.
    void cellMadeCurrentAfterAStoreTakesTheKeys_data()
    {
        QTest::addColumn<int>("frozen");
        QTest::addColumn<QString>("leave");
        for (int frozen : {0, 1})
            for (const char *leave : {"Down from the editor", "Down from the grid", "click", "new row, Down"})
                QTest::addRow("%d frozen, %s", frozen, leave) << frozen << QString::fromLatin1(leave);
    }
    void cellMadeCurrentAfterAStoreTakesTheKeys()
    {
        QFETCH(int, frozen);
        QFETCH(QString, leave);
        build();
        seed();
        grid->setFrozenColumns(frozen);
        struct BackToTheCode : Recorder {
            void afterRowStored(DataGrid &g, int r) override
            {
                Recorder::afterRowStored(g, r);
                g.setCurrentCell(g.currentRow(), 0);
            }
        } owner;
        owner.keyCol = 1;
        grid->setEvents(&owner);
        const bool newRow = leave.startsWith(QLatin1String("new row"));
        const int from = newRow ? 2 : 0;
        QVERIFY(grid->setCurrentCell(from, 1));
        grid->setFocus();
        QVERIFY(test::type(QStringLiteral("7")));
        if (leave == QLatin1String("Down from the grid")) {
            grid->commitCellEditor();
            QCOMPARE(QApplication::focusWidget(), grid);
        }
        if (leave == QLatin1String("click"))
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 2)).center());
        else
            QVERIFY(test::key(Qt::Key_Down));
        const int to = newRow ? 3 : 1;
        QVERIFY2(owner.log.contains(QStringLiteral("stored %1 at %2").arg(from).arg(to)), qPrintable(owner.log.join(u';')));
        const QModelIndex current = grid->model()->index(to, 0);
        QCOMPARE(grid->currentIndex(), current);
        QCOMPARE(grid->selectionModel()->selectedIndexes(), QModelIndexList{current});
        QVERIFY(test::type(QStringLiteral("Z")));
        grid->commitCellEditor();
        QCOMPARE(grid->text(to, 0), QStringLiteral("Z"));
        QCOMPARE(grid->editRow(), to);
        for (int c = 1; c < 4; ++c) QCOMPARE(grid->text(to, c), newRow ? grid->formatValue(c, grid->column(c).defaultValue)
                                                                         : grid->formatValue(c, grid->cachedValue(to, c)));
        grid->setEvents(&rec);
    }

    void refusedRowCheckKeepsUserOnRow()
    {
        build();
        seed();
        rec.refuseCheck = true;
        QVERIFY(grid->setCurrentCell(0, 1));
        QVERIFY(test::type(QStringLiteral("7")));
        QVERIFY(test::key(Qt::Key_Tab));
        QVERIFY(!grid->setCurrentCell(1, 1));
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->editRow(), 0);
        QCOMPARE(grid->text(0, 1), QStringLiteral("7,00")); // the user's value is still there
        QVERIFY(!rec.log.contains(QStringLiteral("update 0")));
        // Once the check passes the row goes.
        rec.refuseCheck = false;
        QVERIFY(grid->setCurrentCell(1, 1));
        QVERIFY(rec.log.contains(QStringLiteral("update 0")));
        QCOMPARE(grid->cachedValue(0, 1).value<Money>(), Money::fromUnits(7));
    }

    // A sort moves whole rows: the current cell and a row in edit (its typed value not yet
    // stored) go with their row, which is then stored at its new place; the new-row line stays
    // last.
    void sortedRowsTakeTheCurrentCellAndTheEdit()
    {
        build();
        grid->setRows({{QStringLiteral("c"), QVariant::fromValue(Money::fromCents(300)), QStringLiteral("1"), QString()},
                       {QStringLiteral("B"), QVariant::fromValue(Money::fromCents(100)), QStringLiteral("2"), QString()},
                       {QStringLiteral("a"), QVariant::fromValue(Money::fromCents(200)), QStringLiteral("1"), QString()}});
        QVERIFY(grid->setCurrentCell(0, 1));
        QVERIFY(test::type(QStringLiteral("7")));
        QVERIFY(test::key(Qt::Key_Backtab, Qt::ShiftModifier));
        QCOMPARE(grid->editRow(), 0);
        grid->sortRows(0, DataGridCache::Compare::Text, false);
        const auto codes = [&] {
            QStringList c;
            for (int r = 0; r < grid->rowCount(); ++r) c << grid->text(r, 0);
            return c.join(u',');
        };
        QCOMPARE(codes(), QStringLiteral("a,B,c"));
        QCOMPARE(grid->currentRow(), 2);
        QCOMPARE(grid->currentColumn(), 0);
        QCOMPARE(grid->editRow(), 2);
        QCOMPARE(grid->text(2, 1), QStringLiteral("7,00"));
        QVERIFY(grid->isNewRow(3));
        QVERIFY(test::key(Qt::Key_Up));
        QVERIFY2(rec.log.contains(QStringLiteral("update 2")), qPrintable(rec.log.join(u';')));
        QCOMPARE(grid->cachedValue(2, 1).value<Money>(), Money::fromUnits(7));
        QCOMPARE(grid->cachedValue(2, 0).toString(), QStringLiteral("c"));
        QCOMPARE(grid->cachedValue(0, 1).value<Money>(), Money::fromCents(200));
        QCOMPARE(grid->currentRow(), 1);
        // By amount, from the greatest.
        grid->sortRows(1, DataGridCache::Compare::Amount, true);
        QCOMPARE(codes(), QStringLiteral("c,a,B"));
        QCOMPARE(grid->currentRow(), 2);
    }

    void failedStatementsLeaveCacheAsStored()
    {
        build();
        seed();
        rec.failUpdate = true;
        QVERIFY(grid->setCurrentCell(0, 1));
        QVERIFY(test::type(QStringLiteral("99")));
        QVERIFY(test::key(Qt::Key_Tab));
        QVERIFY(grid->setCurrentCell(1, 1)); // the failure does not keep the user
        QCOMPARE(grid->text(0, 1), QStringLiteral("1,50"));
        rec.failInsert = true;
        QVERIFY(grid->setCurrentCell(2, 0));
        QVERIFY(test::type(QStringLiteral("Z")));
        QVERIFY(test::key(Qt::Key_Tab));
        QVERIFY(grid->setCurrentCell(0, 0));
        QCOMPARE(grid->rowCount(), 2); // no phantom row
        QCOMPARE(grid->text(2, 0), QString());
        QCOMPARE(grid->model()->rowCount(), 3);
    }

    void escapeAbandonsRowEdits()
    {
        build();
        seed();
        QVERIFY(grid->setCurrentCell(0, 0));
        QVERIFY(test::type(QStringLiteral("Q")));
        QVERIFY(test::key(Qt::Key_Tab));
        QVERIFY(test::type(QStringLiteral("3")));
        QVERIFY(test::key(Qt::Key_Escape)); // the cell being typed
        QCOMPARE(grid->text(0, 1), QStringLiteral("1,50"));
        QCOMPARE(grid->text(0, 0), QStringLiteral("Q"));
        QVERIFY(test::key(Qt::Key_Escape)); // the whole row
        QCOMPARE(grid->text(0, 0), QStringLiteral("A"));
        QCOMPARE(grid->editRow(), -1);
        QVERIFY(grid->setCurrentCell(1, 0));
        QVERIFY(!rec.log.contains(QStringLiteral("update 0")));
    }

    void keyFilterDiscardsKeys()
    {
        build();
        QVERIFY(grid->setCurrentCell(0, 1));
        QVERIFY(test::type(QStringLiteral("a1-'2")));
        QCOMPARE(qobject_cast<QLineEdit *>(grid->cellEditor())->text(), QStringLiteral("12"));
        QVERIFY(test::key(Qt::Key_Tab));
        QVERIFY(grid->setCurrentCell(0, 0));
        QVERIFY(test::type(QStringLiteral("d'a")));
        QCOMPARE(qobject_cast<QLineEdit *>(grid->cellEditor())->text(), QStringLiteral("da"));
        // Maximum length of the code column.
        QVERIFY(test::type(QStringLiteral("bcdef")));
        QCOMPARE(qobject_cast<QLineEdit *>(grid->cellEditor())->text(), QStringLiteral("dabcd"));
    }

    void valueListStoresValue()
    {
        build();
        seed();
        QVERIFY(grid->setCurrentCell(0, 2));
        grid->edit(grid->model()->index(0, 2));
        auto *cb = qobject_cast<QComboBox *>(grid->cellEditor());
        QVERIFY(cb);
        QCOMPARE(cb->currentText(), QStringLiteral("1-Um"));
        cb->setCurrentIndex(1);
        grid->commitCellEditor();
        QCOMPARE(grid->value(0, 2).toString(), QStringLiteral("2"));
        QCOMPARE(grid->text(0, 2), QStringLiteral("2-Dois"));
    }

    void deleteAsksOwner()
    {
        build();
        seed();
        rec.allowDelete = false;
        QVERIFY(grid->setCurrentCell(1, 0));
        QVERIFY(!grid->deleteCurrentRow());
        QCOMPARE(grid->rowCount(), 2);
        QVERIFY(!rec.log.contains(QStringLiteral("delete 1")));
        rec.allowDelete = true;
        // Delete with the whole row selected, as after a click on its row header.
        const QHeaderView *rows = grid->verticalHeader();
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, QPoint(rows->width() / 2, rows->sectionViewportPosition(1) + 5));
        QCOMPARE(grid->currentRow(), 1);
        QVERIFY(test::key(Qt::Key_Delete));
        QCOMPARE(grid->rowCount(), 1);
        QVERIFY(rec.log.contains(QStringLiteral("delete 1")));
        QCOMPARE(grid->text(0, 0), QStringLiteral("A"));
        // The new-row line is only abandoned.
        QVERIFY(grid->setCurrentCell(1, 0));
        QVERIFY(test::type(QStringLiteral("N")));
        QVERIFY(!grid->deleteCurrentRow());
        QCOMPARE(grid->text(1, 0), QString());
        QCOMPARE(grid->rowCount(), 1);
    }

    void ellipsisButtonShowsOnCurrentCell()
    {
        build();
        seed();
        QVERIFY(grid->setCurrentCell(0, 3));
        auto *le = qobject_cast<QLineEdit *>(grid->cellEditor());
        QVERIFY(le);
        QAction *button = le->findChild<QAction *>(QStringLiteral("btnReticencias"));
        QVERIFY(button);
        button->trigger();
        QVERIFY(rec.log.contains(QStringLiteral("button 0,3")));
        QCOMPARE(le->text(), QStringLiteral("PICKED"));
        QVERIFY(grid->setCurrentCell(1, 3));
        QCOMPARE(grid->cachedValue(0, 3).toString(), QStringLiteral("PICKED"));
    }

    // A picker closed without a choice gives the cell back its button, in an editor that has the
    // keys: F4 opens the picker again.
    void buttonStaysAfterThePickerIsClosed()
    {
        build();
        seed();
        rec.pickerWindow = true;
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(grid->setCurrentCell(0, 3));
        for (int vez = 1; vez <= 2; ++vez) {
            QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            QVERIFY(test::key(Qt::Key_F4));
            QCOMPARE(rec.log.count(QStringLiteral("button 0,3")), vez);
            window->activateWindow(); // as the window manager does when the picker closes
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            auto *le = qobject_cast<QLineEdit *>(grid->cellEditor());
            QVERIFY(le);
            QVERIFY(le->findChild<QAction *>(QStringLiteral("btnReticencias")));
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(le));
        }
    }

    // F4, or Alt+Down as in a combo box, is the picker key: it presses the button of a cell that
    // shows one (from its editor or from the grid) and opens the list of a value-list cell; a
    // cell without a picker, or one the owner keeps from editing, opens nothing.
    void pickerKeyOpensTheCellsPicker_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    }
    void pickerKeyOpensTheCellsPicker()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const auto press = [&] { return test::key(Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };
        build();
        seed();
        // In the button cell's editor, which opens as the cell becomes current.
        QVERIFY(grid->setCurrentCell(0, 3));
        QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QVERIFY(press());
        QCOMPARE(rec.log.count(QStringLiteral("button 0,3")), 1);
        QCOMPARE(grid->text(0, 3), QStringLiteral("PICKED"));
        // From the grid, with the editor closed.
        grid->cancelRowEdit();
        grid->setFocus();
        QVERIFY(!grid->cellEditor());
        QVERIFY(press());
        QCOMPARE(rec.log.count(QStringLiteral("button 0,3")), 2);
        // A value-list cell opens its list.
        grid->cancelRowEdit();
        QVERIFY(grid->setCurrentCell(1, 2));
        grid->setFocus();
        QVERIFY(press());
        auto *cb = qobject_cast<QComboBox *>(grid->cellEditor());
        QVERIFY(cb);
        QTRY_VERIFY(cb->view()->isVisible());
        cb->hidePopup();
        grid->cancelRowEdit();
        // A plain cell, and a button cell the owner keeps from editing: nothing opens, and the
        // key does not move the grid.
        QVERIFY(grid->setCurrentCell(1, 0));
        grid->setFocus();
        QVERIFY(press());
        QVERIFY(!grid->cellEditor());
        QCOMPARE(grid->currentRow(), 1);
        rec.readOnlyCol = 3;
        QVERIFY(grid->setCurrentCell(1, 3));
        grid->setFocus();
        QVERIFY(press());
        QCOMPARE(rec.log.count(QStringLiteral("button 1,3")), 0);
        QCOMPARE(grid->currentRow(), 1);
    }

    // A value-list cell takes the keys of its shown text: typed on the grid, the key opens the
    // list on the item it begins ("D" for "2-Dois"), or on the item of that code.
    void valueListTakesTheKeysOfItsText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("text after the code") << "D" << "2";
        QTest::newRow("lower case") << "u" << "1";
        QTest::newRow("code") << "2" << "2";
        QTest::newRow("no item") << "X" << "1";
    }
    void valueListTakesTheKeysOfItsText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        build();
        seed();
        QVERIFY(grid->setCurrentCell(0, 2));
        QVERIFY(test::type(typed));
        QVERIFY(qobject_cast<QComboBox *>(grid->cellEditor()));
        QVERIFY(test::key(Qt::Key_Tab));
        QCOMPARE(grid->value(0, 2).toString(), stored);
    }

    void frozenColumnsStayAndEdit()
    {
        build();
        seed();
        grid->setFrozenColumns(1);
        auto *frozen = grid->findChild<QTableView *>(QStringLiteral("DataGridFrozen"));
        QVERIFY(frozen);
        QVERIFY(frozen->isVisible());
        QCOMPARE(frozen->width(), frozen->columnWidth(0));
        QVERIFY(frozen->isColumnHidden(1));
        // The frozen view lies beside the grid's cells, never over them.
        const QRect cells(grid->viewport()->mapTo(grid, QPoint()), grid->viewport()->size());
        QVERIFY(!frozen->geometry().intersects(cells));
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        QCOMPARE(frozen->width(), frozen->columnWidth(0));
        QCOMPARE(frozen->geometry().right() + 1, grid->viewport()->mapTo(grid, QPoint()).x());
        // Typing on a frozen cell opens its editor in the frozen view.
        QVERIFY(grid->setCurrentCell(0, 0));
        QVERIFY(test::type(QStringLiteral("F")));
        QVERIFY(grid->cellEditor());
        QCOMPARE(grid->cellEditor()->parentWidget()->parentWidget(), frozen);
        QVERIFY(test::key(Qt::Key_Tab));
        QCOMPARE(grid->text(0, 0), QStringLiteral("F"));
        // Tab from the last frozen column goes on to the first column beside it, same row.
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(grid->currentIndex().column(), 1);
        // An editor of a frozen cell closed without a move leaves the keys to the grid.
        QVERIFY(grid->setCurrentCell(0, 0));
        QVERIFY(test::type(QStringLiteral("G")));
        grid->commitCellEditor();
        QCOMPARE(QApplication::focusWidget(), grid);
        QVERIFY(test::key(Qt::Key_Right));
        QCOMPARE(grid->currentColumn(), 1);
    }

    // The owner's text of a cell: shown in the grid, another one in the editor, and a commit
    // of the editor's unchanged text changes nothing.
    void ownerTextOfCells()
    {
        build();
        seed();
        struct Masked : Recorder {
            std::optional<QString> cellText(const DataGrid &, int, int c, const QVariant &v, bool forEditor) override
            {
                if (c != 0 || v.isNull()) return std::nullopt;
                return forEditor ? v.toString() : QStringLiteral("<%1>").arg(v.toString());
            }
        } masked;
        grid->setEvents(&masked);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("<A>"));
        QCOMPARE(grid->text(1, 1), QString()); // other columns keep their formatting
        QVERIFY(grid->setCurrentCell(0, 0));
        grid->edit(grid->model()->index(0, 0));
        auto *le = qobject_cast<QLineEdit *>(grid->cellEditor());
        QVERIFY(le);
        QCOMPARE(le->text(), QStringLiteral("A"));
        grid->commitCellEditor();
        QVERIFY(!grid->rowDirty());
        QVERIFY(!masked.log.contains(QStringLiteral("changed 0,0=<A>")));
        grid->setEvents(&rec);
    }

    // A cell the owner refuses keeps the user on it: Tab does not move on, and leaving the
    // new-row line does not try to store it.
    void refusedCellKeepsUserOnIt()
    {
        build();
        struct Refusing : Recorder {
            bool beforeCellUpdate(DataGrid &, int, int c, const QVariant &, QString &text) override
            {
                return !(c == 0 && text == QLatin1String("NO"));
            }
        } refusing;
        grid->setEvents(&refusing);
        QVERIFY(grid->setCurrentCell(0, 0));
        QVERIFY(test::type(QStringLiteral("NO")));
        QVERIFY(test::key(Qt::Key_Tab));
        QCOMPARE(grid->currentColumn(), 0);
        QCOMPARE(grid->text(0, 0), QString());
        QVERIFY(!refusing.log.contains(QStringLiteral("check 0")));
        // The next keys work as usual.
        if (grid->cellEditor()) grid->commitCellEditor();
        QVERIFY(test::key(Qt::Key_Right));
        QCOMPARE(grid->currentColumn(), 1);
        grid->setEvents(&rec);
    }

    // A key typed on a cell that opens no editor is consumed: the view's search by typing never
    // moves the current cell to a row whose text begins with it, and no value changes.
    void keysOnReadOnlyPlacesNeverMove_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::newRow("read-only column, digit") << "column" << 1 << "15" << Qt::KeyboardModifiers();
        QTest::newRow("read-only column, letter with Shift") << "column" << 0 << "b" << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("row the owner keeps read-only") << "row" << 0 << "b" << Qt::KeyboardModifiers();
        QTest::newRow("row the owner keeps read-only, amount") << "row" << 1 << "1" << Qt::KeyboardModifiers();
        QTest::newRow("frozen read-only column") << "frozen" << 0 << "1b" << Qt::KeyboardModifiers();
    }
    void keysOnReadOnlyPlacesNeverMove()
    {
        QFETCH(QString, place);
        QFETCH(int, col);
        QFETCH(QString, keys);
        QFETCH(Qt::KeyboardModifiers, mods);
        build();
        struct TotalRowLocked : Recorder {
            bool beforeEdit(DataGrid &g, int r, int) override { return g.cachedValue(r, 0).toString() != QLatin1String("TOTAL"); }
        } owner;
        owner.keyCol = 1;
        grid->setEvents(&owner);
        grid->setRows({{QStringLiteral("TOTAL"), QVariant::fromValue(Money::fromCents(15000)), QStringLiteral("1"), QString()},
                       {QStringLiteral("1A"), QVariant::fromValue(Money::fromCents(150)), QStringLiteral("1"), QString()},
                       {QStringLiteral("B2"), QVariant::fromValue(Money::fromCents(1000)), QStringLiteral("2"), QString()},
                       {QStringLiteral("15"), QVariant::fromValue(Money::fromCents(1500)), QStringLiteral("2"), QString()}});
        if (place != QLatin1String("row")) grid->setColumnEditKind(col, GridEditKind::None);
        if (place == QLatin1String("frozen")) grid->setFrozenColumns(1);
        const int row = place == QLatin1String("row") ? 0 : 1;
        QVERIFY(grid->setCurrentCell(row, col));
        grid->setFocus();
        QStringList before;
        for (int r = 0; r < 4; ++r) before << grid->text(r, 0) + u'|' + grid->text(r, 1);
        for (const QChar ch : keys) QTest::keyClick(grid, ch.toLatin1(), mods);
        QVERIFY(test::key(Qt::Key_Tab));
        QStringList after;
        for (int r = 0; r < 4; ++r) after << grid->text(r, 0) + u'|' + grid->text(r, 1);
        QCOMPARE(after, before);
        // Tab then moves on from the cell the keys were typed on, as it does without them.
        QCOMPARE(grid->currentRow(), row);
        QCOMPARE(grid->currentColumn(), col + 1);
        QVERIFY(!owner.log.join(u' ').contains(QStringLiteral("changed")));
        grid->setEvents(&rec);
    }

    void noticesOfNavigation()
    {
        build();
        seed();
        struct Nav : Recorder {
            QStringList moves;
            void currentCellChanged(DataGrid &, int, int, int r, int c) override { moves << QStringLiteral("%1,%2").arg(r).arg(c); }
            void headerClick(DataGrid &, int c) override { moves << QStringLiteral("header %1").arg(c); }
            void doubleClick(DataGrid &, int r, int c) override { moves << QStringLiteral("double %1,%2").arg(r).arg(c); }
        } nav;
        grid->setEvents(&nav);
        QVERIFY(grid->setCurrentCell(1, 2));
        QCOMPARE(nav.moves.last(), QStringLiteral("1,2"));
        const QRect cell = grid->visualRect(grid->model()->index(0, 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(nav.moves.contains(QStringLiteral("double 0,1")));
        emit grid->horizontalHeader()->sectionClicked(2);
        QCOMPARE(nav.moves.last(), QStringLiteral("header 2"));
        grid->setEvents(&rec);
    }

    // A click on a heading reaches the owner where the user sees the heading: over the frozen
    // columns as over the others.
    void headingClicksReachTheOwner()
    {
        build();
        seed();
        grid->setFrozenColumns(2);
        struct Headings : Recorder {
            QList<int> clicked;
            void headerClick(DataGrid &, int c) override { clicked << c; }
        } owner;
        grid->setEvents(&owner);
        auto *frozen = grid->findChild<QTableView *>(QStringLiteral("DataGridFrozen"));
        QVERIFY(frozen && frozen->isVisible());
        for (int col : {1, 0, 2, 3}) {
            QHeaderView *h = col < 2 ? frozen->horizontalHeader() : grid->horizontalHeader();
            QVERIFY(h->sectionSize(col) > 0);
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
        }
        QCOMPARE(owner.clicked, (QList<int>{1, 0, 2, 3}));
        grid->setEvents(&rec);
    }
};

KOVA_TEST_CLASS(TestDataGrid)
#include "test_datagrid.moc"
