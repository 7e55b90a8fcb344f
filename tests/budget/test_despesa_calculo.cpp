// The expense tables keyed by composed codes without their windows: cutting codes, the checks of
// the code's parts, the sums of the earlier bimesters, the allotments of bimester 01, the order of
// the year's amounts and the precedence of annex I expense's row check.
#include "Database.h"
#include "DespesaCodificada.h"
#include "CorpoTeste.h"
#include "State.h"
#include "TestMain.h"

#include <QTest>

using namespace kova;
using test::Corpo;

namespace {

// Short form so the tables below can state every amount as a plain integer of whole units.
Money r(qint64 units) { return test::reais(units); }

// Valida ends any failing message with this line, so the expected texts in validaPrecedencia are
// built as message + kEsc.
const QString kEsc = QStringLiteral("\n Pressione 'Esc' para cancelar!");

// Inserts one expense row for a bimester and code; v goes in the column order noted at the
// ValoresDespesa cases (index 2 and 4 are the bimester's committed and settled amounts). It
// returns false when the insert fails, so each call sits in QVERIFY.
bool despesa(const QString &bim, const QString &codigo, std::array<qint64, 6> v)
{
    return test::insereLinha(tabelaDespesa(), bim, codigo, v);
}
bool despFunc(const QString &bim, const QString &codigo, std::array<qint64, 6> v)
{
    return test::insereLinha(tabelaDespFunc(), bim, codigo, v);
}

} // namespace

class TestDespesaCalculo : public QObject {
    Q_OBJECT
private slots:
    // A short code still yields every part: "3190" cuts to four entries with an empty element. The
    // function table cuts two digits, then three.
    void cortaCodigos()
    {
        QCOMPARE(tabelaDespesa().corta("319011"), (QStringList{"3", "1", "90", "11"}));
        QCOMPARE(tabelaDespesa().corta("3190"), (QStringList{"3", "1", "90", ""}));
        QCOMPARE(tabelaDespFunc().corta("10301"), (QStringList{"10", "301"}));
        QCOMPARE(tabelaDespesa().tamanhoCodigo(), 6);
        QCOMPARE(tabelaDespFunc().tamanhoCodigo(), 5);
        // Codes are joined as text: leading zeros stay.
        QCOMPARE(tabelaDespFunc().codigoSql("m."), QStringLiteral("m.Codigo_tabDespFuncFuncao || m.Codigo_tabDespFuncSubFuncao"));
    }

    void partesDoCodigoNosCatalogos()
    {
        Corpo c;
        // Part checks and descriptions read the catalogs, so a period must be open first.
        QVERIFY(c.abre("200401"));
        const struct {
            const TabelaCodificada *t;
            const char *codigo;
            QList<bool> validas;
        } casos[] = {
            {&tabelaDespesa(), "319011", {true, true, true, true}},
            {&tabelaDespesa(), "999999", {true, true, true, true}},
            {&tabelaDespesa(), "319098", {true, true, true, false}},
            {&tabelaDespesa(), "818811", {false, true, false, true}},
            {&tabelaDespesa(), "3190", {true, true, true, false}},
            {&tabelaDespesa(), "", {false, false, false, false}},
            {&tabelaDespFunc(), "01031", {true, true}},
            {&tabelaDespFunc(), "00031", {false, true}},
            {&tabelaDespFunc(), "01998", {true, false}},
        };
        // Each part is judged on its own: "818811" fails category and modality but passes group
        // and element. An empty part fails, so "3190" loses only its element and "" fails all
        // four. The function table's "00031" fails only its function.
        for (const auto &k : casos) {
            const auto v = partesValidas(*k.t, QString::fromLatin1(k.codigo));
            // An empty code still returns a list, all false, rather than no result.
            QVERIFY(v);
            QCOMPARE(*v, k.validas);
        }
        QCOMPARE(descricaoCodigo(tabelaDespesa(), "319011"), QStringLiteral("Vencimentos e Vantagens Fixas - Pessoal Civil"));
        QCOMPARE(descricaoCodigo(tabelaDespFunc(), "01031"), QStringLiteral("Ação Legislativa"));
        // A code shorter than the table's length has no description, even when its first part
        // matches a function.
        QCOMPARE(descricaoCodigo(tabelaDespFunc(), "01"), QString());
    }

    // The sums of the earlier bimesters of the year, per code and table.
    void calculaacumuladoPorBimestre()
    {
        Corpo c;
        // 200403 is the reference, so only 200401 and 200402 count as earlier.
        QVERIFY(c.abre("200403"));
        QVERIFY(despesa("200401", "319011", {0, 0, 100, 100, 40, 40}));
        QVERIFY(despesa("200402", "319011", {0, 0, 200, 300, 60, 100}));
        QVERIFY(despesa("200403", "319011", {0, 0, 999, 999, 999, 999}));
        QVERIFY(despesa("200306", "319011", {0, 0, 5000, 5000, 5000, 5000}));
        QVERIFY(despesa("200401", "319013", {0, 0, 1, 1, 1, 1}));
        QVERIFY(despFunc("200401", "01031", {0, 0, 100, 100, 10, 10}));
        QVERIFY(despFunc("200402", "01031", {0, 0, 200, 300, 20, 30}));
        const struct {
            const TabelaCodificada *t;
            const char *bim, *codigo;
            qint64 emp, liq;
        } casos[] = {
            {&tabelaDespesa(), "200403", "319011", 300, 100},
            {&tabelaDespesa(), "200402", "319011", 100, 40},
            {&tabelaDespesa(), "200401", "319011", 0, 0},
            {&tabelaDespesa(), "200404", "319011", 1299, 1099},
            {&tabelaDespesa(), "200403", "319013", 1, 1},
            {&tabelaDespesa(), "200403", "339030", 0, 0},
            {&tabelaDespFunc(), "200403", "01031", 300, 30},
            {&tabelaDespFunc(), "200403", "01032", 0, 0},
        };
        // Trace for 319011 at 200403: committed 100 + 200 = 300 and settled 40 + 60 = 100. The 999
        // row of 200403 itself is left out, and the 200306 row never counts because it belongs to
        // another year. At 200404 it is included: 100 + 200 + 999 = 1299 and 40 + 60 + 999 = 1099.
        for (const auto &k : casos) {
            const auto a = calculaacumulado(*k.t, QString::fromLatin1(k.bim), QString::fromLatin1(k.codigo));
            // A code with no earlier rows (339030, 01032) still gives a result, both amounts zero.
            QVERIFY(a);
            QCOMPARE(a->empenhado, r(k.emp));
            QCOMPARE(a->liquidado, r(k.liq));
        }
        // Two amounts in range whose sum is not: that sum is the invalid amount, the query runs.
        QVERIFY(despesa("200401", "339039", {0, 0, 500000000000000, 0, 0, 0}));
        QVERIFY(despesa("200402", "339039", {0, 0, 500000000000000, 0, 7, 0}));
        const auto fora = calculaacumulado(tabelaDespesa(), "200403", "339039");
        // Err().description is printed only to explain a failing run.
        QVERIFY2(fora, qPrintable(Err().description));
        QVERIFY(!fora->empenhado.isValid());
        // Only the overflowing column is invalid; the other column of the same rows still sums: 0
        // + 7 = 7.
        QCOMPARE(fora->liquidado, r(7));
    }

    void verificainicialLeOBimestre01()
    {
        Corpo c;
        QVERIFY(c.abre("200403"));
        // The 7, 7 row of 200402 shows that later bimesters never feed the initial and updated
        // allotments.
        QVERIFY(despesa("200401", "319011", {1000, 1200, 0, 0, 0, 0}));
        QVERIFY(despesa("200402", "319011", {7, 7, 0, 0, 0, 0}));
        // This row carries only the key columns, so 339030 has a row of bimester 01 with no
        // amounts. It must read as zero, just like 449052, which has no row at all.
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, "
                                   "Codigo_tabDespesaGrupoDespesa, Codigo_tabDespesaModalidadeAplicacao, "
                                   "Codigo_tabDespesaElementoDespesa) VALUES ('200401', '3', '3', '90', '30')"));
        const struct {
            const char *codigo;
            qint64 inicial, atualizada;
        } casos[] = {{"319011", 1000, 1200}, {"339030", 0, 0}, {"449052", 0, 0}};
        for (const auto &k : casos) {
            // The reference 200403 is passed, but the amounts come from the 200401 row.
            const auto d = verificainicial(tabelaDespesa(), "200403", QString::fromLatin1(k.codigo));
            QVERIFY(d);
            QCOMPARE(d->inicial, r(k.inicial));
            QCOMPARE(d->atualizada, r(k.atualizada));
        }
    }

    // Three comparisons run in a fixed order: settled against committed, settled against updated,
    // then committed against updated. The first failure returns its message; equal amounts pass,
    // and no failure gives an empty string. Trace {100, 50, 200}: 200 > 50 fails first, so liqEmp
    // is returned although 200 > 100 also holds.
    void ordemDosValoresPrimeiraFalhaVence()
    {
        const QString liqEmp = QStringLiteral("Valor Liquidado no Exercício não pode ser maior que Valor Empenhado no Exercício.");
        const QString liqAtu = QStringLiteral("Valor Liquidado no Exercício não pode ser maior que Valor Atualizado.");
        const QString empAtu = QStringLiteral("Valor Empenhado no Exercício não pode ser maior que Valor Atualizado.");
        const struct {
            qint64 atualizada, empExerc, liqExerc;
            QString esperado;
        } casos[] = {
            {100, 100, 100, {}},    {100, 50, 60, liqEmp}, {100, 50, 200, liqEmp}, // above both: only the first
            {100, 300, 200, liqAtu}, {100, 150, 0, empAtu}, {0, 0, 0, {}},
        };
        for (const auto &k : casos) {
            ValoresDespesa v;
            v.dotAtualizada = r(k.atualizada);
            v.empExercicio = r(k.empExerc);
            v.liqExercicio = r(k.liqExerc);
            QCOMPARE(ordemDosValores(v), k.esperado);
        }
    }

    // Valida: among the checks of the code, the reserve and bimester against year the last
    // failing one gives the message (with a line break); any failing order of the year's
    // amounts replaces it; the Esc line closes the text.
    void validaPrecedencia()
    {
        // The validity flags are passed in, not derived from the code, so "318811" is invalid only
        // because its list says so.
        const QList<bool> ok = {true, true, true, true};
        const QString modal = QStringLiteral("Código da Modalidade de Aplicação inválido.\n");
        const QString elem = QStringLiteral("Código do Elemento de Despesa inválido.\n");
        const QString empInf = QStringLiteral("O valor Empenhado no Exercício não pode ser inferior ao do Bimestre.\n");
        const QString liqInf = QStringLiteral("O valor Liquidado no Exercício não pode ser inferior ao do Bimestre.\n");
        const QString resEmpBim =
            QStringLiteral("Em Reserva de Contingência, o valor emp. no bimestre não pode ser diferente de nulo.\n");
        const QString resEmpExe =
            QStringLiteral("Em Reserva de Contingência, o valor emp. no exercício não pode ser diferente de nulo.\n");
        const QString resLiqExe =
            QStringLiteral("Em Reserva de Contingência, o valor liq. no exercício não pode ser diferente de nulo.\n");
        const QString liqEmp = QStringLiteral("Valor Liquidado no Exercício não pode ser maior que Valor Empenhado no Exercício.");
        const QString empAtu = QStringLiteral("Valor Empenhado no Exercício não pode ser maior que Valor Atualizado.");
        const struct {
            const char *nome;
            const char *codigo;
            QList<bool> validas;
            std::array<qint64, 6> v; // dot. inicial, atualizada, emp. bim, emp. exerc, liq. bim, liq. exerc
            QString esperado;
        } casos[] = {
            {"boa", "319011", ok, {100, 100, 50, 80, 20, 30}, {}},
            {"modalidade", "318811", {true, true, false, true}, {100, 100, 0, 0, 0, 0}, modal + kEsc},
            {"modalidade e elemento: o último", "318899", {true, true, false, false}, {0, 0, 0, 0, 0, 0}, elem + kEsc},
            {"modalidade e empenho inferior", "318811", {true, true, false, true}, {100, 100, 50, 40, 0, 0},
             empInf + kEsc},
            {"empenho e liquidação inferiores", "319011", ok, {100, 100, 50, 40, 30, 20}, liqInf + kEsc},
            {"modalidade e ordem do ano", "318811", {true, true, false, true}, {100, 100, 0, 10, 0, 20}, liqEmp + kEsc},
            {"inferior e ordem do ano", "319011", ok, {100, 50, 80, 70, 0, 0}, empAtu + kEsc},
            {"reserva e ordem do ano", "999999", ok, {0, 0, 5, 5, 0, 0}, empAtu + kEsc},
            {"reserva: empenho no bimestre, o último", "999999", ok, {0, 100, 5, 0, 0, 0}, resEmpBim + kEsc},
            {"reserva: empenho no exercício, o último", "999999", ok, {0, 100, 5, 5, 0, 0}, resEmpExe + kEsc},
            {"reserva: tudo zero", "999999", ok, {0, 0, 0, 0, 0, 0}, {}},
            {"reserva: liquidação no exercício", "999999", ok, {0, 10, 0, 10, 0, 10}, resLiqExe + kEsc},
            {"código curto", "31", {true, true, false, false}, {0, 0, 0, 0, 0, 0}, elem + kEsc},
        };
        for (const auto &k : casos) {
            // Aggregate order matches the column comment of the case struct, so each index lands
            // on the field it names.
            const ValoresDespesa v{r(k.v[0]), r(k.v[1]), r(k.v[2]), r(k.v[3]), r(k.v[4]), r(k.v[5])};
            const QString obtido = Valida(QString::fromLatin1(k.codigo), k.validas, v);
            // The case name is printed with the text obtained, so a failing row can be told apart
            // in the loop.
            QVERIFY2(obtido == k.esperado, qPrintable(QString::fromUtf8(k.nome) + QStringLiteral(": ") + obtido));
        }
    }
};

KOVA_TEST_CLASS(TestDespesaCalculo)
#include "test_despesa_calculo.moc"
