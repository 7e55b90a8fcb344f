// Annexes VII and IX through their real windows: the sequence numbers, the derived cells, the
// key filter, the row checks, insert/update/delete with the cache, the grid and the table
// agreeing after each step, a refused insert, the delete questions, and reopening.
#include "BudgetFixture.h"
#include "DataGrid.h"
#include "Messages.h"
#include "State.h"
#include "TestMain.h"
#include "Typing.h"
#include "frmAnexo07.h"
#include "frmAnexo09.h"

#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>

using namespace kova;
using test::BudgetFixture;
using test::digita;

// Lets QTest::addColumn<MsgAnswer> and QFETCH carry the answer enum through the data rows of
// closingWithALineNotLeft.
Q_DECLARE_METATYPE(MsgAnswer)

namespace {


// The columns are in the grid's column order: Codigo_Poder at 0, Seq at 1, Orgao at 2,
// RPPInscritosExercAnt at 3 and RPPAPagar at 7. confere compares db[r][c] with grid column c, so
// that order must hold. The IN filter drops rows whose branch is not in tabAnexo07Poderes, as the
// grid does, and ORDER BY Seq lines row r up with grid row r.
const QString kSelect07 = QStringLiteral(
    "SELECT Codigo_Poder, Seq, Orgao, RPPInscritosExercAnt, RPPInscritosExercRef, RPPCancelados, RPPPagos, RPPAPagar, "
    "RPNPInscritos, RPNPCancelados, RPNPPagos, RPNPAPagar FROM tabAnexo07Movimento "
    "WHERE BimReferencia = ? AND Codigo_Poder IN (SELECT Codigo FROM tabAnexo07Poderes) ORDER BY Seq");
// Column 0 is the row's own period, and the money columns start at RecValor. Rows are ordered by
// Exercicio, so confere expects the grid to list the years in that order too.
const QString kSelect09 = QStringLiteral(
    "SELECT BimReferencia, seq, Exercicio, RecValor, RecPercentPIB, DespValor, DespPercentPIB, ResultadoValor, "
    "ResultadoPercentPIB FROM tabAnexo09Movimento WHERE BimReferencia = ? ORDER BY Exercicio");

// The grid's cache, its shown texts and the table hold the same rows; columns from firstMoney on
// are money.
void confere(DataGrid *g, const QString &select, int firstMoney)
{
    // Reads the table for the fixture's current period, so rows of other bimesters never enter the
    // comparison.
    const QList<QVariantList> db = BudgetFixture::rows(select, {gBimReferencia});
    QCOMPARE(g->rowCount(), db.size());
    // The model has one line more than the stored rows: the blank new-row line at the bottom.
    QCOMPARE(g->model()->rowCount(), db.size() + 1); // and the new-row line
    // confere is only meaningful with no line pending, because a line still in edit is in the grid
    // but not yet in the table.
    QCOMPARE(g->editRow(), -1);
    for (int r = 0; r < db.size(); ++r)
        for (int c = 0; c < db[r].size(); ++c) {
            const QVariant stored = db[r][c];
            // For money columns, a NULL in the table must stay null in the cache and show as empty
            // text. Any other value shows as Money's own format, for example 1000 shows as
            // "1.000,00".
            if (c >= firstMoney) {
                QCOMPARE(g->cachedValue(r, c).isNull(), stored.isNull());
                QCOMPARE(g->money(r, c), Money::fromVariant(stored));
                QCOMPARE(g->text(r, c), stored.isNull() ? QString() : Money::fromVariant(stored).format());
            } else {
                // Key and text columns are compared as strings, so an integer Seq in the table and
                // a text Seq in the cache still match.
                QCOMPARE(g->cachedValue(r, c).toString(), stored.toString());
            }
        }
}

} // namespace

// A body in the period 200402 and one grid-annex window at a time.
class GridWindowTest : public QObject {
    Q_OBJECT
protected:
    // One fixture per test. init opens it on period 200402, and cleanup closes it after the window
    // and the recorder are gone.
    BudgetFixture fx;
    // Records every message box and answers the questions queued with answer, answerYes or
    // answerNo. It is rebuilt for each test, so counts such as shown().size() start at zero.
    std::unique_ptr<MessageRecorder> rec;
    // A QPointer, so it turns null once the window has destroyed itself on closing. The tests
    // check that with QVERIFY(!w), and cleanup's delete then does nothing.
    QPointer<GridAnnexWindow> w;
    // Owned by the window. It is only valid while w is.
    DataGrid *g = nullptr;

    // Keeps the window in w, finds the grid by its object name, and accepts it only if it is the
    // same grid the window reports through grid(). The window is then shown through the fixture.
    bool abreJanela(GridAnnexWindow *janela, const QString &grade)
    {
        w = janela;
        g = w->findChild<DataGrid *>(grade);
        return g && g == w->grid() && BudgetFixture::mostra(w);
    }

private slots:
    void init()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        rec = std::make_unique<MessageRecorder>();
    }
    void cleanup()
    {
        // A window still open here, for example after the Cancel answer, is deleted before the
        // recorder and the fixture it uses go away.
        delete w;
        rec.reset();
        fx.fecha();
    }
};

class TestAnexo07 : public GridWindowTest {
    Q_OBJECT
    bool abre() { return abreJanela(new frmAnexo07, QStringLiteral("GridAnexo7")); }
    // Closes through the window's own Fechar button and lets the pending events run. The window
    // must be gone afterwards, so a question raised by a pending line would fail this check.
    void fechaJanela()
    {
        if (w) w->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(!w);
    }
    // A new line on the new-row line, left for the next fresh line.
    void novaLinha(const QString &poder, const QString &orgao, const QStringList &valores)
    {
        // rowCount counts only stored lines, so r is the index of the new-row line.
        const int r = g->rowCount();
        QVERIFY(digita(g, r, frmAnexo07::Poder, poder));
        QVERIFY(digita(g, r, frmAnexo07::Orgao, orgao));
        // valores fills these seven typed amount columns in this order. It may be shorter, as in
        // {"100", "50"}, but never longer than seven.
        const int cols[] = {frmAnexo07::InscExercAnt, frmAnexo07::InscExercRef, frmAnexo07::Cancelados, frmAnexo07::Pagos,
                            frmAnexo07::NaoProcInsc, frmAnexo07::NaoProcCanc, frmAnexo07::NaoProcPagos};
        for (int i = 0; i < valores.size(); ++i) QVERIFY(digita(g, r, cols[i], valores[i]));
        // Moving down leaves the line, and leaving the line is what stores it. The cursor then
        // lands on the next fresh line.
        QVERIFY(test::key(Qt::Key_Down));
    }

private slots:
    // A line typed and not yet left when the window closes: the question; Yes stores it as
    // leaving the line does, No drops it, Cancel keeps the window open with the line in edit.
    void closingWithALineNotLeft_data()
    {
        // Each row runs the whole test once with the answer given to the save question.
        QTest::addColumn<MsgAnswer>("resposta");
        QTest::newRow("Sim") << MsgAnswer::Yes;
        QTest::newRow("Não") << MsgAnswer::No;
        QTest::newRow("Cancelar") << MsgAnswer::Cancel;
    }
    void closingWithALineNotLeft()
    {
        QFETCH(MsgAnswer, resposta);
        QVERIFY(abre());
        // Row 0 is the new-row line of the empty table, so these three cells make one line that is
        // typed but never left.
        QVERIFY(digita(g, 0, frmAnexo07::Poder, QStringLiteral("1")));
        QVERIFY(digita(g, 0, frmAnexo07::Orgao, QStringLiteral("Prefeitura")));
        QVERIFY(digita(g, 0, frmAnexo07::InscExercAnt, QStringLiteral("1000")));
        // Queued before the click, because the question is asked while Fechar is being handled.
        rec->answer(resposta);
        QTest::mouseClick(w->cmdFechar, Qt::LeftButton);
        QApplication::processEvents();
        // Exactly one question is asked, with Yes, No and Cancel, whatever the answer turns out to
        // be.
        QCOMPARE(rec->shown().size(), 1);
        QCOMPARE(rec->shown().first().buttons, MsgButtons::YesNoCancel);
        QVERIFY(rec->lastText().endsWith(QStringLiteral("Deseja gravar as alterações ?")));
        const auto db = BudgetFixture::rows(kSelect07, {gBimReferencia});
        // Cancel: the window stays open, the line stays in edit with its text, and nothing reaches
        // the table.
        if (resposta == MsgAnswer::Cancel) {
            QVERIFY(w);
            QCOMPARE(g->editRow(), 0);
            QCOMPARE(g->text(0, frmAnexo07::Orgao), QStringLiteral("Prefeitura"));
            QCOMPARE(db.size(), 0);
            return;
        }
        QVERIFY(!w);
        // Yes stores the line as leaving it would; db[0][3] is RPPInscritosExercAnt. No stores
        // nothing.
        QCOMPARE(db.size(), resposta == MsgAnswer::Yes ? 1 : 0);
        if (resposta == MsgAnswer::Yes) QCOMPARE(Money::fromVariant(db[0][3]), Money::fromUnits(1000));
    }

    // Nothing typed, or every line left: the window closes without a question.
    void closingWithNothingPending()
    {
        QVERIFY(abre());
        // novaLinha ends with Key_Down, so the line is already stored when Fechar is clicked.
        novaLinha(QStringLiteral("1"), QStringLiteral("Prefeitura"), {QStringLiteral("10")});
        // Drops what the typing may have shown, so only a message raised by the close would be
        // counted.
        rec->clear();
        QTest::mouseClick(w->cmdFechar, Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(!w);
        QVERIFY(rec->shown().isEmpty());
    }

    void sequenceRunsOverTheWholeTable()
    {
        // Seq 1 to 3 are taken in period 200401. The line typed in 200402 then gets Seq 4, because
        // the number follows the whole table and not just the current bimester.
        for (int seq = 1; seq <= 3; ++seq)
            QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo07Movimento (BimReferencia, Codigo_Poder, Orgao, Seq) "
                                                       "VALUES ('200401', '1', 'Prefeitura', ?)"),
                                        {seq}));
        QVERIFY(abre());
        // The three lines of 200401 exist, but the window shows only the current period.
        QCOMPARE(g->rowCount(), 0); // another bimester's lines are not shown
        novaLinha(QStringLiteral("2"), QStringLiteral("Câmara Municipal"), {QStringLiteral("1000")});
        const auto db = BudgetFixture::rows(kSelect07, {QStringLiteral("200402")});
        QCOMPARE(db.size(), 1);
        QCOMPARE(db[0][1].toInt(), 4);
        QCOMPARE(db[0][0].toString(), QStringLiteral("2"));
        QCOMPARE(db[0][2].toString(), QStringLiteral("Câmara Municipal"));
        // db[0][7] is RPPAPagar: 1000 typed in InscExercAnt with every other amount 0 gives 1000.
        // It is stored as the grid computed it.
        QCOMPARE(Money::fromVariant(db[0][7]), Money::fromUnits(1000)); // A Pagar stored as computed
        // db[0][4] is RPPInscritosExercRef, never typed, and it is stored as 0 rather than NULL.
        QVERIFY(!db[0][4].isNull()); // money columns default to 0
        // The branch typed as "2" shows as code and description together.
        QCOMPARE(g->text(0, frmAnexo07::Poder), QStringLiteral("2-Legislativo"));
        confere(g, kSelect07, frmAnexo07::InscExercAnt);
        novaLinha(QStringLiteral("1"), QStringLiteral("Prefeitura"), {});
        // The second line takes 5, one past the 4 just given. value() returns an invalid variant
        // if the row is missing, so a missing row reads 0 and fails the check instead of crashing.
        QCOMPARE(BudgetFixture::rows(kSelect07, {QStringLiteral("200402")}).value(1).value(1).toInt(), 5);
    }

    // APagar is InscExercAnt + InscExercRef - Cancelados - Pagos, and NaoProcAPagar is NaoProcInsc
    // - NaoProcCanc - NaoProcPagos. The results are checked after single changes.
    void derivedCellsFollowEachChange()
    {
        QVERIFY(abre());
        const int r = 0;
        QVERIFY(digita(g, r, frmAnexo07::Poder, QStringLiteral("1")));
        QVERIFY(digita(g, r, frmAnexo07::InscExercAnt, QStringLiteral("1000")));
        // Only one operand has a value: 1000 + 0 - 0 - 0 = 1000.
        QCOMPARE(g->text(r, frmAnexo07::APagar), QStringLiteral("1.000,00")); // changing one operand alone
        QVERIFY(digita(g, r, frmAnexo07::InscExercRef, QStringLiteral("500")));
        QVERIFY(digita(g, r, frmAnexo07::Cancelados, QStringLiteral("200")));
        QVERIFY(digita(g, r, frmAnexo07::Pagos, QStringLiteral("300")));
        // 1000 + 500 - 200 - 300 = 1000.
        QCOMPARE(g->text(r, frmAnexo07::APagar), QStringLiteral("1.000,00"));
        QVERIFY(digita(g, r, frmAnexo07::NaoProcInsc, QStringLiteral("800")));
        QVERIFY(digita(g, r, frmAnexo07::NaoProcCanc, QStringLiteral("100")));
        QVERIFY(digita(g, r, frmAnexo07::NaoProcPagos, QStringLiteral("50")));
        // 800 - 100 - 50 = 650.
        QCOMPARE(g->text(r, frmAnexo07::NaoProcAPagar), QStringLiteral("650,00"));
        QVERIFY(digita(g, r, frmAnexo07::Pagos, QStringLiteral("2000")));
        // 1000 + 500 - 200 - 2000 = -700. A negative result is shown, not refused.
        QCOMPARE(g->text(r, frmAnexo07::APagar), QStringLiteral("-700,00"));
        // The computed cells take no typing.
        QVERIFY(g->setCurrentCell(r, frmAnexo07::APagar));
        // No editor opens on the computed cell. The empty Orgao cell shows the keystroke landed
        // nowhere else on the line.
        QVERIFY(test::type(QStringLiteral("9")));
        QVERIFY(!g->cellEditor());
        QCOMPARE(g->text(r, frmAnexo07::Orgao), QString());
    }

    // A computed cell that would leave the range of the amounts: "Valor Inválido." naming that
    // cell, on the cell typed, which goes back to what it held and keeps the user; the line stored is sound. The
    // computed cell takes no typing, nor does the key move to another line.
    void derivedCellOutOfRange()
    {
        QVERIFY(abre());
        novaLinha(QStringLiteral("2"), QStringLiteral("Câmara"), {QStringLiteral("15")});
        const int r = 1;
        QVERIFY(digita(g, r, frmAnexo07::Poder, QStringLiteral("1")));
        // Accepted on its own, with APagar equal to this amount. Typing the same amount into
        // InscExercRef would make the sum leave the range.
        QVERIFY(digita(g, r, frmAnexo07::InscExercAnt, QStringLiteral("922337203685476")));
        rec->clear();
        QVERIFY(g->setCurrentCell(r, frmAnexo07::InscExercRef));
        QVERIFY(test::type(QStringLiteral("922337203685476")));
        QVERIFY(test::key(Qt::Key_Tab));
        QApplication::processEvents();
        // The message names the computed column and the line counted from 1 (row 1 is "linha 2"),
        // even though the cell typed was InscExercRef.
        QCOMPARE(rec->texts(), QStringList{QStringLiteral("Valor Inválido.\n\nO valor da coluna 'A Pagar' da linha 2 fica fora da "
                                                          "faixa de valores aceita.")});
        // The typed cell goes back to its earlier 0, so APagar keeps 922337203685476. Focus stays
        // on InscExercRef.
        QCOMPARE(g->text(r, frmAnexo07::InscExercRef), QStringLiteral("0,00"));
        QCOMPARE(g->text(r, frmAnexo07::APagar), QStringLiteral("922.337.203.685.476,00"));
        QCOMPARE(g->currentRow(), r);
        QCOMPARE(g->currentColumn(), int(frmAnexo07::InscExercRef));
        QVERIFY(g->setCurrentCell(r, frmAnexo07::Cancelados));
        QVERIFY(test::type(QStringLiteral("5")));
        QVERIFY(test::key(Qt::Key_Tab));
        // A change that keeps the result in range is taken: 922337203685476 - 5 = 922337203685471.
        QCOMPARE(g->text(r, frmAnexo07::APagar), QStringLiteral("922.337.203.685.471,00"));
        // "1" on the computed cell of the line: nothing typed, and the line beginning with "15"
        // above keeps its amount.
        QVERIFY(g->setCurrentCell(r, frmAnexo07::APagar));
        // Typed on the computed cell, "15" goes nowhere. Tab keeps the cursor on the same line,
        // and row 0's APagar is still 15.
        QVERIFY(test::type(QStringLiteral("15")));
        QVERIFY(test::key(Qt::Key_Tab));
        QCOMPARE(g->currentRow(), r);
        QCOMPARE(g->text(0, frmAnexo07::APagar), QStringLiteral("15,00"));
        // Leaving the line stores it. What is stored has the rejected amount undone.
        QVERIFY(test::key(Qt::Key_Down));
        QApplication::processEvents();
        const QList<QVariantList> linhas =
            BudgetFixture::rows(QStringLiteral("SELECT RPPInscritosExercRef, RPPAPagar FROM tabAnexo07Movimento "
                                               "WHERE BimReferencia = ? ORDER BY Seq"),
                                {gBimReferencia});
        QCOMPARE(linhas.size(), 2);
        // The refused InscExercRef is stored as zero, not as 922337203685476.
        QCOMPARE(Money::fromVariant(linhas[1][0]), Money());
        // APagar is stored as the grid last computed it.
        QCOMPARE(Money::fromVariant(linhas[1][1]), Money::fromUnits(922337203685471));
    }

    void insertUpdateDeleteKeepCacheGridAndTable()
    {
        QVERIFY(abre());
        // 100 + 50 - 0 - 0 gives APagar 150. The update below makes it 100 + 50 - 30 = 120.
        novaLinha(QStringLiteral("1"), QStringLiteral("Prefeitura"), {QStringLiteral("100"), QStringLiteral("50")});
        novaLinha(QStringLiteral("3"), QStringLiteral("Tribunal"), {QStringLiteral("10")});
        confere(g, kSelect07, frmAnexo07::InscExercAnt);
        // Update of the first line, under the key its insert gave it.
        QVERIFY(digita(g, 0, frmAnexo07::Cancelados, QStringLiteral("30")));
        QVERIFY(digita(g, 0, frmAnexo07::Orgao, QStringLiteral("Prefeitura Municipal")));
        // Moving to another line leaves row 0, and that stores both changed cells as one update.
        QVERIFY(g->setCurrentCell(1, frmAnexo07::Orgao));
        confere(g, kSelect07, frmAnexo07::InscExercAnt);
        QCOMPARE(g->text(0, frmAnexo07::APagar), QStringLiteral("120,00"));
        // Delete the first line.
        rec->answerYes();
        QVERIFY(g->setCurrentCell(0, frmAnexo07::Orgao));
        // Deletes the current line, row 0. Cache, grid and table must still agree afterwards.
        w->cmdExcluir->click();
        confere(g, kSelect07, frmAnexo07::InscExercAnt);
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->text(0, frmAnexo07::Orgao), QStringLiteral("Tribunal"));
        // Deleting the only line leaves nothing; the next line gets the greatest number left plus one.
        rec->answerYes();
        QVERIFY(g->setCurrentCell(0, frmAnexo07::Orgao));
        w->cmdExcluir->click();
        confere(g, kSelect07, frmAnexo07::InscExercAnt);
        QCOMPARE(g->rowCount(), 0);
        novaLinha(QStringLiteral("4"), QStringLiteral("Ministério"), {});
        // Seq 1 and 2 were given and then deleted. With no row left, the greatest number is taken
        // as 0, so the new line gets 0 + 1 = 1.
        QCOMPARE(BudgetFixture::rows(kSelect07, {gBimReferencia}).value(0).value(1).toInt(), 1);
        confere(g, kSelect07, frmAnexo07::InscExercAnt);
        // Every question asked during the test had an answer queued for it.
        QCOMPARE(rec->unexpectedQuestions(), 0);
    }

    void deleteQuestionAnsweredNo()
    {
        QVERIFY(abre());
        novaLinha(QStringLiteral("1"), QStringLiteral("Prefeitura"), {QStringLiteral("5")});
        rec->answerNo();
        QVERIFY(g->setCurrentCell(0, frmAnexo07::Orgao));
        w->cmdExcluir->click();
        // No keeps the line, so only the question is recorded. The checks below cover its text,
        // title and buttons.
        QCOMPARE(rec->shown().size(), 1);
        QCOMPARE(rec->shown()[0].text, QStringLiteral("Confirma a exclusão do Resto a Pagar ?"));
        QCOMPARE(rec->shown()[0].title, QStringLiteral("KOVA 2004"));
        QCOMPARE(rec->shown()[0].buttons, MsgButtons::YesNo);
        QCOMPARE(g->rowCount(), 1);
        confere(g, kSelect07, frmAnexo07::InscExercAnt);
    }

    void keyFilterOfTheCells()
    {
        QVERIFY(abre());
        QVERIFY(g->setCurrentCell(0, frmAnexo07::InscExercAnt));
        // The amount editor keeps only digits and the decimal sign. Letters, the minus and the
        // apostrophe are dropped, and the point becomes a comma, so "1a-'2.5x" reads "12,5".
        QVERIFY(test::type(QStringLiteral("1a-'2.5x")));
        QCOMPARE(qobject_cast<QLineEdit *>(g->cellEditor())->text(), QStringLiteral("12,5"));
        g->commitCellEditor();
        // Once committed, the amount shows with two decimals and grouping: 12,50.
        QCOMPARE(g->text(0, frmAnexo07::InscExercAnt), QStringLiteral("12,50"));
        QVERIFY(g->setCurrentCell(0, frmAnexo07::Orgao));
        QVERIFY(test::type(QStringLiteral("Pau d'Alho")));
        // The apostrophe is filtered from text cells too, so "Pau d'Alho" becomes "Pau dAlho".
        QCOMPARE(qobject_cast<QLineEdit *>(g->cellEditor())->text(), QStringLiteral("Pau dAlho"));
        // A pasted amount is checked when the cell is left.
        g->commitCellEditor();
        QVERIFY(g->setCurrentCell(0, frmAnexo07::Pagos));
        QVERIFY(test::type(QStringLiteral("1")));
        // setText bypasses the key filter, the way a paste would, so "-5" reaches the check made
        // on commit.
        qobject_cast<QLineEdit *>(g->cellEditor())->setText(QStringLiteral("-5"));
        g->commitCellEditor();
        QCOMPARE(rec->lastText(), QStringLiteral("Valor Inválido."));
        // The refused amount does not stay. The cell shows 0,00.
        QCOMPARE(g->text(0, frmAnexo07::Pagos), QStringLiteral("0,00"));
    }

    // An amount past the range, left by a click on another cell of its line, or kept open while
    // the window is closed with Alt+F and "Sim": told once, the user is back on its cell with the
    // text typed, and the line is not stored.
    void amountPastTheRangeHeld_data()
    {
        // false leaves the cell by a click on Orgao of the same line; true closes the window with
        // Alt+F and answers Yes to saving.
        QTest::addColumn<bool>("fecha");
        QTest::newRow("a click in the line") << false;
        QTest::newRow("closing, Sim") << true;
    }
    void amountPastTheRangeHeld()
    {
        QFETCH(bool, fecha);
        QVERIFY(abre());
        QVERIFY(digita(g, 0, frmAnexo07::Poder, QStringLiteral("1")));
        QVERIFY(digita(g, 0, frmAnexo07::Orgao, QStringLiteral("Prefeitura")));
        QVERIFY(g->setCurrentCell(0, frmAnexo07::InscExercAnt));
        // Focus on the grid so the typed keys and Alt+F go to its editor.
        g->setFocus();
        // Fifteen digits, past the range one cell accepts.
        QVERIFY(test::type(QStringLiteral("999999999999999")));
        QStringList esperadas;
        if (fecha) {
            rec->answerYes();
            QVERIFY(test::key(Qt::Key_F, Qt::AltModifier));
            // Only the closing path asks about saving first. Yes then tries to store the line and
            // meets the range check.
            esperadas << QStringLiteral("Anexo VII - Demonstrativo dos Restos a Pagar\n\nDeseja gravar as alterações ?");
        } else {
            // Clicks the centre of the Orgao cell on the same row, so no line change happens.
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, frmAnexo07::Orgao)).center());
        }
        esperadas << QStringLiteral("Valor Inválido.\n\nO valor da coluna 'Insc.-Exerc.Ant.' da linha 1 fica fora da faixa de valores "
                                    "aceita.");
        // QTRY because the range message may appear after the click or the close has returned. The
        // list must hold the expected messages and nothing else.
        QTRY_COMPARE(rec->texts(), esperadas);
        QVERIFY(w);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(g->cellEditor()));
        // The editor is back open on InscExercAnt with the text the user typed, while the cell's
        // committed value stays 0,00.
        QCOMPARE(qobject_cast<QLineEdit *>(g->cellEditor())->text(), QStringLiteral("999999999999999"));
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(g->currentColumn(), int(frmAnexo07::InscExercAnt));
        QCOMPARE(g->text(0, frmAnexo07::InscExercAnt), QStringLiteral("0,00"));
        // Neither path stored the line.
        QVERIFY(BudgetFixture::rows(kSelect07, {gBimReferencia}).isEmpty());
    }

    void lineWithoutBranchIsRefused()
    {
        QVERIFY(abre());
        QVERIFY(digita(g, 0, frmAnexo07::Orgao, QStringLiteral("Sem poder")));
        // A line without a branch cannot be left: the cursor stays on row 0, the line stays in
        // edit with its text, and the table stays empty.
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(rec->lastText(), QStringLiteral("Informe o Poder."));
        QCOMPARE(g->editRow(), 0);
        QCOMPARE(g->text(0, frmAnexo07::Orgao), QStringLiteral("Sem poder"));
        QVERIFY(BudgetFixture::rows(kSelect07, {gBimReferencia}).isEmpty());
        // Once the branch is filled in, the same key stores the line.
        QVERIFY(digita(g, 0, frmAnexo07::Poder, QStringLiteral("2")));
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(BudgetFixture::rows(kSelect07, {gBimReferencia}).size(), 1);
    }

    void storedLinesShowAgainAfterReopening()
    {
        // Branch '9' is not in the catalogue, so the window does not show this row.
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo07Movimento (BimReferencia, Codigo_Poder, Orgao, Seq) "
                                                   "VALUES ('200402', '9', 'Fora do catálogo', 1)")));
        QVERIFY(abre());
        QCOMPARE(g->rowCount(), 0); // a branch outside the catalogue is not shown
        // The comma is the decimal sign here: "1234,5" is 1234.50.
        novaLinha(QStringLiteral("1"), QStringLiteral("Prefeitura"), {QStringLiteral("1234,5")});
        // The line is already stored, so the window closes without a question.
        fechaJanela();
        QVERIFY(abre());
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->text(0, frmAnexo07::InscExercAnt), QStringLiteral("1.234,50"));
        QCOMPARE(g->text(0, frmAnexo07::Poder), QStringLiteral("1-Executivo"));
        // The hidden row of branch 9 already holds Seq 1, so the new line got 2. Hidden rows still
        // count for the number.
        QCOMPARE(g->cachedValue(0, frmAnexo07::Seq).toInt(), 2);
        confere(g, kSelect07, frmAnexo07::InscExercAnt);
    }
};

class TestAnexo09 : public GridWindowTest {
    Q_OBJECT
    bool abre() { return abreJanela(new frmAnexo09, QStringLiteral("GridAnexo")); }
    // The amounts fill consecutive columns from RecValor: RecValor, RecPercent, DespValor,
    // DespPercent. The last key leaves the line and stores it.
    void ano(const QString &exercicio, const QStringList &valores)
    {
        const int r = g->rowCount();
        QVERIFY(digita(g, r, frmAnexo09::Exercicio, exercicio));
        for (int i = 0; i < valores.size(); ++i) QVERIFY(digita(g, r, frmAnexo09::RecValor + i, valores[i]));
        QVERIFY(test::key(Qt::Key_Down));
    }

private slots:
    void sequenceStartsAtOneInEachBimester()
    {
        // Period 200401 already uses seq 1 and 2. Unlike Annex VII, the lines of 200402 still
        // start again at 1.
        for (int seq = 1; seq <= 2; ++seq)
            QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo09Movimento (BimReferencia, seq, Exercicio) "
                                                       "VALUES ('200401', ?, '2004')"),
                                        {seq}));
        QVERIFY(abre());
        ano(QStringLiteral("2005"), {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")});
        ano(QStringLiteral("2006"), {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")});
        const auto db = BudgetFixture::rows(kSelect09, {QStringLiteral("200402")});
        QCOMPARE(db.size(), 2);
        QCOMPARE(db[0][1].toInt(), 1);
        QCOMPARE(db[1][1].toInt(), 2);
        // Column 0 is the line's own period, written from the current period.
        QCOMPARE(db[0][0].toString(), QStringLiteral("200402")); // the row's own period cell
        confere(g, kSelect09, frmAnexo09::RecValor);
        // Both lines were stored without any message.
        QCOMPARE(rec->shown().size(), 0);
    }

    void resultOfTheExample()
    {
        QVERIFY(abre());
        ano(QStringLiteral("2005"), {QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("150"), QStringLiteral("3")});
        // The value result is RecValor minus DespValor: 100 - 150 = -50. The percentages 2 and 3
        // give a percent result of 1,00.
        QCOMPARE(g->text(0, frmAnexo09::ResultadoValor), QStringLiteral("-50,00"));
        QCOMPARE(g->text(0, frmAnexo09::ResultadoPercent), QStringLiteral("1,00"));
        const auto db = BudgetFixture::rows(kSelect09, {gBimReferencia});
        // The grid's column numbers index the kSelect09 row here, which holds because both share
        // one column order.
        QCOMPARE(Money::fromVariant(db.value(0).value(frmAnexo09::ResultadoValor)), Money::fromUnits(-50));
        QCOMPARE(Money::fromVariant(db.value(0).value(frmAnexo09::ResultadoPercent)), Money::fromUnits(1));
        // A blank operand blanks the result again.
        QVERIFY(g->setCurrentCell(0, frmAnexo09::DespValor));
        QVERIFY(test::type(QStringLiteral("1")));
        // Clearing the editor's text commits a blank DespValor.
        qobject_cast<QLineEdit *>(g->cellEditor())->clear();
        g->commitCellEditor();
        // With one operand blank, the value result is blank. The percent result depends only on
        // its own pair, so it keeps 1,00.
        QCOMPARE(g->text(0, frmAnexo09::ResultadoValor), QString());
        QCOMPARE(g->text(0, frmAnexo09::ResultadoPercent), QStringLiteral("1,00"));
    }

    void blankCellStopsTheRow()
    {
        QVERIFY(abre());
        QVERIFY(digita(g, 0, frmAnexo09::Exercicio, QStringLiteral("2005")));
        // RecPercent is never filled in, so the line is incomplete.
        QVERIFY(digita(g, 0, frmAnexo09::RecValor, QStringLiteral("100")));
        QVERIFY(digita(g, 0, frmAnexo09::DespValor, QStringLiteral("50")));
        QVERIFY(digita(g, 0, frmAnexo09::DespPercent, QStringLiteral("1")));
        QVERIFY(test::key(Qt::Key_Down));
        // Leaving is refused: the line stays current and in edit, and nothing is stored.
        QCOMPARE(rec->lastText(), QStringLiteral("Preencha Todos os Campos."));
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(g->editRow(), 0);
        QVERIFY(BudgetFixture::rows(kSelect09, {gBimReferencia}).isEmpty());
    }

    void refusedInsertLeavesNoPhantomRow()
    {
        // One projected year per bimester, as a key that the table refuses.
        QVERIFY(BudgetFixture::exec(QStringLiteral("CREATE UNIQUE INDEX ux09 ON tabAnexo09Movimento (BimReferencia, Exercicio)")));
        QVERIFY(abre());
        const QStringList v{QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("1")};
        ano(QStringLiteral("2005"), v);
        confere(g, kSelect09, frmAnexo09::RecValor);
        ano(QStringLiteral("2005"), v);
        // The insert fails in the table. The window reports the database error under the title
        // "Mensagem do Sistema".
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Erro na Inclusão dados no Anexo\n")));
        QCOMPARE(rec->shown().last().title, QStringLiteral("Mensagem do Sistema"));
        // The refused line leaves no row in the cache or grid, and the new-row line below the
        // stored line is blank again.
        confere(g, kSelect09, frmAnexo09::RecValor);
        QCOMPARE(g->text(1, frmAnexo09::Exercicio), QString());
        // The window goes on working.
        ano(QStringLiteral("2006"), v);
        confere(g, kSelect09, frmAnexo09::RecValor);
        QCOMPARE(g->rowCount(), 2);
    }

    void standardDeleteQuestion()
    {
        QVERIFY(abre());
        ano(QStringLiteral("2005"), {QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("1")});
        ano(QStringLiteral("2006"), {QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("1")});
        // The first click is answered No and keeps both lines. The second click is answered Yes
        // and deletes 2006, the current line.
        rec->answerNo();
        QVERIFY(g->setCurrentCell(1, frmAnexo09::Exercicio));
        w->cmdExcluir->click();
        QCOMPARE(rec->shown().last().text, QStringLiteral("Confirma a Exclusão da Linha ?"));
        QCOMPARE(rec->shown().last().title, QStringLiteral("Atenção"));
        QCOMPARE(rec->shown().last().icon, MsgIcon::Question);
        QCOMPARE(g->rowCount(), 2);
        rec->answerYes();
        w->cmdExcluir->click();
        confere(g, kSelect09, frmAnexo09::RecValor);
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->text(0, frmAnexo09::Exercicio), QStringLiteral("2005"));
        // Reopened, the window shows what is stored.
        delete w;
        QVERIFY(abre());
        confere(g, kSelect09, frmAnexo09::RecValor);
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo IX"));
    }
};

KOVA_TEST_CLASS(TestAnexo07)
KOVA_TEST_CLASS(TestAnexo09)
#include "test_grid_annexes.moc"
