// An SQLite file looked at from its own bytes (SqliteFile.h): the header's verdicts on crafted
// headers, the varints, the schema counted against its bounds on files SQLite wrote (pages of
// several levels, pages in a -wal) and on damaged ones, and which schema rows are tables.
#include "Arquivos.h"
#include "Failure.h"
#include "SqliteFile.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>

using namespace kova;
using test::readAll;

namespace {

using Verdict = SqliteHeader::Verdict;

// A database header as a file would start: the page size field, the write and read versions, the
// page count with the change counter and the count's "valid for" number, the text encoding.
struct Header {
    quint16 pageSize = 512;
    quint8 writeVersion = 1, readVersion = 1;
    quint32 pages = 1, counter = 1, validFor = 1, encoding = 1;

    QByteArray bytes() const
    {
        QByteArray h(100, '\0');
        h.replace(0, 16, QByteArrayLiteral("SQLite format 3\0"));
        auto *d = reinterpret_cast<uchar *>(h.data());
        qToBigEndian(pageSize, d + 16);
        d[18] = writeVersion;
        d[19] = readVersion;
        qToBigEndian(counter, d + 24);
        qToBigEndian(pages, d + 28);
        qToBigEndian(encoding, d + 56);
        qToBigEndian(validFor, d + 92);
        return h;
    }
    // The header followed by zeros up to `size` bytes.
    QByteArray file(qsizetype size) const { return bytes() + QByteArray(size - 100, '\0'); }
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Runs statements on a database file of SQLite's making (a connection of its own, closed after
// unless `keep` holds it open: a -wal is then left beside the file).
class Sqlite {
public:
    explicit Sqlite(const QString &path) : m_name(QStringLiteral("sqlitefile-") + path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        m_ok = db.open();
    }
    ~Sqlite()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool run(const QStringList &statements)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        for (const QString &s : statements)
            if (!m_ok || !q.exec(s)) return false;
        return true;
    }

private:
    QString m_name;
    bool m_ok = false;
};

// CREATE TABLE statements of tables `from` to `to` - 1 in one transaction, each row of the schema
// some 140 bytes.
QStringList tables(int from, int to)
{
    QStringList l{QStringLiteral("BEGIN")};
    for (int i = from; i < to; ++i)
        l << QStringLiteral("CREATE TABLE tabela_%1 (coluna_com_um_nome_longo_a TEXT, coluna_com_um_nome_longo_b TEXT)").arg(i);
    return l << QStringLiteral("COMMIT");
}

} // namespace

class TestSqliteFile : public QObject {
    Q_OBJECT
    QTemporaryDir folder;

    QString path(const char *name) const { return folder.filePath(QLatin1String(name)); }

private slots:
    void header_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<bool>("wal");
        const auto row = [](const char *name, const QByteArray &b, Verdict v, bool wal = false) {
            QTest::newRow(name) << b << int(v) << wal;
        };
        const Header sound;
        row("one page of 512 bytes", sound.file(512), Verdict::Sound);
        row("an empty file", {}, Verdict::NotDatabase);
        row("99 bytes of a header", sound.bytes().left(99), Verdict::NotDatabase);
        QByteArray other = sound.file(512);
        other[14] = '2';
        row("another program's format", other, Verdict::NotDatabase);
        row("pages of 65536 bytes, written 1", Header{1}.file(65536), Verdict::Sound);
        row("pages of 256 bytes", Header{256}.file(512), Verdict::Damaged);
        row("pages of 1000 bytes", Header{1000}.file(1000), Verdict::Damaged);
        row("write version 0", Header{512, 0}.file(512), Verdict::Damaged);
        row("read version 3", Header{512, 1, 3}.file(512), Verdict::Damaged);
        row("WAL mode", Header{512, 2, 2}.file(512), Verdict::Sound, true);
        row("WAL read version alone", Header{512, 1, 2}.file(512), Verdict::Sound, true);
        row("four pages counted, two there", Header{512, 1, 1, 4}.file(1024), Verdict::Damaged);
        // A count whose "valid for" is not the change counter was not written with the header.
        row("four pages counted, not valid", Header{512, 1, 1, 4, 7, 6}.file(1024), Verdict::Sound);
        row("no whole number of pages", sound.file(612), Verdict::Damaged);
        row("texts in UTF-16le", Header{512, 1, 1, 1, 1, 1, 2}.file(512), Verdict::Utf16);
        row("texts in UTF-16be", Header{512, 1, 1, 1, 1, 1, 3}.file(512), Verdict::Utf16);
        row("a damaged page size before UTF-16", Header{1000, 1, 1, 1, 1, 1, 2}.file(1000), Verdict::Damaged);
    }
    void header()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, verdict);
        QFETCH(bool, wal);
        QVERIFY(writeFile(path("header.db"), bytes));
        const SqliteHeader h = readSqliteHeader(path("header.db"));
        QCOMPARE(int(h.verdict), verdict);
        QCOMPARE(h.wal, wal);
    }

    // A name that is no regular file is not opened, and Err() says why.
    void headerOfNoFile()
    {
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("pasta.db")));
        for (const char *name : {"pasta.db", "nenhum.db"}) {
            Err().clear();
            QCOMPARE(int(readSqliteHeader(path(name)).verdict), int(Verdict::Unreadable));
            QVERIFY2(!Err().description.isEmpty(), name);
        }
    }

    void varint_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("at");
        QTest::addColumn<quint64>("value");
        QTest::addColumn<int>("end");
        QTest::newRow("one byte") << QByteArray::fromHex("05") << 0 << quint64(5) << 1;
        QTest::newRow("the largest of one byte") << QByteArray::fromHex("7f") << 0 << quint64(127) << 1;
        QTest::newRow("two bytes") << QByteArray::fromHex("8100") << 0 << quint64(128) << 2;
        QTest::newRow("further in") << QByteArray::fromHex("ff8101ff") << 1 << quint64(129) << 3;
        QTest::newRow("nine bytes, all of the ninth's bits")
            << QByteArray::fromHex("ffffffffffffffffff") << 0 << ~quint64(0) << 9;
        QTest::newRow("nine bytes, the ninth's high bit") << QByteArray::fromHex("808080808080808080") << 0 << quint64(128) << 9;
        QTest::newRow("cut short") << QByteArray::fromHex("8182") << 0 << quint64(130) << 2;
        QTest::newRow("nothing left") << QByteArray::fromHex("81") << 1 << quint64(0) << 1;
    }
    void varint()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, at);
        QFETCH(quint64, value);
        QFETCH(int, end);
        qsizetype past = -1;
        QCOMPARE(readSqliteVarint(bytes, at, &past), value);
        QCOMPARE(past, qsizetype(end));
    }

    // The schema's rows counted against the bounds, on pages of 512 bytes: 300 tables make a tree
    // of two levels, each of its rows counted once.
    void schemaBounds()
    {
        const QString db = path("esquema.db");
        {
            Sqlite s(db);
            QVERIFY(s.run(QStringList{QStringLiteral("PRAGMA page_size = 512")} + tables(0, 300)));
        }
        QCOMPARE(readAll(db).at(100), char(0x05)); // the first page is an interior page
        QVERIFY(!sqliteSchemaBeyond(db, false, 300, 1 << 20));
        QVERIFY(sqliteSchemaBeyond(db, false, 299, 1 << 20));
        // Some 140 bytes a row: 300 rows hold more than 30,000 bytes, fewer than 60,000.
        QVERIFY(!sqliteSchemaBeyond(db, false, 300, 60000));
        QVERIFY(sqliteSchemaBeyond(db, false, 300, 30000));
    }

    // Pages that are not a schema's tell nothing (SQLite tells what is wrong), even where any
    // object at all would be beyond the bounds.
    void damagedSchema_data()
    {
        QTest::addColumn<int>("offset"); // in the file
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("the first page an index's") << 100 << QByteArray::fromHex("02");
        QTest::newRow("more cells than the page holds") << 103 << QByteArray::fromHex("ffff");
        QTest::newRow("a cell beyond the page") << 112 << QByteArray::fromHex("ffff");
        QTest::newRow("a child beyond the file") << 108 << QByteArray::fromHex("00ffffff");
        QTest::newRow("the first page its own child") << 108 << QByteArray::fromHex("00000001");
    }
    void damagedSchema()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        const QString db = path("danificado.db");
        QFile::remove(db);
        {
            Sqlite s(db);
            QVERIFY(s.run(QStringList{QStringLiteral("PRAGMA page_size = 512")} + tables(0, 300)));
        }
        QVERIFY(sqliteSchemaBeyond(db, false, 0, 1 << 20));
        QByteArray file = readAll(db);
        file.replace(offset, bytes.size(), bytes);
        QVERIFY(writeFile(db, file));
        QVERIFY(!sqliteSchemaBeyond(db, false, 0, 1 << 20));
    }

    // A -wal's pages are read as SQLite reads them: those of committed transactions whose frames'
    // checksums hold; without the -wal, or where its frames do not hold, the file's own.
    void schemaInWal()
    {
        const QString original = path("original.db"), db = path("wal.db");
        {
            Sqlite s(original);
            QVERIFY(s.run(QStringList{QStringLiteral("PRAGMA page_size = 512")} + tables(0, 10) +
                          QStringList{QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA wal_autocheckpoint = 0")} +
                          tables(10, 40)));
            // Copied while the connection holds them: closing it moves the -wal into the file.
            QVERIFY(writeFile(db, readAll(original)));
            QVERIFY(writeFile(db + QStringLiteral("-wal"), readAll(original + QStringLiteral("-wal"))));
        }
        const QByteArray log = readAll(db + QStringLiteral("-wal"));
        QVERIFY(log.size() > 32);
        QVERIFY(readSqliteHeader(db).wal);
        QVERIFY(!sqliteSchemaBeyond(db, true, 40, 1 << 20));
        QVERIFY(sqliteSchemaBeyond(db, true, 39, 1 << 20));
        QVERIFY(!sqliteSchemaBeyond(db, false, 10, 1 << 20));
        QVERIFY(sqliteSchemaBeyond(db, false, 9, 1 << 20));

        struct Change {
            const char *what;
            QByteArray log;
        };
        QByteArray page = log, salt = log, cut = log.chopped(1);
        page[32 + 24 + 300] = char(page[32 + 24 + 300] ^ 0x01); // the first frame's page
        salt[16] = char(salt[16] ^ 0x01);                        // the header's first salt
        for (const Change &c : {Change{"a page changed", page}, Change{"a salt changed", salt},
                                Change{"the transaction's last frame cut short", cut}}) {
            QVERIFY(writeFile(db + QStringLiteral("-wal"), c.log));
            QVERIFY2(!sqliteSchemaBeyond(db, true, 10, 1 << 20), c.what);
            QVERIFY2(sqliteSchemaBeyond(db, true, 9, 1 << 20), c.what);
        }
    }

    void table_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("rootPage");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("table");
        const auto row = [](const char *name, const char *type, qint64 root, const char *sql, bool table) {
            QTest::newRow(name) << QString::fromLatin1(type) << root << QString::fromUtf8(sql) << table;
        };
        row("a table", "table", 2, "CREATE TABLE tabChave (a)", true);
        row("cases and blanks", "table", 2, "create\n\tTable  TABCHAVE(a)", true);
        row("comments", "table", 2, "/* x */ CREATE -- y (\n TABLE/**/tabChave (a)", true);
        row("a name in double quotes", "table", 2, "CREATE TABLE \"tabChave\" (a)", true);
        row("a name in brackets", "table", 2, "CREATE TABLE [tabChave](a)", true);
        row("a name in backquotes", "table", 2, "CREATE TABLE `tabChave` (a)", true);
        row("a name in single quotes", "table", 2, "CREATE TABLE 'tabChave' (a)", true);
        row("a view", "view", 0, "CREATE VIEW tabChave AS SELECT 1", false);
        row("a view's text as a table", "table", 2, "CREATE VIEW tabChave AS SELECT 1", false);
        row("a virtual table", "table", 0, "CREATE VIRTUAL TABLE tabChave USING fts4(a)", false);
        row("a virtual table with a root page", "table", 2, "CREATE VIRTUAL TABLE tabChave USING fts4(a)", false);
        row("no root page", "table", 0, "CREATE TABLE tabChave (a)", false);
        row("another name", "table", 2, "CREATE TABLE tabChave2 (a)", false);
        row("made from a select", "table", 2, "CREATE TABLE tabChave AS SELECT 1 AS a", false);
        row("an unclosed quote", "table", 2, "CREATE TABLE \"tabChave (a)", false);
        row("a comment to the end", "table", 2, "CREATE TABLE tabChave -- (a)", false);
        row("an unclosed comment", "table", 2, "CREATE TABLE tabChave /* (a)", false);
        row("a sign before the name", "table", 2, "CREATE TABLE +tabChave (a)", false);
        row("no text", "table", 2, "", false);
    }
    void table()
    {
        QFETCH(QString, type);
        QFETCH(qint64, rootPage);
        QFETCH(QString, sql);
        QFETCH(bool, table);
        QCOMPARE(isSqliteTable(type, rootPage, sql, QStringLiteral("tabChave")), table);
    }
};

KOVA_TEST_CLASS(TestSqliteFile)

#include "test_sqlite_file.moc"
