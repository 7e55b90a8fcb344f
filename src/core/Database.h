#pragma once
// Database layer over the SQLite driver: named connections that open existing files only,
// bound statements that report their failure into Err(), a transaction guard, attach/detach
// and compaction.
#include "Failure.h"
#include "Money.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <optional>

struct sqlite3;

namespace kova {

namespace Db {

enum class Journal { Default, Wal };

// Opens an existing SQLite file under the connection name (replacing an open one of that name).
// A missing file, a file that is not a database and a locked database all fail: Err() says why.
// The file, and its log, the log's index and its journal where they are there, must be regular
// files (a pipe or a device is refused naming it, before SQLite opens anything). With a required
// table, a database without it (an empty file, another program's database) is refused before
// anything is written into it; so is one that `accept` refuses (it fills Err()), which reads the
// database through `inspect` first: a refused database and its log keep their bytes.
bool openExisting(const QString &connection, const QString &path, Journal journal = Journal::Default,
                  const QString &requiredTable = QString(),
                  const std::function<bool(const QSqlDatabase &)> &accept = {});
// The address (a URI) that reads a database file as it stands, on a connection or attachment that
// cannot write: a log with pages is read through its index opened for reading only (an index
// that no connection holds is rebuilt in memory, not in the file; without an index the opening
// fails, since SQLite would make one); a journal with bytes is looked at (a hot one, which only a
// writer may roll back, fails the reads with SQLITE_READONLY_ROLLBACK); without either, the file
// alone is the database, read as it lies (immutable: no lock taken, no companion opened or
// created). A companion that is no regular file has no bytes here and is never opened.
QString readOnlyUri(const QString &path);
// How a database file read by `inspect` was found.
enum class Inspection {
    Accepted,  // read, with the required table, and `read` accepted it
    Refused,   // read, and not wanted: without the required table, or `read` refused it (Err() says why)
    Unreadable // not read (missing, no regular file, not a database, locked, a journal to roll back first): Err() says why
};
// Reads an existing database file without changing its bytes nor those of its log, and without
// making any file beside it: on a connection that cannot write (readOnlyUri), or, for a log with
// pages and no index, on one that writes nothing and keeps the log's index in its memory. A log
// that another program left is read, not copied into the file. The file and its companions must
// be regular files, as for openExisting. `read` may run statements that read.
Inspection inspect(const QString &path, const QString &requiredTable = QString(),
                   const std::function<bool(const QSqlDatabase &)> &read = {});
// Closes and forgets the connection.
void close(const QString &connection);
bool isOpen(const QString &connection);
QSqlDatabase get(const QString &connection);

// Fills Err() from a driver error: the engine's result code as the number, and the program's
// words as the description (the engine's English text goes to the developer's log only). With
// the connection's driver, the database file is named where the user must act on it: the folder
// of a full disk, a file that is not a database or is damaged, one that cannot be written.
void setFailure(const class QSqlError &error, const class QSqlDriver *driver = nullptr);
// The same from the engine's result code and text, naming the database file when known.
void setEngineFailure(qint64 code, const QString &engineText, const QString &databaseFile);
// The file of the connection's main database ("" when it has none).
QString databaseFile(const QSqlDatabase &db);
// The connection's SQLite handle, for code that runs statements on it directly; nullptr when it
// is no open SQLite connection.
sqlite3 *sqliteHandle(const QSqlDatabase &db);
// The program's words for a body folder that may not be written.
QString readOnlyFolderText(const QString &folder);

// What kept a statement of Err() from writing: nothing of the file (None: the statement itself
// was refused, by a key or a check), or the database file: a full disk or one that refused the
// write, a file open for reading only, a file that another program holds, a file that cannot be
// opened, a damaged file.
enum class StorageFault { None, Full, ReadOnly, Busy, CantOpen, Corrupt };
StorageFault storageFault(const Failure &failure);

// A value for a NULL column of text type.
QVariant nullText();

// Copies the database into a new compact file (VACUUM INTO). The target must not exist.
bool vacuumInto(const QSqlDatabase &db, const QString &target);
// Creates a new scratch database file (an old file of that name is removed first; a folder
// there is refused, naming it) with no journal and no syncs, for intermediate work whose result
// is written elsewhere.
bool createScratch(const QString &connection, const QString &path);
// Syncs a finished file to the disk; when the disk does not take it the file is removed (it must
// not replace anything) and Err() names it.
bool syncFile(const QString &path);
// Puts a finished file, synced already, in place of target: the journals of the old target
// removed (they belong to the old file), renamed over it in one step, and the folder synced so
// that the new name stays. When the rename fails the finished file is removed and the target
// stays as it was; when the folder refuses its sync the new file is in place but the call fails
// (Err() says why): it is not known to be on the disk. *renamed (when given) tells whether the
// rename was made.
bool renameOver(const QString &finished, const QString &target, bool *renamed = nullptr);
// syncFile, then renameOver.
bool replaceFile(const QString &finished, const QString &target);

} // namespace Db

// One prepared statement, bound with positional values. Reuse it in loops: exec() rebinds.
class SqlQuery {
public:
    SqlQuery(const QSqlDatabase &db, const QString &sql);
    SqlQuery(const QString &connection, const QString &sql) : SqlQuery(Db::get(connection), sql) {}

    bool isPrepared() const { return m_prepared; }

    // Binds the values in order and runs the statement; false (with Err() filled) on failure.
    bool exec(std::initializer_list<QVariant> values = {});
    bool execList(const QVariantList &values);

    bool next() { return m_q.next(); }
    QVariant value(int i) const { return m_q.value(i); }
    QVariant value(const QString &name) const { return m_q.value(name); }
    // Column as text: NULL gives "".
    QString text(int i) const { return m_q.value(i).toString(); }
    QString text(const QString &name) const { return m_q.value(name).toString(); }
    Money money(int i) const { return Money::fromVariant(m_q.value(i)); }
    Money money(const QString &name) const { return Money::fromVariant(m_q.value(name)); }
    int rowsAffected() const { return m_q.numRowsAffected(); }
    void finish() { m_q.finish(); }
    QSqlQuery &raw() { return m_q; }

private:
    QSqlQuery m_q;
    bool m_prepared = false;
};

// Every row of a query with bound values, each made by `make` from the query standing on it;
// nullopt (Err() filled) when the query fails.
template <class T, class Make>
std::optional<QList<T>> readRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values, Make make)
{
    SqlQuery q(db, sql);
    if (!q.execList(values)) return std::nullopt;
    QList<T> rows;
    while (q.next()) rows.append(make(q));
    return rows;
}

// The first row of a query with bound values, made by `make`; nullopt when there is none, and *ok
// false (Err() filled) when the query fails.
template <class T, class Make>
std::optional<T> readRow(const QSqlDatabase &db, const QString &sql, const QVariantList &values, bool *ok, Make make)
{
    SqlQuery q(db, sql);
    const bool good = q.execList(values);
    if (ok) *ok = good;
    if (!good || !q.next()) return std::nullopt;
    return make(q);
}

// Runs one statement with bound values; false (Err() filled) on failure.
bool execSql(const QSqlDatabase &db, const QString &sql, std::initializer_list<QVariant> values = {});
// First column of the first row (invalid QVariant when there is no row or on failure).
QVariant scalar(const QSqlDatabase &db, const QString &sql, std::initializer_list<QVariant> values = {},
                bool *ok = nullptr);

// Puts table/column names of the code's fixed lists into SQL text: "{0}", "{1}"... are replaced
// by the names. Each must be a plain identifier (optionally alias.name), or a comma-separated
// list of identifiers, of "identifier = ?" assignments or of "?" markers. Returns an empty text
// (Err() filled) when one is not.
QString withIdentifiers(const QString &sql, std::initializer_list<QString> names);
// A column name as SQL text takes it: a name that begins with a digit (the years' columns, such as
// "2003") quoted, any other as it is.
QString sqlColumnName(const QString &name);
// The bound value of "LIKE ? ESCAPE '\'" that finds the texts holding `text` anywhere, taken
// literally: its "%", "_" and "\" are escaped, so that a typed "%" finds a percent sign.
QString likeContains(const QString &text);
// The escape clause that goes with likeContains.
inline constexpr const char *kLikeEscape = " ESCAPE '\\'";

// A table or column name of the code's fixed lists, checked to be a plain identifier ("" and
// Err() filled when it is not).
QString nomeSql(const QString &identifier);

// Transaction guard: rolls back on destruction unless committed.
class Transaction {
public:
    explicit Transaction(const QSqlDatabase &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    bool started() const { return m_active; }
    bool commit();
    void rollback();

private:
    QSqlDatabase m_db;
    bool m_active = false;
};

// Keeps a large write (a photo's bytes) from copying the write-ahead log into the database file in
// its own commit: the row is durable when the commit returns, and the copy (a passive checkpoint)
// runs from the event loop once the caller is done. Construct it before the transaction.
class DeferredCheckpoint {
public:
    explicit DeferredCheckpoint(const QSqlDatabase &db);
    ~DeferredCheckpoint();
    DeferredCheckpoint(const DeferredCheckpoint &) = delete;
    DeferredCheckpoint &operator=(const DeferredCheckpoint &) = delete;

private:
    QSqlDatabase m_db;
    int m_previous = -1;
};

// A page cache large enough for a bulk write, for as long as it lasts; the connection's former
// size afterwards. The body database's pages are 64 KiB and SQLite's default cache of 2 MB holds
// 31 of them: an import whose keys come in no order then reads back and spills pages inside every
// search of its indexes, and each line costs more the larger the bimester grows. A commitments
// import of 400,000 lines writes about 1,100 pages (71 MiB), of which its indexes, searched at
// random, take about 470 (30 MiB): 128 MiB (2,048 pages) keeps every page such a write touches,
// where 64 MiB spilled written pages and took about half as long again. The memory is taken only
// as pages are read or written, and given back when the write ends. Only for the write: a window
// that reads a bimester's rows once would take fresh memory for every page it reads into a large
// cache, which costs its first opening more than the cache gives back. Construct it before the
// transaction. A write that knows better gives its own size.
class BulkWriteCache {
public:
    explicit BulkWriteCache(const QSqlDatabase &db, int kibibytes = kKibibytes);
    ~BulkWriteCache();
    BulkWriteCache(const BulkWriteCache &) = delete;
    BulkWriteCache &operator=(const BulkWriteCache &) = delete;
    static constexpr int kKibibytes = 131072;

private:
    QSqlDatabase m_db;
    std::optional<qint64> m_previous;
};

// Runs the steps in one transaction: committed when they all succeed (true), else rolled back,
// with Err() telling the failure of the step (or of the commit).
bool inTransaction(const QSqlDatabase &db, const std::function<bool()> &steps);

// ATTACH DATABASE ? AS alias for the guard's life; the path is bound, the alias is a fixed name.
// A ReadOnly attachment never changes the other file nor anything beside it: it is attached by
// Db::readOnlyUri (a -wal with pages read through the -shm beside it, opened read-only: without
// a -shm the attach fails with SQLITE_CANTOPEN). While it lasts the connection does not trust
// the schemas it reads (trusted_schema off): a function or virtual table that a view, trigger,
// index or default names runs only when SQLite holds it harmless.
class Attachment {
public:
    enum class Mode { ReadWrite, ReadOnly };
    Attachment(const QSqlDatabase &db, const QString &path, const QString &alias, Mode mode = Mode::ReadWrite);
    ~Attachment();
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;
    bool ok() const { return m_ok; }
    bool detach();
    // The engine's code and own text of a failed ATTACH (0 and empty otherwise).
    qint64 failureCode() const { return m_failureCode; }
    const QString &failureText() const { return m_failureText; }

private:
    QSqlDatabase m_db;
    QString m_alias;
    bool m_ok = false;
    bool m_confiava = false; // trusted_schema was on before the attachment
    qint64 m_failureCode = 0;
    QString m_failureText;
};

// SQLite's progress handler on the connection, for the guard's life: `tick` is called after
// every so many virtual machine instructions of whatever statement the connection runs, and a
// false answer interrupts that statement, which then fails with SQLITE_INTERRUPT (9). The
// callback runs inside the statement: it must not use the connection.
class ProgressHandler {
public:
    ProgressHandler(const QSqlDatabase &db, int instructions, std::function<bool()> tick);
    ~ProgressHandler();
    ProgressHandler(const ProgressHandler &) = delete;
    ProgressHandler &operator=(const ProgressHandler &) = delete;
    // False when the connection is not an SQLite one: nothing is installed.
    bool installed() const { return m_handle != nullptr; }

private:
    static int call(void *self);
    void *m_handle = nullptr;
    std::function<bool()> m_tick;
};

} // namespace kova
