// Annex XIV's figures without a window: a commitment's balance over every bimester, the rule
// that refuses a change lowering it below zero, and the period's over-spent commitments.
#include "BodyFixture.h"
#include "Empenhos.h"
#include "Money.h"
#include "TestClasses.h"

#include <QTest>

using namespace kova;
using test::BodyFixture;

namespace {

// Amounts are written in cents, so 100000 is 1.000,00.
Money cents(qint64 c) { return Money::fromCents(c); }

// Each helper inserts one row of an annex XIV table through the fixture; QVERIFY inside a helper
// returns from the helper only, and the calling test carries on after recording the failure.
void empenho(const char *bim, const char *numero, qint64 centavos)
{
    QVERIFY(BodyFixture::exec(QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Valor_Empenhado) "
                                             "VALUES (?, ?, ?)"),
                              {QString::fromLatin1(bim), QString::fromLatin1(numero), cents(centavos).toVariant()}));
}

void pagamento(const char *bim, const char *numero, const char *ordem, qint64 centavos)
{
    // Every payment gets the same Numero_NP, '1'; the order and the commitment number tell the
    // rows apart.
    QVERIFY(BodyFixture::exec(QStringLiteral("INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, "
                                             "Numero_NP, Valor_Pago) VALUES (?, ?, ?, '1', ?)"),
                              {QString::fromLatin1(bim), QString::fromLatin1(numero), QString::fromLatin1(ordem),
                               cents(centavos).toVariant()}));
}

void anulacao(const char *bim, const char *numero, const char *nota, qint64 centavos)
{
    QVERIFY(BodyFixture::exec(QStringLiteral("INSERT INTO tabAnexo14Anulacoes (BimReferencia, Numero_Empenho, Nota_Anulacao, "
                                             "Valor_Anulado) VALUES (?, ?, ?, ?)"),
                              {QString::fromLatin1(bim), QString::fromLatin1(numero), QString::fromLatin1(nota),
                               cents(centavos).toVariant()}));
}

} // namespace

class TestEmpenhos : public QObject {
    Q_OBJECT
    BodyFixture fx;

private slots:
    void init() { QVERIFY(fx.abre(QStringLiteral("200402"))); }
    void cleanup() { fx.fecha(); }

    // A commitment of 1.000,00 paid 600,00 in one bimester and annulled 300,00 in another.
    void saldoOverEveryBimester()
    {
        // Paid and annulled add across bimesters: 600,00 in 200401 plus 300,00 in 200402 gives
        // 900,00, and the balance is 1.000,00 − 900,00 = 100,00.
        empenho("200402", "E1", 100000);
        pagamento("200401", "E1", "OB1", 60000);
        anulacao("200402", "e1", "AN1", 30000); // numbers compare without regard to case
        bool ok = false;
        QCOMPARE(anexo14::pagoEAnulado(BodyFixture::db(), QStringLiteral("E1"), &ok), cents(90000));
        QVERIFY(ok);
        QCOMPARE(anexo14::saldoEmpenho(BodyFixture::db(), QStringLiteral("E1"), &ok), cents(10000));
        QVERIFY(ok);
        // An unknown commitment yields zero Money for both figures; these calls pass no ok flag.
        QCOMPARE(anexo14::pagoEAnulado(BodyFixture::db(), QStringLiteral("E9")), Money());
        QCOMPARE(anexo14::saldoEmpenho(BodyFixture::db(), QStringLiteral("E9")), Money());
    }

    // The balance rule on the balance before and after a change (balance 100,00 unless stated).
    void saldoRule_data()
    {
        // The rows show the rule: a change is refused only when the balance after it is negative
        // and lower than before, so a negative balance may stay or rise, as from −50,00 to −30,00.
        QTest::addColumn<qint64>("antes");
        QTest::addColumn<qint64>("depois");
        QTest::addColumn<bool>("recusado");
        QTest::newRow("payment of 100,00") << qint64(10000) << qint64(0) << false;
        QTest::newRow("payment of 100,01") << qint64(10000) << qint64(-1) << true;
        // With 900,00 paid, lowering the commitment from 1.000,00 to 899,99 leaves −0,01, the same
        // pair of balances as the payment of 100,01.
        QTest::newRow("commitment lowered to 899,99") << qint64(10000) << qint64(-1) << true;
        QTest::newRow("commitment lowered to 900,00") << qint64(10000) << qint64(0) << false;
        QTest::newRow("payment 600,00 raised to 700,00") << qint64(10000) << qint64(0) << false;
        QTest::newRow("negative balance, payment reduced") << qint64(-5000) << qint64(5000) << false;
        QTest::newRow("negative balance, still negative but higher") << qint64(-5000) << qint64(-3000) << false;
        QTest::newRow("negative balance, unchanged") << qint64(-5000) << qint64(-5000) << false;
        QTest::newRow("negative balance, payment raised") << qint64(-5000) << qint64(-6000) << true;
    }
    void saldoRule()
    {
        QFETCH(qint64, antes);
        QFETCH(qint64, depois);
        QFETCH(bool, recusado);
        // saldoRecusado works on the two balances alone, without the database.
        QCOMPARE(anexo14::saldoRecusado(cents(antes), cents(depois)), recusado);
    }

    // The period's commitments whose payments and annulments of every bimester exceed them.
    void overSpentOfThePeriod()
    {
        // Each commitment set in a bimester is compared with its payments and annulments of every
        // bimester, numbers matched regardless of case: E2 is 500,00 against 300,00 + 300,00 =
        // 600,00, and E5's 0,01 annulled in 200401 still exceeds its zero.
        empenho("200402", "E1", 100000);       // 600 + 300: within
        pagamento("200401", "E1", "OB1", 60000);
        anulacao("200402", "E1", "AN1", 30000);
        empenho("200402", "E2", 50000);        // 300 + 300 in two bimesters: over
        pagamento("200401", "E2", "OB1", 30000);
        pagamento("200402", "e2", "OB2", 30000);
        empenho("200402", "E3", 10000);        // nothing paid
        // Spending equal to the commitment is not over; only a sum above it counts.
        empenho("200402", "E4", 10000);        // exactly spent: within
        anulacao("200402", "E4", "AN1", 10000);
        empenho("200402", "E5", 0);            // annulled only: over
        anulacao("200401", "E5", "AN1", 1);
        // E6 belongs to 200401, so it is listed only for that bimester; 200403 has no commitments
        // and gives an empty list.
        empenho("200401", "E6", 100);          // another bimester: not this period's
        pagamento("200401", "E6", "OB1", 200);
        bool ok = false;
        // The expected list is in commitment order, E2 before E5.
        QCOMPARE(anexo14::empenhosExcedidos(BodyFixture::db(), QStringLiteral("200402"), &ok),
                 (QStringList{QStringLiteral("E2"), QStringLiteral("E5")}));
        QVERIFY(ok);
        QCOMPARE(anexo14::empenhosExcedidos(BodyFixture::db(), QStringLiteral("200401")), QStringList{QStringLiteral("E6")});
        QCOMPARE(anexo14::empenhosExcedidos(BodyFixture::db(), QStringLiteral("200403")), QStringList());
    }
};

KOVA_TEST_CLASS(TestEmpenhos)
#include "test_empenhos.moc"
