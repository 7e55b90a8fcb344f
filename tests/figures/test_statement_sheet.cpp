// The statement sheet without any window: load, derive, check, save in one transaction, carry
// over, and the readers of other statements' figures, each on the connection passed in.
#include "Anexo05Dados.h"
#include "Anexo06Dados.h"
#include "Anexo08Dados.h"
#include "BodyFixture.h"
#include "Database.h"
#include "Failure.h"
#include "ReceitaCorrenteLiquida.h"
#include "StatementSheet.h"
#include "TestClasses.h"

#include <QFile>
#include <QTest>

using namespace kova;
using namespace kova::demonstrativo;
using test::BodyFixture;

namespace {
Money reais(qint64 v) { return Money::fromUnits(v); }

// The stored rows of a statement's period as "line: a|b|c...", in line order.
QStringList armazenadas(const StatementSheet &s, const QString &periodo)
{
    QStringList out;
    const std::optional<Folha> f = s.load(BodyFixture::db(), periodo);
    if (!f) return {QStringLiteral("falha")};
    for (int campo : f->campos()) {
        QStringList cols;
        for (int c = 0; c < s.fields.size(); ++c) cols << f->valor(campo, c).format();
        out << QString::number(campo) + u':' + cols.join(u'|');
    }
    return out;
}
} // namespace

class TestStatementSheet : public QObject {
    Q_OBJECT
    BodyFixture fx;

private slots:
    void init() { QVERIFY(fx.abre(QStringLiteral("200402"))); }
    void cleanup() { fx.fecha(); }

    // Annex VIII: the stored lines are loaded, a figure typed, the derivations computed and the
    // sheet stored, lines 1 to 5 only (the difference is never stored).
    void loadDeriveAndSaveWithoutWindow()
    {
        const StatementSheet &s = anexo08::statement();
        QVERIFY(BodyFixture::exec(QStringLiteral("INSERT INTO tabAnexo08Movimento (BimReferencia, Campo, Atualizada, NoBimestre, "
                                                 "AteBimAtual, Saldo) VALUES ('200402', 1, ?, 0, ?, 0), ('200402', 2, ?, 0, ?, 0), "
                                                 "('200401', 1, ?, 0, 0, 0)"),
                                  {reais(100).toVariant(), reais(40).toVariant(), reais(500).toVariant(), reais(300).toVariant(),
                                   reais(7).toVariant()}));
        bool found = false;
        std::optional<Folha> f = s.load(BodyFixture::db(), QStringLiteral("200402"), &found);
        QVERIFY(f && found);
        QCOMPARE(f->campos(), (QList<int>{1, 2}));
        f->define(3, anexo08::kColC, reais(50));
        s.derive(*f);
        QCOMPARE(f->valor(1, anexo08::kColD), reais(-60));
        QCOMPARE(f->valor(5, anexo08::kColC), reais(250));
        QCOMPARE(f->valor(anexo08::kDiferenca, anexo08::kColC), reais(-210));
        // Column c of line 3 above its column a breaks a limit of the statement.
        const std::optional<Recusa> r = s.check(*f);
        QVERIFY(r);
        QCOMPARE(r->campo, 3);
        QVERIFY(s.save(BodyFixture::db(), QStringLiteral("200402"), *f));
        QCOMPARE(armazenadas(s, QStringLiteral("200402")),
                 (QStringList{"1:100,00|0,00|40,00|-60,00", "2:500,00|0,00|300,00|-200,00", "3:0,00|0,00|50,00|50,00",
                              "4:0,00|0,00|0,00|0,00", "5:500,00|0,00|250,00|-250,00"}));
        QCOMPARE(armazenadas(s, QStringLiteral("200401")), QStringList{"1:7,00|0,00|0,00|0,00"});
        // A period without rows loads an empty sheet.
        QVERIFY(s.load(BodyFixture::db(), QStringLiteral("200403"), &found) && !found);
    }

    // A save that fails is rolled back: the period keeps its previous rows.
    void failedSaveKeepsThePreviousRows()
    {
        QVERIFY(BodyFixture::exec(QStringLiteral("CREATE TABLE tabTesteFolha (BimReferencia TEXT NOT NULL, Campo INTEGER NOT NULL, "
                                                 "Valor INTEGER CHECK (Valor >= 0), PRIMARY KEY (BimReferencia, Campo))")));
        QVERIFY(BodyFixture::exec(QStringLiteral("INSERT INTO tabTesteFolha VALUES ('200402', 1, 10000), ('200402', 2, 20000)")));
        StatementSheet s;
        s.table = QStringLiteral("tabTesteFolha");
        s.fields = {QStringLiteral("Valor")};
        s.storedLines = {1, 2, 3};
        Folha f;
        f.define(1, 0, reais(5));
        f.define(2, 0, reais(-1));
        Err().clear();
        QVERIFY(!s.save(BodyFixture::db(), QStringLiteral("200402"), f));
        QVERIFY(!Err().description.isEmpty());
        QCOMPARE(armazenadas(s, QStringLiteral("200402")), (QStringList{"1:1,00", "2:2,00"}));
        f.define(2, 0, reais(6));
        QVERIFY(s.save(BodyFixture::db(), QStringLiteral("200402"), f));
        QCOMPARE(armazenadas(s, QStringLiteral("200402")), (QStringList{"1:5,00", "2:6,00", "3:0,00"}));
    }

    // Annex V's carry-over: the closing balance opens the next bimester; 31 December stays.
    void carryForwardByTheRules()
    {
        const StatementSheet &s = anexo05::statement();
        Folha f;
        f.define(1, anexo05::kColA, reais(100));
        f.define(1, anexo05::kColB, reais(110));
        f.define(1, anexo05::kColC, reais(120));
        QVERIFY(s.save(BodyFixture::db(), QStringLiteral("200402"), f, {1}));
        QVERIFY(s.carryForward(BodyFixture::db(), QStringLiteral("200402"), QStringLiteral("200403")));
        QCOMPARE(armazenadas(s, QStringLiteral("200403")), QStringList{"1:100,00|120,00|0,00"});
    }

    // Readers of other statements' figures read the connection they are given, the lines asked
    // for in one query per statement.
    void readersUseTheConnectionGiven()
    {
        const QString outro = fx.file(QStringLiteral("outro.mdb"));
        QVERIFY(QFile::copy(BodyFixture::modelo(), outro));
        QVERIFY(test::execOnFile(outro, QStringLiteral("INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) "
                                                       "VALUES ('3', 'TOT03', ?)"),
                                 {reais(1500).toVariant()}));
        QVERIFY(test::execOnFile(outro, QStringLiteral("INSERT INTO tabAnexo06Movimento (BimReferencia, Campo, "
                                                       "ateBimAnoAtual) VALUES ('200403', 37, ?), ('200403', 39, ?), "
                                                       "('200403', 1, ?)"),
                                 {reais(37).toVariant(), reais(39).toVariant(), reais(1).toVariant()}));
        QVERIFY(Db::openExisting(QStringLiteral("outro"), outro));
        const QSqlDatabase db = Db::get(QStringLiteral("outro"));
        bool ok = false;
        QCOMPARE(anexo03::receitaCorrenteLiquida(db, QStringLiteral("200403"), &ok), reais(1500));
        QVERIFY(ok);
        QCOMPARE(anexo03::receitaCorrenteLiquida(BodyFixture::db(), QStringLiteral("200403"), &ok), Money());
        QVERIFY(ok);
        const std::optional<Folha> vi = anexo06::statement().load(db, QStringLiteral("200403"), nullptr, {37, 39});
        QVERIFY(vi);
        QCOMPARE(vi->campos(), (QList<int>{37, 39}));
        QCOMPARE(vi->valor(37, anexo06::kColC), reais(37));
        QCOMPARE(vi->valor(39, anexo06::kColC), reais(39));
        Db::close(QStringLiteral("outro"));
    }
};

KOVA_TEST_CLASS(TestStatementSheet)
#include "test_statement_sheet.moc"
