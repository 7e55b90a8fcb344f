// Annex V through its real window: the empty first bimester, the key filter, the formulas, the
// period captions, the save (twice, and a failing one), the carry-over from the previous
// bimester and the meta of the first bimester.
#include "BudgetFixture.h"
#include "Database.h"
#include "Messages.h"
#include "Recarga.h"
#include "State.h"
#include "TestMain.h"
#include "Typing.h"
#include "frmAnexo05.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace kova;
using test::BudgetFixture;

namespace {

const QString kRows = QStringLiteral(
    "SELECT Campo, Em31DezAnoAnterior, BimAnterior, BimAtual FROM tabAnexo05Movimento WHERE BimReferencia = ? ORDER BY Campo");
// Deductions whose total leaves the range: the line named as "&Gravar" names it.
const QString kDeducoesForaDaFaixa =
    QStringLiteral("Valor Inválido.\n\nO valor da linha 'DEDUÇÕES (II)' fica fora da faixa de valores aceita.");

// Stores a bimester: line n gets a = n, b = 10 n, c = 100 n (in units).
void guardaBimestre(const QString &bim)
{
    for (int campo = 1; campo <= 11; ++campo)
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo05Movimento VALUES (?, ?, ?, ?, ?)"),
                                    {bim, campo, Money::fromUnits(campo).toVariant(), Money::fromUnits(10 * campo).toVariant(),
                                     Money::fromUnits(100 * campo).toVariant()}));
}

// Records the stored rows of the bimester at the moment a box is shown.
class RowsAtBox : public MessageRecorder {
public:
    QList<QVariantList> rowsWhenShown;
    MsgAnswer show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons, MsgAnswer def) override
    {
        rowsWhenShown = BudgetFixture::rows(kRows, {gBimReferencia});
        return MessageRecorder::show(text, title, icon, buttons, def);
    }
};

} // namespace

class TestAnexo05 : public QObject {
    Q_OBJECT
    BudgetFixture fx;
    QPointer<frmAnexo05> w;

    bool abre()
    {
        w = new frmAnexo05;
        return BudgetFixture::mostra(w);
    }
    QLineEdit *box(const QString &name) const { return w->caixa(name); }
    QString label(const QString &name) const { return w->rotulo(name) ? w->rotulo(name)->text() : QStringLiteral("?"); }
    // Types into a box as a user does: enter it, type, leave it with Tab.
    void digita(const QString &name, const QString &text)
    {
        QLineEdit *b = box(name);
        QVERIFY(b);
        b->setFocus();
        QVERIFY(b->hasFocus());
        QVERIFY(test::type(text));
        QVERIFY(test::key(Qt::Key_Tab));
    }
    void grava(MessageRecorder &rec)
    {
        w->cmdGravar->setFocus();
        w->cmdGravar->click();
        QCOMPARE(rec.lastText(), QStringLiteral("Valores gravados com sucesso!"));
        QCOMPARE(rec.shown().last().title, QStringLiteral("KOVA 2004"));
    }

private slots:
    void cleanup()
    {
        delete w;
        fx.fecha();
    }

    void emptyFirstBimester()
    {
        QVERIFY(fx.abre(QStringLiteral("200401")));
        MessageRecorder rec;
        QVERIFY(abre());
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo V - Demonstrativo do Resultado Nominal"));
        for (const QString &n : QStringList{"txt1a", "txt2b", "txt6c", "txt8a", "txt9c", "TXT3B"}) QCOMPARE(box(n)->text(), QStringLiteral("0,00"));
        for (const QString &n : QStringList{"labTotal_A", "labTotal_C", "labResultado_Nominal_1", "labResultado_Nominal_2"})
            QCOMPARE(label(n), QStringLiteral("0,00"));
        QVERIFY(!box(QStringLiteral("txt2a"))->isEnabled());
        QVERIFY(!box(QStringLiteral("txt6b"))->isEnabled());
        QVERIFY(box(QStringLiteral("txt9c"))->isEnabled());
        QCOMPARE(label(QStringLiteral("labTitulo_A")), QStringLiteral("Em 31 Dez 2003"));
        QCOMPARE(label(QStringLiteral("labTitulo_B")), QStringLiteral("Em 31 de Dez 2003"));
        QCOMPARE(label(QStringLiteral("labTitulo_C")), QStringLiteral("Em 28 de Fev 2004"));
        QCOMPARE(label(QStringLiteral("lblesp")), QStringLiteral("Jan a Fev/2004"));
        QVERIFY(rec.shown().isEmpty());
        QVERIFY(BudgetFixture::rows(kRows, {gBimReferencia}).isEmpty());
    }

    void keysOfTheBoxes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("point and minus refused") << "12.3-4" << "1.234,00";
        QTest::newRow("letters refused") << "1a2b" << "12,00";
        QTest::newRow("third decimal refused") << "5,678" << "5,67";
        QTest::newRow("grouping on leaving") << "1234,5" << "1.234,50";
        QTest::newRow("leading comma") << ",5" << "0,50";
    }
    void keysOfTheBoxes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QVERIFY(fx.abre(QStringLiteral("200401")));
        MessageRecorder rec;
        QVERIFY(abre());
        digita(QStringLiteral("txt1a"), typed);
        QCOMPARE(box(QStringLiteral("txt1a"))->text(), shown);
        // The total follows at once: line 6 = line 1 - line 2, line 9 = 6 - 7 + 8.
        QCOMPARE(box(QStringLiteral("txt6a"))->text(), shown);
        QCOMPARE(label(QStringLiteral("labTotal_A")), shown);
        QVERIFY(rec.shown().isEmpty());
    }

    void formulas()
    {
        QVERIFY(fx.abre(QStringLiteral("200401")));
        MessageRecorder rec;
        QVERIFY(abre());
        // Column a: 3 + 4 below 5 gives deductions 0, never negative; 6 is then line 1 itself.
        digita(QStringLiteral("txt1a"), QStringLiteral("1000"));
        digita(QStringLiteral("txt3a"), QStringLiteral("100"));
        digita(QStringLiteral("txt4a"), QStringLiteral("50"));
        digita(QStringLiteral("txt5a"), QStringLiteral("200"));
        QCOMPARE(box(QStringLiteral("txt2a"))->text(), QStringLiteral("0,00"));
        QCOMPARE(box(QStringLiteral("txt6a"))->text(), QStringLiteral("1.000,00"));
        // Column b: 5000 - (800 + 300 - 100) = 4000; 4000 - 250 + 125 = 3875.
        digita(QStringLiteral("txt1b"), QStringLiteral("5000"));
        digita(QStringLiteral("txt3b"), QStringLiteral("800"));
        digita(QStringLiteral("txt4b"), QStringLiteral("300"));
        digita(QStringLiteral("txt5b"), QStringLiteral("100"));
        digita(QStringLiteral("txt7b"), QStringLiteral("250"));
        digita(QStringLiteral("txt8b"), QStringLiteral("125"));
        QCOMPARE(box(QStringLiteral("txt2b"))->text(), QStringLiteral("1.000,00"));
        QCOMPARE(box(QStringLiteral("txt6b"))->text(), QStringLiteral("4.000,00"));
        QCOMPARE(label(QStringLiteral("labTotal_B")), QStringLiteral("3.875,00"));
        // Column c: 4500 - 0 = 4500.
        digita(QStringLiteral("txt1c"), QStringLiteral("4500"));
        QCOMPARE(label(QStringLiteral("labTotal_C")), QStringLiteral("4.500,00"));
        // Nominal result: c - b and c - a, negative results shown as they are.
        QCOMPARE(label(QStringLiteral("labResultado_Nominal_1")), QStringLiteral("625,00"));
        QCOMPARE(label(QStringLiteral("labResultado_Nominal_2")), QStringLiteral("3.500,00"));
        digita(QStringLiteral("txt1c"), QStringLiteral("100"));
        QCOMPARE(label(QStringLiteral("labResultado_Nominal_1")), QStringLiteral("-3.775,00"));
        // The meta feeds nothing.
        digita(QStringLiteral("txt9c"), QStringLiteral("77"));
        QCOMPARE(label(QStringLiteral("labResultado_Nominal_1")), QStringLiteral("-3.775,00"));
        QVERIFY(rec.shown().isEmpty());
    }

    // Deductions that leave the range are never floored to "0,00": "Valor Inválido." naming the
    // line that leaves the range, on the box that made them, which goes back to what it showed and keeps the focus; Alt+G then stores the
    // deductions as the boxes stand, never 0.
    void deductionsOutOfRange()
    {
        QVERIFY(fx.abre(QStringLiteral("200401")));
        MessageRecorder rec;
        QVERIFY(abre());
        digita(QStringLiteral("txt3a"), QStringLiteral("922337203685476"));
        QCOMPARE(box(QStringLiteral("txt2a"))->text(), QStringLiteral("922.337.203.685.476,00"));
        QVERIFY(rec.shown().isEmpty());
        digita(QStringLiteral("txt4a"), QStringLiteral("922337203685476"));
        QApplication::processEvents();
        QCOMPARE(rec.texts(), QStringList{kDeducoesForaDaFaixa});
        QCOMPARE(QApplication::focusWidget(), box(QStringLiteral("txt4a")));
        QCOMPARE(box(QStringLiteral("txt4a"))->text(), QStringLiteral("0,00"));
        QCOMPARE(box(QStringLiteral("txt2a"))->text(), QStringLiteral("922.337.203.685.476,00"));
        QCOMPARE(box(QStringLiteral("txt6a"))->text(), QStringLiteral("-922.337.203.685.476,00"));
        rec.clear();
        QVERIFY(test::key(Qt::Key_G, Qt::AltModifier));
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Valores gravados com sucesso!")});
        const QList<QVariantList> linhas = BudgetFixture::rows(kRows, {gBimReferencia});
        QCOMPARE(linhas.value(1).value(1).toLongLong(), Money::fromUnits(922337203685476).raw());
        QCOMPARE(linhas.value(3).value(1).toLongLong(), 0LL);
    }

    // The same amount typed and Alt+G pressed at once, without leaving the box: the same refusal
    // and nothing stored behind it, never a success box after the refusal.
    void altGOnAnOutOfRangeBoxStoresNothing()
    {
        QVERIFY(fx.abre(QStringLiteral("200401")));
        MessageRecorder rec;
        QVERIFY(abre());
        digita(QStringLiteral("txt3a"), QStringLiteral("922337203685476"));
        QLineEdit *b = box(QStringLiteral("txt4a"));
        b->setFocus();
        QVERIFY(test::type(QStringLiteral("922337203685476")));
        QVERIFY(test::key(Qt::Key_G, Qt::AltModifier));
        QApplication::processEvents();
        QCOMPARE(rec.texts(), QStringList{kDeducoesForaDaFaixa});
        QVERIFY(BudgetFixture::rows(kRows, {gBimReferencia}).isEmpty());
        QCOMPARE(QApplication::focusWidget(), b);
        QCOMPARE(b->text(), QStringLiteral("0,00"));
    }

    void pastedTextIsRefusedOnLeaving()
    {
        QVERIFY(fx.abre(QStringLiteral("200401")));
        MessageRecorder rec;
        QVERIFY(abre());
        digita(QStringLiteral("txt3a"), QStringLiteral("40"));
        QLineEdit *b = box(QStringLiteral("txt3a"));
        b->setFocus();
        b->setText(QStringLiteral("-1.000,00")); // as a paste would leave it
        QVERIFY(test::key(Qt::Key_Tab));
        // Told once the Tab has been handled.
        QTRY_COMPARE(rec.lastText(), QStringLiteral("Valor Inválido."));
        QCOMPARE(b->text(), QStringLiteral("40,00"));
        QCOMPARE(box(QStringLiteral("txt2a"))->text(), QStringLiteral("40,00"));
        // A pasted well-formed amount is taken.
        b->setFocus();
        b->setText(QStringLiteral("2.500,5"));
        QVERIFY(test::key(Qt::Key_Tab));
        QCOMPARE(b->text(), QStringLiteral("2.500,50"));
    }

    // A migration step that replaces the annex while its window is open: the window shows the
    // stored rows; a value typed and not stored is dropped, and the user is told which window.
    void tablesChangedBehindTheWindow()
    {
        QVERIFY(fx.abre(QStringLiteral("200401")));
        MessageRecorder rec;
        QVERIFY(abre());
        guardaBimestre(QStringLiteral("200401"));
        tabelasAlteradas({QStringLiteral("tabAnexo05Movimento")});
        QVERIFY(rec.shown().isEmpty());
        QCOMPARE(box(QStringLiteral("txt1a"))->text(), QStringLiteral("1,00"));
        QCOMPARE(box(QStringLiteral("txt3b"))->text(), QStringLiteral("30,00"));

        box(QStringLiteral("txt1a"))->setFocus();
        QVERIFY(test::key(Qt::Key_A, Qt::ControlModifier));
        QVERIFY(test::type(QStringLiteral("77")));
        QVERIFY(test::key(Qt::Key_Tab));
        QCOMPARE(box(QStringLiteral("txt1a"))->text(), QStringLiteral("77,00"));
        QVERIFY(BudgetFixture::exec(QStringLiteral("UPDATE tabAnexo05Movimento SET Em31DezAnoAnterior = ? WHERE Campo = 1"),
                                    {Money::fromUnits(5).toVariant()}));
        tabelasAlteradas({QStringLiteral("tabAnexo01Movimento"), QStringLiteral("TABANEXO05MOVIMENTO")});
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("A importação alterou os dados das janelas abaixo, que foram lidas novamente; "
                                                         "o que nelas estava digitado e ainda não gravado foi descartado:\n"
                                                         "- Anexo V - Demonstrativo do Resultado Nominal")});
        QCOMPARE(box(QStringLiteral("txt1a"))->text(), QStringLiteral("5,00"));
        QVERIFY(!w->alterada());
        // Closing asks nothing: nothing is left to store.
        w->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(!w);
        QCOMPARE(rec.unexpectedQuestions(), 0);
    }

    void saveTwiceStoresTheSameRows()
    {
        QVERIFY(fx.abre(QStringLiteral("200401")));
        MessageRecorder rec;
        QVERIFY(abre());
        digita(QStringLiteral("txt1a"), QStringLiteral("1000"));
        digita(QStringLiteral("txt3b"), QStringLiteral("10"));
        digita(QStringLiteral("txt8c"), QStringLiteral("5"));
        digita(QStringLiteral("txt9c"), QStringLiteral("300"));
        // An emptied box is stored as 0.
        QLineEdit *b = box(QStringLiteral("txt7a"));
        b->setFocus();
        QVERIFY(test::key(Qt::Key_Backspace));
        QVERIFY(test::key(Qt::Key_Tab));
        QCOMPARE(b->text(), QString());
        grava(rec);
        const auto first = BudgetFixture::rows(kRows, {gBimReferencia});
        QCOMPARE(first.size(), 11);
        QCOMPARE(Money::fromVariant(first[0][1]), Money::fromUnits(1000));
        QCOMPARE(Money::fromVariant(first[1][2]), Money::fromUnits(10));           // line 2 b, derived
        QCOMPARE(Money::fromVariant(first[8][3]), Money::fromUnits(5));            // line 9 c from labTotal_C
        QCOMPARE(Money::fromVariant(first[9][1]), Money());                         // line 10 a
        // labResultado_Nominal_1 = 9c - 9b = 5 - (0 - 10) = 15
        QCOMPARE(Money::fromVariant(first[9][2]), Money::fromUnits(15));
        QCOMPARE(Money::fromVariant(first[10][3]), Money::fromUnits(300));         // meta
        QVERIFY(!first[6][1].isNull());
        QCOMPARE(Money::fromVariant(first[6][1]), Money());
        QCOMPARE(b->text(), QStringLiteral("0,00")); // reloaded from what was stored
        grava(rec);
        QCOMPARE(BudgetFixture::rows(kRows, {gBimReferencia}), first);
        // Closing without saving ("Não" to the question) leaves the stored bimester as it was;
        // reopening shows it.
        digita(QStringLiteral("txt1a"), QStringLiteral("9"));
        rec.answerNo();
        w->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(!w);
        QCOMPARE(rec.pendingAnswers(), 0);
        QCOMPARE(BudgetFixture::rows(kRows, {gBimReferencia}), first);
        QVERIFY(abre());
        QCOMPARE(box(QStringLiteral("txt1a"))->text(), QStringLiteral("1.000,00"));
        QCOMPARE(box(QStringLiteral("txt9c"))->text(), QStringLiteral("300,00"));
        QCOMPARE(label(QStringLiteral("labTotal_C")), QStringLiteral("5,00"));
    }

    void failingSaveKeepsTheStoredRows()
    {
        QVERIFY(fx.abre(QStringLiteral("200401")));
        guardaBimestre(QStringLiteral("200401"));
        QVERIFY(BudgetFixture::exec(QStringLiteral("CREATE TRIGGER falha05 BEFORE INSERT ON tabAnexo05Movimento "
                                                   "WHEN NEW.Campo = 11 BEGIN SELECT RAISE(ABORT, 'gravação recusada'); END")));
        const auto before = BudgetFixture::rows(kRows, {gBimReferencia});
        RowsAtBox rec;
        QVERIFY(abre());
        digita(QStringLiteral("txt1a"), QStringLiteral("999"));
        w->cmdGravar->setFocus();
        w->cmdGravar->click();
        QCOMPARE(rec.shown().size(), 1);
        QVERIFY(rec.lastText().startsWith(QStringLiteral("Erro ao tentar gravar registro.\n")));
        QVERIFY(rec.lastText().contains(QStringLiteral("O registro não atende às regras do banco de dados.")));
        QCOMPARE(rec.rowsWhenShown, before); // rolled back before the box
        QCOMPARE(BudgetFixture::rows(kRows, {gBimReferencia}), before);
        QCOMPARE(box(QStringLiteral("txt1a"))->text(), QStringLiteral("999,00")); // the typing stays
        // Once the cause is gone the same window saves.
        QVERIFY(BudgetFixture::exec(QStringLiteral("DROP TRIGGER falha05")));
        grava(rec);
        QCOMPARE(Money::fromVariant(BudgetFixture::rows(kRows, {gBimReferencia}).value(0).value(1)), Money::fromUnits(999));
    }

    void carryOverFromThePreviousBimester()
    {
        QVERIFY(fx.abre(QStringLiteral("200403")));
        guardaBimestre(QStringLiteral("200402"));
        MessageRecorder rec;
        QVERIFY(abre());
        const auto carried = BudgetFixture::rows(kRows, {QStringLiteral("200403")});
        QCOMPARE(carried.size(), 11);
        for (int i = 0; i < 11; ++i) {
            const int campo = i + 1;
            QCOMPARE(carried[i][0].toInt(), campo);
            QCOMPARE(Money::fromVariant(carried[i][1]), Money::fromUnits(campo));       // a carries over
            QCOMPARE(Money::fromVariant(carried[i][2]), Money::fromUnits(100 * campo)); // b := previous c
            QVERIFY(!carried[i][3].isNull());
            QCOMPARE(Money::fromVariant(carried[i][3]), Money());                        // c starts at 0
        }
        // The boxes show the carried values at once.
        QCOMPARE(box(QStringLiteral("txt1a"))->text(), QStringLiteral("1,00"));
        QCOMPARE(box(QStringLiteral("txt1b"))->text(), QStringLiteral("100,00"));
        QCOMPARE(box(QStringLiteral("txt1c"))->text(), QStringLiteral("0,00"));
        QCOMPARE(box(QStringLiteral("txt3b"))->text(), QStringLiteral("300,00"));
        QCOMPARE(label(QStringLiteral("labTitulo_B")), QStringLiteral("Em 30 de Abr 2004"));
        QCOMPARE(label(QStringLiteral("lblesp")), QStringLiteral("Jan a Jun/2004"));
        // A save right away keeps them.
        grava(rec);
        const auto saved = BudgetFixture::rows(kRows, {QStringLiteral("200403")});
        for (int i : {0, 2, 3, 4, 6, 7}) QCOMPARE(saved[i].mid(0, 3), carried[i].mid(0, 3));
        // The previous bimester is untouched, and a second opening carries nothing again.
        QCOMPARE(BudgetFixture::rows(kRows, {QStringLiteral("200402")}).size(), 11);
        delete w;
        QVERIFY(abre());
        QCOMPARE(BudgetFixture::rows(kRows, {QStringLiteral("200403")}), saved);
    }

    void metaOfTheFirstBimester_data()
    {
        QTest::addColumn<bool>("firstHasMeta");
        QTest::newRow("first bimester has a meta") << true;
        QTest::newRow("first bimester has none") << false;
    }
    void metaOfTheFirstBimester()
    {
        QFETCH(bool, firstHasMeta);
        QVERIFY(fx.abre(QStringLiteral("200402")));
        if (firstHasMeta)
            QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo05Movimento VALUES ('200401', 11, 0, 0, ?)"),
                                        {Money::fromUnits(321).toVariant()}));
        guardaBimestre(QStringLiteral("200402"));
        MessageRecorder rec;
        QVERIFY(abre());
        QLineEdit *meta = box(QStringLiteral("txt9c"));
        QCOMPARE(meta->text(), firstHasMeta ? QStringLiteral("321,00") : QStringLiteral("1.100,00"));
        QCOMPARE(meta->isEnabled(), !firstHasMeta);
        grava(rec);
        QCOMPARE(Money::fromVariant(BudgetFixture::rows(kRows, {gBimReferencia}).value(10).value(3)),
                 firstHasMeta ? Money::fromUnits(321) : Money::fromUnits(1100));
    }
};

KOVA_TEST_CLASS(TestAnexo05)
#include "test_anexo05.moc"
