// The parts of an expense economic code looked up in their catalogues: the last part missing
// names the refusal.
#include "BodyFixture.h"
#include "ElementoDespesa.h"
#include "TestClasses.h"

#include <QTest>

using namespace kova;
using test::BodyFixture;

class TestElementoDespesa : public QObject {
    Q_OBJECT
    BodyFixture fx;

private slots:
    // Every row runs with the fixture opened on bimester 200402 and closed afterwards;
    // partesValidas reads its catalogues through BodyFixture::db().
    void init() { QVERIFY(fx.abre(QStringLiteral("200402"))); }
    void cleanup() { fx.fecha(); }

    void partes_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        // Each refused row changes one part of 339030 and expects the message naming that part; an
        // empty message means nothing is refused, and the four-digit code is refused as the
        // element.
        QTest::newRow("every part") << "339030" << "";
        QTest::newRow("category") << "839030" << "Código da Categoria Econômica inválido.";
        QTest::newRow("group and element") << "387002" << "Código do Elemento de Despesa inválido.";
        QTest::newRow("modality") << "331530" << "Código da Modalidade de Aplicação inválido.";
        QTest::newRow("short code") << "3390" << "Código do Elemento de Despesa inválido.";
    }
    void partes()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        // partesValidas holds one flag per part, four in all, and must give a value even for the
        // short code; parteInvalida turns the flags into the text of the refused part.
        const std::optional<std::array<bool, 4>> validas = despesa::partesValidas(BodyFixture::db(), codigo);
        QVERIFY(validas);
        QCOMPARE(despesa::parteInvalida(*validas), mensagem);
    }
};
KOVA_TEST_CLASS(TestElementoDespesa)

#include "test_elemento_despesa.moc"
