// Annex I revenue without its window: sphere of the chart lines, sign of the deductions, the
// roll-up with year-to-date amounts, the reading of the lines and the carry-over.
#include "Database.h"
#include "CorpoTeste.h"
#include "Receita.h"
#include "State.h"
#include "TestMain.h"

#include <QTest>

using namespace kova;
using test::Corpo;
using namespace kova::receita;

namespace {

Money r(qint64 units) { return test::reais(units); }

Linha mov(const QString &codigo, qint64 bim, qint64 base = 0, qint64 ini = 0, qint64 atu = 0)
{
    Linha l;
    l.codigo = codigo;
    l.movimento = true;
    l.bimestre = r(bim);
    l.base = r(base);
    l.inicial = r(ini);
    l.atualizada = r(atu);
    l.exercicio = r(12345); // whatever was stored: the roll-up recomputes it
    return l;
}

Linha agg(const QString &codigo, const QString &grupo)
{
    Linha l;
    l.codigo = codigo;
    l.grupo = grupo;
    l.bimestre = r(777); // stale amounts of an aggregate line are replaced
    l.exercicio = r(777);
    return l;
}

const Linha *acha(const QVector<Linha> &ls, const QString &codigo)
{
    for (const Linha &l : ls)
        if (l.codigo == codigo) return &l;
    return nullptr;
}

struct Mov {
    const char *bim;
    const char *codigo;
    qint64 ini, atu, bimestre, exercicio;
};

bool insere(const QList<Mov> &linhas)
{
    for (const Mov &m : linhas)
        if (!execSql(dbOrgao(),
                     QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, "
                                    "ValorPrevistoInicial, ValorPrevistoAtualizado, ValorRealizadoBimestre, "
                                    "ValorRealizadoExercicio) VALUES (?, ?, ?, ?, ?, ?)"),
                     {QString::fromLatin1(m.bim), QString::fromLatin1(m.codigo), r(m.ini).toVariant(),
                      r(m.atu).toVariant(), r(m.bimestre).toVariant(), r(m.exercicio).toVariant()}))
            return false;
    return true;
}

// Every row of a bimester as "code ini atu bim exer" in whole units.
QStringList linhasDe(const QString &bim)
{
    QStringList out;
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT Codigo_tabReceitaCodigo, ValorPrevistoInicial, ValorPrevistoAtualizado, "
                                         "ValorRealizadoBimestre, ValorRealizadoExercicio FROM tabReceitaMovimento "
                                         "WHERE BimReferencia = ? ORDER BY Codigo_tabReceitaCodigo"));
    q.exec({bim});
    while (q.next())
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(q.text(0))
                   .arg(q.money(1).raw() / Money::Scale)
                   .arg(q.money(2).raw() / Money::Scale)
                   .arg(q.money(3).raw() / Money::Scale)
                   .arg(q.money(4).raw() / Money::Scale);
    return out;
}

} // namespace

class TestReceitaCalculo : public QObject {
    Q_OBJECT
private slots:
    void esferaPeloCodigoDoOrgao()
    {
        const struct {
            const char *orgao;
            Esfera esfera;
        } casos[] = {{"P001", Esfera::Municipal}, {"p123", Esfera::Municipal}, {"G001", Esfera::Estadual},
                     {"C001", Esfera::Estadual}, {"", Esfera::Estadual}};
        for (const auto &c : casos) QCOMPARE(esferaDoOrgao(QString::fromLatin1(c.orgao)), c.esfera);
    }

    void sinalDasDeducoes()
    {
        const struct {
            const char *codigo;
            qint64 valor, esperado;
        } casos[] = {
            {"97210101", 100, -100}, {"97210101", -100, -100}, {"97210101", 0, 0},
            {"11120200", 100, 100},  {"11120200", -5, -5},     {"19000000", 100, 100},
        };
        for (const auto &c : casos)
            QCOMPARE(aplicaSinal(QString::fromLatin1(c.codigo), r(c.valor)), r(c.esperado));
    }

    // Each movement amount counts once in every aggregate line whose prefix its code has,
    // never through another aggregate line.
    void somavalorContaCadaValorUmaVezPorNivel()
    {
        QVector<Linha> ls = {
            agg("10000000", "1"),        agg("11000000", "11"),       agg("11100000", "111"),
            mov("11100100", 100, 0, 10, 20), mov("11100200", 50, 0, 1, 2), agg("11100300", "111003"),
            mov("11100301", 7),           mov("12000001", 3),          agg("13000000", "13"),
            agg("19999999", ""),          agg("11100099", "111"),
        };
        somavalor(ls);
        const struct {
            const char *codigo;
            qint64 ini, atu, bim, exer;
        } esperado[] = {
            {"10000000", 11, 22, 160, 160}, // 100 + 50 + 7 + 3
            {"11000000", 11, 22, 157, 157},
            {"11100000", 11, 22, 157, 157},
            {"11100300", 0, 0, 7, 7},
            {"11100099", 11, 22, 157, 157}, // a second line with the same prefix sums alike
            {"13000000", 0, 0, 0, 0},       // nothing under it: its stale amounts are gone
            {"19999999", 0, 0, 0, 0},       // no prefix: sums nothing
            {"11100100", 10, 20, 100, 100},
        };
        for (const auto &e : esperado) {
            const Linha *l = acha(ls, QString::fromLatin1(e.codigo));
            QVERIFY(l);
            QCOMPARE(l->inicial, r(e.ini));
            QCOMPARE(l->atualizada, r(e.atu));
            QCOMPARE(l->bimestre, r(e.bim));
            QCOMPARE(l->exercicio, r(e.exer));
        }
    }

    // Year to date: the bimester amount plus the base, on movement lines and through the roll-up.
    void somavalorAteOBimestre()
    {
        QVector<Linha> ls = {agg("11000000", "11"), mov("11000001", 50, 500), mov("11000002", 0, 20),
                             mov("97000001", -10, -30)};
        somavalor(ls);
        QCOMPARE(acha(ls, "11000001")->exercicio, r(550));
        QCOMPARE(acha(ls, "11000002")->exercicio, r(20));
        QCOMPARE(acha(ls, "97000001")->exercicio, r(-40));
        QCOMPARE(acha(ls, "11000000")->exercicio, r(570));
        QCOMPARE(acha(ls, "11000000")->bimestre, r(50));
    }

    // A municipal body sees the lines 'EM' and 'M', any other body 'EM' and 'E'.
    void filtroDaEsfera()
    {
        const struct {
            const char *orgao;
            const char *visto, *oculto;
            const char *competencias;
        } casos[] = {
            {"P001", "11120200", "11120500", "'EM','M'"}, // IPTU is municipal, IPVA of the state
            {"G001", "11120500", "11120200", "'EM','E'"},
        };
        for (const auto &c : casos) {
            Corpo corpo;
            QVERIFY(corpo.abre(QStringLiteral("200401"), QString::fromLatin1(c.orgao)));
            const auto linhas = carregaLinhas(gBimReferencia, esferaDoOrgao(gCodigoOrgao));
            QVERIFY(linhas);
            QVERIFY(acha(*linhas, QString::fromLatin1(c.visto)));
            QVERIFY(!acha(*linhas, QString::fromLatin1(c.oculto)));
            QVERIFY(acha(*linhas, QStringLiteral("11120400"))); // 'EM'
            const QVariant n = scalar(dbOrgao(), QStringLiteral("SELECT COUNT(*) FROM tabReceitaCodigoNovo WHERE "
                                                                "competencia IN (") +
                                                     QString::fromLatin1(c.competencias) + u')');
            QCOMPARE(linhas->size(), n.toInt());
            // Ordered by code.
            for (int i = 1; i < linhas->size(); ++i) QVERIFY((*linhas)[i - 1].codigo < (*linhas)[i].codigo);
        }
    }

    // Amounts and base amounts of the lines as read in bimester 03.
    void carregaLinhasComBase()
    {
        Corpo corpo;
        QVERIFY(corpo.abre(QStringLiteral("200403")));
        QVERIFY(insere({{"200401", "11120200", 1000, 1000, 200, 200},
                        {"200402", "11120200", 1000, 1100, 300, 500},
                        {"200403", "11120200", 1000, 1100, 40, 540},
                        // rows only in earlier bimesters: still shown, base from their amounts
                        {"200401", "11130500", 0, 0, 70, 70},
                        {"200402", "11130500", 0, 0, 30, 100},
                        {"200404", "11220100", 0, 0, 999, 999}}));
        const auto linhas = carregaLinhas(QStringLiteral("200403"), Esfera::Municipal);
        QVERIFY(linhas);
        const Linha *iptu = acha(*linhas, "11120200");
        QVERIFY(iptu && iptu->movimento);
        QCOMPARE(iptu->atualizada, r(1100));
        QCOMPARE(iptu->bimestre, r(40));
        QCOMPARE(iptu->base, r(500));
        const Linha *iss = acha(*linhas, "11130500");
        QVERIFY(iss);
        QCOMPARE(iss->bimestre, r(0));
        QCOMPARE(iss->base, r(100));
        const Linha *limpeza = acha(*linhas, "11220100");
        QVERIFY(limpeza);
        QCOMPARE(limpeza->bimestre, r(0));
        QCOMPARE(limpeza->base, r(0)); // a later bimester does not count
        const Linha *impostos = acha(*linhas, "11100000");
        QVERIFY(impostos && !impostos->movimento);
        QCOMPARE(impostos->grupo, QStringLiteral("111"));

        // In bimester 01 every base is 0.
        const auto em01 = carregaLinhas(QStringLiteral("200401"), Esfera::Municipal);
        QVERIFY(em01);
        QCOMPARE(acha(*em01, "11120200")->base, r(0));
        QCOMPARE(acha(*em01, "11120200")->bimestre, r(200));
    }

    void importadados_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QStringList>("esperado");
        // The rows of each case come from linhasDoCaso below.
        QTest::newRow("01: nada muda") << "200401"
                                       << QStringList{"11120200 1000 1200 200 200", "11130500 0 50 70 70"};
        QTest::newRow("02: traz 01") << "200402"
                                     << QStringList{"11120200 1000 1200 0 200", "11130500 0 50 0 70",
                                                    "11211700 5 5 7 0"};
        QTest::newRow("03: traz 02, soma o ano, mantem previsoes") << "200403"
                                     << QStringList{"11120200 1000 1500 50 550", "11130500 0 60 0 100",
                                                    "11220100 3 3 0 3"};
    }

    void importadados()
    {
        QFETCH(QString, periodo);
        QFETCH(QStringList, esperado);
        Corpo corpo;
        QVERIFY(corpo.abre(periodo));
        QVERIFY(insere({
            {"200306", "11120200", 1, 1, 9999, 9999}, // another year does not count
            {"200401", "11120200", 1000, 1200, 200, 200},
            {"200401", "11130500", 0, 50, 70, 70},
        }));
        if (periodo == QLatin1String("200402")) {
            // A code that the previous bimester lacks is not touched.
            QVERIFY(insere({{"200402", "11211700", 5, 5, 7, 0}}));
        }
        if (periodo == QLatin1String("200403")) {
            QVERIFY(insere({
                {"200402", "11120200", 1000, 1200, 300, 500},
                {"200402", "11130500", 0, 60, 30, 100},
                // 03 already opened: forecast typed in 03 stays; year-to-date follows the sums
                {"200403", "11120200", 1000, 1500, 50, 12},
                // a code only in 01 comes into 03 from 01, its greatest earlier bimester
                {"200401", "11220100", 3, 3, 3, 3},
            }));
        }
        QVERIFY(receita::importadados(periodo));
        QCOMPARE(linhasDe(periodo), esperado);
        // A second opening changes nothing.
        QVERIFY(receita::importadados(periodo));
        QCOMPARE(linhasDe(periodo), esperado);
    }

    // Bimesters skipped: revenue typed in 01 and 02, the window opened next in 06. Each line comes
    // from the greatest earlier bimester of the year that has it, with the year's sum.
    void importadadosDoMaiorBimestreAnterior()
    {
        Corpo corpo;
        QVERIFY(corpo.abre(QStringLiteral("200406")));
        QVERIFY(insere({
            {"200401", "11120200", 1000, 1200, 200, 200},
            {"200402", "11120200", 1000, 1500, 300, 500},
            {"200401", "11130500", 40, 50, 70, 70}, // only in 01
            {"200306", "11220100", 9, 9, 9, 9},    // another year does not count
        }));
        QVERIFY(receita::importadados(QStringLiteral("200406")));
        QCOMPARE(linhasDe(QStringLiteral("200406")), (QStringList{"11120200 1000 1500 0 500", "11130500 40 50 0 70"}));
        // The lines of 03 to 05 were never typed: nothing is written there.
        for (const char *b : {"200403", "200404", "200405"}) QVERIFY(linhasDe(QString::fromLatin1(b)).isEmpty());
        QVERIFY(receita::importadados(QStringLiteral("200406")));
        QCOMPARE(linhasDe(QStringLiteral("200406")), (QStringList{"11120200 1000 1500 0 500", "11130500 40 50 0 70"}));
    }
};

KOVA_TEST_CLASS(TestReceitaCalculo)
#include "test_receita_calculo.moc"
