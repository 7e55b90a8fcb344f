// Annex XIX through its real window: leaving any box runs the whole dependency order, so the
// order in which the boxes are typed does not matter; the save stores no derived row stale; the
// hidden rows are kept as stored.
#include "FiscalTeste.h"
#include "TestMain.h"
#include "frmAnexo19.h"

#include <QPointer>

using namespace kova;
using namespace kova::test;

class TestAnexo19 : public QObject {
    Q_OBJECT
    CorpoFiscal corpo;
    QPointer<frmAnexo19> w;

    bool abre()
    {
        delete w;
        w = new frmAnexo19;
        return BudgetFixture::mostra(w);
    }

private slots:
    void cleanup()
    {
        delete w;
        corpo.inst.reset();
    }

    // The same figures typed in two orders give the same statement and the same stored rows.
    void typingOrderDoesNotMatter_data()
    {
        QTest::addColumn<QStringList>("ordem"); // box, text, box, text...
        const QStringList a = {"txt3a", "1500", "txt2b", "900", "txt9b", "200", "txt1c", "1000", "txt1d", "1300", "txt3d", "50",
                               "txt5a", "100"};
        QStringList b;
        for (int i = a.size() - 2; i >= 0; i -= 2) b << a[i] << a[i + 1];
        QTest::newRow("top down") << a;
        QTest::newRow("bottom up") << b;
    }
    void typingOrderDoesNotMatter()
    {
        QFETCH(QStringList, ordem);
        QVERIFY(corpo.abre(QStringLiteral("200402"), QStringLiteral("P001"), QStringLiteral("A")));
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo19Movimento (BimReferencia, Campo, Valor) VALUES (?, 9, ?), (?, 19, ?)"),
                                    {gBimReferencia, reais(70).toVariant(), gBimReferencia, reais(80).toVariant()}));
        MessageRecorder rec;
        QVERIFY(abre());
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo XIX - Demonstrativo da Disponibilidade de Caixa"));
        QVERIFY(!w->caixa(QStringLiteral("txt9a"))->isVisible());
        for (int i = 0; i + 1 < ordem.size(); i += 2) QVERIFY2(digita(w, ordem[i], ordem[i + 1]), qPrintable(ordem[i]));
        // Assets 1.600 against obligations 900: sufficiency 700; after the inscription 500;
        // pension: insufficiency 300; result: 200 + 300 + 50 = 550 against 700, a surplus of 150.
        const QList<QPair<QString, QString>> esperados = {
            {"txt4a", "100,00"},      {"txt2a", "1.600,00"},   {"txt1a", "1.600,00"}, {"labTotal_A", "1.600,00"},
            {"txt1b", "900,00"},      {"labTotal_C", "900,00"}, {"txt8b", "700,00"},   {"txt10a", "0,00"},
            {"labTotal_B", "1.600,00"}, {"labTotal_D", "1.600,00"}, {"labTotal_E", "500,00"}, {"txt2c", "300,00"},
            {"txt2d", "0,00"},        {"labTotal_F", "1.300,00"}, {"labTotal_H", "1.300,00"}, {"labTotal_G", "0,00"},
            {"labTotal_I", "150,00"},
        };
        for (const auto &[nome, texto] : esperados) QCOMPARE(mostra(w, nome), texto);
        QVERIFY(grava(w, rec));
        const QStringList gravadas = armazenadas(QStringLiteral("tabAnexo19Movimento"), {QStringLiteral("Valor")});
        QCOMPARE(gravadas.size(), 33);
        QCOMPARE(gravadas.value(8), QStringLiteral("9:70,00"));
        QCOMPARE(gravadas.value(18), QStringLiteral("19:80,00"));
        QCOMPARE(gravadas.value(20), QStringLiteral("21:700,00"));
        QCOMPARE(gravadas.value(27), QStringLiteral("28:0,00"));
        QCOMPARE(gravadas.value(32), QStringLiteral("33:150,00"));
    }

    // A later change of the sufficiency reaches the row after the inscription and the result:
    // nothing derived is stored stale.
    void laterChangesReachEveryDerivedRow()
    {
        QVERIFY(corpo.abre(QStringLiteral("200402"), QStringLiteral("P001"), QStringLiteral("A")));
        MessageRecorder rec;
        QVERIFY(abre());
        QVERIFY(digita(w, QStringLiteral("txt3a"), QStringLiteral("1500")));
        QVERIFY(digita(w, QStringLiteral("txt2b"), QStringLiteral("900")));
        QVERIFY(digita(w, QStringLiteral("txt9b"), QStringLiteral("800")));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_E")), QStringLiteral("-200,00"));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_G")), QStringLiteral("200,00"));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_I")), QStringLiteral("0,00"));
        QVERIFY(digita(w, QStringLiteral("txt2b"), QStringLiteral("100")));
        QCOMPARE(mostra(w, QStringLiteral("txt8b")), QStringLiteral("1.400,00"));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_E")), QStringLiteral("600,00"));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_I")), QStringLiteral("600,00"));
        QCOMPARE(mostra(w, QStringLiteral("labTotal_G")), QStringLiteral("0,00"));
        QVERIFY(grava(w, rec));
        const QStringList gravadas = armazenadas(QStringLiteral("tabAnexo19Movimento"), {QStringLiteral("Valor")});
        QCOMPARE(gravadas.value(23), QStringLiteral("24:600,00"));
        QCOMPARE(gravadas.value(32), QStringLiteral("33:600,00"));
    }
};

KOVA_TEST_CLASS(TestAnexo19)
#include "test_anexo19.moc"
