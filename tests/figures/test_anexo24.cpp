// Annex XXIV's limits without the window: the population bands, the limit values, the reached
// percentages and the bimester's row, whose limits are computed anew whenever it is stored.
#include "Anexo24Dados.h"
#include "BodyFixture.h"
#include "TestClasses.h"

#include <QTest>

using namespace kova;
using test::BodyFixture;

namespace {
// Builds an amount from whole units, so reais(80000) equals the 80.000,00 that 8% of 1.000.000,00
// formats to in the table below.
Money reais(qint64 v) { return Money::fromUnits(v); }
} // namespace

// Only the storage tests open a body through fx, and each closes it itself; the band and limit
// tests call pure functions and need no database.
class TestAnexo24Dados : public QObject {
    Q_OBJECT
    BodyFixture fx;

private slots:
    void faixasDePopulacao_data()
    {
        QTest::addColumn<qlonglong>("habitantes");
        QTest::addColumn<int>("semPopulacao");
        QTest::addColumn<int>("percentual");
        // Each band edge is tried on both sides: 100000 still gives 8, 100001 already gives 7;
        // likewise 300000/300001 and 500000/500001.
        QTest::newRow("1") << 1LL << 0 << 8;
        QTest::newRow("100000") << 100000LL << 0 << 8;
        QTest::newRow("100001") << 100001LL << 0 << 7;
        QTest::newRow("300000") << 300000LL << 0 << 7;
        QTest::newRow("300001") << 300001LL << 0 << 6;
        QTest::newRow("500000") << 500000LL << 0 << 6;
        QTest::newRow("500001") << 500001LL << 0 << 5;
        // With no population the percentage passed in as semPopulacao is returned unchanged, so an
        // earlier 7 survives a zero count.
        QTest::newRow("0 keeps 0") << 0LL << 0 << 0;
        QTest::newRow("0 keeps the earlier 7") << 0LL << 7 << 7;
    }
    void faixasDePopulacao()
    {
        QFETCH(qlonglong, habitantes);
        QFETCH(int, semPopulacao);
        QFETCH(int, percentual);
        QCOMPARE(anexo24::percentualDespesasGerais(habitantes, semPopulacao), percentual);
    }

    void limitesEAtingidos_data()
    {
        QTest::addColumn<qlonglong>("habitantes");
        QTest::addColumn<int>("grupo");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("despesa");
        QTest::addColumn<QString>("limite");
        QTest::addColumn<QString>("atingido");
        // 8% of 1.000.000,00 gives 80.000,00; 54.321,00 over 1.000.000,00 is 5,4321%, shown with
        // two decimals as 5,43%.
        QTest::newRow("DG at 100000") << 100000LL << int(anexo24::DG) << "1.000.000,00" << "54.321,00" << "80.000,00" << "5,43%";
        // One inhabitant more moves to the 7% band: 70.000,00.
        QTest::newRow("DG at 100001") << 100001LL << int(anexo24::DG) << "1.000.000,00" << "0,00" << "70.000,00" << "0,00%";
        // The DP limit ignores the population (0 here): 140.000,00 is 70% of 200.000,00, and
        // 150.000,00 reached is 75,00%.
        QTest::newRow("DP") << 0LL << int(anexo24::DP) << "200.000,00" << "150.000,00" << "140.000,00" << "75,00%";
        // Rounding of the limit: 5% of 333,33 is 16,6665, stored as 16,67; 1,00 of 333,33 is about
        // 0,30%.
        QTest::newRow("RTV") << 0LL << int(anexo24::RTV) << "333,33" << "1,00" << "16,67" << "0,30%";
        // 6% of 1.234.567,89 is 74.074,0734, kept as 74.074,07, which reached against the same
        // base reads 6,00%.
        QTest::newRow("DTP") << 0LL << int(anexo24::DTP) << "1.234.567,89" << "74.074,07" << "74.074,07" << "6,00%";
        // A zero base yields a zero limit and 0,00% reached rather than a division by zero.
        QTest::newRow("base 0") << 100000LL << int(anexo24::DG) << "0,00" << "5.000,00" << "0,00" << "0,00%";
        // A share beyond the range of the amounts is shown as such, with no per cent sign.
        QTest::newRow("out of range") << 0LL << int(anexo24::DP) << "0,01" << "900.000.000.000.000,00" << "0,01"
                                      << "Valor Inválido.";
    }
    void limitesEAtingidos()
    {
        QFETCH(qlonglong, habitantes);
        QFETCH(int, grupo);
        QFETCH(QString, base);
        QFETCH(QString, despesa);
        QFETCH(QString, limite);
        QFETCH(QString, atingido);
        const Money b = *Money::parse(base), d = *Money::parse(despesa);
        // The group's percentage comes from its population band first, then limiteLegal applies it
        // to the base.
        QCOMPARE(anexo24::limiteLegal(b, anexo24::percentual(anexo24::Grupo(grupo), habitantes)).format(), limite);
        QCOMPARE(anexo24::textoPercentual(anexo24::limiteAtingido(d, b)), atingido);
    }

    // The stored limits follow the population and the bases of the row being stored, whatever
    // limit values it carried; a blank normative act is stored as "Não Informado".
    void gravaRecalculaOsLimites()
    {
        QVERIFY(fx.abre(QStringLiteral("200403")));
        anexo24::Registro r;
        r.habitantes = 100000;
        r.vereadores = 9;
        // The third amount of each group is a limit value deliberately wrong (1 and 999999), to
        // show grava discards it.
        r.grupos[anexo24::DG] = {reais(1000000), reais(54321), reais(1)};
        r.grupos[anexo24::DP] = {reais(200000), reais(1), reais(999999)};
        QVERIFY(anexo24::grava(BodyFixture::db(), QStringLiteral("200403"), r));
        // grava writes the default act back into the caller's row, not only into the table.
        QCOMPARE(r.atoNormativo, QStringLiteral("Não Informado"));

        bool ok = false;
        std::optional<anexo24::Registro> lido = anexo24::carrega(BodyFixture::db(), QStringLiteral("200403"), &ok);
        QVERIFY(ok && lido);
        QCOMPARE(lido->habitantes, 100000);
        QCOMPARE(lido->vereadores, 9);
        QCOMPARE(lido->atoNormativo, QStringLiteral("Não Informado"));
        // Recomputed from the bases: 8% of 1.000.000,00 and 70% of 200.000,00, whatever the row
        // carried.
        QCOMPARE(lido->grupos[anexo24::DG].limite, reais(80000));
        QCOMPARE(lido->grupos[anexo24::DP].limite, reais(140000));
        QCOMPARE(lido->grupos[anexo24::DG].despesa, reais(54321));

        // A new population stored later takes the general-expense limit to its band.
        lido->habitantes = 300001;
        QVERIFY(anexo24::grava(BodyFixture::db(), QStringLiteral("200403"), *lido));
        // Storing again for the same bimester leaves a single row, its DG limit now 6% of
        // 1.000.000,00.
        QCOMPARE(BodyFixture::rows(QStringLiteral("SELECT COUNT(*), MAX(DG_Limite_Legal), MAX(Numero_Habitantes) "
                                                  "FROM tabAnexo24Movimento")),
                 (QList<QVariantList>{{1, reais(60000).raw(), 300001}}));
        // A bimester with no row gives nullopt while ok stays true, which tells absence apart from
        // a failed read.
        QVERIFY(!anexo24::carrega(BodyFixture::db(), QStringLiteral("200404"), &ok) && ok);
        fx.fecha();
    }

    // A row that cannot be stored leaves the stored row as it was.
    void gravacaoRecusadaMantemARegistrada()
    {
        QVERIFY(fx.abre(QStringLiteral("200403")));
        anexo24::Registro r;
        r.habitantes = 5000;
        r.atoNormativo = QStringLiteral("Resolução 1/2004");
        r.grupos[anexo24::DG] = {reais(100), reais(5), {}};
        QVERIFY(anexo24::grava(BodyFixture::db(), QStringLiteral("200403"), r));
        // The trigger aborts only the insert of 13 inhabitants, standing in for a write that fails
        // on disk.
        QVERIFY(BodyFixture::exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON tabAnexo24Movimento "
                                                 "WHEN NEW.Numero_Habitantes = 13 BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")));
        anexo24::Registro outro = r;
        outro.habitantes = 13;
        outro.atoNormativo = QStringLiteral("outro");
        QVERIFY(!anexo24::grava(BodyFixture::db(), QStringLiteral("200403"), outro));
        const std::optional<anexo24::Registro> lido = anexo24::carrega(BodyFixture::db(), QStringLiteral("200403"));
        QVERIFY(lido);
        // The 5000-inhabitant row read back shows the failed store left nothing of its own behind.
        QCOMPARE(lido->habitantes, 5000);
        QCOMPARE(lido->atoNormativo, QStringLiteral("Resolução 1/2004"));
        fx.fecha();
    }
};
KOVA_TEST_CLASS(TestAnexo24Dados)

#include "test_anexo24.moc"
