// Annex XI without its window: the rebuilding of a municipal bimester from annexes I and II,
// the rows created once with their carried values, and the totals, percentages and limits of
// both layouts.
#include "Anexo11Dados.h"
#include "BodyFixture.h"
#include "Database.h"
#include "TestClasses.h"

#include <QTest>
#include <tuple>

using namespace kova;
using namespace kova::demonstrativo;
using namespace kova::anexo11;
using test::BodyFixture;

namespace {

// Row number and year-to-date amount, in reais.
using Linhas = QList<QPair<int, qint64>>;

Money reais(qint64 r) { return Money::fromUnits(r); }
Money centavos(qint64 c) { return Money::fromCents(c); }

void receita(const QString &bim, const QString &codigo, std::array<qint64, 4> centavosDe)
{
    QVERIFY(BodyFixture::exec(QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, "
                                             "ValorPrevistoInicial, ValorPrevistoAtualizado, ValorRealizadoBimestre, "
                                             "ValorRealizadoExercicio) VALUES (?, ?, ?, ?, ?, ?)"),
                              {bim, codigo, centavos(centavosDe[0]).toVariant(), centavos(centavosDe[1]).toVariant(),
                               centavos(centavosDe[2]).toVariant(), centavos(centavosDe[3]).toVariant()}));
}

void funcao(const QString &bim, const QString &f, const QString &sub, std::array<qint64, 4> centavosDe)
{
    QVERIFY(BodyFixture::exec(QStringLiteral("INSERT INTO tabDespFuncMovimento (BimReferencia, Codigo_tabDespFuncFuncao, "
                                             "Codigo_tabDespFuncSubFuncao, ValorDotInicial, ValorDotAtualizada, "
                                             "ValorLiqBimestre, ValorLiqExercicio) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                              {bim, f, sub, centavos(centavosDe[0]).toVariant(), centavos(centavosDe[1]).toVariant(),
                               centavos(centavosDe[2]).toVariant(), centavos(centavosDe[3]).toVariant()}));
}

void linha(const QString &bim, int campo, qint64 inicial, const QVariant &ateo)
{
    QVERIFY(BodyFixture::exec(QStringLiteral("INSERT INTO tabAnexo11Movimento (BimReferencia, Campo, Inicial, Atualizada, "
                                             "NoBimestre, ateoBimestre, Percentual) VALUES (?, ?, ?, 0, 0, ?, 0)"),
                              {bim, campo, reais(inicial).toVariant(), ateo}));
}

// The stored row of the period: its five columns as shown ("-" for a null).
QStringList armazenada(const QString &bim, int campo)
{
    const QList<QVariantList> r = BodyFixture::rows(
        QStringLiteral("SELECT Inicial, Atualizada, NoBimestre, ateoBimestre, Percentual FROM tabAnexo11Movimento "
                       "WHERE BimReferencia = ? AND Campo = ?"),
        {bim, campo});
    if (r.size() != 1) return {QStringLiteral("linhas: ") + QString::number(r.size())};
    QStringList t;
    for (int c = 0; c < 4; ++c) t << (r[0][c].isNull() ? QStringLiteral("-") : Money::fromVariant(r[0][c]).format());
    t << (r[0][4].isNull() ? QStringLiteral("-") : formatPercent(r[0][4].toDouble()));
    return t;
}

int contagem(const QString &bim)
{
    return BodyFixture::rows(QStringLiteral("SELECT count(*) FROM tabAnexo11Movimento WHERE BimReferencia = ?"), {bim})
        .value(0)
        .value(0)
        .toInt();
}

} // namespace

class TestAnexo11Importacao : public QObject {
    Q_OBJECT
    BodyFixture fx;

private slots:
    void cleanup() { fx.fecha(); }

    // Each revenue code of annex I goes to its row with its factor, and the totals follow; the
    // four amounts are the initial and updated forecasts, the bimester and the year.
    void codigosComFatores_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QStringList>("valores"); // row's four amounts
        QTest::addColumn<QStringList>("r1");      // R1 (revenue from taxes)
        QTest::addColumn<QStringList>("r24");     // TOTAL DAS RECEITAS (V)
        const QStringList mil{"1.000,00", "1.000,00", "1.000,00", "1.000,00"};
        const QStringList oitocentos{"850,00", "850,00", "850,00", "850,00"};
        const QStringList trezentos{"300,00", "300,00", "300,00", "300,00"};
        const QStringList zero{"0,00", "0,00", "0,00", "0,00"};
        QTest::newRow("111 prefixo") << "11120200" << 3 << mil << mil << mil;
        QTest::newRow("1931 prefixo") << "19311100" << 4 << mil << mil << mil;
        QTest::newRow("1911") << "19110800" << 5 << mil << mil << mil;
        QTest::newRow("FPM 85%") << "17210102" << 7 << oitocentos << oitocentos << oitocentos;
        QTest::newRow("desoneração 85%") << "17210901" << 8 << oitocentos << oitocentos << oitocentos;
        QTest::newRow("ICMS 85%") << "17220101" << 9 << oitocentos << oitocentos << oitocentos;
        QTest::newRow("IPI 85%") << "17220104" << 10 << oitocentos << oitocentos << oitocentos;
        QTest::newRow("ITR") << "17210105" << 12 << mil << mil << mil;
        QTest::newRow("FUNDEF II") << "17240100" << 17 << mil << zero << mil;
        QTest::newRow("complementação") << "17240200" << 18 << mil << zero << mil;
        QTest::newRow("salário-educação") << "17220130" << 19 << mil << zero << mil;
        QTest::newRow("convênios") << "17610200" << 21 << mil << zero << mil;
        QTest::newRow("operações de crédito") << "21230100" << 22 << mil << zero << mil;
        // The deduction (stored negative) becomes positive in row 11 and raises R1 through R6,
        // while V subtracts it again.
        QTest::newRow("dedução") << "95000000" << 11 << trezentos << trezentos << zero;
        QTest::newRow("fora da tabela") << "17210199" << 0 << zero << zero << zero;
    }
    void codigosComFatores()
    {
        QFETCH(QString, codigo);
        QFETCH(int, campo);
        QFETCH(QStringList, valores);
        QFETCH(QStringList, r1);
        QFETCH(QStringList, r24);
        QVERIFY(fx.abre(QStringLiteral("200401")));
        const qint64 v = codigo.startsWith(u'9') ? -30000 : 100000;
        receita(QStringLiteral("200401"), codigo, {v, v, v, v});
        QVERIFY(importaAnexos1e2(BodyFixture::db(), QStringLiteral("200401")));
        if (campo) QCOMPARE(armazenada(QStringLiteral("200401"), campo).mid(0, 4), valores);
        QCOMPARE(armazenada(QStringLiteral("200401"), 1).mid(0, 4), r1);
        QCOMPARE(armazenada(QStringLiteral("200401"), 24).mid(0, 4), r24);
        QCOMPARE(contagem(QStringLiteral("200401")), 49);
    }

    // Several codes of one row are summed, each product kept to two decimals; the percentage is
    // the year over the updated forecast.
    void somaComArredondamento()
    {
        QVERIFY(fx.abre(QStringLiteral("200401")));
        receita("200401", "17210102", {101, 200000, 3, 50000});   // 0,86 | 1.700,00 | 0,03 | 425,00
        receita("200401", "17210901", {101, 0, 3, 0});            // row 8
        receita("200401", "11120200", {0, 40000, 0, 10000});
        receita("200401", "11130500", {0, 60000, 0, 20000});
        QVERIFY(importaAnexos1e2(BodyFixture::db(), "200401"));
        QCOMPARE(armazenada("200401", 7), (QStringList{"0,86", "1.700,00", "0,03", "425,00", "25,00"}));
        QCOMPARE(armazenada("200401", 3), (QStringList{"0,00", "1.000,00", "0,00", "300,00", "30,00"}));
        QCOMPARE(armazenada("200401", 6).mid(0, 4), (QStringList{"1,72", "1.700,00", "0,06", "425,00"}));
        QCOMPARE(armazenada("200401", 1).mid(0, 4), (QStringList{"1,72", "2.700,00", "0,06", "725,00"}));
    }

    // Function 12 goes to the sub-function rows; 368 and other functions are not counted.
    void subfuncoes()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        funcao("200402", "12", "361", {100, 20000, 300, 5000});
        funcao("200402", "12", "365", {0, 1000, 0, 1000});
        funcao("200402", "12", "122", {0, 400, 0, 100});
        funcao("200402", "12", "306", {0, 600, 0, 200});
        funcao("200402", "12", "368", {0, 900, 0, 900});
        funcao("200402", "10", "361", {0, 700, 0, 700});
        QVERIFY(importaAnexos1e2(BodyFixture::db(), "200402"));
        QCOMPARE(armazenada("200402", 42), (QStringList{"1,00", "200,00", "3,00", "50,00", "0,25"}));
        QCOMPARE(armazenada("200402", 46), (QStringList{"0,00", "10,00", "0,00", "10,00", "1,00"}));
        QCOMPARE(armazenada("200402", 49), (QStringList{"0,00", "10,00", "0,00", "3,00", "0,30"}));
        for (int campo : {43, 44, 45, 47, 48}) QCOMPARE(armazenada("200402", campo).mid(0, 4), (QStringList(4, "0,00")));
    }

    // Rows 1 to 22 and 42 to 49 follow annexes I and II at every run; rows 23 to 41 are
    // created once and keep what was saved into them.
    void linhasCriadasUmaVez()
    {
        QVERIFY(fx.abre(QStringLiteral("200401")));
        receita("200401", "11120200", {0, 0, 0, 10000});
        funcao("200401", "12", "361", {0, 0, 0, 5000});
        QVERIFY(importaAnexos1e2(BodyFixture::db(), "200401"));
        QVERIFY(BodyFixture::exec("UPDATE tabAnexo11Movimento SET ateoBimestre = ? WHERE BimReferencia = '200401' "
                                  "AND Campo IN (5, 23, 30, 36, 42)",
                                  {reais(77).toVariant()}));
        QVERIFY(importaAnexos1e2(BodyFixture::db(), "200401"));
        QCOMPARE(contagem("200401"), 49);
        QCOMPARE(armazenada("200401", 5).at(3), QStringLiteral("0,00"));
        QCOMPARE(armazenada("200401", 42).at(3), QStringLiteral("50,00"));
        for (int campo : {23, 30, 36}) QCOMPARE(armazenada("200401", campo).at(3), QStringLiteral("77,00"));
        QCOMPARE(armazenada("200401", 3).at(3), QStringLiteral("100,00"));
    }

    // New rows take their carried values from the latest earlier bimester of the year that has
    // the row; row 35 sums the initial dotation of rows 25, 29, 32, 33 and 34; the TOTAL (XV)
    // row keeps its empty year-to-date amount.
    void valoresTransportados()
    {
        QVERIFY(fx.abre(QStringLiteral("200403")));
        linha("200401", 26, 10, reais(1).toVariant());
        linha("200402", 26, 20, reais(2).toVariant());
        linha("200401", 25, 5, QVariant());
        for (int campo : {29, 32, 33, 34}) linha("200402", campo, campo, QVariant());
        linha("200401", 36, 0, reais(11).toVariant());
        linha("200402", 36, 0, reais(12).toVariant());
        linha("200401", 38, 0, reais(13).toVariant());
        linha("200402", 41, 0, QVariant());
        linha("200304", 39, 0, reais(99).toVariant()); // another year
        QVERIFY(importaAnexos1e2(BodyFixture::db(), "200403"));
        QCOMPARE(armazenada("200403", 26), (QStringList{"20,00", "0,00", "0,00", "0,00", "0,00"}));
        QCOMPARE(armazenada("200403", 25).at(0), QStringLiteral("5,00"));
        QCOMPARE(armazenada("200403", 35).at(0), QStringLiteral("133,00")); // 5 + 29 + 32 + 33 + 34
        QCOMPARE(armazenada("200403", 36), (QStringList{"0,00", "0,00", "0,00", "12,00", "0,00"}));
        QCOMPARE(armazenada("200403", 38).at(3), QStringLiteral("13,00"));
        QCOMPARE(armazenada("200403", 39).at(3), QStringLiteral("0,00"));
        QCOMPARE(armazenada("200403", 41).at(3), QStringLiteral("-"));
        QCOMPARE(contagem("200403"), 49);
    }

    // A percentage out of the range (IPTU with 0,01 updated and 100.000.000.000,00 realised) is
    // no figure: its rows keep their amounts and store no percentage, never a number beyond
    // the range; the statement read back shows it out of range, and the other rows are as ever.
    void percentualForaDaFaixa()
    {
        QVERIFY(fx.abre(QStringLiteral("200401")));
        receita("200401", "11120200", {0, 1, 0, 10000000000000});
        funcao("200401", "12", "361", {0, 20000, 0, 5000});
        QVERIFY2(importaAnexos1e2(BodyFixture::db(), "200401"), qPrintable(Err().description));
        const QStringList semPercentual{"0,00", "0,01", "0,00", "100.000.000.000,00", "-"};
        for (int campo : {1, 2, 3}) QCOMPARE(armazenada("200401", campo), semPercentual);
        QCOMPARE(armazenada("200401", 42), (QStringList{"0,00", "200,00", "0,00", "50,00", "0,25"}));
        QCOMPARE(armazenada("200401", 4).at(4), QStringLiteral("0,00"));
        QCOMPARE(BodyFixture::rows("SELECT count(*) FROM tabAnexo11Movimento WHERE abs(Percentual) > 1000000").value(0).value(0).toInt(), 0);
        const std::optional<Folha> f = figuras(BodyFixture::db(), "200401", Esfera::Municipal);
        QVERIFY(f);
        QVERIFY(!f->valor(3, kPercentual).isValid());
        QCOMPARE(f->valor(42, kPercentual), centavos(25));
    }

    // A failure in the middle leaves the bimester as it was.
    void falhaNaoMudaNada()
    {
        QVERIFY(fx.abre(QStringLiteral("200401")));
        receita("200401", "11120200", {0, 0, 0, 10000});
        QVERIFY(importaAnexos1e2(BodyFixture::db(), "200401"));
        QVERIFY(BodyFixture::exec("CREATE TRIGGER recusa BEFORE INSERT ON tabAnexo11Movimento WHEN NEW.Campo = 44 "
                                  "BEGIN SELECT RAISE(ABORT, 'recusada'); END"));
        QVERIFY(BodyFixture::exec("UPDATE tabReceitaMovimento SET ValorRealizadoExercicio = ?", {reais(500).toVariant()}));
        QVERIFY(!importaAnexos1e2(BodyFixture::db(), "200401"));
        QCOMPARE(armazenada("200401", 3).at(3), QStringLiteral("100,00"));
        QCOMPARE(contagem("200401"), 49);
    }
};

class TestAnexo11Calculo : public QObject {
    Q_OBJECT

    static Folha derivada(Esfera e, const QList<std::tuple<int, int, qint64>> &celulas)
    {
        Folha f;
        for (const auto &[campo, col, v] : celulas) f.define(campo, col, reais(v));
        statement(e).derive(f);
        return f;
    }

private slots:
    // State: (I) = R2 + R7 less the transfers and deductions R13 other than the education
    // fund's share R17, which (V) = I + R20 - R17 takes out once; deriving again changes
    // nothing. R19 is in neither.
    void estadoReceitaLiquida_data()
    {
        QTest::addColumn<Linhas>("linhas");
        QTest::addColumn<qint64>("i");
        QTest::addColumn<qint64>("v");
        QTest::newRow("ICMS aos municípios, FUNDEF") << Linhas{{3, 1000}, {14, 250}, {17, 100}, {22, 400}}
                                                     << qint64(750) << qint64(1050);
        QTest::newRow("outras deduções") << Linhas{{3, 1000}, {15, 30}, {16, 20}, {18, 10}, {17, 100}}
                                         << qint64(940) << qint64(840);
        QTest::newRow("transferências") << Linhas{{3, 1000}, {8, 500}, {19, 70}, {24, 50}}
                                        << qint64(1500) << qint64(1550);
    }
    void estadoReceitaLiquida()
    {
        QFETCH(Linhas, linhas);
        QFETCH(qint64, i);
        QFETCH(qint64, v);
        QList<std::tuple<int, int, qint64>> celulas;
        for (const auto &[campo, valor] : linhas) celulas << std::tuple{campo, kAteOBimestre, valor};
        const Folha f = derivada(Esfera::Estadual, celulas);
        QCOMPARE(f.valor(1, kAteOBimestre), reais(i));
        QCOMPARE(f.valor(29, kAteOBimestre), reais(v));
        Folha outra = f;
        statement(Esfera::Estadual).derive(outra);
        QVERIFY(outra == f);
    }

    // XI is the distance between II and IV, whatever their order.
    void ganhoXI_data()
    {
        QTest::addColumn<int>("esfera");
        QTest::addColumn<int>("ii");
        QTest::addColumn<int>("iv");
        QTest::newRow("municipal II < IV") << int(Esfera::Municipal) << 1000 << 1500;
        QTest::newRow("municipal II > IV") << int(Esfera::Municipal) << 1500 << 1000;
        QTest::newRow("estado") << int(Esfera::Estadual) << 1000 << 1500;
    }
    void ganhoXI()
    {
        QFETCH(int, esfera);
        QFETCH(int, ii);
        QFETCH(int, iv);
        const Esfera e = Esfera(esfera);
        const Leiaute &L = leiaute(e);
        const Folha f = derivada(e, {{L.transferenciaII, kAteOBimestre, ii}, {L.formacaoIV, kAteOBimestre, iv}});
        QCOMPARE(f.valor(kGanhoXI, kAteOBimestre), reais(500));
    }

    // txt37 sums txt38 and txt39; XV = txt36 + txt37 + txt40 goes into Percentual of its row;
    // XVI = D2 + D3 + D5 + XI - XV (municipal) or D1 + D5 + XI - XV (state).
    void deducoesEXVI()
    {
        for (Esfera e : {Esfera::Municipal, Esfera::Estadual}) {
            const Leiaute &L = leiaute(e);
            const Folha f = derivada(e, {{L.deducao(0), kAteOBimestre, 10}, {L.deducao(2), kAteOBimestre, 20},
                                         {L.deducao(3), kAteOBimestre, 30}, {L.deducao(4), kAteOBimestre, 40},
                                         {L.despesa(2), kAteOBimestre, 1000}, {L.despesa(3), kAteOBimestre, 300},
                                         {L.despesa(4), kAteOBimestre, 7}, {L.despesa(6), kAteOBimestre, 400},
                                         {L.transferenciaII, kAteOBimestre, 60}});
            QCOMPARE(f.valor(L.deducao(1), kAteOBimestre), reais(50));
            QCOMPARE(f.valor(L.totalXV, kPercentual), reais(100));
            const qint64 xvi = e == Esfera::Municipal ? 1000 + 300 + 400 + 60 - 100 : 1307 + 400 + 60 - 100;
            QCOMPARE(f.valor(kDespesasXVI, kAteOBimestre), reais(xvi));
            QCOMPARE(f.valor(kDespesasXII, kAteOBimestre), reais(1460));
        }
    }

    // The limit table with its divisors zero and not: (I), VIII and V. D2 (VI) is 600 and
    // txt36 (XIII) 100 throughout; R11 (IV) counts in I through R6 and in XI, R19 only in V.
    void limites_data()
    {
        QTest::addColumn<qint64>("r3");
        QTest::addColumn<qint64>("r11");
        QTest::addColumn<qint64>("r19");
        QTest::addColumn<qint64>("d6"); // IX, the only part of D5 (VIII) here
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("divisores zero") << qint64(0) << qint64(0) << qint64(0) << qint64(0)
                                        << QStringList{"0,00", "0,00", "0,00", "0,00"};
        // I = V = 4.000; XI = 0; XII = 900, XV = 100, XVI = 800; D11 = 900; the first 60 %
        // line (900 - 100) over 1.000.
        QTest::newRow("completo") << qint64(4000) << qint64(0) << qint64(0) << qint64(300)
                                  << QStringList{"20,00", "80,00", "100,00", "22,50"};
        QTest::newRow("sem I") << qint64(0) << qint64(0) << qint64(900) << qint64(300)
                               << QStringList{"0,00", "0,00", "100,00", "100,00"};
        QTest::newRow("sem VIII") << qint64(4000) << qint64(0) << qint64(0) << qint64(0)
                                  << QStringList{"12,50", "50,00", "0,00", "15,00"};
        // I = 2.000 from IV alone, V = 0; XI = 2.000, XII = 2.900, XVI = 2.800.
        QTest::newRow("sem V") << qint64(0) << qint64(2000) << qint64(0) << qint64(300)
                               << QStringList{"140,00", "560,00", "100,00", "0,00"};
    }
    void limites()
    {
        QFETCH(qint64, r3);
        QFETCH(qint64, r11);
        QFETCH(qint64, r19);
        QFETCH(qint64, d6);
        QFETCH(QStringList, esperado);
        const Leiaute &L = leiaute(Esfera::Municipal);
        const Folha f = derivada(Esfera::Municipal, {{3, kAteOBimestre, r3}, {11, kAteOBimestre, r11}, {19, kAteOBimestre, r19},
                                                     {L.despesa(2), kAteOBimestre, 600}, {L.despesa(6), kAteOBimestre, d6},
                                                     {L.deducao(0), kAteOBimestre, 100}});
        QStringList obtido;
        for (int linha : {kLimite25, kLimite60Mde, kLimite60Fundef, kDespesaSobreReceita})
            obtido << f.valor(linha, kPercentual).format();
        QCOMPARE(obtido, esperado);
    }

    // The grid percentage: year over updated; a row with nothing updated keeps what it had.
    // The sub-function (f/e) is a plain ratio, and the table's total has one too.
    void percentuais()
    {
        const Leiaute &L = leiaute(Esfera::Municipal);
        const Folha f = derivada(Esfera::Municipal, {{5, kAtualizada, 200}, {5, kAteOBimestre, 50}, {12, kPercentual, 7},
                                                     {L.subfuncao(3), kAtualizada, 200}, {L.subfuncao(3), kAteOBimestre, 50},
                                                     {L.subfuncao(8), kAteOBimestre, 50}});
        QCOMPARE(f.valor(5, kPercentual), reais(25));
        QCOMPARE(f.valor(2, kPercentual), reais(25));
        QCOMPARE(f.valor(12, kPercentual), reais(7));
        QCOMPARE(f.valor(L.subfuncao(3), kPercentual), centavos(25));
        QCOMPARE(f.valor(L.subfuncao(8), kPercentual), Money());
        QCOMPARE(f.valor(kTotalSubfuncoes, kAteOBimestre), reais(100));
        QCOMPARE(f.valor(kTotalSubfuncoes, kPercentual), centavos(50));
    }
};

KOVA_TEST_CLASS(TestAnexo11Importacao)
KOVA_TEST_CLASS(TestAnexo11Calculo)

#include "test_anexo11_dados.moc"
