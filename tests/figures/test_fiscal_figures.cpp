// The sheets of annexes XV to XIX and the totals of annex XX without any window: each
// statement's worked figures, the limits of each kind of body, annex XV's stored percentage and
// the readers that the statement of the legal limits uses.
#include "Anexo15Dados.h"
#include "Anexo16Dados.h"
#include "Anexo17Dados.h"
#include "Anexo18Dados.h"
#include "Anexo19Dados.h"
#include "Anexo20Dados.h"
#include "BodyFixture.h"
#include "Database.h"
#include "Fiscal.h"
#include "TestClasses.h"

#include <QTest>

using namespace kova;
using namespace kova::demonstrativo;
using test::BodyFixture;

namespace {
// reais builds whole units; valor parses a Brazilian-formatted text such as "465,50" and
// dereferences the result, and is given only texts that parse.
Money reais(qint64 v) { return Money::fromUnits(v); }
Money valor(const char *texto) { return *Money::parse(QString::fromUtf8(texto)); }
} // namespace

class TestFiscalFigures : public QObject {
    Q_OBJECT
    BodyFixture fx;

private slots:
    // Only cleanup is shared: the tests that touch the database open the fixture themselves, and
    // the others work on a Folha in memory.
    void cleanup() { fx.fecha(); }

    // Annex XV: the percentage and the two limits of each kind of body, from the net current
    // revenue; a kind without limits leaves lines 15 and 16 as they were.
    void personnelLimitsByKind_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("rcl");
        QTest::addColumn<QString>("percentual");
        QTest::addColumn<QString>("legal");
        QTest::addColumn<QString>("prudencial");
        QTest::addColumn<QString>("legenda16");
        // Each row's total expense is 500.000,00, so percentual is 500.000 over rcl; A and C get
        // limits of 54 % and 95 % of that (540.000,00, 513.000,00), B and I 6 %, D 6 % of
        // 2.000.000,00 = 120.000,00 at 25 %, F 49 %, H 2 %, and J 3 % of 3.000.000,00 = 90.000,00
        // at 16,67 %.
        QTest::newRow("A") << "A" << "1.000.000,00" << "50,00%" << "540.000,00" << "513.000,00"
                           << "LIMITE PRUDENCIAL (§ único, art. 22 da LRF) - 51,3 %";
        QTest::newRow("C") << "C" << "1.000.000,00" << "50,00%" << "540.000,00" << "513.000,00"
                           << "LIMITE PRUDENCIAL (§ único, art. 22 da LRF) - 51,3 %";
        QTest::newRow("B") << "B" << "1.000.000,00" << "50,00%" << "60.000,00" << "57.000,00"
                           << "LIMITE PRUDENCIAL (§ único, art. 22 da LRF) - 5,7 %";
        QTest::newRow("D") << "D" << "2.000.000,00" << "25,00%" << "120.000,00" << "114.000,00"
                           << "LIMITE PRUDENCIAL (§ único, art. 22 da LRF) - 5,7 %";
        QTest::newRow("I") << "I" << "1.000.000,00" << "50,00%" << "60.000,00" << "57.000,00"
                           << "LIMITE PRUDENCIAL (§ único, art. 22 da LRF) - 5,7 %";
        QTest::newRow("F") << "F" << "1.000.000,00" << "50,00%" << "490.000,00" << "465.500,00"
                           << "LIMITE PRUDENCIAL (§ único, art. 22 da LRF) - 46,55 %";
        QTest::newRow("H") << "H" << "1.000.000,00" << "50,00%" << "20.000,00" << "19.000,00"
                           << "LIMITE PRUDENCIAL (§ único, art. 22 da LRF) - 1,9 %";
        QTest::newRow("J") << "J" << "3.000.000,00" << "16,67%" << "90.000,00" << "85.500,00"
                           << "LIMITE PRUDENCIAL (§ único, art. 22 da LRF) - 2,85 %";
        // Kind G has no limits, so derive keeps the 7,00 and 8,00 defined beforehand and its
        // caption is A's; a zero revenue gives 0 % and zero limits.
        QTest::newRow("G keeps its limits") << "G" << "1.000.000,00" << "50,00%" << "7,00" << "8,00"
                                            << "LIMITE PRUDENCIAL (§ único, art. 22 da LRF) - 51,3 %";
        QTest::newRow("no revenue") << "A" << "0,00" << "0,00%" << "0,00" << "0,00"
                                    << "LIMITE PRUDENCIAL (§ único, art. 22 da LRF) - 51,3 %";
    }
    void personnelLimitsByKind()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, rcl);
        QFETCH(QString, percentual);
        QFETCH(QString, legal);
        QFETCH(QString, prudencial);
        QFETCH(QString, legenda16);
        // The limits are defined before derive so the kind G row can show them untouched; the
        // total is 450.000 active plus 50.000 inactive.
        const StatementSheet s = anexo15::statement(tipo);
        Folha f;
        f.define(anexo15::kPessoalAtivo, 0, reais(450000));
        f.define(anexo15::kInativos, 0, reais(50000));
        f.define(anexo15::kRcl, 0, *Money::parse(rcl));
        f.define(anexo15::kLimiteLegal, 0, reais(7));
        f.define(anexo15::kLimitePrudencial, 0, reais(8));
        s.derive(f);
        QCOMPARE(f.valor(anexo15::kDespesaTotal, 0), reais(500000));
        QCOMPARE(anexo15::textoPercentual(f.valor(anexo15::kPercentual, 0)), percentual);
        QCOMPARE(f.valor(anexo15::kLimiteLegal, 0).format(), legal);
        QCOMPARE(f.valor(anexo15::kLimitePrudencial, 0).format(), prudencial);
        QCOMPARE(anexo15::legendaLimitePrudencial(tipo), legenda16);
        // The legal caption is checked only for its fixed start, whatever the kind.
        QVERIFY(anexo15::legendaLimiteLegal(tipo).startsWith(QStringLiteral("LIMITE LEGAL (incisos I, II e III, art. 20 da LRF) - ")));
    }

    // A deduction typed in line 10 raises line 4 and lowers lines 1 and 12 by as much.
    void personnelDeductionsFlowOn()
    {
        // Before any deduction the total is 1.000 of active staff plus 10 of outsourcing, 1.010.
        const StatementSheet s = anexo15::statement(QStringLiteral("A"));
        Folha f;
        f.define(anexo15::kPessoalAtivo, 0, reais(1000));
        f.define(anexo15::kTerceirizacao, 0, reais(10));
        s.derive(f);
        QCOMPARE(f.valor(anexo15::kDespesaTotal, 0), reais(1010));
        // Deductions typed in 10 and 5 add up to 101; derive, run again on the same Folha, gives
        // 1.000 − 101 = 899 net and 899 + 10 = 909 total.
        f.define(10, 0, reais(100));
        f.define(5, 0, reais(1));
        s.derive(f);
        QCOMPARE(f.valor(anexo15::kNaoComputadas, 0), reais(101));
        QCOMPARE(f.valor(anexo15::kDespesaLiquida, 0), reais(899));
        QCOMPARE(f.valor(anexo15::kDespesaTotal, 0), reais(909));
    }

    void personnelCaptionOfTheMonths_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("bim");
        QTest::addColumn<QString>("legenda");
        // For kind A the caption spans twelve months ending at the period's last month: 200402
        // ends in April, giving Mai/2003 a Abr/2004, and 200404 gives Set/2003 a Ago/2004; C, D
        // and F show Jul/2003 a Jun/2004 at 200403 and the whole of 2004 at 200406, and C's first
        // bimester also gives the whole year.
        QTest::newRow("C third") << "C" << "200403" << "Jul/2003 a Jun/2004";
        QTest::newRow("D sixth") << "D" << "200406" << "Jan/2004 a Dez/2004";
        QTest::newRow("C first") << "C" << "200401" << "Jan/2004 a Dez/2004";
        QTest::newRow("A second") << "A" << "200402" << "Mai/2003 a Abr/2004";
        QTest::newRow("A fourth") << "A" << "200404" << "Set/2003 a Ago/2004";
        QTest::newRow("F sixth") << "F" << "200406" << "Jan/2004 a Dez/2004";
        QTest::newRow("B third") << "B" << "200403" << "JUL/2001 A JUN/2002";
    }
    void personnelCaptionOfTheMonths()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, bim);
        QFETCH(QString, legenda);
        QCOMPARE(anexo15::legendaPeriodo(tipo, bim), legenda);
    }

    // The one reader of line 14's stored percentage.
    void storedPercentageIsRead_data()
    {
        QTest::addColumn<QVariant>("gravado");
        QTest::addColumn<QString>("lido"); // empty: nothing
        // lePercentual accepts text with a percent sign, surrounding blanks, grouped thousands or
        // no sign, and an integer in money scale, where 123400 reads as 12,34; null or a text that
        // is not a number gives no value.
        QTest::newRow("window's form") << QVariant(QStringLiteral("12,34%")) << "12,34";
        QTest::newRow("blank around") << QVariant(QStringLiteral(" 50,00% ")) << "50,00";
        QTest::newRow("grouped") << QVariant(QStringLiteral("1.234,50%")) << "1.234,50";
        QTest::newRow("without sign") << QVariant(QStringLiteral("7,5")) << "7,50";
        QTest::newRow("money scale") << QVariant(qlonglong(123400)) << "12,34";
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc%")) << "";
    }
    void storedPercentageIsRead()
    {
        QFETCH(QVariant, gravado);
        QFETCH(QString, lido);
        const std::optional<Money> p = anexo15::lePercentual(gravado);
        // An absent value shows as an empty string, which is why an empty lido means nothing was
        // read.
        QCOMPARE(p ? p->format() : QString(), lido);
    }

    // The save keeps line 14 as the number it is (money scale, like the amounts), and the
    // captions of the kind in the catalogue; the reader of the limits gives the lines back, and
    // reads the text that earlier versions stored in line 14 too.
    void personnelSavedAndReadBack()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        // Kind F with 300 of staff over a revenue of 1.000 gives 30 %, a legal limit of 49 % = 490
        // and a prudential one of 95 % of that, 465,50; kPrimeiroRetorno holds 17 as typed.
        const StatementSheet s = anexo15::statement(QStringLiteral("F"));
        Folha f;
        f.define(anexo15::kPessoalAtivo, 0, reais(300));
        f.define(anexo15::kRcl, 0, reais(1000));
        f.define(anexo15::kPrimeiroRetorno, 0, reais(17));
        s.derive(f);
        QVERIFY(s.save(BodyFixture::db(), BodyFixture::periodo(), f));
        const QList<QVariantList> linha14 = BodyFixture::rows(
            QStringLiteral("SELECT Ult12Mes, typeof(Ult12Mes) FROM tabAnexo15Movimento WHERE BimReferencia = ? AND Campo = 14"),
            {BodyFixture::periodo()});
        QCOMPARE(linha14.size(), 1);
        QCOMPARE(linha14[0][0].toLongLong(), reais(30).raw());
        QCOMPARE(linha14[0][1].toString(), QStringLiteral("integer"));
        // The save writes 25 rows for the period.
        QCOMPARE(BodyFixture::rows(QStringLiteral("SELECT COUNT(*) FROM tabAnexo15Movimento WHERE BimReferencia = ?"),
                                   {BodyFixture::periodo()})[0][0].toInt(), 25);
        QCOMPARE(BodyFixture::rows(QStringLiteral("SELECT Descricao FROM tabAnexo15Campos WHERE Campo IN (15, 16) ORDER BY Campo"))
                     .value(1).value(0).toString(),
                 QStringLiteral("LIMITE PRUDENCIAL (§ único, art. 22 da LRF) - 46,55 %"));

        const std::optional<Folha> lidos = anexo15::figuras(BodyFixture::db(), BodyFixture::periodo());
        QVERIFY(lidos);
        QCOMPARE(lidos->campos(), (QList<int>{12, 14, 15, 16, 17, 18}));
        QCOMPARE(lidos->valor(anexo15::kDespesaTotal, 0), reais(300));
        QCOMPARE(lidos->valor(anexo15::kPercentual, 0), reais(30));
        QCOMPARE(lidos->valor(anexo15::kLimiteLegal, 0), reais(490));
        QCOMPARE(lidos->valor(anexo15::kLimitePrudencial, 0), valor("465,50"));
        QCOMPARE(lidos->valor(anexo15::kPrimeiroRetorno, 0), reais(17));
        // The UPDATE has no period filter; only 200402 has rows here.
        QVERIFY(BodyFixture::exec(QStringLiteral("UPDATE tabAnexo15Movimento SET Ult12Mes = '37,74%' WHERE Campo = 14")));
        QCOMPARE(anexo15::figuras(BodyFixture::db(), BodyFixture::periodo())->valor(anexo15::kPercentual, 0), valor("37,74"));
        const std::optional<Folha> vazio = anexo15::figuras(BodyFixture::db(), QStringLiteral("200401"));
        QVERIFY(vazio && vazio->campos().isEmpty());
    }

    // Annex XVI in each column: the deductions never below zero, the percentages of the net
    // current revenue (0 without one) and the limit, twice the revenue for the state.
    void debtPerColumn_data()
    {
        QTest::addColumn<bool>("estado");
        QTest::addColumn<QString>("limite");
        QTest::newRow("any body") << false << "1.200,00";
        QTest::newRow("state government") << true << "2.000,00";
    }
    void debtPerColumn()
    {
        QFETCH(bool, estado);
        QFETCH(QString, limite);
        // limiteDoEstado is true for G001 and false for P001.
        QVERIFY(anexo16::limiteDoEstado(QStringLiteral("G001")) && !anexo16::limiteDoEstado(QStringLiteral("P001")));
        const StatementSheet s = anexo16::statement(anexo16::kColunasQuadrimestre, estado);
        QCOMPARE(s.fields.size(), 4);
        Folha f;
        for (int c = 0; c < 4; ++c) {
            f.define(2, c, reais(300));
            f.define(9, c, reais(100));
            f.define(10, c, reais(50));
            f.define(14, c, reais(100));
            f.define(16, c, reais(300));
            f.define(anexo16::kRcl, c, c == 3 ? Money() : reais(1000));
        }
        f.define(15, 1, reais(250)); // column b: deductions 100 + 250 - 300 = 50
        s.derive(f);
        QCOMPARE(f.valor(8, 0), reais(150));
        QCOMPARE(f.valor(6, 0), reais(150));
        QCOMPARE(f.valor(anexo16::kDividaConsolidada, 0), reais(450));
        QCOMPARE(f.valor(anexo16::kDeducoes, 0), Money());
        QCOMPARE(f.valor(anexo16::kDcl, 0), reais(450));
        // Column 1: deductions of 50 give DCL 450 − 50 = 400, 40 % of the revenue.
        QCOMPARE(f.valor(anexo16::kDeducoes, 1), reais(50));
        QCOMPARE(f.valor(anexo16::kDcl, 1), reais(400));
        QCOMPARE(f.valor(anexo16::kPercentualDc, 0), reais(45));
        QCOMPARE(f.valor(anexo16::kPercentualDcl, 1), reais(40));
        // The limit is 1,2 times the revenue, 1.200,00, or twice it, 2.000,00, when estado is set.
        QCOMPARE(f.valor(anexo16::kLimite, 0).format(), limite);
        // Without revenue both percentages are zero.
        QCOMPARE(f.valor(anexo16::kPercentualDc, 3), Money());
        QCOMPARE(f.valor(anexo16::kPercentualDcl, 3), Money());
        // The semester layout has three columns, named by their fields.
        QCOMPARE(anexo16::statement(anexo16::kColunasSemestre, false).fields,
                 (QStringList{"SaldoExercAnt", "SaldoAte1Quad", "SaldoAte2Quad"}));
    }

    // Annex XVII: totals, the limit of 22 % and the percentage, 0 without a revenue.
    void guaranteesPerColumn()
    {
        const StatementSheet s = anexo17::statement(anexo17::kColunasQuadrimestre);
        Folha f;
        f.define(2, 1, reais(10));
        f.define(6, 1, reais(5));
        f.define(3, 2, reais(30000));
        f.define(5, 2, reais(20000));
        f.define(anexo17::kRcl, 2, reais(1000000));
        f.define(12, 3, reais(7));
        f.define(16, 3, reais(8));
        s.derive(f);
        QCOMPARE(f.valor(1, 1), reais(10));
        QCOMPARE(f.valor(4, 1), reais(5));
        QCOMPARE(f.valor(anexo17::kTotalGarantias, 1), reais(15));
        // A column with nothing typed totals zero, and column 1 without revenue has a zero
        // percentage.
        QCOMPARE(f.valor(anexo17::kTotalGarantias, 0), Money());
        QCOMPARE(f.valor(anexo17::kTotalGarantias, 2), reais(50000));
        QCOMPARE(f.valor(anexo17::kLimite, 2), reais(220000));
        QCOMPARE(f.valor(anexo17::kPercentual, 2), reais(5));
        QCOMPARE(f.valor(anexo17::kPercentual, 1), Money());
        QCOMPARE(f.valor(anexo17::kTotalContragarantias, 3), reais(15));
        // semZeroInicial drops the zero before the comma: 500 of 100.000 is 0,50 % shown as ",50",
        // a negative 0,25 as "-,25"; zero itself stays "0,00" and grouping is kept.
        QCOMPARE(fiscal::semZeroInicial(fiscal::percentual(reais(500), reais(100000))), QStringLiteral(",50"));
        QCOMPARE(fiscal::semZeroInicial(Money()), QStringLiteral("0,00"));
        QCOMPARE(fiscal::semZeroInicial(-fiscal::percentual(reais(1), reais(400))), QStringLiteral("-,25"));
        QCOMPARE(fiscal::semZeroInicial(reais(1234)), QStringLiteral("1.234,00"));
    }

    // The column whose net current revenue comes from annex III, by layout and period.
    void guaranteesRevenueColumn_data()
    {
        QTest::addColumn<bool>("quadrimestral");
        QTest::addColumn<QString>("bim");
        QTest::addColumn<int>("coluna"); // -1: none
        // The quadrimester layout takes the revenue only at even bimesters, 02 to column 1, 04 to
        // 2 and 06 to 3; the semester layout only at 03, to column 1; any other period yields no
        // column, mapped to −1 by value_or.
        QTest::newRow("quad 02") << true << "200402" << 1;
        QTest::newRow("quad 03") << true << "200403" << -1;
        QTest::newRow("quad 04") << true << "200404" << 2;
        QTest::newRow("quad 06") << true << "200406" << 3;
        QTest::newRow("sem 03") << false << "200403" << 1;
        QTest::newRow("sem 06") << false << "200406" << -1;
        QTest::newRow("sem 02") << false << "200402" << -1;
    }
    void guaranteesRevenueColumn()
    {
        QFETCH(bool, quadrimestral);
        QFETCH(QString, bim);
        QFETCH(int, coluna);
        QCOMPARE(anexo17::colunaDaRcl(quadrimestral, bim).value_or(-1), coluna);
    }

    // Annex XVIII's worked figures, and the caption of its column.
    void creditOperations()
    {
        const StatementSheet &s = anexo18::statement();
        Folha f;
        // Operations are 30.000 + 20.000 = 50.000 and the total adds the 5.000 anticipation; over
        // 1.000.000 these are 5 % and 0,50 %, and the limits are 16 % and 7 %, 160.000 and 70.000.
        f.define(2, 0, reais(30000));
        f.define(3, 0, reais(20000));
        f.define(anexo18::kAntecipacao, 0, reais(5000));
        f.define(anexo18::kRcl, 0, reais(1000000));
        s.derive(f);
        QCOMPARE(f.valor(anexo18::kOperacoes, 0), reais(50000));
        QCOMPARE(f.valor(anexo18::kTotal, 0), reais(55000));
        QCOMPARE(f.valor(anexo18::kPercentualOperacoes, 0), reais(5));
        QCOMPARE(fiscal::semZeroInicial(f.valor(anexo18::kPercentualAntecipacao, 0)), QStringLiteral(",50"));
        QCOMPARE(f.valor(anexo18::kLimiteOperacoes, 0), reais(160000));
        QCOMPARE(f.valor(anexo18::kLimiteAntecipacao, 0), reais(70000));
        // Deriving again with zero revenue drops both the percentage and the limit to zero.
        f.define(anexo18::kRcl, 0, Money());
        s.derive(f);
        QCOMPARE(f.valor(anexo18::kPercentualOperacoes, 0), Money());
        QCOMPARE(f.valor(anexo18::kLimiteOperacoes, 0), Money());
        // Kind C gets the semester caption and B the quadrimester one.
        QCOMPARE(anexo18::legendaColuna(QStringLiteral("C")), QStringLiteral("RECEITA REALIZADA ATÉ O SEMESTRE"));
        QCOMPARE(anexo18::legendaColuna(QStringLiteral("B")), QStringLiteral("RECEITA REALIZADA ATÉ O QUADRIMESTRE"));
    }

    // Annex XIX: the sufficiency, the pension scheme and the result from typed rows.
    void cashAvailability_data()
    {
        // Both columns list row and whole-unit amount in pairs; only the rows named in esperados
        // are checked.
        QTest::addColumn<QList<int>>("digitados"); // pairs of row and amount in units
        QTest::addColumn<QList<int>>("esperados"); // pairs of row and amount in units
        // Sufficiency: 1.500 in row 3 against 900 in row 14 puts 1.500 and 900 in the totals of
        // each side and leaves 600 in rows 21, 24 and 33, while 11 and 28 stay zero.
        QTest::newRow("sufficiency") << QList<int>{3, 1500, 14, 900}
                                     << QList<int>{1, 1500, 2, 1500, 10, 1500, 13, 900, 20, 900, 21, 600, 11, 0, 12, 1500, 22, 1500,
                                                   24, 600, 33, 600, 28, 0};
        // Insufficiency: 100 against 250 puts the 150 difference in rows 11 and 28, brings both
        // totals to 250 and leaves 21 and 33 at zero.
        QTest::newRow("insufficiency") << QList<int>{3, 100, 14, 250}
                                       << QList<int>{11, 150, 21, 0, 12, 250, 22, 250, 28, 150, 33, 0};
        QTest::newRow("equal sides") << QList<int>{5, 200, 16, 200, 25, 80, 29, 80}
                                     << QList<int>{4, 200, 15, 200, 11, 0, 21, 0, 26, 0, 30, 0, 28, 0, 33, 0};
        // Row 23 is taken from the 600 left over: 200 leaves 400 in 24 and 33, while 800 gives
        // −200 in 24, moves 200 to 28 and leaves 33 at zero.
        QTest::newRow("inscription below") << QList<int>{3, 1500, 14, 900, 23, 200}
                                           << QList<int>{24, 400, 33, 400, 28, 0};
        QTest::newRow("inscription above") << QList<int>{3, 1500, 14, 900, 23, 800}
                                           << QList<int>{24, -200, 28, 200, 33, 0};
        // Pension rows: 1.300 in 29 against 1.000 in 25 puts the 300 gap in rows 26 and 28, with
        // 1.300 in 27 and 31.
        QTest::newRow("pension shortfall") << QList<int>{25, 1000, 29, 1300}
                                           << QList<int>{26, 300, 30, 0, 27, 1300, 31, 1300, 28, 300, 33, 0};
        // Rows 9 and 19 keep what was typed but add nothing to the totals: row 1 is only the 5 of
        // row 8, and 21 is 5.
        QTest::newRow("hidden rows kept") << QList<int>{9, 70, 19, 80, 8, 5}
                                          << QList<int>{9, 70, 19, 80, 1, 5, 13, 0, 21, 5};
    }
    void cashAvailability()
    {
        QFETCH(QList<int>, digitados);
        QFETCH(QList<int>, esperados);
        Folha f;
        // An odd last element has no partner and is skipped.
        for (int i = 0; i + 1 < digitados.size(); i += 2) f.define(digitados[i], 0, reais(digitados[i + 1]));
        anexo19::statement().derive(f);
        // QVERIFY2 names the row and the value derive put there when a check fails.
        for (int i = 0; i + 1 < esperados.size(); i += 2)
            QVERIFY2(f.valor(esperados[i], 0) == reais(esperados[i + 1]),
                     qPrintable(QStringLiteral("row %1: %2").arg(esperados[i]).arg(f.valor(esperados[i], 0).format())));
    }

    // Annex XX: the bimester's totals by group, in one query; other bimesters and types apart.
    void unpaidCommitmentTotals()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        // Each inserted row carries v, 2v, 3v, 4v and 5v in its five amount columns.
        const QString ins = QStringLiteral("INSERT INTO tabAnexo20Movimento (BimReferencia, Seq, Codigo_Adm, Orgao, Exercicios_Anteriores, "
                                           "Exercicio_Atual, Exercicio_Atual_NP, Suficiencia, Nao_Inscritos) VALUES (?, ?, ?, 'x', ?, ?, ?, ?, ?)");
        const auto linha = [&](const char *bim, int seq, const char *adm, qint64 v) {
            QVERIFY(BodyFixture::exec(ins, {QString::fromLatin1(bim), seq, QString::fromLatin1(adm), reais(v).toVariant(),
                                            reais(2 * v).toVariant(), reais(3 * v).toVariant(), reais(4 * v).toVariant(),
                                            reais(5 * v).toVariant()}));
        };
        // Codes 01 and 02 add up in administracao and 03 in destinacao: first column 10 + 1 = 11,
        // fifth 5 × 11 = 55; 03's two rows give 2 × 300 = 600 and 4 × 300 = 1.200; the 200401 row
        // counts nowhere.
        linha("200402", 1, "01", 10);
        linha("200402", 1, "02", 1);
        linha("200402", 1, "03", 100);
        linha("200402", 2, "03", 200);
        linha("200401", 1, "01", 1000);
        const std::optional<anexo20::Totais> t = anexo20::totais(BodyFixture::db(), BodyFixture::periodo());
        QVERIFY(t);
        QCOMPARE(t->administracao[0], reais(11));
        QCOMPARE(t->administracao[4], reais(55));
        QCOMPARE(t->destinacao[1], reais(600));
        QCOMPARE(t->destinacao[3], reais(1200));
        // A bimester without rows still gives totals, all zero.
        const std::optional<anexo20::Totais> vazio = anexo20::totais(BodyFixture::db(), QStringLiteral("200403"));
        QVERIFY(vazio);
        QCOMPARE(vazio->administracao[0], Money());
        QCOMPARE(vazio->destinacao[4], Money());
    }

    // The readers of annexes XVI, XVII and XVIII: the lines the statement of the limits needs,
    // in every column, from one query each; a line without a row stays absent.
    void limitReaders()
    {
        QVERIFY(fx.abre(QStringLiteral("200404")));
        // Each table gets lines the reader keeps and, for XVI and XVIII, one it leaves out, 3 and
        // 2, so campos lists only 21 and 24, 7 and 10, 1 and 8.
        QVERIFY(BodyFixture::exec(QStringLiteral("INSERT INTO tabAnexo16Movimento (BimReferencia, Campo, SaldoExercAnt, SaldoAte1Quad, "
                                                 "SaldoAte2Quad) VALUES ('200404', 21, 1, 2, 3), ('200404', 24, 4, 5, 6), "
                                                 "('200404', 3, 9, 9, 9)")));
        QVERIFY(BodyFixture::exec(QStringLiteral("INSERT INTO tabAnexo17Movimento (BimReferencia, Campo, SaldoAnterior, AteQuadri1, "
                                                 "AteQuadri2, AteQuadri3) VALUES ('200404', 7, 1, 2, 3, 4), ('200404', 10, 5, 6, 7, 8)")));
        QVERIFY(BodyFixture::exec(QStringLiteral("INSERT INTO tabAnexo18Movimento (BimReferencia, Campo, AteQuadrimestre) "
                                                 "VALUES ('200404', 1, 10), ('200404', 8, 80), ('200404', 2, 20)")));
        const std::optional<Folha> xvi = anexo16::figuras(BodyFixture::db(), BodyFixture::periodo());
        QVERIFY(xvi);
        QCOMPARE(xvi->campos(), (QList<int>{21, 24}));
        // Stored amounts are read as raw Money, unscaled: 6 in the third column comes back as raw
        // 6.
        QCOMPARE(xvi->valor(24, 2).raw(), 6);
        QCOMPARE(xvi->valor(21, 3), Money()); // the semester layout leaves it empty
        const std::optional<Folha> xvii = anexo17::figuras(BodyFixture::db(), BodyFixture::periodo());
        QVERIFY(xvii);
        QCOMPARE(xvii->campos(), (QList<int>{7, 10}));
        // Annex XVII reads four columns, so column 3 holds AteQuadri3's 8.
        QCOMPARE(xvii->valor(10, 3).raw(), 8);
        const std::optional<Folha> xviii = anexo18::figuras(BodyFixture::db(), BodyFixture::periodo());
        QVERIFY(xviii);
        QCOMPARE(xviii->campos(), (QList<int>{1, 8}));
        // Annex XVIII has the single column AteQuadrimestre, read into column 0.
        QCOMPARE(xviii->valor(8, 0).raw(), 80);
    }
};

KOVA_TEST_CLASS(TestFiscalFigures)
#include "test_fiscal_figures.moc"
