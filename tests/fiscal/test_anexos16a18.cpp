// Annexes XVI, XVII and XVIII through their real windows: typing in each layout, the figures
// that follow, the net current revenue taken from annex III, the display forms of the
// percentages and limits, and what each layout stores.
#include "CaixaReal.h"
#include "FiscalTeste.h"
#include "TestMain.h"
#include "frmAnexo16.h"
#include "frmAnexo17.h"
#include "frmAnexo18.h"

#include <QPointer>

using namespace kova;
using namespace kova::test;

namespace {
const QStringList kColunasXVI = {"SaldoExercAnt", "SaldoAte1Quad", "SaldoAte2Quad", "SaldoAte3Quad"};
const QStringList kColunasXVII = {"SaldoAnterior", "AteQuadri1", "AteQuadri2", "AteQuadri3"};
// The guarantees' total out of range, named as "&Gravar" names it.
const QString kAvaisForaDaFaixa = QStringLiteral("Valor Inválido.\n\nO valor da linha 'AVAIS (I)' fica fora da faixa de valores aceita.");
} // namespace

class TestAnexos16a18 : public QObject {
    Q_OBJECT
    CorpoFiscal corpo;
    QPointer<TextBoxAnnex> w;

    template <class Janela>
    bool abre()
    {
        delete w;
        w = new Janela;
        return BudgetFixture::mostra(w);
    }

private slots:
    void cleanup()
    {
        delete w;
        corpo.inst.reset();
    }

    // Annex XVI: the debt, the deductions never below zero, the percentages (0,00 without a
    // revenue) and the limit of the body, ungrouped.
    void debtOfABody_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("limite");
        QTest::newRow("municipal government") << "P001" << "1200,00";
        QTest::newRow("state government") << "G001" << "2000,00";
    }
    void debtOfABody()
    {
        QFETCH(QString, sigla);
        QFETCH(QString, limite);
        QVERIFY(corpo.abre(QStringLiteral("200402"), sigla, QStringLiteral("A")));
        MessageRecorder rec;
        QVERIFY(abre<frmAnexo16>());
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo XVI -  Demonstrativo da Dívida Consolidada Líquida"));
        QCOMPARE(mostra(w, QStringLiteral("lbldc_rcl_b")), QStringLiteral("0,00"));
        QCOMPARE(mostra(w, QStringLiteral("lbllimite_d")), QStringLiteral("0,00"));
        QVERIFY(digita(w, QStringLiteral("txt2b"), QStringLiteral("600")));
        QVERIFY(digita(w, QStringLiteral("Txt9b"), QStringLiteral("100")));
        QCOMPARE(mostra(w, QStringLiteral("txt8b")), QStringLiteral("100,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt6b")), QStringLiteral("100,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt1b")), QStringLiteral("700,00"));
        // 100 + 0 - 300 would be negative: the deductions stay 0 and the DCL is the DC.
        QVERIFY(digita(w, QStringLiteral("txt14b"), QStringLiteral("100")));
        QVERIFY(digita(w, QStringLiteral("txt16b"), QStringLiteral("300")));
        QCOMPARE(mostra(w, QStringLiteral("txt13b")), QStringLiteral("0,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt21b")), QStringLiteral("700,00"));
        QCOMPARE(mostra(w, QStringLiteral("lbldc_rcl_b")), QStringLiteral("0,00"));
        QVERIFY(digita(w, QStringLiteral("txt22b"), QStringLiteral("1000")));
        QCOMPARE(mostra(w, QStringLiteral("lbldc_rcl_b")), QStringLiteral("70,00"));
        QCOMPARE(mostra(w, QStringLiteral("lbldcl_rcl_b")), QStringLiteral("70,00"));
        QCOMPARE(mostra(w, QStringLiteral("lbllimite_b")), limite);
        // A box emptied by the user is stored as 0.
        QVERIFY(digita(w, QStringLiteral("txt3a"), QStringLiteral("5")));
        w->caixa(QStringLiteral("txt3a"))->setFocus();
        QVERIFY(key(Qt::Key_Backspace));
        QVERIFY(key(Qt::Key_Tab));
        QCOMPARE(mostra(w, QStringLiteral("txt3a")), QString());
        QVERIFY(grava(w, rec));
        const QStringList gravadas = armazenadas(QStringLiteral("tabAnexo16Movimento"), kColunasXVI);
        QCOMPARE(gravadas.size(), 25);
        QCOMPARE(gravadas.value(2), QStringLiteral("3:0,00|0,00|0,00|0,00"));
        QCOMPARE(gravadas.value(20), QStringLiteral("21:0,00|700,00|0,00|0,00"));
        QCOMPARE(gravadas.value(24), QStringLiteral("25:0,00|%1|0,00|0,00").arg(Money::parse(limite)->format()));

        QVERIFY(abre<frmAnexo16>());
        QCOMPARE(mostra(w, QStringLiteral("txt1b")), QStringLiteral("700,00"));
        QCOMPARE(mostra(w, QStringLiteral("lbldcl_rcl_b")), QStringLiteral("70,00"));
        QCOMPARE(mostra(w, QStringLiteral("lbllimite_b")), limite);
    }

    // The semester layout has three columns and leaves SaldoAte3Quad unwritten.
    void debtSemesterLayout()
    {
        QVERIFY(corpo.abre(QStringLiteral("200403"), QStringLiteral("P002"), QStringLiteral("C")));
        MessageRecorder rec;
        QVERIFY(abre<frmAnexo16mn>());
        QCOMPARE(w->objectName(), QStringLiteral("frmAnexo16mn"));
        QVERIFY(!w->caixa(QStringLiteral("txt2d")));
        QVERIFY(!w->rotulo(QStringLiteral("lbllimite_d")));
        QVERIFY(digita(w, QStringLiteral("txt2c"), QStringLiteral("40")));
        QVERIFY(digita(w, QStringLiteral("txt22c"), QStringLiteral("400")));
        QCOMPARE(mostra(w, QStringLiteral("lbldc_rcl_c")), QStringLiteral("10,00"));
        QVERIFY(grava(w, rec));
        const QStringList gravadas = armazenadas(QStringLiteral("tabAnexo16Movimento"), kColunasXVI);
        QCOMPARE(gravadas.size(), 25);
        QCOMPARE(gravadas.value(0), QStringLiteral("1:0,00|0,00|40,00|-"));
        QCOMPARE(gravadas.value(22), QStringLiteral("23:0,00|0,00|10,00|-"));
    }

    // Annex XVII: annex III's revenue goes into the column that closes the period, locked; the
    // limit and percentage follow, shown without a leading zero, and 0,00 without a revenue.
    void guaranteesRevenueFromAnnexIII_data()
    {
        QTest::addColumn<bool>("quadrimestral");
        QTest::addColumn<QString>("bim");
        QTest::addColumn<QString>("caixaRcl"); // empty: none filled
        QTest::newRow("quadrimester 04") << true << "200404" << "txt1c8";
        QTest::newRow("quadrimester 06") << true << "200406" << "txt1d8";
        QTest::newRow("quadrimester 03") << true << "200403" << "";
        QTest::newRow("semester 03") << false << "200403" << "txt1b8";
        QTest::newRow("semester 06") << false << "200406" << "";
    }
    void guaranteesRevenueFromAnnexIII()
    {
        QFETCH(bool, quadrimestral);
        QFETCH(QString, bim);
        QFETCH(QString, caixaRcl);
        QVERIFY(corpo.abre(bim, QStringLiteral("P001"), quadrimestral ? QStringLiteral("A") : QStringLiteral("C")));
        QVERIFY(rclDoAnexo03(reais(1000000)));
        MessageRecorder rec;
        if (quadrimestral) QVERIFY(abre<frmAnexo17>());
        else QVERIFY(abre<frmAnexo17mn>());
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo XVII"));
        const int n = quadrimestral ? 4 : 3;
        for (int c = 0; c < n; ++c) {
            const QString nome = QStringLiteral("txt1") + QChar(u'a' + c) + QStringLiteral("8");
            const bool daAnexo03 = nome == caixaRcl;
            QCOMPARE(w->caixa(nome)->isEnabled(), !daAnexo03);
            QCOMPARE(mostra(w, nome), daAnexo03 ? QStringLiteral("1.000.000,00") : QStringLiteral("0,00"));
            const QString limite = QStringLiteral("txt1") + QChar(u'a' + c) + QStringLiteral("10");
            QCOMPARE(mostra(w, limite), daAnexo03 ? QStringLiteral("220.000,00") : QStringLiteral("0,00"));
            QCOMPARE(mostra(w, QStringLiteral("txt1") + QChar(u'a' + c) + QStringLiteral("9")), QStringLiteral("0,00"));
        }
        if (caixaRcl.isEmpty()) return;
        const QChar col = caixaRcl.at(4);
        QVERIFY(digita(w, QStringLiteral("txt1") + col + u'2', QStringLiteral("30000")));
        QVERIFY(digita(w, QStringLiteral("txt1") + col + u'6', QStringLiteral("20000")));
        QCOMPARE(mostra(w, QStringLiteral("txt1") + col + u'7'), QStringLiteral("50.000,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt1") + col + u'9'), QStringLiteral("5,00"));
        QVERIFY(grava(w, rec));
        QCOMPARE(armazenadas(QStringLiteral("tabAnexo17Movimento"), kColunasXVII).size(), 17);
    }

    // Each box changes its own column only; the percentage below one shows ",50"; the semester
    // layout leaves AteQuadri3 unwritten.
    void guaranteesTypedByColumn()
    {
        QVERIFY(corpo.abre(QStringLiteral("200401"), QStringLiteral("P002"), QStringLiteral("C")));
        MessageRecorder rec;
        QVERIFY(abre<frmAnexo17mn>());
        QVERIFY(digita(w, QStringLiteral("txt1b2"), QStringLiteral("10")));
        QVERIFY(digita(w, QStringLiteral("txt1b6"), QStringLiteral("5")));
        QCOMPARE(mostra(w, QStringLiteral("txt1b1")), QStringLiteral("10,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt1b4")), QStringLiteral("5,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt1b7")), QStringLiteral("15,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt1a7")), QStringLiteral("0,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt1c7")), QStringLiteral("0,00"));
        QVERIFY(digita(w, QStringLiteral("txt1c3"), QStringLiteral("500")));
        QVERIFY(digita(w, QStringLiteral("txt1c8"), QStringLiteral("100000")));
        QCOMPARE(mostra(w, QStringLiteral("txt1c9")), QStringLiteral(",50"));
        QVERIFY(digita(w, QStringLiteral("txt2a12"), QStringLiteral("3")));
        QCOMPARE(mostra(w, QStringLiteral("txt2a17")), QStringLiteral("3,00"));
        QVERIFY(grava(w, rec));
        const QStringList gravadas = armazenadas(QStringLiteral("tabAnexo17Movimento"), kColunasXVII);
        QCOMPARE(gravadas.value(6), QStringLiteral("7:0,00|15,00|500,00|-"));
        QCOMPARE(gravadas.value(8), QStringLiteral("9:0,00|0,00|0,50|-"));
        QCOMPARE(gravadas.value(16), QStringLiteral("17:3,00|0,00|0,00|-"));
    }

    // A total that leaves the range of the amounts is refused on the box that made it: "Valor
    // Inválido." naming the total, the box back to what it showed and the focus on it, nothing of it stored. A
    // box shows the start of an amount too long for it, never only its end.
    void guaranteesOutOfRange()
    {
        QVERIFY(corpo.abre(QStringLiteral("200401"), QStringLiteral("P001"), QStringLiteral("A")));
        MessageRecorder rec;
        QVERIFY(abre<frmAnexo17>());
        QVERIFY(digita(w, QStringLiteral("txt1a2"), QStringLiteral("922337203685476")));
        QCOMPARE(mostra(w, QStringLiteral("txt1a1")), QStringLiteral("922.337.203.685.476,00"));
        QCOMPARE(w->caixa(QStringLiteral("txt1a2"))->cursorPosition(), 0);
        QVERIFY(rec.shown().isEmpty());
        QVERIFY(digita(w, QStringLiteral("txt1a3"), QStringLiteral("922337203685476")));
        QApplication::processEvents();
        QCOMPARE(rec.texts(), QStringList{kAvaisForaDaFaixa});
        QCOMPARE(mostra(w, QStringLiteral("txt1a3")), QStringLiteral("0,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt1a1")), QStringLiteral("922.337.203.685.476,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt1a7")), QStringLiteral("922.337.203.685.476,00"));
        QCOMPARE(QApplication::focusWidget(), w->caixa(QStringLiteral("txt1a3")));
        for (const char *n : {"txt1a2", "txt1a1", "txt1a7"})
            QVERIFY2(w->caixa(QString::fromLatin1(n))->cursorPosition() == 0, n);
        QVERIFY(digita(w, QStringLiteral("txt1a5"), QStringLiteral("1")));
        QCOMPARE(mostra(w, QStringLiteral("txt1a7")), QStringLiteral("922.337.203.685.477,00"));
        QVERIFY2(grava(w, rec), qPrintable(rec.texts().join(u'|')));
        const QStringList gravadas = armazenadas(QStringLiteral("tabAnexo17Movimento"), {QStringLiteral("SaldoAnterior")});
        QCOMPARE(gravadas.mid(0, 7), (QStringList{"1:922.337.203.685.476,00", "2:922.337.203.685.476,00", "3:0,00", "4:1,00",
                                                  "5:1,00", "6:0,00", "7:922.337.203.685.477,00"}));
    }

    // A value refused as its box is left ("Valor Inválido." in a real box, closed with Return)
    // keeps the user in that box, row 3 column (a): an amount with more digits than one holds,
    // or one whose total leaves the range.
    void refusedValueKeepsTheFocus_data()
    {
        QTest::addColumn<QString>("antes"); // typed in row 2 first
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("more digits than an amount holds") << "" << "99999999999999999999" << "Valor Inválido.";
        QTest::newRow("total out of range") << "922337203685476" << "922337203685476" << kAvaisForaDaFaixa;
    }
    void refusedValueKeepsTheFocus()
    {
        QFETCH(QString, antes);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        QVERIFY(corpo.abre(QStringLiteral("200401"), QStringLiteral("P001"), QStringLiteral("A")));
        QVERIFY(abre<frmAnexo17>());
        if (!antes.isEmpty()) QVERIFY(digita(w, QStringLiteral("txt1a2"), antes));
        QLineEdit *b = w->caixa(QStringLiteral("txt1a3"));
        b->setFocus();
        CaixaReal caixas;
        QVERIFY(type(digitado));
        QVERIFY(key(Qt::Key_Tab));
        // Told once the Tab has been handled, then the window is active again.
        QTRY_COMPARE(caixas.textos, QStringList{mensagem});
        QWidget *janela = w->window();
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela));
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), b);
        QCOMPARE(b->text(), QStringLiteral("0,00"));
    }

    // Amounts stored whose total leaves the range: the total shows "Valor Inválido." and
    // "&Gravar" stores nothing.
    void storedAmountsOutOfRange()
    {
        QVERIFY(corpo.abre(QStringLiteral("200401"), QStringLiteral("P001"), QStringLiteral("A")));
        for (int campo : {2, 3})
            QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo17Movimento (BimReferencia, Campo, SaldoAnterior) "
                                                       "VALUES (?, ?, ?)"),
                                        {gBimReferencia, campo, Money::fromUnits(922337203685476).toVariant()}));
        MessageRecorder rec;
        QVERIFY(abre<frmAnexo17>());
        QCOMPARE(mostra(w, QStringLiteral("txt1a1")), QStringLiteral("Valor Inválido."));
        QVERIFY(!grava(w, rec));
        QCOMPARE(rec.lastText(), QStringLiteral("Valor Inválido.\n\nO valor da linha 'AVAIS (I)' fica fora da faixa de valores aceita."));
        QCOMPARE(armazenadas(QStringLiteral("tabAnexo17Movimento"), {QStringLiteral("SaldoAnterior")}),
                 (QStringList{"2:922.337.203.685.476,00", "3:922.337.203.685.476,00"}));
    }

    // Annex XVIII: the column's caption by kind, annex III's revenue, the worked figures, and
    // "0" for the percentages without a revenue.
    void creditOperations_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("legenda");
        QTest::newRow("C") << "C" << "RECEITA REALIZADA ATÉ O SEMESTRE";
        QTest::newRow("B") << "B" << "RECEITA REALIZADA ATÉ O QUADRIMESTRE";
        QTest::newRow("A") << "A" << "RECEITA REALIZADA ATÉ O QUADRIMESTRE";
    }
    void creditOperations()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, legenda);
        QVERIFY(corpo.abre(QStringLiteral("200405"), QStringLiteral("P001"), tipo));
        MessageRecorder rec;
        QVERIFY(abre<frmAnexo18>());
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo XVIII - Demonstrativo das Operações de Crédito"));
        QCOMPARE(mostra(w, QStringLiteral("lblColuna")), legenda);
        QCOMPARE(mostra(w, QStringLiteral("txt7")), QStringLiteral("0"));
        QCOMPARE(mostra(w, QStringLiteral("txt8")), QStringLiteral("0"));
        QCOMPARE(mostra(w, QStringLiteral("txt9")), QStringLiteral("0,00"));
        QVERIFY(w->caixa(QStringLiteral("txt6"))->isEnabled());
        QVERIFY(digita(w, QStringLiteral("txt2"), QStringLiteral("30000")));
        QVERIFY(digita(w, QStringLiteral("txt3"), QStringLiteral("20000")));
        QVERIFY(digita(w, QStringLiteral("txt4"), QStringLiteral("5000")));
        QVERIFY(grava(w, rec));
        // Annex III filled afterwards: the next opening takes its revenue, locked.
        QVERIFY(rclDoAnexo03(reais(1000000)));
        QVERIFY(abre<frmAnexo18>());
        QVERIFY(!w->caixa(QStringLiteral("txt6"))->isEnabled());
        QCOMPARE(mostra(w, QStringLiteral("txt6")), QStringLiteral("1.000.000,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt1")), QStringLiteral("50.000,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt5")), QStringLiteral("55.000,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt7")), QStringLiteral("5,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt8")), QStringLiteral(",50"));
        QCOMPARE(mostra(w, QStringLiteral("txt9")), QStringLiteral("160.000,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt10")), QStringLiteral("70.000,00"));
        QVERIFY(grava(w, rec));
        QCOMPARE(armazenadas(QStringLiteral("tabAnexo18Movimento"), {QStringLiteral("AteQuadrimestre")}),
                 (QStringList{"1:50.000,00", "2:30.000,00", "3:20.000,00", "4:5.000,00", "5:55.000,00", "6:1.000.000,00", "7:5,00",
                              "8:0,50", "9:160.000,00", "10:70.000,00"}));
    }
};

KOVA_TEST_CLASS(TestAnexos16a18)
#include "test_anexos16a18.moc"
