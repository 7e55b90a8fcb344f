// Annex XII without its windows: the minimum schedule, the totals of both layouts, the load by
// row number, the save of both tables in one transaction and the figures others read.
#include "Anexo12Dados.h"
#include "BodyFixture.h"
#include "Database.h"
#include "TestClasses.h"

#include <QTest>
#include <tuple>

using namespace kova;
using namespace kova::demonstrativo;
using namespace kova::anexo12;
using test::BodyFixture;

namespace {

Money reais(qint64 r) { return Money::fromUnits(r); }

Folha derivada(Esfera e, const QList<std::tuple<int, int, qint64>> &celulas)
{
    Folha f;
    for (const auto &[campo, col, v] : celulas) f.define(campo, col, reais(v));
    statement(e).derive(f);
    return f;
}

int contagem(const QString &tabela, const QString &bim)
{
    return BodyFixture::rows(QStringLiteral("SELECT count(*) FROM ") + tabela + QStringLiteral(" WHERE BimReferencia = ?"), {bim})
        .value(0)
        .value(0)
        .toInt();
}

} // namespace

class TestAnexo12Dados : public QObject {
    Q_OBJECT
    BodyFixture fx;

private slots:
    void cleanup() { fx.fecha(); }

    void cronogramaMinimo_data()
    {
        QTest::addColumn<int>("esfera");
        QTest::addColumn<QString>("aplicado");
        QTest::addColumn<QStringList>("minimo");
        const int e = int(Esfera::Estadual), m = int(Esfera::Municipal);
        QTest::newRow("municipal 6,50") << m << "6,50" << QStringList{"7", "8,6", "10,2", "11,8", "15"};
        QTest::newRow("municipal 7,00") << m << "7,00" << QStringList{"7", "8,6", "10,2", "11,8", "15"};
        QTest::newRow("estado 7,00") << e << "7,00" << QStringList{"7", "8", "9", "10", "12"};
        QTest::newRow("estado 7,01") << e << "7,01" << QStringList{"7,01", "8,41", "10,09", "12,00", "12,00"};
        QTest::newRow("municipal 7,01") << m << "7,01" << QStringList{"7,01", "8,41", "10,09", "12,11", "15,00"};
        QTest::newRow("municipal 13") << m << "13,00" << QStringList{"13,00", "15,00", "15,00", "15,00", "15,00"};
    }
    void cronogramaMinimo()
    {
        QFETCH(int, esfera);
        QFETCH(QString, aplicado);
        QFETCH(QStringList, minimo);
        QCOMPARE(cronograma(*Money::parse(aplicado), Esfera(esfera)), minimo);
    }

    // The state layout's totals: revenue (I) with its deduction, total IV, the own expense V,
    // the limit V/I, and the own expense by sub-function stored as row 44.
    void totaisDoEstado()
    {
        const Folha f = derivada(Esfera::Estadual,
                                 {{2, kPrevisao, 1000}, {2, kAteOBimestre, 800}, {5, kAteOBimestre, 100},
                                  {7, kAteOBimestre, 50},  {15, kPrevisao, 400},    {15, kAteOBimestre, 300},
                                  {19, kPrevisao, 100},  {19, kAteOBimestre, 50},  {23, kAteOBimestre, 20},
                                  {25, kAteOBimestre, 30}, {28, kAteOBimestre, 10}, {30, kPrevisao, 500},
                                  {30, kAteOBimestre, 400}, {37, kPrevisao, 5},     {39, kPrevisao, 7}});
        QCOMPARE(f.valor(1, kAteOBimestre), reais(700));
        QCOMPARE(f.valor(kTotalReceita, kAteOBimestre), reais(750));
        QCOMPARE(f.valor(kTotalIV, kAteOBimestre), reais(350));
        QCOMPARE(f.valor(22, kAteOBimestre), reais(350));
        QCOMPARE(f.valor(24, kAteOBimestre), reais(30));
        QCOMPARE(f.valor(kPropriaV, kAteOBimestre), reais(290));
        QCOMPARE(f.valor(kLimite, kPorcentagem).format(), QStringLiteral("41,43"));
        QCOMPARE(f.valor(kUltimoAno, kAplicado).format(), QStringLiteral("41,43"));
        QCOMPARE(f.valor(37, kAteOBimestre), reais(20));
        QCOMPARE(f.valor(38, kPrevisao), reais(7));
        QCOMPARE(f.valor(38, kAteOBimestre), reais(30));
        QCOMPARE(f.valor(44, kPrevisao), reais(488));
        QCOMPARE(f.valor(44, kAteOBimestre), reais(340));
        QCOMPARE(f.valor(44, kPorcentagem).format(), QStringLiteral("85,00"));
        QCOMPARE(f.valor(15, kPorcentagem).format(), QStringLiteral("75,00"));
        QCOMPARE(f.valor(kTotalSubfuncao, kPorcentagem).format(), QStringLiteral("100,00"));
        // The liquidated amount of row 19 is within its appropriation; of row 30 too.
        QVERIFY(!statement(Esfera::Estadual).check(f));
    }

    // The municipal layout has rows 4 (5 + 6), 23 copied from total IV, 38 from 23, and the
    // own expense by sub-function (46) from row 38.
    void totaisDoMunicipio()
    {
        const Folha f = derivada(Esfera::Municipal,
                                 {{2, kAteOBimestre, 500}, {5, kAteOBimestre, 200}, {6, kAteOBimestre, 100},
                                  {14, kAteOBimestre, 60},  {16, kAteOBimestre, 300}, {20, kAteOBimestre, 100},
                                  {24, kAteOBimestre, 40},  {26, kAteOBimestre, 10},  {38, kPrevisao, 900},
                                  {39, kPrevisao, 100},     {41, kPrevisao, 50}});
        QCOMPARE(f.valor(4, kAteOBimestre), reais(300));
        QCOMPARE(f.valor(1, kAteOBimestre), reais(800));
        QCOMPARE(f.valor(kTotalReceita, kAteOBimestre), reais(740));
        QCOMPARE(f.valor(23, kAteOBimestre), reais(400));
        QCOMPARE(f.valor(kPropriaV, kAteOBimestre), reais(350));
        QCOMPARE(f.valor(kLimite, kPorcentagem).format(), QStringLiteral("43,75"));
        QCOMPARE(f.valor(38, kAteOBimestre), reais(400));
        QCOMPARE(f.valor(40, kPrevisao), reais(50));
        QCOMPARE(f.valor(40, kAteOBimestre), reais(10));
        QCOMPARE(f.valor(46, kPrevisao), reais(750));
        QCOMPARE(f.valor(46, kAteOBimestre), reais(350));
        QCOMPARE(f.valor(26, kPorcentagem).format(), QStringLiteral("2,50"));
        QCOMPARE(f.valor(39, kPorcentagem).format(), QStringLiteral("10,00"));
    }

    // A percentage whose divisor is zero keeps what the row had; so does the applied
    // percentage of the collection year while revenue (I) is zero.
    void divisorZeroMantem()
    {
        const Folha f = derivada(Esfera::Estadual, {{15, kPorcentagem, 12}, {kUltimoAno, kAplicado, 9}, {23, kAteOBimestre, 5}});
        QCOMPARE(f.valor(15, kPorcentagem), reais(12));
        QCOMPARE(f.valor(kUltimoAno, kAplicado), reais(9));
        QCOMPARE(f.valor(23, kPorcentagem), Money());
    }

    // State: a liquidated amount above its appropriation is refused, by nature and by
    // sub-function, never on the revenue rows; the municipal layout checks nothing.
    void limiteDoEstado_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<bool>("recusa");
        QTest::newRow("15") << 15 << true;
        QTest::newRow("21") << 21 << true;
        QTest::newRow("36") << 36 << true;
        QTest::newRow("receita 2") << 2 << false;
        QTest::newRow("37") << 37 << false;
    }
    void limiteDoEstado()
    {
        QFETCH(int, campo);
        QFETCH(bool, recusa);
        Folha f;
        f.define(campo, kPrevisao, reais(10));
        f.define(campo, kAteOBimestre, reais(11));
        const auto r = statement(Esfera::Estadual).check(f);
        QCOMPARE(bool(r), recusa);
        if (r) {
            QCOMPARE(r->campo, campo);
            QCOMPARE(r->mensagem, QStringLiteral("Valor no Bimestre não pode ser superior ao Atualizado."));
        }
        QVERIFY(!statement(Esfera::Municipal).check(f));
    }

    // Save and load: every row by its number (a row missing shifts nothing), column a empty on
    // the own-expense rows, the total row and the schedule; saving twice leaves one set.
    void gravaECarrega()
    {
        QVERIFY(fx.abre(QStringLiteral("200403")));
        Folha f = derivada(Esfera::Estadual, {{2, kPrevisao, 1000}, {2, kAteOBimestre, 800}, {15, kPrevisao, 500},
                                              {15, kAteOBimestre, 420}, {23, kAteOBimestre, 20},
                                              {30, kPrevisao, 500}, {30, kAteOBimestre, 400}, {kPrimeiroAno, kAplicado, 6}});
        for (int i = 0; i < 5; ++i)
            f.define(kPrimeiroAno + i, kMinimo, *Money::parse(cronograma(reais(6), Esfera::Estadual).at(i)));
        QVERIFY(grava(BodyFixture::db(), "200403", Esfera::Estadual, f));
        QVERIFY(grava(BodyFixture::db(), "200403", Esfera::Estadual, f));
        QCOMPARE(contagem("tabAnexo12Movimento", "200403"), 44);
        QCOMPARE(contagem("tabAnexo12EvolucaoMovimento", "200403"), 2);
        QCOMPARE(BodyFixture::rows("SELECT count(*) FROM tabAnexo12Movimento WHERE BimReferencia = '200403' "
                                   "AND previsao IS NULL").value(0).value(0).toInt(), 8);
        QCOMPARE(BodyFixture::rows("SELECT \"2004\" FROM tabAnexo12EvolucaoMovimento WHERE BimReferencia = '200403' "
                                   "AND Minimo = '2'").value(0).value(0).toDouble(), 12.0);
        const auto propria = despesaPropria(BodyFixture::db(), "200403", Esfera::Estadual);
        QVERIFY(propria);
        QCOMPARE(propria->valor, reais(400 - 20));
        // The percentage applied: V = 420 - 20 over I = 800 (not row 44 over the sub-functions).
        QCOMPARE(propria->aplicado.format(), QStringLiteral("50,00"));
        QCOMPARE(minimoAAplicar(BodyFixture::db(), "200403"), std::optional<Money>(reais(12)));

        // Row 10 lost: row 11 still loads as row 11.
        QVERIFY(BodyFixture::exec("UPDATE tabAnexo12Movimento SET previsao = ? WHERE BimReferencia = '200403' AND Campo = 11",
                                  {reais(33).toVariant()}));
        QVERIFY(BodyFixture::exec("DELETE FROM tabAnexo12Movimento WHERE BimReferencia = '200403' AND Campo = 10"));
        bool achou = false;
        const auto lida = carrega(BodyFixture::db(), "200403", Esfera::Estadual, &achou);
        QVERIFY(lida && achou);
        QCOMPARE(lida->valor(11, kPrevisao), reais(33));
        QCOMPARE(lida->valor(10, kPrevisao), Money());
        QCOMPARE(lida->valor(30, kAteOBimestre), reais(400));
        QCOMPARE(lida->valor(kPrimeiroAno, kAplicado), reais(6));
        QCOMPARE(lida->valor(kUltimoAno, kMinimo), reais(12));
        QCOMPARE(lida->valor(2002, kMinimo), reais(9));
    }

    // A failed save leaves the bimester's rows of both tables as they were.
    void falhaNaGravacao()
    {
        QVERIFY(fx.abre(QStringLiteral("200401")));
        Folha f;
        f.define(2, kAteOBimestre, reais(5));
        f.define(kPrimeiroAno, kAplicado, reais(3));
        QVERIFY(grava(BodyFixture::db(), "200401", Esfera::Municipal, f));
        QVERIFY(BodyFixture::exec("CREATE TRIGGER recusa BEFORE INSERT ON tabAnexo12EvolucaoMovimento WHEN NEW.Minimo = '2' "
                                  "BEGIN SELECT RAISE(ABORT, 'recusada'); END"));
        f.define(2, kAteOBimestre, reais(6));
        QVERIFY(!grava(BodyFixture::db(), "200401", Esfera::Municipal, f));
        const auto lida = carrega(BodyFixture::db(), "200401", Esfera::Municipal);
        QVERIFY(lida);
        QCOMPARE(lida->valor(2, kAteOBimestre), reais(5));
        QCOMPARE(lida->valor(kPrimeiroAno, kAplicado), reais(3));
        QCOMPARE(contagem("tabAnexo12Movimento", "200401"), 46);
    }
};

KOVA_TEST_CLASS(TestAnexo12Dados)

#include "test_anexo12_dados.moc"
