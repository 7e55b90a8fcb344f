// Annex XXII-A without its window: every section gathered from a small fixture of the source
// statements (annex I's sums, the pension totals from annex IV's detail rows, the results and
// their targets, annex VII by power, annex IX by year, annex X, annex XI's totals, annex XII's
// own-health row by layout), the deficit or surplus, and the save of the staging and balance
// rows in one transaction.
#include "Anexo11Dados.h"
#include "Anexo22aDados.h"
#include "BodyFixture.h"
#include "Database.h"
#include "TestClasses.h"

#include <QSet>
#include <QTest>

using namespace kova;
using namespace kova::anexo22a;
using test::BodyFixture;

namespace {
Money reais(qint64 v) { return Money::fromUnits(v); }
QVariant r(qint64 v) { return reais(v).toVariant(); }
bool insere(const QString &sql, const QVariantList &valores = {}) { return BodyFixture::exec(sql, valores); }

// "no|ate" of a line's first two columns; "a|b|c|d" with more.
QString linha(const demonstrativo::Folha &f, int campo, int colunas = 2)
{
    QStringList v;
    for (int c = 0; c < colunas; ++c) v << f.valor(campo, c).format();
    return v.join(u'|');
}

// Annex I revenue and expense, annex II, annex III's revenue.
bool anexosIaIII(const QString &bim)
{
    const QString rec = QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial, "
                                       "ValorPrevistoAtualizado, ValorRealizadoBimestre, ValorRealizadoExercicio) VALUES (?, ?, ?, ?, ?, ?)");
    const QString desp = QStringLiteral("INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, "
                                        "Codigo_tabDespesaGrupoDespesa, Codigo_tabDespesaModalidadeAplicacao, "
                                        "Codigo_tabDespesaElementoDespesa, ValorDotInicial, ValorDotAtualizada, ValorEmpBimestre, "
                                        "ValorEmpExercicio, ValorLiqBimestre, ValorLiqExercicio) VALUES (?, ?, '1', '90', '11', ?, ?, ?, ?, ?, ?)");
    return insere(rec, {bim, "11120000", r(1000), r(1200), r(100), r(300)}) &&
           insere(rec, {bim, "21100000", r(0), r(500), r(40), r(80)}) &&
           insere(rec, {bim, "97000000", r(-10), r(-10), r(-5), r(-5)}) &&
           insere(desp, {bim, "3", r(800), r(900), r(150), r(400), r(120), r(350)}) &&
           insere(desp, {bim, "4", r(200), r(300), r(10), r(20), r(5), r(15)}) &&
           insere(QStringLiteral("INSERT INTO tabDespFuncMovimento (BimReferencia, Codigo_tabDespFuncFuncao, Codigo_tabDespFuncSubFuncao, "
                                 "ValorEmpBimestre, ValorEmpExercicio, ValorLiqBimestre, ValorLiqExercicio) VALUES (?, '12', '361', ?, ?, ?, ?)"),
                  {bim, r(60), r(160), r(50), r(140)}) &&
           insere(QStringLiteral("INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', ?, ?)"),
                  {QStringLiteral("TOT") + bim.right(2), r(5000)});
}

// Annex IV: detail rows under each total, and stale totals that the sums replace.
bool anexoIV(const QString &bim)
{
    const QString sql = QStringLiteral("INSERT INTO tabAnexo04Movimento (BimReferencia, Campo, NoBimestre, ateoBimestre) VALUES (?, ?, ?, ?)");
    const QList<QList<qint64>> linhas = {{4, 100, 300}, {19, 5, 15}, {21, 50, 150}, {24, 30, 90}, {37, 20, 60},
                                         {1, 9999, 9999}, {36, 7777, 7777}, {39, 1, 1}};
    for (const auto &l : linhas)
        if (!insere(sql, {bim, int(l[0]), r(l[1]), r(l[2])})) return false;
    return true;
}
} // namespace

class TestAnexo22aDados : public QObject {
    Q_OBJECT
    BodyFixture fx;

private slots:
    void cleanup() { fx.fecha(); }

    // Realised revenue plus the balance of previous years against the committed expense: the
    // shortfall is the deficit, the excess the surplus; equal amounts leave both at zero.
    void deficitOrSurplus_data()
    {
        QTest::addColumn<int>("realizada");
        QTest::addColumn<int>("saldo");
        QTest::addColumn<int>("empenhada");
        QTest::addColumn<QString>("deficit");
        QTest::addColumn<QString>("superavit");
        QTest::newRow("deficit") << 100 << 20 << 150 << "30,00" << "0,00";
        QTest::newRow("even") << 100 << 20 << 120 << "0,00" << "0,00";
        QTest::newRow("surplus") << 100 << 20 << 90 << "0,00" << "30,00";
        QTest::newRow("balance alone") << 0 << 50 << 0 << "0,00" << "50,00";
    }
    void deficitOrSurplus()
    {
        QFETCH(int, realizada);
        QFETCH(int, saldo);
        QFETCH(int, empenhada);
        QFETCH(QString, deficit);
        QFETCH(QString, superavit);
        for (int col : {kNoBimestre, kAteOBimestre}) {
            demonstrativo::Folha f;
            f.define(kReceitasRealizadas, col, reais(realizada));
            f.define(kSaldoAnteriores, col, reais(saldo));
            f.define(kEmpenhadas, col, reais(empenhada));
            demonstrativo::aplica(f, derivacoes());
            QCOMPARE(f.valor(kDeficit, col).format(), deficit);
            QCOMPARE(f.valor(kSuperavit, col).format(), superavit);
        }
    }

    // Every section from one fixture of the source statements, for a municipal body.
    void gathersEverySection()
    {
        const QString bim = QStringLiteral("200406");
        QVERIFY(fx.abre(bim));
        QVERIFY(anexosIaIII(bim));
        QVERIFY(anexoIV(bim));
        QVERIFY(insere(QStringLiteral("INSERT INTO tabAnexo22aMovimento VALUES (?, ?, ?)"), {bim, r(20), r(70)}));
        // Results: annex V line 10 and its target (line 11), annex VI line 37 without a target.
        QVERIFY(insere(QStringLiteral("INSERT INTO tabAnexo05Movimento (BimReferencia, Campo, BimAtual) VALUES (?, 10, ?), (?, 11, ?)"),
                       {bim, r(50), bim, r(200)}));
        QVERIFY(insere(QStringLiteral("INSERT INTO tabAnexo06Movimento (BimReferencia, Campo, ateBimAnoAtual) VALUES (?, 37, ?)"),
                       {bim, r(30)}));
        // Annex VII: power 1 has rows of its own; power 5 counts in the totals only.
        QVERIFY(insere(QStringLiteral("INSERT INTO tabAnexo07Movimento (BimReferencia, Codigo_Poder, Seq, RPPInscritosExercRef, RPPCancelados, "
                                      "RPPPagos, RPPAPagar, RPNPInscritos, RPNPCancelados, RPNPPagos, RPNPAPagar) VALUES "
                                      "(?, '1', 1, ?, ?, ?, ?, ?, ?, ?, ?), (?, '5', 2, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {bim, r(10), r(20), r(30), r(40), r(1), r(2), r(3), r(4), bim, r(100), r(200), r(300), r(400), r(5), r(6),
                        r(7), r(8)}));
        // Annex IX: the reference year and the 10th, 20th and 35th after it; 2010 is no column.
        for (const auto &[ano, rec, desp] : QList<std::tuple<const char *, int, int>>{
                 {"2004", 10, 4}, {"2014", 20, 5}, {"2024", 30, 6}, {"2039", 40, 50}, {"2010", 999, 999}})
            QVERIFY(insere(QStringLiteral("INSERT INTO tabAnexo09Movimento (BimReferencia, seq, Exercicio, RecValor, DespValor) "
                                          "VALUES (?, (SELECT COUNT(*) + 1 FROM tabAnexo09Movimento), ?, ?, ?)"),
                           {bim, QString::fromLatin1(ano), r(rec), r(desp)}));
        QVERIFY(insere(QStringLiteral("INSERT INTO tabAnexo10Movimento (BimReferencia, Campo, BDF, Saldo) VALUES (?, 2, ?, ?), (?, 5, ?, ?)"),
                       {bim, r(11), r(12), bim, r(13), r(14)}));
        // Annex XI: a few rows of the municipal layout; annex XII: the municipal total row (46),
        // beside a state one (44) that this body does not read, the rows of its revenue (I) and
        // own expense (V), and the minimum schedule.
        for (int campo : {1, 2, 17, 25, 28, 30, 35})
            QVERIFY(insere(QStringLiteral("INSERT INTO tabAnexo11Movimento (BimReferencia, Campo, ateoBimestre) VALUES (?, ?, ?)"),
                           {bim, campo, r(campo * 10)}));
        QVERIFY(insere(QStringLiteral("INSERT INTO tabAnexo12Movimento (BimReferencia, Campo, ateoBimestre, porcentagem) VALUES "
                                      "(?, 46, ?, 16.25), (?, 44, ?, 99.0)"),
                       {bim, r(321), bim, r(999)}));
        // Impostos 1.000 is (I) in both layouts; row 16 390 is (V) in both.
        QVERIFY(insere(QStringLiteral("INSERT INTO tabAnexo12Movimento (BimReferencia, Campo, ateoBimestre) VALUES (?, 2, ?), (?, 16, ?)"),
                       {bim, r(1000), bim, r(390)}));
        QVERIFY(insere(QStringLiteral("INSERT INTO tabAnexo12EvolucaoMovimento (BimReferencia, Minimo, \"2004\") VALUES (?, '2', 15.0)"),
                       {bim}));

        const std::optional<demonstrativo::Folha> f = figuras(BodyFixture::db(), bim, QStringLiteral("P001"));
        QVERIFY(f);
        // Revenue, with the balances typed before.
        QCOMPARE(f->valor(kPrevisaoInicial, kAteOBimestre), reais(990));
        QCOMPARE(f->valor(kPrevisaoAtualizada, kAteOBimestre), reais(1690));
        QCOMPARE(linha(*f, kReceitasRealizadas), QStringLiteral("135,00|375,00"));
        QCOMPARE(linha(*f, kSaldoAnteriores), QStringLiteral("20,00|70,00"));
        // Expense: committed 160 and 420 against 155 and 445.
        QCOMPARE(f->valor(kDotacaoInicial, kAteOBimestre), reais(1000));
        QCOMPARE(f->valor(kDotacaoAtualizada, kAteOBimestre), reais(1200));
        QCOMPARE(linha(*f, kEmpenhadas), QStringLiteral("160,00|420,00"));
        QCOMPARE(linha(*f, kLiquidadas), QStringLiteral("125,00|365,00"));
        QCOMPARE(linha(*f, kDeficit), QStringLiteral("5,00|0,00"));
        QCOMPARE(linha(*f, kSuperavit), QStringLiteral("0,00|25,00"));
        QCOMPARE(linha(*f, kFuncaoEmpenhadas), QStringLiteral("60,00|160,00"));
        QCOMPARE(linha(*f, kFuncaoLiquidadas), QStringLiteral("50,00|140,00"));
        QCOMPARE(f->valor(kRcl, kAteOBimestre), reais(5000));
        // Pension (III) = 1 + 20 and (IV) = 23 + 26, from the detail rows; the stored totals
        // and result are not read.
        QCOMPARE(linha(*f, kReceitasPrevidencia), QStringLiteral("155,00|465,00"));
        QCOMPARE(linha(*f, kDespesasPrevidencia), QStringLiteral("50,00|150,00"));
        QCOMPARE(linha(*f, kResultadoPrevidencia), QStringLiteral("105,00|315,00"));
        // Results: b/a only where a target is given.
        QCOMPARE(linha(*f, kNominal, 3), QStringLiteral("200,00|50,00|25,00"));
        QCOMPARE(linha(*f, kPrimario, 3), QStringLiteral("0,00|30,00|0,00"));
        // Unpaid commitments.
        QCOMPARE(linha(*f, linhaRestos(1), 4), QStringLiteral("110,00|220,00|330,00|440,00"));
        QCOMPARE(linha(*f, linhaRestos(2), 4), QStringLiteral("10,00|20,00|30,00|40,00"));
        QCOMPARE(linha(*f, linhaRestos(3), 4), QStringLiteral("0,00|0,00|0,00|0,00"));
        QCOMPARE(linha(*f, linhaRestos(6), 4), QStringLiteral("6,00|8,00|10,00|12,00"));
        QCOMPARE(linha(*f, linhaRestos(7), 4), QStringLiteral("1,00|2,00|3,00|4,00"));
        QCOMPARE(linha(*f, linhaRestos(11), 4), QStringLiteral("116,00|228,00|340,00|452,00"));
        // Credit operations and capital expense: up to the bimester, and what is left of the
        // forecast or dotation.
        QCOMPARE(linha(*f, kOperacoesCredito), QStringLiteral("80,00|420,00"));
        QCOMPARE(linha(*f, kDespesaCapital), QStringLiteral("15,00|285,00"));
        // Actuarial projection by year.
        QCOMPARE(linha(*f, kProjecaoReceitas, 4), QStringLiteral("10,00|20,00|30,00|40,00"));
        QCOMPARE(linha(*f, kProjecaoDespesas, 4), QStringLiteral("4,00|5,00|6,00|50,00"));
        QCOMPARE(linha(*f, kProjecaoResultado, 4), QStringLiteral("6,00|15,00|24,00|-10,00"));
        QCOMPARE(linha(*f, kAlienacao), QStringLiteral("11,00|12,00"));
        QCOMPARE(linha(*f, kAplicacao), QStringLiteral("13,00|14,00"));
        // Education: annex XI's totals and percentages, beside the legal minimums.
        const std::optional<anexo11::Totais> xi = anexo11::totais(BodyFixture::db(), bim, anexo11::Esfera::Municipal);
        QVERIFY(xi);
        QVERIFY(!xi->despesasXVI.isZero());
        QCOMPARE(linha(*f, kMde, 3), QStringList({xi->despesasXVI.format(), "25,00", xi->limite25.format()}).join(u'|'));
        QCOMPARE(linha(*f, kMde60, 3), QStringList({xi->minimo60Mde.format(), "60,00", xi->limite60Mde.format()}).join(u'|'));
        QCOMPARE(linha(*f, kFundef60, 3), QStringList({xi->magisterioIX.format(), "60,00", xi->limite60Fundef.format()}).join(u'|'));
        // Health: the municipal total row, the minimum of 2004 and the percentage applied V/I
        // (not the row's own percentage).
        QCOMPARE(linha(*f, kSaude, 3), QStringLiteral("321,00|15,00|39,00"));
        // The state government reads row 44.
        const std::optional<demonstrativo::Folha> g = figuras(BodyFixture::db(), bim, QStringLiteral("G001"));
        QVERIFY(g);
        QCOMPARE(linha(*g, kSaude, 3), QStringLiteral("999,00|15,00|39,00"));
    }

    // An empty bimester shows zeros everywhere, every line of the summary present.
    void emptyBimesterReadsZero()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        const std::optional<demonstrativo::Folha> f = figuras(BodyFixture::db(), BodyFixture::periodo(), QStringLiteral("P001"));
        QVERIFY(f);
        for (const CelulaTemp &c : celulasTemp()) {
            QVERIFY(f->campos().contains(c.campo));
            QCOMPARE(f->valor(c.campo, c.coluna), Money{});
        }
    }

    // The staging columns: 106, in the row's order, each naming one cell of the sheet.
    void stagingColumns()
    {
        const QVector<CelulaTemp> &c = celulasTemp();
        QCOMPARE(c.size(), 106);
        QStringList nomes;
        QSet<QPair<int, int>> celulas;
        for (const CelulaTemp &x : c) {
            nomes << QString::number(x.numero);
            celulas.insert({x.campo, x.coluna});
        }
        QCOMPARE(celulas.size(), 106);
        QCOMPARE(nomes.mid(0, 9).join(u' '), QStringLiteral("11 12 13 14 15 16 17 18 21"));
        QCOMPARE(nomes.mid(33, 12).join(u' '), QStringLiteral("71 72 73 74 75 76 77 78 79 710 711 712"));
        QCOMPARE(nomes.mid(74, 3).join(u' '), QStringLiteral("742 743 744"));
        QCOMPARE(nomes.mid(87, 12).join(u' '), QStringLiteral("101 102 103 104 105 106 107 108 109 1010 1011 1012"));
        QCOMPARE(nomes.last(), QStringLiteral("123"));
    }

    // Storing twice leaves one staging row and one balance row; a refused write leaves both
    // rows as they were.
    void saveReplacesAndFailsWhole()
    {
        QVERIFY(fx.abre(QStringLiteral("200403")));
        const QString bim = BodyFixture::periodo();
        demonstrativo::Folha f;
        f.define(kSaldoAnteriores, kNoBimestre, reais(20));
        f.define(kSaldoAnteriores, kAteOBimestre, reais(70));
        f.define(linhaRestos(11), 3, reais(452));
        QVERIFY(grava(BodyFixture::db(), bim, f));
        f.define(kDeficit, kAteOBimestre, reais(30));
        QVERIFY(grava(BodyFixture::db(), bim, f));
        const auto temp = [&bim] {
            return BodyFixture::rows(QStringLiteral("SELECT \"16\", \"18\", \"744\", \"121\" FROM tabAnexo22aTemp WHERE bimreferencia = ?"),
                                     {bim});
        };
        const auto saldos = [&bim] {
            return BodyFixture::rows(QStringLiteral("SELECT SaldoExercicioAnteNoBim, SaldoExercicioAnteAteBim FROM tabAnexo22aMovimento "
                                                    "WHERE BimReferencia = ?"),
                                     {bim});
        };
        const QList<QVariantList> antes = temp();
        QCOMPARE(antes.size(), 1);
        QCOMPARE(antes[0], (QVariantList{r(70), r(30), r(452), r(0)}));
        QCOMPARE(saldos(), (QList<QVariantList>{{r(20), r(70)}}));

        QVERIFY(insere(QStringLiteral("CREATE TRIGGER disco_cheio BEFORE INSERT ON tabAnexo22aMovimento "
                                      "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
        f.define(kSaldoAnteriores, kNoBimestre, reais(99));
        f.define(kDeficit, kAteOBimestre, reais(1));
        QVERIFY(!grava(BodyFixture::db(), bim, f));
        QCOMPARE(temp(), antes);
        QCOMPARE(saldos(), (QList<QVariantList>{{r(20), r(70)}}));
    }
};

KOVA_TEST_CLASS(TestAnexo22aDados)
#include "test_anexo22a_dados.moc"
