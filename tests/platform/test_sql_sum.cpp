// Sums of amounts in SQL (sqlSum): exact over the whole range of the amounts, also where a
// running total leaves it on the way; a total out of the range reads as the invalid amount, and
// the statement never fails.
#include "Database.h"
#include "SqlSum.h"
#include "TestMain.h"

#include <QTemporaryDir>
#include <limits>

using namespace kova;

namespace {
constexpr qlonglong kMax = std::numeric_limits<qlonglong>::max();
const QString kConexao = QStringLiteral("somas");
} // namespace

class TestSqlSum : public QObject {
    Q_OBJECT
    QTemporaryDir pasta;

private slots:
    void init()
    {
        QVERIFY(Db::createScratch(kConexao, pasta.filePath(QStringLiteral("somas.db"))));
        QVERIFY(execSql(Db::get(kConexao), QStringLiteral("CREATE TABLE valores (v INTEGER)")));
    }
    void cleanup() { Db::close(kConexao); }

    void sums_data()
    {
        QTest::addColumn<QList<qlonglong>>("valores");
        QTest::addColumn<int>("repeticoes"); // each value inserted this many times
        QTest::addColumn<QString>("esperado"); // raw ten-thousandths, "invalido" or "nulo"
        QTest::newRow("small") << QList<qlonglong>{1, 2, 3} << 1 << "6";
        QTest::newRow("negatives") << QList<qlonglong>{-50000, 30000} << 1 << "-20000";
        QTest::newRow("the largest amount") << QList<qlonglong>{kMax - 1, 1} << 1 << QString::number(kMax);
        QTest::newRow("one past it") << QList<qlonglong>{kMax, 1} << 1 << "invalido";
        QTest::newRow("back into the range") << QList<qlonglong>{kMax, 1, -2} << 1 << QString::number(kMax - 1);
        QTest::newRow("large negatives") << QList<qlonglong>{-4000000000000000000LL, -4000000000000000000LL} << 1
                                         << "-8000000000000000000";
        QTest::newRow("below it") << QList<qlonglong>{-kMax, -1} << 1 << "invalido";
        QTest::newRow("a thousand codes of 99.999.999.999.999,00")
            << QList<qlonglong>{999999999999990000LL} << 1000 << "invalido";
        QTest::newRow("nine of them") << QList<qlonglong>{999999999999990000LL} << 9 << "8999999999999910000";
        QTest::newRow("no row") << QList<qlonglong>{} << 1 << "nulo";
    }
    void sums()
    {
        QFETCH(QList<qlonglong>, valores);
        QFETCH(int, repeticoes);
        QFETCH(QString, esperado);
        const QSqlDatabase db = Db::get(kConexao);
        SqlQuery ins(db, QStringLiteral("INSERT INTO valores (v) VALUES (?)"));
        for (qlonglong v : valores)
            for (int i = 0; i < repeticoes; ++i) QVERIFY(ins.exec({v}));
        bool ok = false;
        const QVariant soma = scalar(db, QStringLiteral("SELECT ") + sqlSum(QStringLiteral("v")) + QStringLiteral(" FROM valores"), {}, &ok);
        QVERIFY2(ok, qPrintable(Err().description));
        const Money lida = readSqlSum(soma);
        if (esperado == QLatin1String("nulo")) {
            QVERIFY(soma.isNull());
            QCOMPARE(lida, Money());
        } else if (esperado == QLatin1String("invalido")) {
            QVERIFY(!lida.isValid());
            QCOMPARE(lida.format(), QStringLiteral("Valor Inválido."));
        } else {
            QCOMPARE(lida.raw(), esperado.toLongLong());
        }
    }
};

KOVA_TEST_CLASS(TestSqlSum)
#include "test_sql_sum.moc"
