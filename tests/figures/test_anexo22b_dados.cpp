// Annex XXII-B without its window: the quadrimester read by each kind of body in each period, the
// percentages of the limits by body code, the lines gathered from the other statements of the
// bimester, and the save of the lines in one transaction.
#include "Anexo22bDados.h"
#include "BodyFixture.h"
#include "Database.h"
#include "TestClasses.h"

#include <QTest>

using namespace kova;
using test::BodyFixture;

namespace {
Money valor(const char *texto) { return *Money::parse(QString::fromUtf8(texto)); }
QString texto(const std::optional<Money> &v) { return v ? v->format(2, true) : QStringLiteral("-"); }

bool insere(const QString &sql, const QVariantList &valores = {}) { return BodyFixture::exec(sql, valores); }

// The other statements of a bimester: annex III's revenue, annex XV with its return path, XVI
// and XVII in every column (the column number shows in the figure), XVIII and two rows of VII.
bool preencheFontes(const QString &bim)
{
    const QString bb = bim.right(2);
    if (!insere(QStringLiteral("INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', ?, ?)"),
                {QStringLiteral("TOT") + bb, valor("1.000.000,00").toVariant()}))
        return false;
    const QString xv = QStringLiteral("INSERT INTO tabAnexo15Movimento (BimReferencia, Campo, Ult12Mes) VALUES (?, ?, ?)");
    const QList<QPair<int, QVariant>> linhasXv = {{12, valor("567.800,00").toVariant()}, {14, QStringLiteral("56,78%")},
                                                  {15, valor("540.000,00").toVariant()}, {16, valor("513.000,00").toVariant()},
                                                  {17, valor("54,00").toVariant()},      {18, valor("56,78").toVariant()}};
    for (const auto &[campo, v] : linhasXv)
        if (!insere(xv, {bim, campo, v})) return false;
    for (int campo : {21, 24, 25}) {
        const auto c = [campo](int coluna) { return Money::fromUnits(campo * 1000 + coluna).toVariant(); };
        if (!insere(QStringLiteral("INSERT INTO tabAnexo16Movimento (BimReferencia, Campo, SaldoExercAnt, SaldoAte1Quad, SaldoAte2Quad, "
                                   "SaldoAte3Quad) VALUES (?, ?, ?, ?, ?, ?)"),
                    {bim, campo, c(0), c(1), c(2), c(3)}))
            return false;
    }
    for (int campo : {7, 9, 10}) {
        const auto c = [campo](int coluna) { return Money::fromUnits(campo * 100 + coluna).toVariant(); };
        if (!insere(QStringLiteral("INSERT INTO tabAnexo17Movimento (BimReferencia, Campo, SaldoAnterior, AteQuadri1, AteQuadri2, "
                                   "AteQuadri3) VALUES (?, ?, ?, ?, ?, ?)"),
                    {bim, campo, c(0), c(1), c(2), c(3)}))
            return false;
    }
    for (int campo : {1, 4, 7, 8, 9, 10})
        if (!insere(QStringLiteral("INSERT INTO tabAnexo18Movimento (BimReferencia, Campo, AteQuadrimestre) VALUES (?, ?, ?)"),
                    {bim, campo, Money::fromUnits(campo * 10).toVariant()}))
            return false;
    return insere(QStringLiteral("INSERT INTO tabAnexo07Movimento (BimReferencia, Codigo_Poder, Seq, RPPAPagar) VALUES "
                                 "(?, '1', 1, 1500000), (?, '2', 2, 250000)"),
                  {bim, bim});
}
} // namespace

class TestAnexo22bDados : public QObject {
    Q_OBJECT
    BodyFixture fx;

private slots:
    void cleanup() { fx.fecha(); }

    // Menu types A, B and F read the quadrimester that the bimester closes or is in; every other
    // kind the first semester in 200403 and the second in 200406, and nothing elsewhere.
    void quadrimesterByKindAndPeriod_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("bim");
        QTest::addColumn<int>("q"); // 0: none
        const int esperados[] = {1, 1, 1, 2, 2, 3};
        for (const char *tipo : {"A", "B", "F"})
            for (int b = 1; b <= 6; ++b)
                QTest::addRow("%s 20040%d", tipo, b) << QString::fromLatin1(tipo) << QStringLiteral("20040%1").arg(b) << esperados[b - 1];
        QTest::newRow("lower-case a") << "a" << "200405" << 2;
        QTest::newRow("C 200403") << "C" << "200403" << 1;
        QTest::newRow("C 200406") << "C" << "200406" << 2;
        QTest::newRow("C 200402") << "C" << "200402" << 0;
        QTest::newRow("C 200405") << "C" << "200405" << 0;
        QTest::newRow("J 200406") << "J" << "200406" << 2;
        QTest::newRow("no type 200403") << "" << "200403" << 1;
        QTest::newRow("no type 200404") << "" << "200404" << 0;
        QTest::newRow("previous year's key") << "C" << "200303" << 0;
    }
    void quadrimesterByKindAndPeriod()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, bim);
        QFETCH(int, q);
        const std::optional<int> r = anexo22b::quociente(tipo, bim);
        QCOMPARE(r.value_or(0), q);
        if (r) QCOMPARE(anexo22b::colunaDoQuociente(*r).value_or(-1), q);
    }

    void columnMapIsFixed()
    {
        QVERIFY(!anexo22b::colunaDoQuociente(0));
        QVERIFY(!anexo22b::colunaDoQuociente(4));
        QVERIFY(!anexo22b::colunaDoQuociente(-1));
    }

    // The percentages of lines 4, 5 and 10 by the body code.
    void limitPercentagesByBodyCode_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("legal");
        QTest::addColumn<QString>("prudencial");
        QTest::addColumn<QString>("divida");
        QTest::newRow("P") << "P001" << "54,00" << "51,30" << "120,00";
        QTest::newRow("C") << "C123" << "6,00" << "5,70" << "-";
        QTest::newRow("J") << "J002" << "6,00" << "5,70" << "-";
        QTest::newRow("G") << "G001" << "49,00" << "46,55" << "200,00";
        QTest::newRow("D005") << "D005" << "2,00" << "1,90" << "-";
        QTest::newRow("D006") << "D006" << "2,00" << "1,90" << "-";
        QTest::newRow("other D") << "D001" << "-" << "-" << "-";
        QTest::newRow("L001") << "L001" << "2,43" << "2,30" << "-";
        QTest::newRow("other L") << "L002" << "0,57" << "0,54" << "-";
        QTest::newRow("other letter") << "X001" << "-" << "-" << "-";
        QTest::newRow("padded, lower case") << " p001" << "54,00" << "51,30" << "120,00";
        QTest::newRow("empty") << "" << "-" << "-" << "-";
    }
    void limitPercentagesByBodyCode()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, legal);
        QFETCH(QString, prudencial);
        QFETCH(QString, divida);
        const anexo22b::Percentuais p = anexo22b::percentuaisDoOrgao(codigo);
        QCOMPARE(texto(p.legal), legal);
        QCOMPARE(texto(p.prudencial), prudencial);
        QCOMPARE(texto(p.divida), divida);
    }

    // A municipal government of type A in the fifth bimester: annexes XVI and XVII in their
    // second quadrimester's column, every figure where the statement keeps it.
    void gatheredLinesOfAMunicipalBody()
    {
        QVERIFY(fx.abre(QStringLiteral("200405")));
        QVERIFY(preencheFontes(BodyFixture::periodo()));
        const std::optional<anexo22b::Limites> l =
            anexo22b::calculaLimites(BodyFixture::db(), BodyFixture::periodo(), QStringLiteral("P001"), QStringLiteral("A"));
        QVERIFY(l);
        QStringList obtidas;
        for (auto it = l->linhas.cbegin(); it != l->linhas.cend(); ++it)
            obtidas << QStringLiteral("%1:%2|%3").arg(it.key()).arg(texto(it->valor), texto(it->percentual));
        const QStringList esperadas = {
            "1:1.000.000,00|100,00", "3:567.800,00|56,78", "4:540.000,00|54,00", "5:513.000,00|51,30",
            "6:56,78|54,00", // the return path's first two values as stored
            "9:21.002,00|24.002,00", "10:25.002,00|120,00", "12:702,00|902,00", "13:1.002,00|22,00",
            "15:10,00|70,00", "16:40,00|80,00", "17:90,00|16,00", "18:100,00|7,00", "20:175,00|-",
        };
        QCOMPARE(obtidas, esperadas);
        QCOMPARE(l->travadas.size(), 13);
        QVERIFY(!l->travadas.contains(anexo22b::kRestosProcessados));
        for (int campo : {1, 3, 4, 5, 6, 9, 10, 12, 13, 15, 16, 17, 18}) QVERIFY(l->travadas.contains(campo));
    }

    // Statements without the bimester's rows leave their cells unset; the percentages that do
    // not come from a statement stay; a semester body outside its two periods reads neither
    // XVI nor XVII.
    void missingSourcesLeaveTheCells()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        QVERIFY(preencheFontes(QStringLiteral("200401")));
        const std::optional<anexo22b::Limites> l =
            anexo22b::calculaLimites(BodyFixture::db(), BodyFixture::periodo(), QStringLiteral("L001"), QStringLiteral("C"));
        QVERIFY(l);
        QStringList obtidas;
        for (auto it = l->linhas.cbegin(); it != l->linhas.cend(); ++it)
            obtidas << QStringLiteral("%1:%2|%3").arg(it.key()).arg(texto(it->valor), texto(it->percentual));
        QCOMPARE(obtidas, QStringList({"1:-|100,00", "4:-|2,43", "5:-|2,30", "13:-|22,00", "17:-|16,00", "18:-|7,00"}));
        QVERIFY(l->travadas.contains(anexo22b::kExcedente));
    }

    // The same sources in a semester body's second semester: the second column.
    void semesterBodyInTheSixthBimester()
    {
        QVERIFY(fx.abre(QStringLiteral("200406")));
        QVERIFY(preencheFontes(BodyFixture::periodo()));
        const std::optional<anexo22b::Limites> l =
            anexo22b::calculaLimites(BodyFixture::db(), BodyFixture::periodo(), QStringLiteral("C001"), QStringLiteral("C"));
        QVERIFY(l);
        QCOMPARE(texto(l->linhas.value(anexo22b::kDcl).valor), QStringLiteral("21.002,00"));
        QCOMPARE(texto(l->linhas.value(anexo22b::kGarantias).percentual), QStringLiteral("902,00"));
        QCOMPARE(texto(l->linhas.value(anexo22b::kLimiteDivida).percentual), QStringLiteral("-"));
    }

    // The save writes every line given in one transaction: a failure in the middle leaves the
    // bimester's rows as they were; the next save replaces them.
    void saveIsAllOrNothing()
    {
        QVERIFY(fx.abre(QStringLiteral("200403")));
        QMap<int, anexo22b::Linha> antes;
        for (int campo : {1, 3, 20, 30}) antes.insert(campo, {Money::fromUnits(campo), Money::fromUnits(1)});
        QVERIFY(anexo22b::grava(BodyFixture::db(), BodyFixture::periodo(), antes));
        QCOMPARE(anexo22b::gravadas(BodyFixture::db(), BodyFixture::periodo()).value_or(QMap<int, anexo22b::Linha>{}), antes);

        QMap<int, anexo22b::Linha> depois = antes;
        for (auto &l : depois) l.valor = l.valor + Money::fromUnits(1000);
        depois.insert(31, {Money::fromUnits(31), Money()});
        QVERIFY(insere(QStringLiteral("CREATE TRIGGER falha BEFORE UPDATE ON tabAnexo22bMovimento WHEN NEW.Campo = 30 "
                                      "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")));
        QVERIFY(!anexo22b::grava(BodyFixture::db(), BodyFixture::periodo(), depois));
        QVERIFY(Err().description.contains(QStringLiteral("O registro não atende às regras do banco de dados.")));
        QCOMPARE(anexo22b::gravadas(BodyFixture::db(), BodyFixture::periodo()).value_or(QMap<int, anexo22b::Linha>{}), antes);

        QVERIFY(insere(QStringLiteral("DROP TRIGGER falha")));
        QVERIFY(anexo22b::grava(BodyFixture::db(), BodyFixture::periodo(), depois));
        QCOMPARE(anexo22b::gravadas(BodyFixture::db(), BodyFixture::periodo()).value_or(QMap<int, anexo22b::Linha>{}), depois);
        // Another bimester is never touched.
        QVERIFY(anexo22b::gravadas(BodyFixture::db(), QStringLiteral("200402"))
                    .value_or(QMap<int, anexo22b::Linha>{{1, {}}})
                    .isEmpty());
    }

    // The catalogue's lines as the grid shows them.
    void catalogueTexts()
    {
        QVERIFY(fx.abre(QStringLiteral("200401")));
        const auto c = anexo22b::catalogo(BodyFixture::db());
        QVERIFY(c && c->size() == 45);
        for (int i = 0; i < c->size(); ++i) QCOMPARE(c->at(i).campo, i + 1);
        QCOMPARE(anexo22b::textoDaLinha(c->at(0)), QStringLiteral("01 RECEITA CORRENTE LÍQUIDA - RCL"));
        QVERIFY(c->at(1).grupo);
        QCOMPARE(anexo22b::textoDaLinha(c->at(1)), QStringLiteral("DESPESA COM PESSOAL"));
        QCOMPARE(anexo22b::textoDaLinha(c->at(44)).left(3), QStringLiteral("45 "));
    }
};

KOVA_TEST_CLASS(TestAnexo22bDados)
#include "test_anexo22b_dados.moc"
