// Annex III computations: month captions, the pivot of the stored rows, the group sums of a
// typed cell, the forecast rules from annex I, and what opening and storing write.
#include "Anexo03Dados.h"
#include "Database.h"
#include "Fixture.h"
#include "State.h"
#include "TestMain.h"

#include <QTest>

using namespace kova;
using namespace kova::anexo03;

namespace {

// The municipal lines in their order, with their group flags.
QVector<Linha> linhasMunicipais()
{
    const QList<QPair<const char *, bool>> codigos = {
        {"1", true},    {"11", true},  {"116", false}, {"117", false}, {"118", false}, {"119", false},
        {"1191", false}, {"12", false}, {"13", false},  {"14", false},  {"15", false},  {"16", false},
        {"17", false},  {"18", false}, {"2", true},    {"22", true},   {"221", false}, {"222", false},
        {"23", false},  {"25", false}, {"3", true}};
    QVector<Linha> out;
    for (const auto &[c, g] : codigos) {
        Linha l;
        l.campo = QString::fromLatin1(c);
        l.grupo = g;
        out << l;
    }
    return out;
}

int pos(const QVector<Linha> &l, const char *campo)
{
    for (int i = 0; i < l.size(); ++i)
        if (l[i].campo == QLatin1String(campo)) return i;
    return -1;
}

Money reais(qint64 r) { return Money::fromUnits(r); }

} // namespace

class TestAnexo03Calculo : public QObject {
    Q_OBJECT
private slots:
    void cabecalhos_data()
    {
        QTest::addColumn<QString>("bim");
        QTest::addColumn<QString>("primeiro");
        QTest::addColumn<QString>("ultimo");
        QTest::addColumn<QString>("penultimo");
        QTest::newRow("bimester 01") << "200401" << "03/2003" << "02/2004" << "01/2004";
        QTest::newRow("bimester 03") << "200403" << "07/2003" << "06/2004" << "05/2004";
        QTest::newRow("bimester 06") << "200406" << "01/2004" << "12/2004" << "11/2004";
    }
    void cabecalhos()
    {
        QFETCH(QString, bim);
        QFETCH(QString, primeiro);
        QFETCH(QString, ultimo);
        QFETCH(QString, penultimo);
        const QStringList c = cabecalhoMeses(bim);
        QCOMPARE(c.size(), 12);
        QCOMPARE(c.first(), primeiro);
        QCOMPARE(c.last(), ultimo);
        QCOMPARE(c[10], penultimo);
        QCOMPARE(chaveMes(c.last()), QString(ultimo).remove('/'));
    }

    void chavesDoBimestre()
    {
        Dados d(QStringLiteral("200403"), true);
        QCOMPARE(d.chaveTot(), QStringLiteral("TOT03"));
        QCOMPARE(d.chavePA(), QStringLiteral("PA03"));
        QCOMPARE(d.chavesMeses().last(), QStringLiteral("062004"));
        QCOMPARE(d.chavesMeses().first(), QStringLiteral("072003"));
    }

    // Rows of the period's keys go into their cells whatever their letter case; rows of other
    // months, other bimesters' totals and unknown lines are left out.
    void pivot()
    {
        QVector<Linha> l = linhasMunicipais();
        const QStringList meses = cabecalhoMeses(QStringLiteral("200402"));
        QStringList chaves;
        for (const QString &m : meses) chaves << chaveMes(m);
        const QVector<Movimento> mov = {
            {"116", "052003", reais(10)},  // first month shown in bimester 02
            {"116", "042004", reais(20)},  // last month
            {"116", "042003", reais(99)},  // before the twelve months
            {"116", "tot02", reais(30)},   // lower-case total key
            {"116", "TOT01", reais(77)},   // another bimester's total
            {"116", "pa02", reais(40)},
            {"999", "042004", reais(55)},  // no such line
        };
        pivota(l, chaves, chaveTotal("02"), chavePrevisao("02"), mov);
        const Linha &iptu = l[pos(l, "116")];
        QCOMPARE(iptu.meses[0], reais(10));
        QCOMPARE(iptu.meses[11], reais(20));
        QCOMPARE(iptu.total, reais(30));
        QCOMPARE(iptu.previsao, reais(40));
        QCOMPARE(iptu.somaMeses(), reais(30));
    }

    // A typed month changes its own part's group lines and line 3, nothing else.
    void somaGrupos_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QStringList>("mudadas");
        QTest::newRow("tax line") << "116" << QStringList{"11", "1", "3"};
        QTest::newRow("other tax") << "1191" << QStringList{"11", "1", "3"};
        QTest::newRow("transfers") << "17" << QStringList{"11", "1", "3"};
        QTest::newRow("pension 221") << "221" << QStringList{"22", "2", "3"};
        QTest::newRow("deduction 25") << "25" << QStringList{"22", "2", "3"};
    }
    void somaGrupos()
    {
        QFETCH(QString, campo);
        QFETCH(QStringList, mudadas);
        QVector<Linha> l = linhasMunicipais();
        l[pos(l, campo.toLatin1())].meses[11] = reais(100);
        QStringList got;
        for (int i : anexo03::somaGrupos(l, pos(l, campo.toLatin1()), 11)) got << l[i].campo;
        QCOMPARE(got, mudadas);
    }

    // Worked example: IPTU 1.000, transfers 5.000, pension contributions 300 + 200 and the
    // FUNDEF deduction 400 in one month.
    void somaGruposValores()
    {
        QVector<Linha> l = linhasMunicipais();
        const int col = 11;
        const QList<QPair<const char *, qint64>> typed = {{"116", 1000}, {"17", 5000}, {"221", 300}, {"222", 200}, {"25", 400}};
        for (const auto &[c, v] : typed) {
            l[pos(l, c)].meses[col] = reais(v);
            anexo03::somaGrupos(l, pos(l, c), col);
        }
        QCOMPARE(l[pos(l, "11")].meses[col], reais(1000));
        QCOMPARE(l[pos(l, "1")].meses[col], reais(6000));
        QCOMPARE(l[pos(l, "22")].meses[col], reais(500));
        QCOMPARE(l[pos(l, "2")].meses[col], reais(900)); // 22 counts once, through 221 and 222
        QCOMPARE(l[pos(l, "3")].meses[col], reais(5100));
        QCOMPARE(l[pos(l, "3")].meses[col - 1], Money()); // other months untouched
        // The forecast column follows the same sums.
        l[pos(l, "13")].previsao = reais(70);
        anexo03::somaGrupos(l, pos(l, "13"), kColPrevisao);
        QCOMPARE(l[pos(l, "1")].previsao, reais(70));
        QCOMPARE(l[pos(l, "3")].previsao, reais(70));
    }

    void linhasTotalizadas()
    {
        const QVector<Linha> l = linhasMunicipais();
        QStringList got;
        for (int i : anexo03::linhasTotalizadas(l, pos(l, "13"))) got << l[i].campo;
        QCOMPARE(got, (QStringList{"1", "11", "2", "22", "3", "13"}));
        got.clear();
        for (int i : anexo03::linhasTotalizadas(l, pos(l, "22"))) got << l[i].campo;
        QCOMPARE(got, (QStringList{"1", "11", "2", "22", "3"}));
    }

    void previsao_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("IPTU") << "11120200" << QStringList{"1", "11", "116"};
        QTest::newRow("ITBI") << "11120800" << QStringList{"1", "11", "117"};
        QTest::newRow("ISS") << "11130500" << QStringList{"1", "11", "118"};
        QTest::newRow("IRRF") << "11120400" << QStringList{"1", "11", "119"};
        QTest::newRow("other tax") << "11129900" << QStringList{"1", "11", "1191"};
        QTest::newRow("contributions") << "12200000" << QStringList{"1", "12"};
        QTest::newRow("pension up to 06") << "12102906" << QStringList{"1", "12", "22", "221"};
        QTest::newRow("pension after 06") << "12102907" << QStringList{"1", "12", "22", "222"};
        QTest::newRow("pension low") << "12102901" << QStringList{"1", "12", "22", "221"};
        QTest::newRow("compensation") << "12104600" << QStringList{"1", "12", "23"};
        QTest::newRow("patrimonial") << "13110000" << QStringList{"1", "13"};
        QTest::newRow("transfers") << "17210000" << QStringList{"1", "17"};
        QTest::newRow("other current 18") << "18000000" << QStringList{"1", "18"};
        QTest::newRow("other current 19") << "19310000" << QStringList{"1", "18"};
        QTest::newRow("deduction") << "97210000" << QStringList{"25"};
        QTest::newRow("capital") << "21140000" << QStringList{};
        QTest::newRow("short code") << "1" << QStringList{"1"};
    }
    void previsao()
    {
        QFETCH(QString, codigo);
        QFETCH(QStringList, linhas);
        QCOMPARE(linhasPrevisao(codigo), linhas);
    }
};

// What the window stores, on a municipal body's database.
class TestAnexo03Gravacao : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Installation> inst;

    void abre(const QString &sigla, const QString &periodo)
    {
        inst = std::make_unique<test::Installation>();
        inst->addBody(sigla, "10001", true, periodo);
        QVERIFY(inst->openBody(sigla, "10001"));
    }
    static Money linha(const QString &campo, const QString &chave)
    {
        return Money::fromVariant(scalar(dbOrgao(), "SELECT valor FROM tabAnexo03Movimento WHERE campo = ? AND AnoMes = ?",
                                         {campo, chave}));
    }
    static int conta(const QString &sql) { return scalar(dbOrgao(), sql).toInt(); }
    static void receita(const QString &codigo, qint64 previsto)
    {
        QVERIFY(execSql(dbOrgao(),
                        "INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoAtualizado) "
                        "VALUES (?, ?, ?)",
                        {gBimReferencia, codigo, Money::fromUnits(previsto).toVariant()}));
    }

private slots:
    void cleanup()
    {
        inst.reset();
        resetProgramState();
    }

    // The forecast lines from annex I, the deductions negated into line 25; a line without
    // revenue keeps what was typed.
    void importaPA()
    {
        abre("P001", "200403");
        receita("11120200", 1000);
        receita("11129900", 50);
        receita("12102901", 30);
        receita("12102910", 20);
        receita("17210000", 400);
        receita("97210000", -80);
        receita("97220000", -20);
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('118', 'PA03', ?)",
                        {Money::fromUnits(7).toVariant()}));
        Dados d(gBimReferencia, true);
        QVERIFY(d.importaPA());
        const QList<QPair<const char *, qint64>> esperado = {
            {"1", 1500}, {"11", 1050}, {"116", 1000}, {"1191", 50}, {"12", 50}, {"22", 50},
            {"221", 30}, {"222", 20},  {"17", 400},   {"25", 100},  {"118", 7}};
        for (const auto &[campo, v] : esperado) QCOMPARE(linha(campo, "PA03"), Money::fromUnits(v));
        QCOMPARE(conta("SELECT count(*) FROM tabAnexo03Movimento WHERE campo IN ('117', '13', '23', '2', '3')"), 0);
    }

    // Opening writes every line's current months, total and forecast; a second opening writes
    // the same rows again. The previous months typed earlier enter the total.
    void aberturaReescreve()
    {
        abre("P001", "200402");
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES "
                                   "('116', '012004', ?), ('116', '052003', ?), ('116', '042003', ?)",
                        {reais(100).toVariant(), reais(10).toVariant(), reais(999).toVariant()}));
        Dados d(gBimReferencia, true);
        QVERIFY(d.carrega());
        QCOMPARE(d.linhas.size(), 21); // the municipal lines
        QCOMPARE(d.linhas.first().campo, QStringLiteral("1"));
        QCOMPARE(d.linhas.last().campo, QStringLiteral("3"));
        QCOMPARE(linha("116", "TOT02"), reais(110));
        QCOMPARE(d.linhas[d.posicao("116")].total, reais(110));
        for (const char *k : {"032004", "042004", "TOT02", "PA02"})
            QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM tabAnexo03Movimento WHERE AnoMes = '%1'").arg(k)), 21);
        const int antes = conta("SELECT count(*) FROM tabAnexo03Movimento");
        const QString conteudo = scalar(dbOrgao(), "SELECT group_concat(campo || AnoMes || valor, ';') FROM "
                                                   "(SELECT * FROM tabAnexo03Movimento ORDER BY campo, AnoMes)").toString();
        Dados outra(gBimReferencia, true);
        QVERIFY(outra.carrega());
        QCOMPARE(conta("SELECT count(*) FROM tabAnexo03Movimento"), antes);
        QCOMPARE(scalar(dbOrgao(), "SELECT group_concat(campo || AnoMes || valor, ';') FROM "
                                   "(SELECT * FROM tabAnexo03Movimento ORDER BY campo, AnoMes)").toString(),
                 conteudo);
    }

    // A state body sees the state lines.
    void linhasDoEstado()
    {
        abre("G001", "200401");
        Dados d(gBimReferencia, false);
        QVERIFY(d.carrega());
        QVERIFY(d.posicao("111") >= 0);
        QVERIFY(d.posicao("21") >= 0);
        QCOMPARE(d.posicao("116"), -1);
    }

    // A typed month stores the cell, its group lines and line 3, with their twelve-month
    // totals; the net current revenue is then found under line 3 and "tot" in any case.
    void celulaGravaGruposETotal()
    {
        abre("P001", "200403");
        Dados d(gBimReferencia, true);
        QVERIFY(d.carrega());
        QVERIFY(d.gravaCelula(d.posicao("116"), 11, reais(1000)));
        QVERIFY(d.gravaCelula(d.posicao("17"), 10, reais(5000)));
        QVERIFY(d.gravaCelula(d.posicao("221"), 11, reais(300)));
        QCOMPARE(linha("116", "062004"), reais(1000));
        QCOMPARE(linha("11", "062004"), reais(1000));
        QCOMPARE(linha("1", "062004"), reais(1000));
        QCOMPARE(linha("1", "052004"), reais(5000));
        QCOMPARE(linha("22", "062004"), reais(300));
        QCOMPARE(linha("2", "062004"), reais(300));
        QCOMPARE(linha("3", "062004"), reais(700));
        QCOMPARE(linha("3", "052004"), reais(5000));
        QCOMPARE(linha("3", "TOT03"), reais(5700));
        QCOMPARE(linha("116", "TOT03"), reais(1000));
        QCOMPARE(receitaCorrenteLiquida(dbOrgao(), gBimReferencia), reais(5700));
        QCOMPARE(Money::fromVariant(scalar(dbOrgao(), "SELECT valor FROM tabAnexo03Movimento WHERE campo = '3' AND AnoMes = 'tot03'")),
                 reais(5700));
        // A cleared cell is stored as 0.
        QVERIFY(d.gravaCelula(d.posicao("116"), 11, Money()));
        QCOMPARE(linha("116", "062004"), Money());
        QCOMPARE(linha("3", "TOT03"), reais(4700));
    }

    // A store that fails leaves the table and the lines as they were.
    void celulaFalhaDesfaz()
    {
        abre("P001", "200403");
        Dados d(gBimReferencia, true);
        QVERIFY(d.carrega());
        QVERIFY(d.gravaCelula(d.posicao("116"), 11, reais(10)));
        QVERIFY(execSql(dbOrgao(), "CREATE TRIGGER recusa BEFORE UPDATE ON tabAnexo03Movimento WHEN NEW.campo = '3' "
                                   "BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
        QVERIFY(!d.gravaCelula(d.posicao("116"), 11, reais(20)));
        QCOMPARE(linha("116", "062004"), reais(10));
        QCOMPARE(linha("1", "062004"), reais(10));
        QCOMPARE(d.linhas[d.posicao("116")].meses[11], reais(10));
        QCOMPARE(d.linhas[d.posicao("3")].meses[11], reais(10));
    }

    // IPTU at 600.000.000.000.000,00 in May and June of bimester 03, and totals stored before:
    // each figure is computed on its own. The group lines and line 3 of the two months are the
    // sums of their lines, in range, and stored; the twelve-month totals of IPTU, its groups and
    // line 3 leave the range: they are out of range in the lines and never stored, and no total
    // stored before stays in their place (no stale net current revenue); every other line's
    // total is stored as ever.
    void totaisForaDaFaixa()
    {
        abre("P001", "200403");
        const Money seis = Money::fromUnits(600000000000000LL);
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('116', '052004', ?), "
                                   "('116', '062004', ?), ('3', 'TOT03', ?), ('1', 'TOT03', ?), ('13', 'TOT03', ?)",
                        {seis.toVariant(), seis.toVariant(), reais(-1000).toVariant(), reais(5).toVariant(), reais(77).toVariant()}));
        Dados d(gBimReferencia, true);
        QVERIFY2(d.carrega(), qPrintable(Err().description));
        for (const char *campo : {"1", "11", "116", "3"}) {
            const Linha &l = d.linhas[d.posicao(campo)];
            QCOMPARE(l.meses[10], seis);
            QCOMPARE(l.meses[11], seis);
            QVERIFY2(!l.total.isValid(), campo);
            QCOMPARE(linha(campo, "052004"), seis);
            QCOMPARE(linha(campo, "062004"), seis);
            QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM tabAnexo03Movimento WHERE campo = '%1' AND AnoMes = 'TOT03'").arg(campo)), 0);
        }
        QCOMPARE(d.linhas[d.posicao("13")].total, Money());
        QCOMPARE(conta("SELECT count(*) FROM tabAnexo03Movimento WHERE campo = '13' AND AnoMes = 'TOT03' AND valor = 0"), 1);
        QVERIFY(!receitaDoAnexo03(dbOrgao(), gBimReferencia));
    }

    // With IPTU's twelve months out of range since the opening, another line is typed and its
    // row left: the figures out of range before stay so and are not stored, the others are
    // stored; a cell that takes a figure in range out of it is refused, the lines as they were;
    // IPTU's June back to 0 brings every total into the range, stored again.
    void digitacaoComForaDaFaixa()
    {
        abre("P001", "200403");
        const Money seis = Money::fromUnits(600000000000000LL);
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('116', '052004', ?), "
                                   "('116', '062004', ?)",
                        {seis.toVariant(), seis.toVariant()}));
        Dados d(gBimReferencia, true);
        QVERIFY(d.carrega());
        const auto totaisGuardados = [] {
            return conta("SELECT count(*) FROM tabAnexo03Movimento WHERE AnoMes = 'TOT03' AND campo IN ('1', '11', '116', '3')");
        };
        QVERIFY2(d.gravaCelula(d.posicao("13"), 11, reais(100)), qPrintable(Err().description));
        QCOMPARE(linha("13", "062004"), reais(100));
        QCOMPARE(linha("13", "TOT03"), reais(100));
        QCOMPARE(linha("1", "062004"), seis + reais(100));
        QCOMPARE(linha("3", "062004"), seis + reais(100));
        QVERIFY(d.gravaTotais(d.posicao("13")));
        QCOMPARE(totaisGuardados(), 0);
        QVERIFY(!d.linhas[d.posicao("3")].total.isValid());

        QVERIFY(!d.gravaCelula(d.posicao("117"), 11, Money::fromUnits(400000000000000LL)));
        QVERIFY2(Err().description.contains(QStringLiteral("Receita Tributária")), qPrintable(Err().description));
        QCOMPARE(conta("SELECT count(*) FROM tabAnexo03Movimento WHERE campo = '117' AND AnoMes = '062004' AND valor <> 0"), 0);
        QCOMPARE(d.linhas[d.posicao("11")].meses[11], seis);
        QCOMPARE(d.linhas[d.posicao("117")].meses[11], Money());

        QVERIFY2(d.gravaCelula(d.posicao("116"), 11, Money()), qPrintable(Err().description));
        QVERIFY(d.gravaTotais(d.posicao("116")));
        QCOMPARE(totaisGuardados(), 4);
        QCOMPARE(linha("116", "TOT03"), seis);
        QCOMPARE(receitaDoAnexo03(dbOrgao(), gBimReferencia), std::optional<Money>(seis + reais(100)));
    }

    // A forecast from annex I beyond the range (two taxes of 500.000.000.000.000,00): the lines
    // within it are stored, the groups and line 3 beyond it are out of range and not stored.
    void previsaoForaDaFaixa()
    {
        abre("P001", "200403");
        receita("11120200", 500000000000000LL);
        receita("11130500", 500000000000000LL);
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('11', 'PA03', ?)",
                        {reais(5).toVariant()}));
        Dados d(gBimReferencia, true);
        QVERIFY2(d.carrega(), qPrintable(Err().description));
        for (const char *campo : {"116", "118"}) {
            QCOMPARE(d.linhas[d.posicao(campo)].previsao, Money::fromUnits(500000000000000LL));
            QCOMPARE(linha(campo, "PA03"), Money::fromUnits(500000000000000LL));
        }
        for (const char *campo : {"1", "11", "3"}) {
            QVERIFY2(!d.linhas[d.posicao(campo)].previsao.isValid(), campo);
            QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM tabAnexo03Movimento WHERE campo = '%1' AND AnoMes = 'PA03'").arg(campo)), 0);
        }
    }

    void totaisDaLinhaConfirmada()
    {
        abre("P001", "200401");
        Dados d(gBimReferencia, true);
        QVERIFY(d.carrega());
        // Months typed in bimester 01 include the previous year's.
        d.linhas[d.posicao("13")].meses[0] = reais(40);
        d.linhas[d.posicao("13")].meses[11] = reais(60);
        QVERIFY(d.gravaTotais(d.posicao("13")));
        QCOMPARE(linha("13", "TOT01"), reais(100));
        QCOMPARE(linha("3", "TOT01"), Money()); // group lines from their own months
    }
};

KOVA_TEST_CLASS(TestAnexo03Calculo)
KOVA_TEST_CLASS(TestAnexo03Gravacao)

#include "test_anexo03_dados.moc"
