// Computations of annexes IV, VI, VIII and X: derivations in their order, the limits of each
// statement, where annex I's rows go, and what the loads read from the body database.
#include "Anexo04Dados.h"
#include "Anexo06Dados.h"
#include "Anexo08Dados.h"
#include "Anexo10Dados.h"
#include "Database.h"
#include "Fixture.h"
#include "State.h"
#include "TestMain.h"

#include <QTest>

using namespace kova;
using namespace kova::demonstrativo;

namespace {

// Builds a Money amount from whole units; the cent-edge cases use Money::fromCents instead, where
// 10000 cents equals reais(100).
Money reais(qint64 r) { return Money::fromUnits(r); }

// A body P001 with its period open and its databases opened as at start-up.
std::unique_ptr<test::Installation> orgao(const QString &periodo)
{
    // Returns nullptr when the body's databases fail to open, so each caller checks the pointer
    // with QVERIFY before touching dbOrgao().
    auto inst = std::make_unique<test::Installation>();
    inst->addBody("P001", "10001", true, periodo);
    if (!inst->openBody()) return nullptr;
    return inst;
}

void receita(const QString &bim, const QString &codigo, qint64 previsto, qint64 bimestre, qint64 exercicio)
{
    QVERIFY(execSql(dbOrgao(),
                    "INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoAtualizado, "
                    "ValorRealizadoBimestre, ValorRealizadoExercicio) VALUES (?, ?, ?, ?, ?)",
                    {bim, codigo, reais(previsto).toVariant(), reais(bimestre).toVariant(), reais(exercicio).toVariant()}));
}

void despesa(const QString &bim, const QString &codigo, qint64 dotacao, qint64 bimestre, qint64 exercicio)
{
    QVERIFY(execSql(dbOrgao(),
                    "INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, "
                    "Codigo_tabDespesaGrupoDespesa, Codigo_tabDespesaModalidadeAplicacao, Codigo_tabDespesaElementoDespesa, "
                    "ValorDotAtualizada, ValorLiqBimestre, ValorLiqExercicio) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    {bim, codigo.mid(0, 1), codigo.mid(1, 1), codigo.mid(2, 2), codigo.mid(4, 2), reais(dotacao).toVariant(),
                     reais(bimestre).toVariant(), reais(exercicio).toVariant()}));
}

} // namespace

// Annex IV tests: derivation order and results per column, the b-column limits with their messages
// and reporting order, and the carry of initial values from the previous bimester.
class TestAnexo04Calculo : public QObject {
    Q_OBJECT
private slots:
    // Each derived line is computed after the lines it reads: line 1 reads 2 and 15, which
    // are derived themselves, and the result reads both totals.
    void ordemDaDerivacao()
    {
        Folha f;
        const QList<QPair<int, qint64>> digitadas = {{4, 1}, {5, 2}, {6, 4}, {7, 8}, {9, 16}, {13, 32}, {14, 64},
                                                     {16, 128}, {17, 256}, {18, 512}, {19, 1024}, {21, 2048},
                                                     {22, 4096}, {24, 10}, {25, 20}, {29, 30}, {33, 40}, {37, 50}, {38, 60}};
        // Each column holds the same values times col+1, so a derivation that read a neighbouring
        // column would give the wrong multiple.
        for (int col = 0; col < anexo04::kColunas; ++col)
            for (const auto &[campo, v] : digitadas) f.define(campo, col, reais(v * (col + 1)));
        aplica(f, anexo04::derivacoes());
        for (int col = 0; col < anexo04::kColunas; ++col) {
            const qint64 k = col + 1;
            QCOMPARE(f.valor(3, col), reais(15 * k));
            QCOMPARE(f.valor(8, col), reais(16 * k));
            QCOMPARE(f.valor(2, col), reais(127 * k));
            QCOMPARE(f.valor(15, col), reais(896 * k));
            QCOMPARE(f.valor(1, col), reais((127 + 896 + 1024) * k));
            QCOMPARE(f.valor(20, col), reais(6144 * k));
            QCOMPARE(f.valor(anexo04::kTotalReceitas, col), reais(8191 * k));
            QCOMPARE(f.valor(23, col), reais(30 * k));
            QCOMPARE(f.valor(28, col), reais(30 * k));
            QCOMPARE(f.valor(32, col), reais(40 * k));
            QCOMPARE(f.valor(27, col), reais(70 * k));
            QCOMPARE(f.valor(36, col), reais(110 * k));
            QCOMPARE(f.valor(26, col), reais(180 * k));
            QCOMPARE(f.valor(anexo04::kTotalDespesas, col), reais(210 * k));
            QCOMPARE(f.valor(anexo04::kResultado, col), reais(7981 * k));
        }
    }

    // Each row types one cell against a zero column b. It gives the column expected to be refused,
    // or -1 when the value must pass, and the exact message.
    void verificaLinhas_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<int>("recusada"); // -1: accepted
        QTest::addColumn<QString>("mensagem");
        const QString bim = QStringLiteral(" Valor no Bimestre não pode ser maior que o previsto.");
        const QString acu = QStringLiteral(" Valor Acumulado não pode ser maior que o previsto.");
        QTest::newRow("line 16 c over b") << 16 << int(anexo04::kColC) << qint64(10000) << int(anexo04::kColC) << bim;
        QTest::newRow("line 14 d over b") << 14 << int(anexo04::kColD) << qint64(1) << int(anexo04::kColD) << acu;
        QTest::newRow("line 18 c over b") << 18 << int(anexo04::kColC) << qint64(1) << int(anexo04::kColC) << bim;
        QTest::newRow("line 13 unchecked") << 13 << int(anexo04::kColC) << qint64(10000) << -1 << QString();
        QTest::newRow("line 19 unchecked") << 19 << int(anexo04::kColC) << qint64(10000) << -1 << QString();
        QTest::newRow("column e unchecked") << 16 << int(anexo04::kColE) << qint64(10000) << -1 << QString();
    }
    void verificaLinhas()
    {
        QFETCH(int, campo);
        QFETCH(int, coluna);
        QFETCH(qint64, centavos);
        QFETCH(int, recusada);
        QFETCH(QString, mensagem);
        Folha f; // column b at 0,00
        f.define(campo, coluna, Money::fromCents(centavos));
        // verificaLimites returns nothing when every checked cell is within its limit, or the
        // first refused cell with its line, column and message.
        const auto r = verificaLimites(f, anexo04::limites());
        QCOMPARE(r.has_value(), recusada >= 0);
        if (!r) return;
        QCOMPARE(r->campo, campo);
        QCOMPARE(r->coluna, recusada);
        QCOMPARE(r->mensagem, mensagem);
    }

    // Equal amounts pass; column c is reported before column d of the same line, and the lines
    // in order.
    void verificaOrdem()
    {
        Folha f;
        f.define(17, anexo04::kColB, reais(100));
        f.define(17, anexo04::kColC, reais(100));
        f.define(17, anexo04::kColD, reais(100));
        // Equal amounts in b, c and d are not refused: the check is strictly greater-than.
        QVERIFY(!verificaLimites(f, anexo04::limites()));
        f.define(18, anexo04::kColD, reais(1));
        f.define(17, anexo04::kColD, reais(101));
        f.define(17, anexo04::kColC, reais(101));
        const auto r = verificaLimites(f, anexo04::limites());
        QVERIFY(r);
        QCOMPARE(r->campo, 17);
        QCOMPARE(r->coluna, int(anexo04::kColC));
    }

    // Loads annex IV's column a from the previous bimester's saved rows and sets achou when such
    // rows exist.
    void inicialAnterior()
    {
        auto inst = orgao("200402");
        QVERIFY(inst);
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabAnexo04Movimento (BimReferencia, Campo, Inicial, Atualizada) VALUES "
                                   "('200401', 4, ?, ?), ('200401', 39, ?, 0), ('200401', 40, ?, 0)",
                        {reais(10).toVariant(), reais(99).toVariant(), reais(-5).toVariant(), reais(7).toVariant()}));
        Folha f;
        bool achou = false;
        QVERIFY(anexo04::inicialAnterior(dbOrgao(), "200402", &f, &achou));
        QVERIFY(achou);
        QCOMPARE(f.valor(4, anexo04::kColA), reais(10));
        // Only Inicial goes into column a; the 99,00 saved in Atualizada is not copied into column
        // b.
        QCOMPARE(f.valor(4, anexo04::kColB), Money());
        QCOMPARE(f.valor(39, anexo04::kColA), reais(-5));
        QCOMPARE(f.valor(40, anexo04::kColA), Money()); // balances are not carried
        Folha g;
        // Bimester 01 has no earlier bimester, and 200403's predecessor 200402 has no saved rows.
        // Both calls still return true but leave achou false.
        QVERIFY(anexo04::inicialAnterior(dbOrgao(), "200401", &g, &achou));
        QVERIFY(!achou);
        QVERIFY(anexo04::inicialAnterior(dbOrgao(), "200403", &g, &achou));
        QVERIFY(!achou);
        // Each test that opened a body through orgao ends here, so the next test starts from a
        // fresh program state.
        resetProgramState();
    }
};

class TestAnexo06Calculo : public QObject {
    Q_OBJECT
private slots:
    // An empty list means the code feeds no annex VI line. The list is compared whole, so the
    // count and order of lines matter.
    void receitas_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QList<int>>("linhas");
        QTest::newRow("tax") << "11120200" << QList<int>{2};
        QTest::newRow("pension contribution") << "12102901" << QList<int>{4};
        QTest::newRow("other contribution") << "12200000" << QList<int>{5};
        QTest::newRow("patrimonial 131") << "13110000" << QList<int>{7};
        QTest::newRow("financial 132") << "13250000" << QList<int>{8};
        QTest::newRow("current transfers") << "17210000" << QList<int>{9};
        QTest::newRow("deduction") << "97210000" << QList<int>{9};
        QTest::newRow("active debt") << "19310000" << QList<int>{11};
        QTest::newRow("other current 14") << "14000000" << QList<int>{12};
        QTest::newRow("other current 19") << "19900000" << QList<int>{12};
        QTest::newRow("credit operations") << "21140000" << QList<int>{14};
        QTest::newRow("alienation") << "22100000" << QList<int>{16};
        QTest::newRow("loan amortization") << "23000000" << QList<int>{15};
        QTest::newRow("agreements") << "24710000" << QList<int>{18};
        QTest::newRow("other capital transfers") << "24210000" << QList<int>{19};
        QTest::newRow("other capital 25") << "25000000" << QList<int>{20};
        QTest::newRow("intra-budget 7") << "71000000" << QList<int>{20};
        QTest::newRow("nothing 10") << "10000000" << QList<int>{};
        QTest::newRow("nothing 20") << "20000000" << QList<int>{};
    }
    void receitas()
    {
        QFETCH(QString, codigo);
        QFETCH(QList<int>, linhas);
        QCOMPARE(anexo06::linhasReceita(codigo), linhas);
    }

    void despesas_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QList<int>>("linhas");
        QTest::newRow("personnel") << "319011" << QList<int>{23};
        QTest::newRow("interest") << "329021" << QList<int>{24};
        QTest::newRow("other current") << "339030" << QList<int>{25};
        QTest::newRow("investments") << "449052" << QList<int>{28};
        QTest::newRow("loans") << "459066" << QList<int>{30};
        QTest::newRow("paid-in capital") << "459064" << QList<int>{31};
        QTest::newRow("other financial") << "459065" << QList<int>{32};
        QTest::newRow("amortization") << "469071" << QList<int>{33};
        QTest::newRow("contingency") << "999999" << QList<int>{35};
        QTest::newRow("category 4 group 3") << "439000" << QList<int>{};
    }
    void despesas()
    {
        QFETCH(QString, codigo);
        QFETCH(QList<int>, linhas);
        // Splits the code the same way the despesa helper does.
        const CodigoDespesa c{codigo.mid(0, 1), codigo.mid(1, 1), codigo.mid(2, 2), codigo.mid(4, 2)};
        QCOMPARE(anexo06::linhasDespesa(c), linhas);
    }

    // VII at 100,00, XVII at 80,00 and line 36 at 5,00: the result is 25,00 in column c and
    // 20,00 in the others.
    void resultado()
    {
        Folha f;
        for (int c = 0; c < anexo06::kColunas; ++c) {
            f.define(2, c, reais(100));
            f.define(23, c, reais(80));
        }
        // The previous balance is typed in column c only, which is why only that column's result
        // differs.
        f.define(anexo06::kSaldoAnterior, anexo06::kColC, reais(5));
        aplica(f, anexo06::derivacoes());
        for (int c = 0; c < anexo06::kColunas; ++c) {
            QCOMPARE(f.valor(anexo06::kReceitasLiquidas, c), reais(100));
            QCOMPARE(f.valor(anexo06::kDespesasLiquidas, c), reais(80));
            QCOMPARE(f.valor(anexo06::kResultado, c), c == anexo06::kColC ? reais(25) : reais(20));
        }
    }

    // Every derived line from the detail lines.
    void derivadas()
    {
        Folha f;
        // Every line, derived ones included, starts at its own number; derivation overwrites the
        // derived lines. Literal sums below therefore mix detail numbers with already-derived
        // totals.
        for (int campo = 1; campo <= 35; ++campo) f.define(campo, anexo06::kColB, reais(campo));
        aplica(f, anexo06::derivacoes());
        const int b = anexo06::kColB;
        QCOMPARE(f.valor(3, b), reais(4 + 5));
        QCOMPARE(f.valor(6, b), reais(7 - 8));
        QCOMPARE(f.valor(10, b), reais(11 + 12));
        QCOMPARE(f.valor(1, b), reais(2 + 9 - 1 + 9 + 23));
        QCOMPARE(f.valor(17, b), reais(18 + 19));
        QCOMPARE(f.valor(13, b), reais(14 + 15 + 16 + 37 + 20));
        QCOMPARE(f.valor(21, b), reais(102 - 14 - 15 - 16));
        QCOMPARE(f.valor(22, b), reais(23 + 24 + 25));
        QCOMPARE(f.valor(26, b), reais(72 - 24));
        QCOMPARE(f.valor(29, b), reais(30 + 31 + 32));
        QCOMPARE(f.valor(27, b), reais(28 + 93 + 33));
        QCOMPARE(f.valor(34, b), reais(154 - 30 - 31 - 33));
        QCOMPARE(f.valor(anexo06::kDespesasLiquidas, b), reais(48 + 60 + 35));
    }

    // Each row types one cell, derives the sheet and asks whether a total went negative.
    void negativos_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<bool>("recusa");
        QTest::newRow("all zero") << 2 << 0 << qint64(0) << false;
        QTest::newRow("VII negative in d") << 8 << int(anexo06::kColD) << qint64(1) << true;   // 6 = 7 - 8
        QTest::newRow("XVII negative in a") << 23 << int(anexo06::kColA) << qint64(-1) << true; // imported negative
        // 5,00 of expense against no revenue only makes the result negative, and that alone is not
        // refused.
        QTest::newRow("result negative only") << 23 << int(anexo06::kColB) << qint64(500) << false;
    }
    void negativos()
    {
        QFETCH(int, linha);
        QFETCH(int, coluna);
        QFETCH(qint64, centavos);
        QFETCH(bool, recusa);
        Folha f;
        f.define(linha, coluna, Money::fromCents(centavos));
        aplica(f, anexo06::derivacoes());
        // totalNegativo reads cells through the lambda, so it sees the sheet after aplica.
        QCOMPARE(anexo06::totalNegativo([&](int c, int k) { return f.valor(c, k); }), recusa);
    }

    // Equal values pass; one cent more is refused, with the text of its column.
    void limites_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("b equal") << 23 << int(anexo06::kColB) << qint64(10000) << QString();
        QTest::newRow("b one cent more") << 23 << int(anexo06::kColB) << qint64(10001)
                                         << "Valor no Bimestre não pode ser superior ao Atualizado.";
        QTest::newRow("c one cent more") << 35 << int(anexo06::kColC) << qint64(10001)
                                         << "Valor no Acumulado não pode ser superior ao Atualizado.";
        QTest::newRow("revenue unchecked") << 2 << int(anexo06::kColB) << qint64(10001) << QString();
        QTest::newRow("column d unchecked") << 23 << int(anexo06::kColD) << qint64(10001) << QString();
    }
    void limites()
    {
        QFETCH(int, campo);
        QFETCH(int, coluna);
        QFETCH(qint64, centavos);
        QFETCH(QString, mensagem);
        Folha f;
        // Column a at 100,00 is the limit for the tested box.
        f.define(campo, anexo06::kColA, reais(100));
        f.define(campo, coluna, Money::fromCents(centavos));
        const auto limite = anexo06::limiteDaCaixa(campo, coluna);
        const auto r = limite ? verificaLimites(f, {*limite}) : std::nullopt;
        QCOMPARE(r ? r->mensagem : QString(), mensagem);
    }

    // Columns a to c from annex I; column d from the previous year's same bimester, line by
    // line; lines 36 and 39 from the first bimester.
    void carga()
    {
        auto inst = orgao("200403");
        QVERIFY(inst);
        receita("200403", "11120200", 1000, 100, 300);
        receita("200403", "11130500", 500, 50, 150);
        receita("200403", "97210000", -200, -20, -60);
        receita("200403", "21140000", 800, 0, 400);
        receita("200402", "11120200", 9999, 9999, 9999); // another bimester
        despesa("200403", "319011", 700, 70, 210);
        despesa("200403", "999999", 50, 0, 0);
        // The previous year's bimester 03 without line 2.
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabAnexo06Movimento (BimReferencia, Campo, ateBimAnoAtual) VALUES "
                                   "('200303', 1, ?), ('200303', 3, ?), ('200403', 4, ?), ('200401', 36, ?), ('200401', 39, ?)",
                        {reais(11).toVariant(), reais(33).toVariant(), reais(44).toVariant(), reais(5).toVariant(),
                         reais(9).toVariant()}));
        Folha f;
        QVERIFY(anexo06::importaAnexo1(dbOrgao(), "200403", f));
        QCOMPARE(f.valor(2, anexo06::kColA), reais(1500));
        QCOMPARE(f.valor(2, anexo06::kColB), reais(150));
        QCOMPARE(f.valor(2, anexo06::kColC), reais(450));
        QCOMPARE(f.valor(9, anexo06::kColC), reais(-60));
        QCOMPARE(f.valor(14, anexo06::kColA), reais(800));
        QCOMPARE(f.valor(23, anexo06::kColC), reais(210));
        QCOMPARE(f.valor(35, anexo06::kColA), reais(50));
        QCOMPARE(f.valor(2, anexo06::kColD), Money());
        QVERIFY(anexo06::anoAnterior(dbOrgao(), "200403", f));
        QCOMPARE(f.valor(1, anexo06::kColD), reais(11));
        QCOMPARE(f.valor(2, anexo06::kColD), Money());
        QCOMPARE(f.valor(3, anexo06::kColD), reais(33));
        QCOMPARE(f.valor(4, anexo06::kColD), Money());
        anexo06::Fixas fixas;
        QVERIFY(anexo06::linhasDoPrimeiroBimestre(dbOrgao(), "200403", &fixas));
        QCOMPARE(fixas.saldoAnterior, std::optional<Money>(reais(5)));
        QCOMPARE(fixas.meta, std::optional<Money>(reais(9)));
        // The same fixas that held 5 and 9 comes back empty for bimester 01, so the call clears
        // both fields when it finds nothing to carry.
        QVERIFY(anexo06::linhasDoPrimeiroBimestre(dbOrgao(), "200401", &fixas));
        QVERIFY(!fixas.saldoAnterior && !fixas.meta);
        resetProgramState();
    }
};

class TestAnexo08Calculo : public QObject {
    Q_OBJECT
private slots:
    // d := c - a; line 5 := 2 - (3 + 4); the difference := 1 - 5.
    void linhas()
    {
        Folha f;
        f.define(1, anexo08::kColA, reais(100));
        f.define(1, anexo08::kColC, reais(40));
        f.define(2, anexo08::kColA, reais(500));
        f.define(3, anexo08::kColA, reais(50));
        f.define(4, anexo08::kColA, reais(30));
        f.define(2, anexo08::kColC, reais(200));
        aplica(f, anexo08::derivacoes());
        QCOMPARE(f.valor(1, anexo08::kColD), reais(-60));
        QCOMPARE(f.valor(5, anexo08::kColA), reais(420));
        QCOMPARE(f.valor(5, anexo08::kColC), reais(200));
        QCOMPARE(f.valor(5, anexo08::kColD), reais(200 - 500 + 50 + 30));
        QCOMPARE(f.valor(anexo08::kDiferenca, anexo08::kColA), reais(100 - 420));
        QCOMPARE(f.valor(anexo08::kDiferenca, anexo08::kColD), reais(-60 - (-220)));
    }

    // b and c are typed in cents against column a at 100,00. When both are over, b is reported,
    // and both columns use the same message.
    void limites_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<qint64>("c");
        QTest::addColumn<int>("recusada"); // -1 none
        QTest::newRow("equal") << 1 << qint64(10000) << qint64(10000) << -1;
        QTest::newRow("b one cent more") << 2 << qint64(10001) << qint64(0) << int(anexo08::kColB);
        QTest::newRow("c one cent more") << 3 << qint64(0) << qint64(10001) << int(anexo08::kColC);
        QTest::newRow("b before c") << 4 << qint64(10001) << qint64(10001) << int(anexo08::kColB);
    }
    void limites()
    {
        QFETCH(int, campo);
        QFETCH(qint64, b);
        QFETCH(qint64, c);
        QFETCH(int, recusada);
        Folha f;
        // Every checked line gets column a at 100,00, so only the line under test can exceed its
        // limit.
        for (int l = 1; l <= 4; ++l) f.define(l, anexo08::kColA, reais(100));
        f.define(campo, anexo08::kColB, Money::fromCents(b));
        f.define(campo, anexo08::kColC, Money::fromCents(c));
        const auto r = verificaLimites(f, anexo08::limites());
        QCOMPARE(r ? r->coluna : -1, recusada);
        if (r) {
            QCOMPARE(r->campo, campo);
            QCOMPARE(r->mensagem, QStringLiteral("Valor no Bimestre não pode ser superior ao Atualizado."));
        }
    }

    // Several credit-operation rows add up in line 1; capital expense (category 4) in line 2,
    // current expense nowhere.
    void importaAnexo1()
    {
        auto inst = orgao("200402");
        QVERIFY(inst);
        receita("200402", "21140000", 1000, 100, 300);
        receita("200402", "21230000", 500, 50, 60);
        // The alienation code does not feed annex VIII, and neither does the current-expense row
        // 319011.
        receita("200402", "22100000", 70, 7, 7);
        despesa("200402", "449052", 800, 80, 90);
        despesa("200402", "469071", 200, 20, 30);
        despesa("200402", "319011", 5000, 500, 900);
        Folha f;
        QVERIFY(anexo08::importaAnexo1(dbOrgao(), "200402", f));
        QCOMPARE(f.valor(1, anexo08::kColA), reais(1500));
        QCOMPARE(f.valor(1, anexo08::kColB), reais(150));
        QCOMPARE(f.valor(1, anexo08::kColC), reais(360));
        QCOMPARE(f.valor(2, anexo08::kColA), reais(1000));
        QCOMPARE(f.valor(2, anexo08::kColB), reais(100));
        QCOMPARE(f.valor(2, anexo08::kColC), reais(120));
        QCOMPARE(f.valor(1, anexo08::kColD), Money());
        resetProgramState();
    }
};

class TestAnexo10Calculo : public QObject {
    Q_OBJECT
private slots:
    void nomes()
    {
        QCOMPARE(anexo10::nomeCaixa(3, anexo10::kColPrimeira), QStringLiteral("txt1ace3"));
        QCOMPARE(anexo10::nomeCaixa(6, anexo10::kColSegunda), QStringLiteral("txt2bdf6"));
        QCOMPARE(anexo10::nomeCaixa(8, anexo10::kColPrimeira), QStringLiteral("txt3ace8"));
        QCOMPARE(anexo10::nomeCaixa(8, anexo10::kColSaldo), QStringLiteral("txtsaldo8"));
    }

    // Lines 3, 4 and 6 from annex I: a code beginning 2210 goes to line 3, 2220 to line 4,
    // 2230 nowhere; expense of group 6 to line 6.
    void importaAnexo1()
    {
        auto inst = orgao("200404");
        QVERIFY(inst);
        // The first column takes the forecast (1000) and the second the year-to-date amount (400);
        // the bimester amount 111 is not used.
        receita("200404", "22100000", 1000, 111, 400);
        receita("200404", "22200000", 300, 1, 100);
        receita("200404", "22300000", 5000, 5000, 5000);
        receita("200404", "21100000", 5000, 5000, 5000);
        despesa("200404", "469071", 200, 20, 150);
        despesa("200404", "369071", 100, 10, 50);
        despesa("200404", "449052", 9000, 900, 900);
        Folha f;
        QVERIFY(anexo10::importaAnexo1(dbOrgao(), "200404", f));
        aplica(f, anexo10::derivacoes());
        QCOMPARE(f.valor(3, anexo10::kColPrimeira), reais(1000));
        QCOMPARE(f.valor(3, anexo10::kColSegunda), reais(400));
        // The balance column is first minus second: 1000 - 400 = 600.
        QCOMPARE(f.valor(3, anexo10::kColSaldo), reais(600));
        QCOMPARE(f.valor(4, anexo10::kColPrimeira), reais(300));
        QCOMPARE(f.valor(4, anexo10::kColSegunda), reais(100));
        for (int linha : {1, 2, anexo10::kTotalReceitas}) {
            QCOMPARE(f.valor(linha, anexo10::kColPrimeira), reais(1300));
            QCOMPARE(f.valor(linha, anexo10::kColSegunda), reais(500));
            QCOMPARE(f.valor(linha, anexo10::kColSaldo), reais(800));
        }
        QCOMPARE(f.valor(6, anexo10::kColPrimeira), reais(300));
        QCOMPARE(f.valor(6, anexo10::kColSegunda), reais(200));
        QCOMPARE(f.valor(7, anexo10::kColPrimeira), Money());
        QCOMPARE(f.valor(5, anexo10::kColSaldo), reais(100));
        QCOMPARE(f.valor(anexo10::kTotalDespesas, anexo10::kColSaldo), reais(100));
        resetProgramState();
    }

    // B 400,00, D 150,00 and e 100,00: f shows 250,00 and the current balance 350,00.
    void linha8()
    {
        Folha f;
        f.define(3, anexo10::kColSegunda, reais(400));
        f.define(6, anexo10::kColPrimeira, reais(150));
        f.define(6, anexo10::kColSegunda, reais(150));
        f.define(8, anexo10::kColPrimeira, reais(100));
        aplica(f, anexo10::derivacoes());
        QCOMPARE(f.valor(8, anexo10::kColSegunda), reais(250));
        QCOMPARE(f.valor(8, anexo10::kColSaldo), reais(350));
    }

    void limites_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<bool>("recusa");
        QTest::newRow("equal") << 6 << qint64(10000) << false;
        QTest::newRow("one cent more") << 6 << qint64(10001) << true;
        QTest::newRow("line 7") << 7 << qint64(10001) << true;
        QTest::newRow("revenue unchecked") << 3 << qint64(10001) << false;
    }
    void limites()
    {
        QFETCH(int, campo);
        QFETCH(qint64, centavos);
        QFETCH(bool, recusa);
        Folha f;
        f.define(campo, anexo10::kColPrimeira, reais(100));
        f.define(campo, anexo10::kColSegunda, Money::fromCents(centavos));
        const auto r = verificaLimites(f, anexo10::limites());
        QCOMPARE(r.has_value(), recusa);
        if (r) {
            QCOMPARE(r->coluna, int(anexo10::kColSegunda));
            // Every refusal reports the second column with this single message.
            QCOMPARE(r->mensagem, QStringLiteral(" Valor Liquidado não pode ser maior que o previsto."));
        }
    }
};

// Checks the bimester captions: ateOBimestre builds the period text from the bimester and a given
// year, and mesFinal gives the last month.
class TestPeriodosDemonstrativos : public QObject {
    Q_OBJECT
private slots:
    void captions_data()
    {
        QTest::addColumn<QString>("bim");
        QTest::addColumn<QString>("ate");
        QTest::addColumn<QString>("mes");
        // Bimester n ends in month 2n: 01 ends in February, 04 in August and 06 in December.
        QTest::newRow("01") << "200401" << "Jan a Fev/2004" << "FEVEREIRO";
        QTest::newRow("04") << "200404" << "Jan a Ago/2004" << "AGOSTO";
        QTest::newRow("06") << "200406" << "Jan a Dez/2004" << "DEZEMBRO";
        // Bimester 07 lies outside the year's six, and a 2003 bimester gives nothing for either
        // function while the year is 2004.
        QTest::newRow("outside") << "200407" << "" << "";
        QTest::newRow("previous year") << "200303" << "" << "";
    }
    void captions()
    {
        QFETCH(QString, bim);
        QFETCH(QString, ate);
        QFETCH(QString, mes);
        QCOMPARE(ateOBimestre(bim, QStringLiteral("2004")).value_or(QString()), ate);
        QCOMPARE(mesFinal(bim).value_or(QString()), mes);
        // The year in the caption comes from the second argument, not from the bimester: passing
        // 2003 changes only the year.
        if (!ate.isEmpty())
            QCOMPARE(*ateOBimestre(bim, QStringLiteral("2003")), QString(ate).replace("2004", "2003"));
    }
};

KOVA_TEST_CLASS(TestAnexo04Calculo)
KOVA_TEST_CLASS(TestAnexo06Calculo)
KOVA_TEST_CLASS(TestAnexo08Calculo)
KOVA_TEST_CLASS(TestAnexo10Calculo)
KOVA_TEST_CLASS(TestPeriodosDemonstrativos)

#include "test_demonstrativos.moc"
