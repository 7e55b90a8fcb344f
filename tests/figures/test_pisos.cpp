// The floors and clamps of the statements ("0 when negative", "the excess, or 0", "0 without a
// revenue") never turn an amount out of range into a number: each derived cell below reads
// "Valor Inválido." when an operand left the range, and still gives its floor otherwise.
#include "Anexo05Dados.h"
#include "Anexo15Dados.h"
#include "Anexo16Dados.h"
#include "Anexo17Dados.h"
#include "Anexo18Dados.h"
#include "Anexo19Dados.h"
#include "Anexo22aDados.h"
#include "TestClasses.h"

#include <QTest>

using namespace kova;
using namespace kova::demonstrativo;

namespace {

// The largest whole amount the type holds: two of them leave the range.
const Money kGrande = Money::fromUnits(922337203685476);

// One cell to define before the derivations run: the line, the column and the amount placed there.
struct Celula {
    int campo;
    int coluna;
    Money valor;
};

} // namespace

// Without these declarations the QTest data columns could not hold the derivation vector and the
// cell list.
Q_DECLARE_METATYPE(QVector<kova::demonstrativo::Derivacao>)
Q_DECLARE_METATYPE(QList<Celula>)

class TestPisos : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs one statement's derivations with a few cells, then names the derived cell to
    // read and the text it must show. The out-of-range rows put kGrande in two operands so their
    // sum leaves the range. The floor rows use small amounts whose result would fall below zero.
    void floorsKeepTheOverflow_data()
    {
        QTest::addColumn<QVector<Derivacao>>("derivacoes");
        QTest::addColumn<QList<Celula>>("celulas");
        QTest::addColumn<int>("campo");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("esperado");
        // um and dez make results that would be negative, for example 1 - 10 = -9, which the floor
        // shows as "0,00".
        const Money um = Money::fromUnits(1), dez = Money::fromUnits(10);
        const auto v = anexo05::statement().derivations;
        QTest::newRow("V deductions out of range") << v << QList<Celula>{{3, 0, kGrande}, {4, 0, kGrande}} << 2 << 0
                                                   << "Valor Inválido.";
        QTest::newRow("V net debt after them") << v << QList<Celula>{{3, 2, kGrande}, {4, 2, kGrande}} << 6 << 2
                                               << "Valor Inválido.";
        // 1,00 against 10,00 drives the deduction below zero, and the floor gives "0,00" with the
        // sheet still valid.
        QTest::newRow("V deductions below zero") << v << QList<Celula>{{3, 0, um}, {5, 0, dez}} << 2 << 0 << "0,00";
        const auto xvi = anexo16::statement(anexo16::kColunasQuadrimestre, false).derivations;
        QTest::newRow("XVI deductions out of range") << xvi << QList<Celula>{{14, 1, kGrande}, {15, 1, kGrande}}
                                                     << anexo16::kDeducoes << 1 << "Valor Inválido.";
        QTest::newRow("XVI deductions below zero") << xvi << QList<Celula>{{14, 1, um}, {16, 1, dez}} << anexo16::kDeducoes << 1
                                                   << "0,00";
        const auto xix = anexo19::statement().derivations;
        // The same two oversized cells feed both the sufficiency row and the insufficiency row.
        // The two cells of that pair can each take the floor, so both must show the overflow.
        const QList<Celula> ativoGrande{{anexo19::kCaixa, 0, kGrande}, {8, 0, kGrande}};
        QTest::newRow("XIX sufficiency") << xix << ativoGrande << anexo19::kSuficiencia << 0 << "Valor Inválido.";
        QTest::newRow("XIX insufficiency") << xix << ativoGrande << anexo19::kInsuficiencia << 0 << "Valor Inválido.";
        const QList<Celula> faltaGrande{{anexo19::kInscricao, 0, kGrande}, {anexo19::kInscricaoPrevidencia, 0, kGrande}};
        QTest::newRow("XIX deficit") << xix << faltaGrande << anexo19::kDeficit << 0 << "Valor Inválido.";
        QTest::newRow("XIX surplus") << xix << faltaGrande << anexo19::kSuperavit << 0 << "Valor Inválido.";
        // With only 10,00 in deposits there is no excess to report, so the floor yields "0,00".
        QTest::newRow("XIX no excess") << xix << QList<Celula>{{anexo19::kDepositos, 0, dez}} << anexo19::kSuficiencia << 0
                                       << "0,00";
        const auto xxiia = anexo22a::derivacoes();
        const QList<Celula> receitaGrande{{anexo22a::kReceitasRealizadas, 1, kGrande}, {anexo22a::kSaldoAnteriores, 1, kGrande}};
        QTest::newRow("XXII-A deficit") << xxiia << receitaGrande << anexo22a::kDeficit << 1 << "Valor Inválido.";
        QTest::newRow("XXII-A surplus") << xxiia << receitaGrande << anexo22a::kSuperavit << 1 << "Valor Inválido.";
        QTest::newRow("XXII-A surplus below zero")
            << xxiia << QList<Celula>{{anexo22a::kEmpenhadas, 0, dez}} << anexo22a::kSuperavit << 0 << "0,00";
        QTest::newRow("XVII share without revenue")
            << anexo17::statement(anexo17::kColunasQuadrimestre).derivations << QList<Celula>{{2, 0, kGrande}, {3, 0, kGrande}}
            << anexo17::kPercentual << 0 << "Valor Inválido.";
        QTest::newRow("XVIII share without revenue") << anexo18::statement().derivations
                                                     << QList<Celula>{{2, 0, kGrande}, {3, 0, kGrande}}
                                                     << anexo18::kPercentualOperacoes << 0 << "Valor Inválido.";
        // Revenue of -10,00 against 10,00 of operations is a negative base, and the share is
        // floored to "0,00".
        QTest::newRow("XVIII share of a negative revenue")
            << anexo18::statement().derivations << QList<Celula>{{2, 0, dez}, {anexo18::kRcl, 0, -dez}}
            << anexo18::kPercentualOperacoes << 0 << "0,00";
        QTest::newRow("XV share without revenue") << anexo15::statement(QStringLiteral("A")).derivations
                                                  << QList<Celula>{{anexo15::kPessoalAtivo, 0, kGrande}, {anexo15::kInativos, 0, kGrande}}
                                                  << anexo15::kPercentual << 0 << "Valor Inválido.";
    }
    // Each row starts from a fresh sheet, defines its cells and applies the derivations once. It
    // then checks the formatted target and the sheet's overall validity.
    void floorsKeepTheOverflow()
    {
        QFETCH(QVector<Derivacao>, derivacoes);
        QFETCH(QList<Celula>, celulas);
        QFETCH(int, campo);
        QFETCH(int, coluna);
        QFETCH(QString, esperado);
        Folha f;
        for (const Celula &c : celulas) f.define(c.campo, c.coluna, c.valor);
        aplica(f, derivacoes);
        QCOMPARE(f.valor(campo, coluna).format(), esperado);
        // The sheet must be invalid exactly when the target cell shows the overflow text. This
        // catches a floor that hides an overflow behind "0,00".
        QCOMPARE(f.valida(), esperado != QStringLiteral("Valor Inválido."));
    }
};

KOVA_TEST_CLASS(TestPisos)
#include "test_pisos.moc"
