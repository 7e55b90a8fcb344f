// Annex XV through its real window: typing, the net current revenue from annex III or from the
// bimester's own row, the limits and percentage computed after it, the captions of the kind,
// the return path of the sixth bimester, and the figures shown again after a save and a reopen.
#include "FiscalTeste.h"
#include "TestMain.h"
#include "frmAnexo15.h"

#include <QPointer>

using namespace kova;
using namespace kova::test;

namespace {
const QStringList kValor = {QStringLiteral("Ult12Mes")};
}

class TestAnexo15 : public QObject {
    Q_OBJECT
    CorpoFiscal corpo;
    QPointer<frmAnexo15> w;

    bool abre()
    {
        delete w;
        w = new frmAnexo15;
        return BudgetFixture::mostra(w);
    }

private slots:
    void cleanup()
    {
        delete w;
        corpo.inst.reset();
    }

    // Pessoal Ativo at the top of the range, then 1,00 of Inativo: the total (I) they make would
    // leave the range. The box names that line, as "&Gravar" does, goes back to what it showed
    // and keeps the keys.
    void typingBoxNamesTheTotalOutOfRange()
    {
        QVERIFY(corpo.abre(QStringLiteral("200402"), QStringLiteral("P001"), QStringLiteral("A")));
        MessageRecorder rec;
        QVERIFY(abre());
        QVERIFY(digita(w, QStringLiteral("txt2a"), QStringLiteral("922337203685477,58")));
        QCOMPARE(mostra(w, QStringLiteral("txt1a")), QStringLiteral("922.337.203.685.477,58"));
        QVERIFY(rec.shown().isEmpty());
        QVERIFY(digita(w, QStringLiteral("txt3a"), QStringLiteral("1,00")));
        QTRY_COMPARE(rec.texts(), QStringList{QStringLiteral("Valor Inválido.\n\nO valor da linha 'DESPESA LÍQUIDA COM PESSOAL (I)' "
                                                             "fica fora da faixa de valores aceita.")});
        QCOMPARE(mostra(w, QStringLiteral("txt3a")), QStringLiteral("0,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt1a")), QStringLiteral("922.337.203.685.477,58"));
        QTRY_COMPARE(QApplication::focusWidget(), w->caixa(QStringLiteral("txt3a")));
    }

    // The worked example of a body of type A: 50,00 %, 540.000,00 and 513.000,00; the window's
    // captions are those of the kind, and a save stores them in the catalogue.
    void typedStatementOfTypeA()
    {
        QVERIFY(corpo.abre(QStringLiteral("200402"), QStringLiteral("P001"), QStringLiteral("A")));
        MessageRecorder rec;
        QVERIFY(abre());
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo XV - Demonstrativo da Despesa com Pessoal"));
        QCOMPARE(mostra(w, QStringLiteral("lblPeriodo")), QStringLiteral("Mai/2003 a Abr/2004"));
        QVERIFY(w->caixa(QStringLiteral("txt12a"))->isEnabled());
        QVERIFY(!w->caixa(QStringLiteral("txt1a"))->isEnabled());
        QVERIFY(!w->caixa(QStringLiteral("txt4a"))->isEnabled());
        QVERIFY(digita(w, QStringLiteral("txt2a"), QStringLiteral("450000")));
        QVERIFY(digita(w, QStringLiteral("txt3a"), QStringLiteral("50000")));
        QCOMPARE(mostra(w, QStringLiteral("txt1a")), QStringLiteral("500.000,00"));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_A")), QStringLiteral("500.000,00"));
        // A deduction flows on by itself: line 4 up, lines 1 and 12 down.
        QVERIFY(digita(w, QStringLiteral("txt10a"), QStringLiteral("100")));
        QCOMPARE(mostra(w, QStringLiteral("txt4a")), QStringLiteral("100,00"));
        QCOMPARE(mostra(w, QStringLiteral("txt1a")), QStringLiteral("499.900,00"));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_A")), QStringLiteral("499.900,00"));
        QVERIFY(digita(w, QStringLiteral("txt10a"), QStringLiteral("0")));
        QVERIFY(digita(w, QStringLiteral("txt12a"), QStringLiteral("1000000")));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_B")), QStringLiteral("50,00%"));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_C")), QStringLiteral("540.000,00"));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_D")), QStringLiteral("513.000,00"));
        QVERIFY(grava(w, rec));
        const QStringList gravadas = armazenadas(QStringLiteral("tabAnexo15Movimento"), kValor);
        QCOMPARE(gravadas.size(), 25);
        // Line 14 is stored as the number shown (the window adds the "%").
        QCOMPARE(gravadas.mid(11, 5), (QStringList{"12:500.000,00", "13:1.000.000,00", "14:50,00", "15:540.000,00", "16:513.000,00"}));
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT typeof(Ult12Mes) FROM tabAnexo15Movimento WHERE Campo = 14")),
                 (QList<QVariantList>{{QStringLiteral("integer")}}));
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT Descricao FROM tabAnexo15Campos WHERE Campo IN (15, 16) ORDER BY Campo")),
                 (QList<QVariantList>{{QStringLiteral("LIMITE LEGAL (incisos I, II e III, art. 20 da LRF) - 54,0 %")},
                                      {QStringLiteral("LIMITE PRUDENCIAL (§ único, art. 22 da LRF) - 51,3 %")}}));

        // Opened again, and saved again without typing: the same figures, never zeros.
        QVERIFY(abre());
        QCOMPARE(mostra(w, QStringLiteral("txt12a")), QStringLiteral("1.000.000,00"));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_B")), QStringLiteral("50,00%"));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_C")), QStringLiteral("540.000,00"));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_D")), QStringLiteral("513.000,00"));
        QVERIFY(grava(w, rec));
        QCOMPARE(armazenadas(QStringLiteral("tabAnexo15Movimento"), kValor), gravadas);
    }

    // The net current revenue: annex III's when it has the bimester's row (the box locked, even
    // over a different stored value), else the bimester's own; with 0 the percentage is 0,00.
    void netCurrentRevenue_data()
    {
        QTest::addColumn<QString>("anexo03"); // empty: no row
        QTest::addColumn<QString>("gravada"); // line 13 stored before the opening
        QTest::addColumn<QString>("rcl");
        QTest::addColumn<bool>("bloqueada");
        QTest::addColumn<QString>("percentual");
        QTest::addColumn<QString>("legal");
        QTest::newRow("annex III over the stored row") << "2.000.000,00" << "1.000.000,00" << "2.000.000,00" << true << "25,00%"
                                                       << "1.080.000,00";
        QTest::newRow("stored row without annex III") << "" << "1.000.000,00" << "1.000.000,00" << false << "50,00%"
                                                      << "540.000,00";
        QTest::newRow("annex III at zero") << "0,00" << "1.000.000,00" << "0,00" << true << "0,00%" << "0,00";
        QTest::newRow("nothing at all") << "" << "0,00" << "0,00" << false << "0,00%" << "0,00";
    }
    void netCurrentRevenue()
    {
        QFETCH(QString, anexo03);
        QFETCH(QString, gravada);
        QFETCH(QString, rcl);
        QFETCH(bool, bloqueada);
        QFETCH(QString, percentual);
        QFETCH(QString, legal);
        QVERIFY(corpo.abre(QStringLiteral("200404"), QStringLiteral("P001"), QStringLiteral("A")));
        if (!anexo03.isEmpty()) QVERIFY(rclDoAnexo03(*Money::parse(anexo03)));
        // A stored bimester with a stale percentage (the text an earlier version stored) and
        // limits of 0,00.
        for (int campo = 1; campo <= 25; ++campo) {
            QVariant v = Money().toVariant();
            if (campo == 2 || campo == 12) v = reais(500000).toVariant();
            if (campo == 13) v = Money::parse(gravada)->toVariant();
            if (campo == 14) v = QStringLiteral("99,99%");
            QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo15Movimento VALUES (?, ?, ?)"), {gBimReferencia, campo, v}));
        }
        MessageRecorder rec;
        QVERIFY(abre());
        QCOMPARE(mostra(w, QStringLiteral("txt12a")), rcl);
        QCOMPARE(w->caixa(QStringLiteral("txt12a"))->isEnabled(), !bloqueada);
        QCOMPARE(mostra(w, QStringLiteral("labTotal_B")), percentual);
        QCOMPARE(mostra(w, QStringLiteral("labTotal_C")), legal);
        QVERIFY(grava(w, rec));
        const QStringList gravadas = armazenadas(QStringLiteral("tabAnexo15Movimento"), kValor);
        QCOMPARE(gravadas.value(12), QStringLiteral("13:") + rcl);
        QCOMPARE(gravadas.value(13), QStringLiteral("14:") + QString(percentual).remove(u'%'));
        QCOMPARE(gravadas.value(14), QStringLiteral("15:") + legal);
        QVERIFY(rec.texts() == QStringList{QStringLiteral("Valores gravados com sucesso!")});
    }

    // A kind without limits shows the initial captions and leaves lines 15 and 16 as stored.
    void kindWithoutLimits()
    {
        QVERIFY(corpo.abre(QStringLiteral("200402"), QStringLiteral("D001"), QStringLiteral("G")));
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo15Movimento VALUES (?, 15, ?), (?, 16, ?)"),
                                    {gBimReferencia, reais(7).toVariant(), gBimReferencia, reais(8).toVariant()}));
        MessageRecorder rec;
        QVERIFY(abre());
        QVERIFY(digita(w, QStringLiteral("txt2a"), QStringLiteral("100")));
        QVERIFY(digita(w, QStringLiteral("txt12a"), QStringLiteral("1000")));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_B")), QStringLiteral("10,00%"));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_C")), QStringLiteral("7,00"));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_D")), QStringLiteral("8,00"));
        const QList<QLabel *> legendas = w->findChildren<QLabel *>();
        const auto tem = [&](const QString &t) {
            return std::any_of(legendas.cbegin(), legendas.cend(), [&](QLabel *l) { return l->text() == t; });
        };
        QVERIFY(tem(QStringLiteral("LIMITE LEGAL (incisos I, II e III, art. 20 da LRF) - 54,0 %")));
        QVERIFY(tem(QStringLiteral("LIMITE PRUDENCIAL (§ único, art. 22 da LRF) - 51,3 %")));
        QCOMPARE(mostra(w, QStringLiteral("lblPeriodo")), QStringLiteral("Mai/2003 a Abr/2004"));
    }

    // The return path is shown in the sixth bimester only; its values are stored all the same.
    void returnPathOfTheSixthBimester_data()
    {
        QTest::addColumn<QString>("bim");
        QTest::addColumn<bool>("visivel");
        QTest::newRow("sixth") << "200406" << true;
        QTest::newRow("fifth") << "200405" << false;
    }
    void returnPathOfTheSixthBimester()
    {
        QFETCH(QString, bim);
        QFETCH(bool, visivel);
        QVERIFY(corpo.abre(bim, QStringLiteral("P001"), QStringLiteral("A")));
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo15Movimento VALUES (?, 17, ?), (?, 25, ?)"),
                                    {gBimReferencia, reais(54).toVariant(), gBimReferencia, reais(25).toVariant()}));
        MessageRecorder rec;
        QVERIFY(abre());
        w->paginas()->setCurrentIndex(1);
        QApplication::processEvents();
        QCOMPARE(w->rotulo(QStringLiteral("lbldadoa"))->isVisible(), visivel);
        QCOMPARE(mostra(w, QStringLiteral("lbldadoa")), QStringLiteral("54,00"));
        QCOMPARE(mostra(w, QStringLiteral("lbldadob")), QStringLiteral("0,00"));
        QVERIFY(grava(w, rec));
        const QStringList gravadas = armazenadas(QStringLiteral("tabAnexo15Movimento"), kValor);
        QCOMPARE(gravadas.value(16), QStringLiteral("17:54,00"));
        QCOMPARE(gravadas.value(24), QStringLiteral("25:25,00"));
    }
};

KOVA_TEST_CLASS(TestAnexo15)
#include "test_anexo15.moc"
