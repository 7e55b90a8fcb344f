// Platform stand-ins: money type, database layer, masks, single instance, file copy, updater.
#include "Database.h"
#include "Desktop.h"
#include "DiscoCheio.h"
#include "Environment.h"
#include "FileCopy.h"
#include "HelpWindow.h"
#include "Fixture.h"
#include "InputMask.h"
#include "Messages.h"
#include "Money.h"
#include "TestMain.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>

#include <sys/inotify.h>
#include <unistd.h>

using namespace kova;

namespace {
// The help window shown for real on a contents page of a folder of its own (the test run's
// folder and recording given back); null when it did not open.
QWidget *abreAjuda(const QTemporaryDir &pasta, const QByteArray &pagina)
{
    QFile indice(QDir(pasta.path()).filePath("index.html"));
    if (!indice.open(QIODevice::WriteOnly) || indice.write(pagina) != pagina.size()) return nullptr;
    indice.close();
    const QString antes = HelpSystem::helpFolder();
    HelpSystem::setHelpFolder(pasta.path());
    HelpSystem::setRecordOnly(false);
    HelpSystem::showContents();
    HelpSystem::setRecordOnly(true);
    HelpSystem::setHelpFolder(antes);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpWindow") && w->isVisible()) return w;
    return nullptr;
}
// How many times each of some files is opened for reading from now on: the kernel's inotify
// reports each closing of a watched file that was opened without writing (its openings watched
// too, since two like events in a row would be reported as one).
class AberturasDeArquivo {
public:
    explicit AberturasDeArquivo(const QStringList &arquivos) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QString &a : arquivos)
            m_vigias.insert(::inotify_add_watch(m_fd, QFile::encodeName(a).constData(), IN_OPEN | IN_CLOSE_NOWRITE), a);
    }
    ~AberturasDeArquivo() { ::close(m_fd); }
    int conta(const QString &arquivo)
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (ssize_t i = 0; i < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + i);
                if (e->mask & IN_CLOSE_NOWRITE) ++m_contas[m_vigias.value(e->wd)];
                i += ssize_t(sizeof(inotify_event)) + e->len;
            }
        return m_contas.value(arquivo);
    }

private:
    int m_fd;
    QHash<int, QString> m_vigias;
    QHash<QString, int> m_contas;
};
} // namespace

class TestMoney : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qlonglong>("raw");
        QTest::newRow("plain") << "1234,56" << true << 12345600LL;
        QTest::newRow("grouped") << "1.234,56" << true << 12345600LL;
        QTest::newRow("negative lead") << "-1.234,56" << true << -12345600LL;
        QTest::newRow("negative trail") << "1.234,56-" << true << -12345600LL;
        QTest::newRow("currency") << "R$ 12,30" << true << 123000LL;
        QTest::newRow("comma only decimals") << ",5" << true << 5000LL;
        QTest::newRow("trailing comma") << "5," << true << 50000LL;
        QTest::newRow("point is thousands") << "12.50" << true << 12500000LL;
        QTest::newRow("five decimals half even down") << "0,00005" << true << 0LL;
        QTest::newRow("five decimals half even up") << "0,00015" << true << 2LL;
        QTest::newRow("five decimals above half") << "0,000051" << true << 1LL;
        QTest::newRow("two commas") << "1,2,3" << false << 0LL;
        QTest::newRow("letters") << "abc" << false << 0LL;
        QTest::newRow("empty") << "" << false << 0LL;
        QTest::newRow("sign only") << "-" << false << 0LL;
        QTest::newRow("overflow") << "99999999999999999999" << false << 0LL;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qlonglong, raw);
        const auto m = Money::parse(text);
        QCOMPARE(m.has_value(), ok);
        if (ok) QCOMPARE(m->raw(), raw);
    }

    void format_data()
    {
        QTest::addColumn<qlonglong>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0LL << "0,00";
        QTest::newRow("grouping") << 12345000LL << "1.234,50";
        QTest::newRow("negative") << -30000LL << "-3,00";
        QTest::newRow("millions") << 12345678912300LL << "1.234.567.891,23";
        QTest::newRow("round half away") << 1250LL << "0,13";
        QTest::newRow("negative rounds to zero") << -40LL << "0,00";
        QTest::newRow("negative round away") << -1250LL << "-0,13";
    }
    void format()
    {
        QFETCH(qlonglong, raw);
        QFETCH(QString, text);
        QCOMPARE(Money::fromRaw(raw).format(), text);
    }

    // Every operation at the limits of the range: a result out of range is the invalid amount,
    // never a number wrapped around, and an invalid operand gives an invalid result.
    void limits_data()
    {
        QTest::addColumn<qlonglong>("a");
        QTest::addColumn<QString>("op");
        QTest::addColumn<qlonglong>("b");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qlonglong>("raw");
        const qlonglong max = std::numeric_limits<qint64>::max();
        const qlonglong units = 9223372036854760000LL; // 922.337.203.685.476,00: the largest whole amount typed
        const qlonglong invalid = Money::invalid().raw();
        QTest::newRow("sum of two largest typed") << units << "+" << units << false << 0LL;
        QTest::newRow("sum to the maximum") << max - 1 << "+" << 1LL << true << max;
        QTest::newRow("sum past the maximum") << max << "+" << 1LL << false << 0LL;
        QTest::newRow("sum of opposites") << max << "+" << -max << true << 0LL;
        QTest::newRow("sum to the minimum") << -max << "+" << -1LL << false << 0LL;
        QTest::newRow("difference past the minimum") << -units << "-" << units << false << 0LL;
        QTest::newRow("difference past the maximum") << max << "-" << -1LL << false << 0LL;
        QTest::newRow("difference within") << -max << "-" << -max << true << 0LL;
        QTest::newRow("product past the range") << units << "*" << 2LL << false << 0LL;
        QTest::newRow("product negative") << max << "*" << -1LL << true << -max;
        QTest::newRow("product by zero") << max << "*" << 0LL << true << 0LL;
        QTest::newRow("negation of the minimum") << -max << "neg" << 0LL << true << max;
        QTest::newRow("division halves the maximum") << max << "mulDiv" << 2LL << true << 4611686018427387904LL;
        QTest::newRow("ratio past the range") << units << "ratio" << 3LL << false << 0LL;
        QTest::newRow("ratio within") << units << "ratio" << 1LL << true << units;
        QTest::newRow("units past the range") << 922337203685478LL << "units" << 0LL << false << 0LL;
        QTest::newRow("largest units") << 922337203685477LL << "units" << 0LL << true << 9223372036854770000LL;
        QTest::newRow("cents past the range") << 92233720368547759LL << "cents" << 0LL << false << 0LL;
        QTest::newRow("invalid plus zero") << invalid << "+" << 0LL << false << 0LL;
        QTest::newRow("invalid times zero") << invalid << "*" << 0LL << false << 0LL;
        QTest::newRow("invalid negated") << invalid << "neg" << 0LL << false << 0LL;
        QTest::newRow("invalid divided") << invalid << "mulDiv" << 1LL << false << 0LL;
    }
    void limits()
    {
        QFETCH(qlonglong, a);
        QFETCH(QString, op);
        QFETCH(qlonglong, b);
        QFETCH(bool, valid);
        QFETCH(qlonglong, raw);
        const Money x = Money::fromRaw(a), y = Money::fromRaw(b);
        Money r;
        if (op == "+") r = x + y;
        else if (op == "-") r = x - y;
        else if (op == "*") r = x * b;
        else if (op == "neg") r = -x;
        else if (op == "mulDiv") r = x.mulDiv(1, b);
        else if (op == "ratio") r = x.mulDiv(b, 1);
        else if (op == "units") r = Money::fromUnits(a);
        else if (op == "cents") r = Money::fromCents(a);
        QCOMPARE(r.isValid(), valid);
        if (valid) QCOMPARE(r.raw(), raw);
        else QCOMPARE(r.format(), QStringLiteral("Valor Inválido."));
        // The compound forms agree with the plain ones.
        if (op == "+") QCOMPARE((Money(x) += y).isValid(), valid);
        if (op == "-") QCOMPARE((Money(x) -= y).isValid(), valid);
    }
    void limitsOfTextAndRatios()
    {
        const auto largest = Money::parse(QStringLiteral("922.337.203.685.476,9999"));
        QVERIFY(largest && largest->isValid());
        QCOMPARE(largest->format(), QStringLiteral("922.337.203.685.477,00"));
        const auto smallest = Money::parse(QStringLiteral("-922.337.203.685.476,9999"));
        QVERIFY(smallest && smallest->isValid());
        QCOMPARE(*smallest, -*largest);
        // The whole range reads back from its text, and nothing past it.
        QCOMPARE(Money::parse(QStringLiteral("922.337.203.685.477,5807")), Money::fromRaw(std::numeric_limits<qint64>::max()));
        QCOMPARE(Money::parse(QStringLiteral("-922.337.203.685.477,5807")), Money::fromRaw(-std::numeric_limits<qint64>::max()));
        QVERIFY(!Money::parse(QStringLiteral("922.337.203.685.477,5808")));
        QVERIFY(!Money::parse(QStringLiteral("-922.337.203.685.477,5808")));
        QVERIFY(!Money::parse(QStringLiteral("922.337.203.685.478")));
        QCOMPARE(Money::fromRaw(std::numeric_limits<qint64>::max()).format(), QStringLiteral("922.337.203.685.477,58"));
        QCOMPARE(Money::fromRaw(-std::numeric_limits<qint64>::max()).format(), QStringLiteral("-922.337.203.685.477,58"));
        // A ratio of an invalid amount is none, and no number is made of it.
        QVERIFY(!Money::percent(Money::invalid(), Money::fromUnits(1)).has_value());
        QVERIFY(!Money::percent(Money::fromUnits(1), Money::invalid()).has_value());
        // The database's form of an invalid amount is no integer.
        QCOMPARE(Money::invalid().toVariant().metaType(), QMetaType::fromType<Money>());
        QVERIFY(!Money::fromVariant(Money::invalid().toVariant()).isValid());
    }

    // a x b / c in one rounding to the decimals asked: exact however large the product before
    // the division, invalid only when the result leaves the range.
    void ratioOfThreeAmounts_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("result");
        QTest::newRow("percentage of a product past the range") << "300000000000000" << "400" << "1000" << 2 << "120.000.000.000.000,00";
        QTest::newRow("largest result") << "922337203685477,58" << "1000" << "1000" << 4 << "922.337.203.685.477,5800";
        QTest::newRow("result past the range") << "922337203685477" << "2" << "1" << 2 << "Valor Inválido.";
        QTest::newRow("half rounds away from zero") << "1" << "1" << "8" << 2 << "0,13";
        QTest::newRow("negative half away from zero") << "-1" << "1" << "8" << 2 << "-0,13";
        QTest::newRow("below half rounds down") << "1" << "1" << "3" << 4 << "0,3333";
        QTest::newRow("zero divisor") << "5" << "100" << "0" << 2 << "0,00";
        QTest::newRow("invalid operand") << "invalido" << "100" << "3" << 2 << "Valor Inválido.";
    }
    void ratioOfThreeAmounts()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(int, decimals);
        QFETCH(QString, result);
        const auto amount = [](const QString &t) { return t == QLatin1String("invalido") ? Money::invalid() : *Money::parse(t); };
        const Money r = Money::ratio(amount(a), amount(b), amount(c), decimals);
        QCOMPARE(r.format(decimals), result);
    }

    // A text of an amount's form that the range cannot hold, told apart from a text that is no
    // amount at all.
    void amountTextOutOfRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("outOfRange");
        QTest::newRow("largest") << "922.337.203.685.477,58" << false;
        QTest::newRow("a cent past it") << "922337203685477,59" << true;
        QTest::newRow("sixteen digits") << "9999999999999999" << true;
        QTest::newRow("negative past it") << "-922337203685477,59" << true;
        QTest::newRow("no amount") << "12a" << false;
        QTest::newRow("two commas") << "1,2,3" << false;
        QTest::newRow("blank") << "" << false;
    }
    void amountTextOutOfRange()
    {
        QFETCH(QString, text);
        QFETCH(bool, outOfRange);
        QCOMPARE(Money::outOfRange(text), outOfRange);
    }

    void arithmeticIsExact()
    {
        // A tenth added a thousand times is exactly a hundred: no binary floating point.
        Money sum;
        for (int i = 0; i < 1000; ++i) sum += *Money::parse(QStringLiteral("0,10"));
        QCOMPARE(sum, Money::fromUnits(100));
        QCOMPARE(Money::fromUnits(10).mulDiv(1, 3).raw(), 33333LL);
        QCOMPARE(Money::fromUnits(-10).mulDiv(2, 3).raw(), -66667LL);
        QCOMPARE(formatPercent(*Money::percent(Money::fromUnits(500000), Money::fromUnits(1000000))), QStringLiteral("50,00"));
        QVERIFY(!Money::percent(Money::fromUnits(1), Money{}).has_value());
        QCOMPARE(Money::fromVariant(QVariant()), Money{});
        // By type: a stored integer is ten-thousandths, a text a Brazilian amount, a Money itself.
        QCOMPARE(Money::fromVariant(QVariant(qlonglong(12345))).raw(), 12345LL);
        QCOMPARE(Money::fromVariant(QString("1234")), Money::fromUnits(1234));
        QCOMPARE(Money::fromVariant(QString("1.234,50")).raw(), 12345000LL);
        QCOMPARE(Money::fromVariant(QVariant::fromValue(Money::fromCents(250))), Money::fromCents(250));
    }
};

class TestDatabase : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Installation> inst;
private slots:
    void init() { inst = std::make_unique<test::Installation>(); QVERIFY(inst->ok()); }
    void cleanup() { Db::close("t"); Db::close("t2"); inst.reset(); }

    // An amount that a computation left invalid is never bound: the statement fails, says why,
    // and the table is as it was.
    void invalidAmountIsNeverStored()
    {
        QVERIFY(Db::openExisting("t", inst->file("data/Kova.mdb")));
        QVERIFY(execSql(Db::get("t"), "CREATE TABLE valores (v INTEGER)"));
        const Money soma = Money::fromUnits(922337203685476) + Money::fromUnits(922337203685476);
        QVERIFY(!execSql(Db::get("t"), "INSERT INTO valores (v) VALUES (?)", {soma.toVariant()}));
        QCOMPARE(Err().number, 6);
        QCOMPARE(Err().description, QStringLiteral("Valor Inválido."));
        SqlQuery q(Db::get("t"), "INSERT INTO valores (v) VALUES (?)");
        QVERIFY(!q.execList({soma.toVariant()}));
        QVERIFY(q.execList({Money::fromUnits(922337203685476).toVariant()}));
        QCOMPARE(scalar(Db::get("t"), "SELECT count(*) FROM valores").toInt(), 1);
    }

    void openExistingRefusesMissingAndGarbage()
    {
        const QString missing = inst->file("nao-existe.mdb");
        QVERIFY(!Db::openExisting("t", missing));
        QVERIFY(!QFile::exists(missing)); // never a new empty database
        QVERIFY(Err().description.contains("nao-existe.mdb"));

        const QString garbage = inst->file("lixo.mdb");
        QFile f(garbage);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        QVERIFY(!Db::openExisting("t", garbage));
        QVERIFY(Err().pending());
        QVERIFY(!Db::isOpen("t"));
    }

    void openExistingRefusesLockedDatabase()
    {
        const QString body = inst->file("data/Kova.mdb");
        QVERIFY(Db::openExisting("t2", body));
        QSqlQuery lock(Db::get("t2"));
        QVERIFY(lock.exec("PRAGMA locking_mode=EXCLUSIVE"));
        QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
        QVERIFY(!Db::openExisting("t", body));
        QCOMPARE(Db::storageFault(Err()), Db::StorageFault::Busy);
        QVERIFY(Err().description.contains(QDir::toNativeSeparators(QFileInfo(body).absoluteFilePath())));
        lock.exec("ROLLBACK");
    }

    // A bulk write runs with the large page cache and gives the connection its own size back;
    // the body's connection itself keeps the small one that a window's first reading wants.
    void bulkWriteCacheLastsForTheWrite()
    {
        QVERIFY(Db::openExisting("t", inst->file("data/Kova.mdb"), Db::Journal::Wal));
        const QSqlDatabase db = Db::get("t");
        const qint64 proprio = scalar(db, "PRAGMA cache_size").toLongLong();
        QVERIFY(proprio != -BulkWriteCache::kKibibytes);
        {
            const BulkWriteCache cache(db);
            QCOMPARE(scalar(db, "PRAGMA cache_size").toLongLong(), qint64(-BulkWriteCache::kKibibytes));
        }
        QCOMPARE(scalar(db, "PRAGMA cache_size").toLongLong(), proprio);
    }

    // No text of the database engine reaches the user: every failure is told in the program's
    // words, naming the folder of a full disk and a file that is no database; the number (the
    // engine's code) and the kind of storage fault stay as the engine gave them.
    void engineFailuresInTheProgramsWords_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("codigo"); // the engine's primary code
        QTest::addColumn<int>("falta");  // Db::StorageFault
        QTest::addColumn<QString>("texto"); // %1: the database file, %2: its folder, %3: the other file
        QTest::newRow("a row with the same key") << "chave" << 19 << int(Db::StorageFault::None)
                                                 << "Já existe um registro com a mesma chave.";
        QTest::newRow("a required value missing") << "nulo" << 19 << int(Db::StorageFault::None)
                                                  << "Um campo obrigatório do registro está sem valor.";
        QTest::newRow("no such table") << "tabela" << 1 << int(Db::StorageFault::None)
                                       << "A tabela 'tabelaInexistente' não existe no banco de dados.";
        QTest::newRow("no such table, attached") << "anexada" << 1 << int(Db::StorageFault::None)
                                                 << "A tabela 'tabelaInexistente' não existe no banco de dados.";
        QTest::newRow("integer overflow") << "estouro" << 1 << int(Db::StorageFault::None)
                                          << "O banco de dados '%1' não conseguiu executar a operação.";
        QTest::newRow("database or disk is full")
            << "cheio" << 13 << int(Db::StorageFault::Full)
            << "Não há espaço no disco da pasta '%2': o banco de dados não pôde gravar. Libere espaço no disco e tente novamente.";
        QTest::newRow("disk I/O error") << "es" << 10 << int(Db::StorageFault::Full)
                                        << "O disco não aceitou a leitura ou a gravação do banco de dados '%1'.";
        QTest::newRow("file is not a database") << "lixo" << 26 << int(Db::StorageFault::Corrupt)
                                                << "O arquivo '%3' não é um banco de dados.";
        QTest::newRow("file is not a database, attached") << "anexado" << 26 << int(Db::StorageFault::Corrupt)
                                                          << "O arquivo '%3' não é um banco de dados.";
    }
    void engineFailuresInTheProgramsWords()
    {
        QFETCH(QString, caso);
        QFETCH(int, codigo);
        QFETCH(int, falta);
        QFETCH(QString, texto);
        const QString banco = QFileInfo(inst->file("data/Kova.mdb")).absoluteFilePath();
        const QString outro = QFileInfo(inst->file("lixo.mdb")).absoluteFilePath();
        QFile lixo(outro);
        QVERIFY(lixo.open(QIODevice::WriteOnly) && lixo.write(QByteArray(4096, 'x')) == 4096);
        lixo.close();
        QVERIFY(Db::openExisting("t", banco, Db::Journal::Wal));
        const QSqlDatabase db = Db::get("t");
        QVERIFY(execSql(db, "CREATE TABLE obrigatorio (v TEXT NOT NULL)"));
        QVERIFY(execSql(db, "INSERT INTO tabMensagem (codigo, descricao) VALUES (1, 'um')"));
        Err().clear();
        bool ok = true;
        if (caso == "chave") {
            ok = execSql(db, "INSERT INTO tabMensagem (codigo, descricao) VALUES (1, 'outro')");
        } else if (caso == "nulo") {
            ok = execSql(db, "INSERT INTO obrigatorio (v) VALUES (?)", {Db::nullText()});
        } else if (caso == "tabela") {
            ok = execSql(db, "SELECT nada FROM tabelaInexistente");
        } else if (caso == "anexada") {
            QVERIFY(QFile::copy(banco, inst->file("outro.mdb")));
            Attachment anexo(db, inst->file("outro.mdb"), "outro");
            QVERIFY(anexo.ok());
            ok = execSql(db, "SELECT count(*) FROM outro.tabelaInexistente");
        } else if (caso == "estouro") {
            ok = scalar(db, "SELECT sum(v) FROM (SELECT 9223372036854775807 AS v UNION ALL SELECT 1)", {}, &ok).isValid() && ok;
        } else if (caso == "cheio") {
            // The database may not grow: the engine's own "database or disk is full".
            const int paginas = scalar(db, "PRAGMA page_count").toInt();
            QVERIFY(execSql(db, QStringLiteral("PRAGMA max_page_count = %1").arg(paginas)));
            ok = execSql(db, "INSERT INTO tabMensagem (codigo, descricao) VALUES (2, ?)", {QString(1024 * 1024, u'x')});
        } else if (caso == "es") {
            // No file may grow: the write fails (EFBIG), a disk that refuses it.
            QVERIFY(execSql(db, "PRAGMA wal_checkpoint(TRUNCATE)"));
            test::DiscoCheio disco(64 * 1024);
            QVERIFY(disco.ok());
            ok = execSql(db, "INSERT INTO tabMensagem (codigo, descricao) VALUES (2, ?)", {QString(1024 * 1024, u'x')});
        } else if (caso == "lixo") {
            ok = Db::openExisting("t2", outro);
        } else if (caso == "anexado") {
            Attachment anexo(db, outro, "outro");
            ok = anexo.ok();
        }
        QVERIFY(!ok);
        QCOMPARE(Err().source, QStringLiteral("SQLite"));
        QCOMPARE(int(Err().number & 0xff), codigo);
        QCOMPARE(int(Db::storageFault(Err())), falta);
        texto.replace("%1", QDir::toNativeSeparators(banco))
            .replace("%2", QDir::toNativeSeparators(QFileInfo(banco).absolutePath()))
            .replace("%3", QDir::toNativeSeparators(outro));
        QCOMPARE(Err().description, texto);
    }

    void statementsBindAndReportFailures()
    {
        QVERIFY(Db::openExisting("t", inst->file("data/Kova.mdb"), Db::Journal::Wal));
        const QString evil = QStringLiteral("x'); DROP TABLE tabMensagem; --");
        QVERIFY(execSql(Db::get("t"), "INSERT INTO tabMensagem (codigo, descricao) VALUES (?, ?)", {1, evil}));
        QCOMPARE(scalar(Db::get("t"), "SELECT descricao FROM tabMensagem WHERE codigo = ?", {1}).toString(), evil);
        // A duplicate key is refused and reported.
        QVERIFY(!execSql(Db::get("t"), "INSERT INTO tabMensagem (codigo, descricao) VALUES (?, ?)", {1, "b"}));
        QVERIFY(Err().number != 0);
        QVERIFY(!Err().description.isEmpty());
        // A statement that does not prepare reports too.
        SqlQuery bad(Db::get("t"), "SELECT nada FROM tabelaInexistente");
        QVERIFY(!bad.exec());
        QCOMPARE(Err().number, 1);
        QCOMPARE(Err().description, QStringLiteral("A tabela 'tabelaInexistente' não existe no banco de dados."));
    }

    void transactionRollsBackUnlessCommitted()
    {
        QVERIFY(Db::openExisting("t", inst->file("data/Kova.mdb")));
        auto db = Db::get("t");
        {
            Transaction tr(db);
            QVERIFY(tr.started());
            QVERIFY(execSql(db, "INSERT INTO tabMensagem (codigo, descricao) VALUES (7, 'a')"));
        }
        QCOMPARE(scalar(db, "SELECT count(*) FROM tabMensagem WHERE codigo = 7").toInt(), 0);
        {
            Transaction tr(db);
            QVERIFY(execSql(db, "INSERT INTO tabMensagem (codigo, descricao) VALUES (7, 'a')"));
            QVERIFY(tr.commit());
        }
        QCOMPARE(scalar(db, "SELECT count(*) FROM tabMensagem WHERE codigo = 7").toInt(), 1);
    }

    // A write refused by a full disk leaves the frames it wrote in the log; the log is emptied at
    // once, so the disk gets its space back while the program goes on running.
    void failedWriteGivesBackTheLog_data()
    {
        QTest::addColumn<bool>("transacao");
        QTest::addColumn<int>("tamanho"); // of the text that does not fit
        QTest::addColumn<int>("livres");  // bytes a file may grow to
        // Larger than the page cache: the log fills while the statement runs.
        QTest::newRow("in a transaction, while a statement runs") << true << 4 * 1024 * 1024 << 2 * 1024 * 1024;
        // Smaller: the pages reach the log at the commit, which fails.
        QTest::newRow("in a transaction, at its commit") << true << 400 * 1024 << 100 * 1024;
        QTest::newRow("a single statement") << false << 4 * 1024 * 1024 << 2 * 1024 * 1024;
    }
    void failedWriteGivesBackTheLog()
    {
        QFETCH(bool, transacao);
        QFETCH(int, tamanho);
        QFETCH(int, livres);
        const QString banco = inst->file("data/Kova.mdb");
        QVERIFY(Db::openExisting("t", banco, Db::Journal::Wal));
        auto db = Db::get("t");
        QVERIFY(execSql(db, "INSERT INTO tabMensagem (codigo, descricao) VALUES (1, 'um')"));
        // The committed row goes into the database file, so that only the failed write's pages
        // can be in the log. (No file may grow past the limit, not even by a checkpoint that
        // rewrites pages in place, as a full disk would let it.)
        QVERIFY(execSql(db, "PRAGMA wal_checkpoint(TRUNCATE)"));
        const QString wal = banco + "-wal";
        QCOMPARE(QFileInfo(wal).size(), qint64(0));
        bool ok = true;
        {
            test::DiscoCheio disco(livres);
            QVERIFY(disco.ok());
            const QString grande(tamanho, u'x');
            if (transacao) {
                ok = inTransaction(db, [&] {
                    return execSql(db, "INSERT INTO tabMensagem (codigo, descricao) VALUES (2, 'dois')") &&
                           execSql(db, "INSERT INTO tabMensagem (codigo, descricao) VALUES (3, ?)", {grande});
                });
            } else {
                ok = execSql(db, "INSERT INTO tabMensagem (codigo, descricao) VALUES (3, ?)", {grande});
            }
            QVERIFY(!ok);
            QCOMPARE(QFileInfo(wal).size(), qint64(0)); // while the disk is still full
        }
        QCOMPARE(scalar(db, "SELECT group_concat(codigo) FROM tabMensagem WHERE codigo IN (1, 2, 3)").toString(), QString("1"));
        QCOMPARE(scalar(db, "PRAGMA integrity_check").toString(), QString("ok"));
        QVERIFY(execSql(db, "INSERT INTO tabMensagem (codigo, descricao) VALUES (4, 'quatro')"));
    }

    void attachCopiesAndCompaction()
    {
        QVERIFY(Db::openExisting("t", inst->file("data/Kova.mdb")));
        auto db = Db::get("t");
        QVERIFY(execSql(db, "INSERT INTO tabMensagem (codigo, descricao) VALUES (1, 'um'), (2, 'dois')"));
        const QString other = inst->file("outro.mdb");
        QVERIFY(QFile::copy(inst->file("data/Kova.mdb"), other));
        {
            Attachment att(db, other, "x");
            QVERIFY(att.ok());
            QVERIFY(execSql(db, "DELETE FROM x.tabMensagem"));
            QVERIFY(execSql(db, "INSERT OR IGNORE INTO x.tabMensagem (codigo, descricao) SELECT codigo, descricao FROM tabMensagem"));
        }
        QCOMPARE(test::Installation::queryOn(other, "SELECT count(*) FROM tabMensagem").toInt(),
                 scalar(db, "SELECT count(*) FROM tabMensagem").toInt());
        // An attach of a missing file fails instead of creating it; a bad alias is refused.
        Attachment none(db, inst->file("falta.mdb"), "y");
        QVERIFY(!none.ok());
        QVERIFY(!QFile::exists(inst->file("falta.mdb")));
        Attachment evil(db, other, "y; DROP TABLE tabMensagem");
        QVERIFY(!evil.ok());
        QCOMPARE(scalar(db, "SELECT count(*) FROM tabMensagem WHERE codigo IN (1, 2)").toInt(), 2);

        // A read-only attachment does not trust the other file's schema: its view cannot run a
        // virtual table that SQLite does not hold harmless. The trust comes back once detached.
        QVERIFY(test::Installation::execOn(other, "CREATE VIRTUAL TABLE textos USING fts4(texto)"));
        QVERIFY(test::Installation::execOn(other, "CREATE VIEW todos AS SELECT texto FROM textos"));
        {
            Attachment lido(db, other, "z", Attachment::Mode::ReadOnly);
            QVERIFY(lido.ok());
            QVERIFY(!execSql(db, "SELECT count(*) FROM z.todos"));
            QCOMPARE(scalar(db, "PRAGMA trusted_schema").toInt(), 0);
        }
        QCOMPARE(scalar(db, "PRAGMA trusted_schema").toInt(), 1);
        {
            Attachment escrito(db, other, "z");
            QVERIFY(escrito.ok());
            QVERIFY(execSql(db, "SELECT count(*) FROM z.todos"));
        }
    }
};

class TestMasksAndDesktop : public QObject {
    Q_OBJECT
private slots:
    void translatesMasks_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("qt");
        QTest::newRow("period") << "00/0000" << "99/9999";
        QTest::newRow("optional digits") << "(99)0000-0000" << "(00)9999-9999";
        QTest::newRow("date placeholder") << "##/##/####" << "99/99/9999";
        QTest::newRow("cep") << "00000-000" << "99999-999";
        QTest::newRow("escaped literal") << "\\0-00" << "\\0-99";
        QTest::newRow("qt code letters are literals") << "N0" << "\\N9";
    }
    void translatesMasks()
    {
        QFETCH(QString, original);
        QFETCH(QString, qt);
        QCOMPARE(qtInputMask(original), qt);
    }

    void emptyMaskedEditReadsEmpty()
    {
        QLineEdit e;
        applyInputMask(&e, "00/0000");
        QCOMPARE(maskedText(&e), QString());
        QTest::keyClicks(&e, "032004");
        QCOMPARE(maskedText(&e), QStringLiteral("03/2004"));
    }

    void firstFreePosition_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("position");
        QTest::newRow("empty date") << "99/99/9999;_" << "__/__/____" << 0;
        QTest::newRow("day typed") << "99/99/9999;_" << "12/__/____" << 3;
        QTest::newRow("a gap before the end") << "99/99/9999;_" << "1_/03/2004" << 1;
        QTest::newRow("full") << "99/99/9999;_" << "12/03/2004" << -1;
        QTest::newRow("blank a space") << "99999-999" << "12345-   " << 6;
        QTest::newRow("meta characters take no position") << ">AA-99;_" << "AB-__" << 3;
        QTest::newRow("escaped code is a literal") << "\\9-99;_" << "9-__" << 2;
        QTest::newRow("shown shorter than the mask") << "99/9999;_" << "" << 0;
    }
    void firstFreePosition()
    {
        QFETCH(QString, mask);
        QFETCH(QString, shown);
        QFETCH(int, position);
        QCOMPARE(kova::firstFreePosition(mask, shown), position);
    }

    // A click past the typed digits of a masked box leaves the cursor at the first free
    // position, so the digits typed next are all taken; a click among them stays where it is.
    void clickIntoMaskedBox_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("atEnd"); // clicked past the text, else on its first character
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("empty, clicked at the end") << "" << true << "01022004" << "01/02/2004";
        QTest::newRow("day typed, clicked at the end") << "12" << true << "032004" << "12/03/2004";
        QTest::newRow("full, clicked on the first digit") << "12032004" << false << "3" << "32/03/2004";
    }
    void clickIntoMaskedBox()
    {
        QFETCH(QString, before);
        QFETCH(bool, atEnd);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QWidget w;
        auto *e = new QLineEdit(&w);
        e->setGeometry(10, 10, 200, 24);
        applyInputMask(e, "##/##/####");
        QTest::keyClicks(e, before);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Past the text, or just inside the frame, before the first digit.
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(atEnd ? e->width() - 6 : 4, e->height() / 2));
        QTest::keyClicks(e, typed);
        QCOMPARE(e->text(), after);
    }

    void updaterLaunch()
    {
        QTemporaryDir dir;
        QCOMPARE(launchUpdater(dir.path()), LaunchResult::NotFound);
        const QString script = QDir(dir.path()).filePath("update");
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho ran > updater-ran\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(launchUpdater(dir.path()), LaunchResult::Started);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(dir.path()).filePath("updater-ran")), 5000);
    }

    // A short message under a long title: the box is wide enough for its title bar to show the
    // title whole, with room for the frame's icon and buttons.
    void messageBoxShowsItsTitle()
    {
        const std::unique_ptr<QDialog> box = newMessageBox("Data Inválida.", "Mensagem do Sistema", MsgIcon::Information,
                                                           MsgButtons::Ok, MsgAnswer::Ok);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QFont negrito = box->font();
        negrito.setBold(true);
        QVERIFY2(box->width() >= QFontMetrics(negrito).horizontalAdvance("Mensagem do Sistema") + 100,
                 qPrintable(QString::number(box->width())));
        QCOMPARE(box->windowTitle(), QStringLiteral("Mensagem do Sistema"));
        QCOMPARE(box->property("text").toString(), QStringLiteral("Data Inválida."));
        box->close();
    }

    // A box asked for while a focus change is handled waits until the event loop runs again, and
    // counts as shown at once; one asked for meanwhile waits behind it, in order; a question is
    // asked at once, after the boxes that wait.
    void boxesOfAFocusChangeWaitForTheEventLoop()
    {
        MessageRecorder rec;
        const int antes = boxesShown();
        {
            const BoxesAfterFocusChange mudanca;
            msgBox("primeira");
            QCOMPARE(rec.texts(), QStringList());
        }
        msgBox("segunda");
        QCOMPARE(rec.texts(), QStringList());
        QCOMPARE(boxesShown() - antes, 2);
        QTRY_COMPARE(rec.texts(), (QStringList{"primeira", "segunda"}));
        {
            const BoxesAfterFocusChange mudanca;
            msgBox("terceira");
        }
        rec.answerYes();
        QVERIFY(askYesNo("pergunta"));
        QCOMPARE(rec.texts(), (QStringList{"primeira", "segunda", "terceira", "pergunta"}));
        QCoreApplication::processEvents();
        QCOMPARE(rec.texts().size(), 4);
    }

    // The help window opens whole on the screen, centred in its free area, large enough to read
    // a page.
    void helpWindowFitsTheScreen()
    {
        QTemporaryDir pasta;
        QWidget *janela = abreAjuda(pasta, "<h1>Ajuda</h1>");
        QVERIFY(janela);
        const QRect area = janela->screen()->availableGeometry();
        const QRect g = janela->geometry();
        HelpSystem::closeWindow();
        QVERIFY2(area.contains(g), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())));
        QVERIFY(qAbs(g.center().x() - area.center().x()) <= 8);
        QVERIFY(g.width() >= 600 && g.height() >= 500);
    }

    // Escape closes the help window as it closes a dialog, the text keeping its own keys first.
    void helpWindowClosesWithEscape()
    {
        QTemporaryDir pasta;
        QPointer<QWidget> janela = abreAjuda(pasta, "<h1>Ajuda</h1><p><a href=\"index.html\">Conteúdo</a></p>");
        QVERIFY(janela);
        QVERIFY(QTest::qWaitForWindowActive(janela));
        QWidget *foco = QApplication::focusWidget();
        QVERIFY(foco && janela->isAncestorOf(foco));
        // The text keeps its own keys (Ctrl+A selects it; the window stays).
        QTest::keyClick(foco, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(janela->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!janela || !janela->isVisible());
    }

    // Help asked for from a modal dialog is not blocked by it: it takes keys from the window
    // system (Escape closes it) while the dialog stays open; also when a help window opened
    // before the dialog was still open behind it.
    void helpFromAModalDialogIsNotBlocked()
    {
        QTemporaryDir pasta;
        QPointer<QWidget> antes = abreAjuda(pasta, "<h1>Ajuda</h1>");
        QVERIFY(antes);
        QDialog dialogo;
        QPointer<QWidget> janela;
        bool fechou = false;
        queueModalScript([&](QDialog &d) {
            janela = abreAjuda(pasta, "<h1>Ajuda</h1>");
            QVERIFY(janela && janela->isVisible());
            QTRY_VERIFY(!antes);
            QVERIFY(QTest::qWaitForWindowExposed(janela));
            QTest::keyClick(janela->windowHandle(), Qt::Key_Escape);
            QTRY_VERIFY(!janela || !janela->isVisible());
            fechou = d.isVisible();
        });
        runModal(dialogo);
        QVERIFY(fechou);
    }

    // A page is read once for its display, whether the menu asks for it or a link leads to it:
    // the file is opened once, and the page shows what was read.
    void helpReadsAPageOnce()
    {
        QTemporaryDir pasta;
        const QString pagina = QDir(pasta.path()).filePath("pagina.html");
        QFile f(pagina);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("<p>Outra</p>") == 12);
        f.close();
        const QString indice = QDir(pasta.path()).filePath("index.html");
        QVERIFY(QFile(indice).open(QIODevice::WriteOnly));
        AberturasDeArquivo aberturas({indice, pagina});
        QPointer<QWidget> janela = abreAjuda(pasta, "<p>Conteúdo</p><p><a href=\"pagina.html\">Outra</a></p>");
        QVERIFY(janela);
        auto *navegador = janela->findChild<QTextBrowser *>();
        QVERIFY(navegador);
        QVERIFY(navegador->toPlainText().contains(QStringLiteral("Conteúdo")));
        QCOMPARE(aberturas.conta(indice), 1);
        QVERIFY(QTest::qWaitForWindowActive(janela));
        navegador->setFocus();
        QTest::keyClick(navegador, Qt::Key_Tab); // the link
        QVERIFY(navegador->textCursor().hasSelection());
        QTest::keyClick(navegador, Qt::Key_Return);
        QTRY_VERIFY(navegador->toPlainText().contains(QStringLiteral("Outra")));
        QCOMPARE(aberturas.conta(pagina), 1);
        QCOMPARE(aberturas.conta(indice), 1);
        HelpSystem::closeWindow();
    }

    // The help's table of contents lists the annexes in their order, each topic once by its own
    // name (the two parts of annex XXII told apart), every link to a page that is there.
    void helpContentsInAnnexOrder()
    {
        const QDir help(QDir(test::Installation::buildInstallation()).filePath("help"));
        QFile f(help.filePath("index.html"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        const auto romano = [](const QString &r) {
            const QHash<QChar, int> v{{u'I', 1}, {u'V', 5}, {u'X', 10}};
            int n = 0;
            for (int i = 0; i < r.size(); ++i) {
                const int a = v.value(r[i]), b = i + 1 < r.size() ? v.value(r[i + 1]) : 0;
                n += a < b ? -a : a;
            }
            return n;
        };
        static const QRegularExpression item(QStringLiteral("<li><a href=\"([^\"]+)\">(Anexo ([IVX]+)(-[AB])? - [^<]+)</a>"));
        QStringList nomes;
        int anterior = 0;
        for (auto it = item.globalMatch(texto); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QVERIFY2(help.exists(m.captured(1)), qPrintable(m.captured(1)));
            const int n = romano(m.captured(3));
            QVERIFY2(n >= anterior, qPrintable(m.captured(2)));
            anterior = n;
            QVERIFY2(!nomes.contains(m.captured(2)), qPrintable(m.captured(2)));
            nomes << m.captured(2);
        }
        QVERIFY(nomes.size() >= 27);
        // Every annex's page is on the contents page.
        static const QRegularExpression titulo(QStringLiteral("<title>Anexo "));
        for (const QString &pagina : help.entryList({QStringLiteral("*.html")}, QDir::Files)) {
            QFile p(help.filePath(pagina));
            QVERIFY(p.open(QIODevice::ReadOnly));
            if (QString::fromUtf8(p.readAll()).contains(titulo))
                QVERIFY2(texto.contains(QStringLiteral("href=\"%1\"").arg(pagina)), qPrintable(pagina));
        }
    }

    // Every window's "Ajuda" button has its own page: a missing one would show the contents.
    void everyHelpButtonHasItsPage()
    {
        const QDir help(QDir(test::Installation::buildInstallation()).filePath("help"));
        for (int id : {101, 102, 200, 300, 400, 500, 600, 700, 800, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700,
                       1800, 1900, 2000, 2100, 2201, 2202, 2300, 2400, 2500, 2600, 2700, 551, 552, 553, 554, 555,
                       556, 557, 558}) {
            const QString pagina = QString::number(id) + QStringLiteral(".html");
            QVERIFY2(help.exists(pagina), qPrintable(pagina));
        }
    }

    // A machine without a viewer for the document or the address: the desktop's opener runs and
    // fails, and the user is told so in a message (not only on the standard error).
    void noViewerSaysSo()
    {
        QTemporaryDir bin;
        const QString chamado = QDir(bin.path()).filePath("chamado");
        QFile opener(QDir(bin.path()).filePath("xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write(("#!/bin/sh\necho \"$1\" >> '" + chamado + "'\n"
                      "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n").toUtf8());
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
        setDocumentOpener({});
        setUrlOpener({});
        QTemporaryDir dir;
        const QString manual = QDir(dir.path()).filePath("Manual.doc");
        QFile doc(manual);
        QVERIFY(doc.open(QIODevice::WriteOnly));
        doc.close();
        MessageRecorder rec;
        openDocument(manual, false);
        QTRY_COMPARE_WITH_TIMEOUT(rec.shown().size(), 1, 10000);
        QVERIFY2(rec.lastText().startsWith("Nenhum aplicativo pôde abrir o documento"), qPrintable(rec.lastText()));
        QVERIFY(rec.lastText().contains("Manual.doc"));
        openExternalUrl(QUrl("http://www.vkt.gov.br"));
        QTRY_COMPARE_WITH_TIMEOUT(rec.shown().size(), 2, 10000);
        QVERIFY2(rec.lastText().startsWith("Nenhum aplicativo pôde abrir o endereço"), qPrintable(rec.lastText()));
        QVERIFY(rec.lastText().contains("www.vkt.gov.br"));
        QFile c(chamado);
        // A caller that reports the failure its own way is told why, and no box of its own shows.
        QString porque;
        openDocument(manual, false, [&porque](const QString &texto) { porque = texto; });
        QTRY_VERIFY_WITH_TIMEOUT(!porque.isEmpty(), 10000);
        QVERIFY2(porque.startsWith("Nenhum aplicativo pôde abrir o documento"), qPrintable(porque));
        QCOMPARE(rec.shown().size(), 2);
        QVERIFY(c.open(QIODevice::ReadOnly)); // the desktop's opener really ran, for each
        QCOMPARE(c.readAll().count('\n'), 3);
        qputenv("PATH", path);
        setDocumentOpener([](const QString &, bool) { return true; });
        setUrlOpener([](const QUrl &) { return true; });
    }

    void fileCopyAsksBeforeOverwriting()
    {
        QTemporaryDir src, dst;
        for (const char *name : {"a.mdb", "b.rpt"}) {
            QFile f(QDir(src.path()).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("new-") + name);
        }
        QDir(src.path()).mkdir("subfolder");
        QCOMPARE(copyFilesWithProgress(QDir(src.path()).filePath("*"), dst.path()), CopyResult::Done);
        QVERIFY(QFile::exists(QDir(dst.path()).filePath("a.mdb")));
        QVERIFY(!QFileInfo(QDir(dst.path()).filePath("subfolder")).exists()); // files only

        // Existing file: No keeps it and goes on, Cancel stops.
        QFile old(QDir(dst.path()).filePath("a.mdb"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        {
            MessageRecorder rec;
            rec.answerNo();  // a.mdb
            rec.answer(MsgAnswer::Yes); // b.rpt
            // A kept file is reported, so that a caller never takes it for a copy.
            QCOMPARE(copyFilesWithProgress(QDir(src.path()).filePath("*"), dst.path()), CopyResult::Skipped);
            QCOMPARE(rec.shown().size(), 2);
            QVERIFY(rec.shown()[0].text.contains("a.mdb"));
        }
        QFile check(QDir(dst.path()).filePath("a.mdb"));
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("old"));
        {
            MessageRecorder rec;
            rec.answer(MsgAnswer::Cancel);
            QCOMPARE(copyFilesWithProgress(QDir(src.path()).filePath("*"), dst.path()), CopyResult::Cancelled);
        }
        {
            MessageRecorder rec;
            QCOMPARE(copyFilesWithProgress(QDir(src.path()).filePath("*.xyz"), dst.path()), CopyResult::Failed);
            QCOMPARE(rec.shown().size(), 1);
        }
        {
            // A missing destination folder (a drive without its diskette) fails; nothing is
            // written in its place.
            MessageRecorder rec;
            const QString missing = QDir(dst.path()).filePath("B");
            QCOMPARE(copyFilesWithProgress(QDir(src.path()).filePath("a.mdb"), missing), CopyResult::Failed);
            QVERIFY(!QFileInfo::exists(missing));
            QCOMPARE(rec.shown().size(), 1);
        }
    }

    // A copy onto a disk that fills up is a failure, whether the disk fills during the copy or at
    // the last buffered bytes; the file that was there (replaced after "Yes") stays as it was.
    void fileCopyOntoFullDisk_data()
    {
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<qint64>("livres");
        QTest::newRow("small file, last bytes") << 10 * 1024 << qint64(6 * 1024);
        QTest::newRow("large file, middle") << 3 * 1024 * 1024 << qint64(1536 * 1024);
        QTest::newRow("large file, last byte") << 3 * 1024 * 1024 << qint64(3 * 1024 * 1024 - 1);
        QTest::newRow("nothing fits") << 4096 << qint64(0);
    }
    void fileCopyOntoFullDisk()
    {
        QFETCH(int, tamanho);
        QFETCH(qint64, livres);
        QTemporaryDir src, dst;
        QFile f(QDir(src.path()).filePath("data0104.lrf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(tamanho, 'k'));
        f.close();
        QFile old(QDir(dst.path()).filePath("data0104.lrf"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the good file");
        old.close();
        MessageRecorder rec;
        rec.answerYes(); // replace the file that is there
        CopyResult r = CopyResult::Done;
        {
            test::DiscoCheio disco(livres);
            QVERIFY(disco.ok());
            r = copyFilesWithProgress(f.fileName(), dst.path());
        }
        QCOMPARE(r, CopyResult::Failed);
        QCOMPARE(rec.shown().size(), 2); // the question, then the failure
        QVERIFY(rec.lastText().contains("data0104.lrf"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the good file"));
        QCOMPARE(QDir(dst.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"data0104.lrf"});
    }
};

KOVA_TEST_CLASS(TestMoney)
KOVA_TEST_CLASS(TestDatabase)
KOVA_TEST_CLASS(TestMasksAndDesktop)

#include "test_platform.moc"
