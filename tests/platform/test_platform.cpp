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
        QVERIFY(formatNumber(Money::invalid().toLongDouble(), 2, true).isEmpty());
        // The database's form of an invalid amount is no integer.
        QCOMPARE(Money::invalid().toVariant().metaType(), QMetaType::fromType<Money>());
        QVERIFY(!Money::fromVariant(Money::invalid().toVariant()).isValid());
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
        QVERIFY(Err().description.contains("locked"));
        lock.exec("ROLLBACK");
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
        QVERIFY(Err().description.contains("tabelaInexistente"));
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

        // Compaction replaces the file by a compact copy; a leftover temporary is not an obstacle.
        QFile leftover(other + ".compact");
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write("half-written");
        leftover.close();
        QVERIFY(Db::compactFile(other));
        QVERIFY(!QFile::exists(other + ".compact"));
        QCOMPARE(test::Installation::queryOn(other, "SELECT count(*) FROM tabMensagem").toInt(),
                 scalar(db, "SELECT count(*) FROM tabMensagem").toInt());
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

    void singleInstanceAndStaleLock()
    {
        QTemporaryDir dir;
        {
            SingleInstance first(dir.path());
            QVERIFY(first.acquired());
            SingleInstance second(dir.path());
            QVERIFY(!second.acquired());
        }
        // A lock left by a process that no longer runs is taken over.
        QProcess p;
        p.start("true");
        QVERIFY(p.waitForFinished());
        const qint64 deadPid = p.processId() ? p.processId() : 999999;
        QFile stale(QDir(dir.path()).filePath("kova.lock"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray::number(deadPid) + "\nkova\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        stale.close();
        SingleInstance third(dir.path());
        QVERIFY(third.acquired());
    }

    // A lock file that no live instance of this program holds is taken over: empty, garbage,
    // written on another machine. While an instance holds it, another start is refused quietly;
    // a lock that cannot be made at all says why.
    void lockFilesNobodyHolds_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\x02 not a lock \xff");
        QTest::newRow("other host") << QByteArray("1\nkova\nanother-machine-that-is-not-this-one\n");
        QTest::newRow("another program") << (QByteArray::number(QCoreApplication::applicationPid()) +
                                             "\nsome-other-program\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    void lockFilesNobodyHolds()
    {
        QFETCH(QByteArray, conteudo);
        QTemporaryDir dir;
        QFile lock(QDir(dir.path()).filePath("kova.lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(conteudo);
        lock.close();
        SingleInstance first(dir.path());
        QVERIFY(first.acquired());
        SingleInstance second(dir.path());
        QVERIFY(!second.acquired());
        QVERIFY(second.heldByAnother());
    }
    // Two holders of one folder's lock: the second is told which machine holds it and since when;
    // once the first lets go, the lock can be taken.
    void folderLockTwoHolders()
    {
        QTemporaryDir dir;
        auto primeiro = std::make_unique<FolderLock>(dir.path(), "orgao.lock");
        QVERIFY(primeiro->acquired());
        FolderLock segundo(dir.path(), "orgao.lock");
        QVERIFY(!segundo.acquired());
        QVERIFY(segundo.heldByAnother());
        QCOMPARE(segundo.holderHost(), QSysInfo::machineHostName());
        QVERIFY(qAbs(segundo.heldSince().secsTo(QDateTime::currentDateTime())) < 120);
        QCOMPARE(segundo.folder(), dir.path());
        primeiro.reset();
        QVERIFY(FolderLock(dir.path(), "orgao.lock").acquired());
    }

    // A lock written on another machine (a shared folder) whose program still keeps the file
    // locked is not taken, and that machine is named; once that program is gone it is taken.
    void folderLockOfAnotherMachine()
    {
        QTemporaryDir dir;
        const QString arquivo = QDir(dir.path()).filePath("orgao.lock");
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("4242\nkova\nestacao-07\n");
        f.close();
        QProcess dono; // the other machine's program, one process holding its lock file locked
        dono.start("sh", {"-c", "exec 9>>\"$0\" && flock 9 && exec sleep 60", arquivo});
        QVERIFY(dono.waitForStarted());
        const auto travado = [&arquivo] {
            QProcess p;
            p.start("flock", {"-n", "-E", "9", arquivo, "true"});
            return p.waitForFinished() && p.exitCode() == 9;
        };
        QTRY_VERIFY(travado());
        {
            FolderLock l(dir.path(), "orgao.lock");
            QVERIFY(!l.acquired());
            QVERIFY(l.heldByAnother());
            QCOMPARE(l.holderHost(), QStringLiteral("estacao-07"));
        }
        dono.kill();
        QVERIFY(dono.waitForFinished());
        FolderLock l(dir.path(), "orgao.lock");
        QVERIFY(l.acquired());
    }

    void lockThatCannotBeMade()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("kova.lock")); // stands for a folder where nothing can be written
        SingleInstance s(dir.path());
        QVERIFY(!s.acquired());
        QVERIFY(!s.heldByAnother());
        QVERIFY(s.errorText().contains("kova.lock"));
    }

    // The lock file keeps the layout of the program's earlier versions: a lock of a running
    // earlier version is respected, and this version's lock is one that an earlier version reads
    // and does not take.
    void lockFileOfEarlierVersions()
    {
        QTemporaryDir dir;
        const QString arquivo = QDir(dir.path()).filePath("orgao.lock");
        {
            QLockFile antiga(arquivo);
            QVERIFY(antiga.tryLock(0));
            FolderLock l(dir.path(), "orgao.lock");
            QVERIFY(!l.acquired());
            QVERIFY(l.heldByAnother());
            QCOMPARE(l.holderHost(), QSysInfo::machineHostName());
        }
        FolderLock nova(dir.path(), "orgao.lock");
        QVERIFY(nova.acquired());
        QLockFile antiga(arquivo);
        qint64 pid = 0;
        QString maquina, programa;
        QVERIFY(antiga.getLockInfo(&pid, &maquina, &programa));
        QCOMPARE(pid, QCoreApplication::applicationPid());
        QCOMPARE(maquina, QSysInfo::machineHostName());
        QCOMPARE(programa, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QVERIFY(!antiga.tryLock(0));
    }

    // A lock of this machine written before it last started is taken over, even when its process
    // number now belongs to a running program of the same name.
    void lockFromBeforeTheMachineStarted()
    {
        QVERIFY(!QSysInfo::bootUniqueId().isEmpty());
        QTemporaryDir dir;
        QFile f(QDir(dir.path()).filePath("kova.lock"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
                QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                "00000000-0000-0000-0000-000000000000\n");
        f.close();
        SingleInstance s(dir.path());
        QVERIFY(s.acquired());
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
