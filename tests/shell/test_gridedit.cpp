// GridEdit on its own: defaults, the three editors, Enter/Esc/arrows, locks, refused events,
// rows added and removed, the values kept by RefreshArrays, SomaColuna and the ellipsis button.
#include "GridEdit.h"
#include "Messages.h"
#include "TestMain.h"
#include "Typing.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace kova;


class TestGridEdit : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    QTableWidget *grid = nullptr;
    QLineEdit *mask = nullptr;
    QPushButton *button = nullptr;
    QComboBox *combo = nullptr;
    QLineEdit *text = nullptr;
    std::unique_ptr<GridEdit> ge;
    QStringList events;

    // Marker column, a text column, two number columns; one header row and three data rows.
    void build(int dataRows = 3)
    {
        window = std::make_unique<QWidget>();
        auto *lay = new QVBoxLayout(window.get());
        grid = new QTableWidget(1 + dataRows, 4, window.get());
        grid->setObjectName(QStringLiteral("grd12"));
        lay->addWidget(grid);
        mask = new QLineEdit(window.get());
        mask->setObjectName(QStringLiteral("txtCelula"));
        button = new QPushButton(QStringLiteral("..."), window.get());
        button->setObjectName(QStringLiteral("cmdExtensor"));
        combo = new QComboBox(window.get());
        combo->addItem(QStringLiteral("Executivo"), 1);
        combo->addItem(QStringLiteral("Legislativo"), 2);
        text = new QLineEdit(window.get());
        ge = std::make_unique<GridEdit>();
        ge->setMaskEd(mask);
        ge->setFlexGrid(grid);
        ge->setButtonExtensor(button);
        events.clear();
        connect(ge.get(), &GridEdit::BeforeUpdate, this, [this](int r, int c, QVariant &v, bool &) {
            events << QStringLiteral("BeforeUpdate %1,%2=%3").arg(r).arg(c).arg(v.toString());
        });
        connect(ge.get(), &GridEdit::AfterUpdate, this,
                [this](int r, int c) { events << QStringLiteral("AfterUpdate %1,%2").arg(r).arg(c); });
        connect(ge.get(), &GridEdit::AfterInsertRow, this, [this] { events << QStringLiteral("AfterInsertRow"); });
        connect(ge.get(), &GridEdit::ButtonClick, this,
                [this](int r, int c) { events << QStringLiteral("ButtonClick %1,%2").arg(r).arg(c); });
        window->resize(600, 300);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        grid->setFocus();
        QApplication::processEvents();
    }

    void numeric()
    {
        ge->setColDataType(2, GridEdit::Duplo);
        ge->setColFormat(2, QStringLiteral("###,###,###,##0.00"));
        ge->setColDataType(3, GridEdit::Duplo);
        ge->setColFormat(3, QStringLiteral("##0.00"));
    }

    QString cell(int r, int c) const { return grid->item(r, c) ? grid->item(r, c)->text() : QString(); }

private slots:
    void cleanup()
    {
        ge.reset();
        window.reset();
    }

    void defaultsOfAColumnNeverSet()
    {
        build();
        QCOMPARE(ge->ColMaxLength(1), 64);
        QCOMPARE(ge->ColDataType(1), 8);
        QCOMPARE(ge->ColEditType(1), 0);
        QVERIFY(!ge->ColLocked(1));
        QVERIFY(!ge->ColExtensor(1));
        QVERIFY(!ge->RowLocked(2));
        QVERIFY(!ge->RowLocked(99));
        QVERIFY(!ge->CellItemData(99, 1).isValid());
        ge->setColMaxLength(1, 0);
        QCOMPARE(ge->ColMaxLength(1), 64);
        // An unset column edits with the cell's box, text kept as typed.
        grid->setCurrentCell(1, 1);
        QVERIFY(ge->AtivarEdicao());
        QCOMPARE(ge->visibleEditor(), mask);
        QCOMPARE(mask->maxLength(), 64);
        QVERIFY(test::type(QStringLiteral("abc")));
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(cell(1, 1), QStringLiteral("abc"));
        QCOMPARE(ge->CellItemData(1, 1).toString(), QStringLiteral("abc"));
    }

    void numberColumnsFormatAndRefuseText_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("grouped") << 2 << "1234,5" << "1.234,50";
        QTest::newRow("text becomes 0") << 2 << "abc" << "0,00";
        QTest::newRow("percent") << 3 << "7,125" << "7,13";
    }
    void numberColumnsFormatAndRefuseText()
    {
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        build();
        numeric();
        grid->setCurrentCell(1, col);
        QVERIFY(ge->AtivarEdicao());
        mask->setText(typed);
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(cell(1, col), shown);
        QCOMPARE(ge->CellItemData(1, col).toString(), shown);
    }

    // A number column takes the greatest amount the program holds; an amount past it, typed
    // with the keys and Enter (or the arrow that leaves the cell), is refused naming the column and
    // the line, never turned into "0": the editor stays open over the cell with the text typed,
    // and each such key tells it again. Esc gives the text up.
    void amountPastTheRangeIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leaveKey");
        QTest::addColumn<QString>("shown"); // empty: refused
        QTest::newRow("largest") << "922337203685477,58" << int(Qt::Key_Return) << "922.337.203.685.477,58";
        QTest::newRow("a cent past it") << "922337203685477,59" << int(Qt::Key_Return) << "";
        QTest::newRow("sixteen digits") << "9999999999999999" << int(Qt::Key_Return) << "";
        QTest::newRow("past it, left with an arrow") << "9999999999999999" << int(Qt::Key_Right) << "";
    }
    void amountPastTheRangeIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(int, leaveKey);
        QFETCH(QString, shown);
        build();
        numeric();
        MessageRecorder rec;
        grid->setItem(0, 2, new QTableWidgetItem(QStringLiteral("Valor")));
        grid->setItem(2, 1, new QTableWidgetItem(QStringLiteral("20  Restos a Pagar")));
        ge->setCellItemData(2, 2, QStringLiteral("10,00"));
        grid->setCurrentCell(2, 2);
        QVERIFY(test::type(typed));
        QCOMPARE(ge->visibleEditor(), mask);
        QVERIFY(test::key(Qt::Key(leaveKey)));
        if (!shown.isEmpty()) {
            QCOMPARE(cell(2, 2), shown);
            QVERIFY(rec.shown().isEmpty());
            QCOMPARE(grid->currentColumn(), 3);
            return;
        }
        const QString refusal =
            QStringLiteral("Valor Inválido.\n\nO valor da coluna 'Valor' da linha '20 Restos a Pagar' fica fora da faixa de valores aceita.");
        QCOMPARE(rec.texts(), QStringList{refusal});
        QCOMPARE(cell(2, 2), QStringLiteral("10,00"));
        QCOMPARE(ge->CellItemData(2, 2).toString(), QStringLiteral("10,00"));
        QCOMPARE(ge->visibleEditor(), mask);
        QCOMPARE(mask->text(), typed);
        QTRY_COMPARE(QApplication::focusWidget(), mask);
        QCOMPARE(grid->currentRow(), 2);
        QCOMPARE(grid->currentColumn(), 2);
        QVERIFY(!events.join(u'|').contains(QStringLiteral("BeforeUpdate")));
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(rec.texts(), (QStringList{refusal, refusal}));
        QVERIFY(test::key(Qt::Key_Escape));
        QVERIFY(!ge->visibleEditor());
        QCOMPARE(cell(2, 2), QStringLiteral("10,00"));
    }

    // The refused amount's editor left for another cell with the mouse: told once, and the user
    // is back on the cell with the text typed, the editor over it. A line without a caption is
    // named by its number.
    void amountPastTheRangeKeepsTheCell()
    {
        build();
        numeric();
        MessageRecorder rec;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c) grid->setItem(r, c, new QTableWidgetItem);
        grid->item(0, 2)->setText(QStringLiteral("Valor"));
        grid->setCurrentCell(3, 2);
        QVERIFY(test::type(QStringLiteral("9999999999999999")));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 3)).center());
        QTRY_COMPARE(QApplication::focusWidget(), mask);
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Valor Inválido.\n\nO valor da coluna 'Valor' da linha 3 fica fora da faixa de "
                                                         "valores aceita.")});
        QCOMPARE(grid->currentRow(), 3);
        QCOMPARE(grid->currentColumn(), 2);
        QCOMPARE(mask->text(), QStringLiteral("9999999999999999"));
        QCOMPARE(mask->geometry().topLeft(), grid->visualItemRect(grid->item(3, 2)).topLeft());
        QCOMPARE(cell(3, 2), QString());
    }

    void keypadDigitStartsEditing()
    {
        build();
        numeric();
        grid->setCurrentCell(2, 2);
        QTest::keyClick(grid, Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(ge->visibleEditor(), mask);
        QCOMPARE(mask->text(), QStringLiteral("5"));
        QTest::keyClick(mask, Qt::Key_Period, Qt::KeypadModifier);
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(cell(2, 2), QStringLiteral("5,00"));
    }

    void enterMovesOnAndAddsRows()
    {
        build();
        ge->setAllowLockRow(true);
        // Enter on the last column goes to the next row's first non-fixed column.
        grid->setCurrentCell(1, 3);
        QVERIFY(ge->AtivarEdicao());
        QVERIFY(test::type(QStringLiteral("x")));
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(grid->currentRow(), 2);
        QCOMPARE(grid->currentColumn(), 1);
        QCOMPARE(ge->visibleEditor(), mask);
        QVERIFY(test::key(Qt::Key_Escape));
        // ... unless that row is locked.
        ge->setRowLocked(3, true);
        grid->setCurrentCell(2, 3);
        QVERIFY(ge->AtivarEdicao());
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(grid->currentRow(), 2);
        // On the last row it stays, and with AllowAddRow a row is appended.
        ge->setAllowAddRow(true);
        ge->setRowLocked(3, false);
        ge->setColLocked(1, true); // a column setting, started afresh by the new row
        grid->setCurrentCell(3, 3);
        QVERIFY(ge->AtivarEdicao());
        QVERIFY(test::type(QStringLiteral("y")));
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(grid->rowCount(), 5);
        QVERIFY(events.contains(QStringLiteral("AfterInsertRow")));
        QCOMPARE(cell(3, 3), QStringLiteral("y"));
        QCOMPARE(ge->CellItemData(3, 3).toString(), QStringLiteral("y")); // values of existing rows kept
        QCOMPARE(ge->CellItemData(1, 3).toString(), QStringLiteral("x"));
        // The settings start afresh after the row was added.
        QVERIFY(!ge->RowLocked(3));
        QVERIFY(!ge->ColLocked(1));
        QVERIFY(ge->AllowLockRow()); // the grid's flags are no column settings: they stay
    }

    void refusedUpdateKeepsCellAndStays()
    {
        build();
        numeric();
        ge->setCellItemData(1, 2, QStringLiteral("10,00"));
        connect(ge.get(), &GridEdit::BeforeUpdate, this, [](int, int, QVariant &, bool &cancel) { cancel = true; });
        grid->setCurrentCell(1, 2);
        QVERIFY(ge->AtivarEdicao());
        mask->setText(QStringLiteral("99"));
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(cell(1, 2), QStringLiteral("10,00"));
        QCOMPARE(ge->CellItemData(1, 2).toString(), QStringLiteral("10,00"));
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), 2); // Enter did not move on
        QVERIFY(events.contains(QStringLiteral("AfterUpdate 1,2")));
    }

    // The grid's destructor still sends its children events (the focused editor loses the focus,
    // each child is told it is destroyed), when the grid is no longer a table: nothing is committed
    // into it and no owner hears of an update.
    void gridDestroyedWithEditorOpen()
    {
        build();
        grid->setCurrentCell(1, 1);
        QVERIFY(ge->AtivarEdicao());
        QVERIFY(test::type(QStringLiteral("abc")));
        QCOMPARE(QApplication::focusWidget(), mask);
        delete grid;
        QVERIFY(events.isEmpty());
        QVERIFY(!ge->FlexGrid());
        QVERIFY(!ge->AtivarEdicao());
    }

    void escapeRestoresCell()
    {
        build();
        ge->setCellItemData(1, 1, QStringLiteral("old"));
        grid->setCurrentCell(1, 1);
        QVERIFY(ge->AtivarEdicao());
        mask->setText(QStringLiteral("new"));
        QVERIFY(test::key(Qt::Key_Escape));
        QCOMPARE(cell(1, 1), QStringLiteral("old"));
        QVERIFY(!ge->visibleEditor());
        QVERIFY(!events.join(u'|').contains(QStringLiteral("BeforeUpdate")));
    }

    void arrowsLeaveOnlyFromTheEdge()
    {
        build();
        grid->setCurrentCell(1, 1);
        QVERIFY(ge->AtivarEdicao());
        QVERIFY(test::type(QStringLiteral("abc")));
        QVERIFY(test::key(Qt::Key_Left));
        QVERIFY(test::key(Qt::Key_Left)); // caret in the middle
        QCOMPARE(mask->cursorPosition(), 1);
        QVERIFY(test::key(Qt::Key_Right)); // moves the caret
        QCOMPARE(grid->currentColumn(), 1);
        QVERIFY(test::key(Qt::Key_Right)); // caret reaches the end
        QCOMPARE(grid->currentColumn(), 1);
        QVERIFY(test::key(Qt::Key_Right)); // at this press the caret stands at the end
        QCOMPARE(grid->currentColumn(), 1);
        QVERIFY(test::key(Qt::Key_Right)); // it stood at the end at the key press before: next cell
        QCOMPARE(grid->currentColumn(), 2);
        QCOMPARE(cell(1, 1), QStringLiteral("abc"));
        QCOMPARE(ge->visibleEditor(), mask);
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(grid->currentRow(), 2);
        QVERIFY(test::key(Qt::Key_Up));
        QVERIFY(test::key(Qt::Key_Up)); // the header row is fixed
        QCOMPARE(grid->currentRow(), 1);
    }

    void locksAndBeforeEdit()
    {
        build();
        ge->setColLocked(1, true);
        grid->setCurrentCell(1, 1);
        QVERIFY(!ge->AtivarEdicao());
        QTest::keyClick(grid, Qt::Key_A);
        QVERIFY(!ge->visibleEditor());
        ge->setRowLocked(2, true);
        grid->setCurrentCell(2, 2);
        QVERIFY(ge->AtivarEdicao()); // row locks count only with AllowLockRow
        QVERIFY(test::key(Qt::Key_Escape));
        ge->setAllowLockRow(true);
        QVERIFY(!ge->AtivarEdicao());
        connect(ge.get(), &GridEdit::BeforeEdit, this, [](int, int c, bool &cancel) { cancel = c == 3; });
        grid->setCurrentCell(3, 3);
        QVERIFY(!ge->AtivarEdicao());
        grid->setCurrentCell(3, 2);
        QVERIFY(ge->AtivarEdicao());
    }

    // A key typed on a locked cell or row is consumed: the grid's search by typing never moves
    // the current cell. The combo editor takes the key that opened it, as the other editors do.
    void keysOnLockedCellsAndTheCombo()
    {
        build();
        const char *nomes[] = {"alfa", "beta", "bravo"};
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 2; ++c) grid->setItem(r, c, new QTableWidgetItem(QString::fromLatin1(nomes[r - 1])));
        ge->setColLocked(1, true);
        grid->setCurrentCell(1, 1);
        QTest::keyClick(grid, Qt::Key_B);
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), 1);
        QVERIFY(!ge->visibleEditor());
        ge->setAllowLockRow(true);
        ge->setRowLocked(1, true);
        grid->setCurrentCell(1, 2);
        QTest::keyClick(grid, Qt::Key_B);
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), 2);
        QVERIFY(!ge->visibleEditor());
        QCOMPARE(cell(1, 2), QStringLiteral("alfa"));
        // A character typed with Shift opens no editor, on any cell, and moves nothing either.
        for (const QPoint at : {QPoint(1, 1), QPoint(2, 1), QPoint(1, 2), QPoint(2, 2)}) {
            grid->setCurrentCell(at.x(), at.y());
            QTest::keyClick(grid, Qt::Key_B, Qt::ShiftModifier);
            QCOMPARE(grid->currentRow(), at.x());
            QCOMPARE(grid->currentColumn(), at.y());
            QVERIFY(!ge->visibleEditor());
        }

        ge->setColLocked(1, false);
        ge->setColEditType(1, GridEdit::Combo);
        ge->setColComboBox(1, combo);
        grid->setCurrentCell(2, 1);
        QTest::keyClick(grid, Qt::Key_L);
        QCOMPARE(ge->visibleEditor(), combo);
        QCOMPARE(combo->currentText(), QStringLiteral("Legislativo"));
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(ge->CellItemData(2, 1).toInt(), 2);
    }

    // A combo column: F4 or Alt+Down opens its list, and a key finds the item by the text after
    // its code.
    void comboColumnByKeys()
    {
        build();
        combo->clear();
        combo->addItem(QStringLiteral("1-Executivo"), 1);
        combo->addItem(QStringLiteral("2-Legislativo"), 2);
        ge->setColEditType(1, GridEdit::Combo);
        ge->setColComboBox(1, combo);
        for (const auto &[tecla, modificador] : {std::pair{Qt::Key_F4, Qt::NoModifier}, std::pair{Qt::Key_Down, Qt::AltModifier}}) {
            grid->setCurrentCell(2, 1);
            grid->setFocus();
            QTest::keyClick(grid, tecla, modificador);
            QCOMPARE(ge->visibleEditor(), combo);
            QTRY_VERIFY(combo->view()->isVisible());
            combo->hidePopup();
            QTRY_VERIFY(!combo->view()->isVisible());
            QVERIFY(test::key(Qt::Key_Escape));
            QCOMPARE(grid->currentRow(), 2);
        }
        grid->setCurrentCell(1, 1);
        QTest::keyClick(grid, Qt::Key_L);
        QCOMPARE(combo->currentText(), QStringLiteral("2-Legislativo"));
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(ge->CellItemData(1, 1).toInt(), 2);
    }

    void comboAndTextEditors()
    {
        build();
        ge->setAllowAddRow(true);
        const auto configure = [&] {
            ge->setColEditType(1, GridEdit::Combo);
            ge->setColComboBox(1, combo);
            ge->setColEditType(2, GridEdit::Texto);
            ge->setColTextBox(2, text);
            ge->setColMaxLength(2, 3);
        };
        configure();
        grid->setCurrentCell(3, 1);
        QVERIFY(ge->AtivarEdicao());
        QCOMPARE(ge->visibleEditor(), combo);
        QCOMPARE(combo->currentIndex(), -1);
        combo->setCurrentIndex(1);
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(cell(3, 1), QStringLiteral("2- Legislativo"));
        QCOMPARE(ge->CellItemData(3, 1).toInt(), 2);
        QCOMPARE(grid->rowCount(), 5); // an item chosen on the last row appends a row
        QVERIFY(events.contains(QStringLiteral("BeforeUpdate 3,1=2")));
        // The new row started the settings afresh; the owner sets them again.
        QCOMPARE(ge->ColEditType(1), 0);
        configure();
        grid->setCurrentCell(1, 2);
        QVERIFY(ge->AtivarEdicao());
        QCOMPARE(ge->visibleEditor(), text);
        QVERIFY(test::type(QStringLiteral("abcdef")));
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(cell(1, 2), QStringLiteral("abc"));
        // Delete in the combo empties the choice.
        grid->setCurrentCell(3, 1);
        QVERIFY(ge->AtivarEdicao());
        QCOMPARE(combo->currentIndex(), 1);
        QVERIFY(test::key(Qt::Key_Delete));
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(cell(3, 1), QString());
        QVERIFY(ge->CellItemData(3, 1).isNull());
        // setCellItemData shows the item's text in a combo column.
        ge->setCellItemData(2, 1, 1);
        QCOMPARE(cell(2, 1), QStringLiteral("Executivo"));
    }

    void removingRows()
    {
        build();
        ge->setCellItemData(1, 1, QStringLiteral("a"));
        ge->setCellItemData(2, 1, QStringLiteral("b"));
        ge->setCellItemData(3, 1, QStringLiteral("c"));
        // Delete on a fully selected row does nothing without AllowDeleteRow.
        grid->setCurrentCell(2, 1);
        grid->setRangeSelected(QTableWidgetSelectionRange(2, 1, 2, 3), true);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(grid->rowCount(), 4);
        ge->setAllowDeleteRow(true);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(ge->CellItemData(2, 1).toString(), QStringLiteral("c"));
        QCOMPARE(ge->CellItemData(1, 1).toString(), QStringLiteral("a"));
        // A refused BeforeDelete keeps the row.
        auto refuse = connect(ge.get(), &GridEdit::BeforeDelete, this, [](int, bool &cancel) { cancel = true; });
        grid->setCurrentCell(1, 1);
        ge->RemoverLinha();
        QCOMPARE(grid->rowCount(), 3);
        disconnect(refuse);
        ge->RemoverLinha();
        // The only data row: the header row stays.
        QCOMPARE(grid->rowCount(), 2);
        grid->setCurrentCell(1, 1);
        ge->RemoverLinha();
        QCOMPARE(grid->rowCount(), 1);
        QVERIFY(!ge->AtivarEdicao());
    }

    void onlyRowWithAllowAddRowIsEmptied()
    {
        build(1);
        ge->setAllowAddRow(true);
        ge->setCellItemData(1, 1, QStringLiteral("z"));
        grid->setCurrentCell(1, 1);
        ge->RemoverLinha();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(cell(1, 1), QString());
        QVERIFY(ge->CellItemData(1, 1).isNull());
    }

    void somaColuna()
    {
        build();
        ge->setCellItemData(0, 2, QStringLiteral("Valor"));
        ge->setCellItemData(1, 2, QStringLiteral("1.234,56"));
        ge->setCellItemData(2, 2, QStringLiteral("abc"));
        ge->setCellItemData(3, 2, QStringLiteral("0,44"));
        QCOMPARE(ge->SomaColuna(2, 1), Money::fromCents(123500));
        QCOMPARE(ge->SomaColuna(2, 3), Money::fromCents(44));
    }

    void ellipsisButton()
    {
        build();
        ge->setColExtensor(2, true);
        grid->setCurrentCell(1, 1);
        QVERIFY(!button->isVisible());
        grid->setCurrentCell(1, 2);
        QVERIFY(button->isVisible());
        QCOMPARE(button->geometry().right(), grid->visualRect(grid->model()->index(1, 2)).right());
        QCOMPARE(cell(1, 0), QStringLiteral(">"));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(events.contains(QStringLiteral("ButtonClick 1,2")));
        // F4 in the editor presses it too.
        events.clear();
        QVERIFY(ge->AtivarEdicao());
        QTest::keyRelease(mask, Qt::Key_F4);
        QVERIFY(events.contains(QStringLiteral("ButtonClick 1,2")));
        // Alt+Down, as in a combo box, in the editor and on the grid; F4 on the grid.
        events.clear();
        QVERIFY(ge->AtivarEdicao());
        QTest::keyClick(mask, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(events.count(QStringLiteral("ButtonClick 1,2")), 1);
        QCOMPARE(grid->currentRow(), 1);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(grid, Qt::Key_F4);
        QCOMPARE(events.count(QStringLiteral("ButtonClick 1,2")), 3);
        QCOMPARE(grid->currentRow(), 1);
        grid->setCurrentCell(2, 2);
        QCOMPARE(cell(1, 0), QString());
        QCOMPARE(cell(2, 0), QStringLiteral(">"));
    }
};

KOVA_TEST_CLASS(TestGridEdit)
#include "test_gridedit.moc"
