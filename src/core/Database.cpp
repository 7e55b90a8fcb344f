#include "Database.h"
#include "Environment.h"
#include "RegularFile.h"
#include "SafeWrite.h"
#include "SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QTimer>
#include <QRegularExpression>
#include <QUrl>
#include <filesystem>
#include <sqlite3.h>
#include <unistd.h>

namespace kova {

namespace {

// A write refused by the disk: full (SQLITE_FULL) or failing (SQLITE_IOERR and its variants).
bool refusedByDisk(const Failure &f)
{
    if (f.source != QLatin1String("SQLite")) return false;
    const qint64 primary = f.number & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

// The connection's handle, or nullptr when it is not an open SQLite connection.
sqlite3 *handleOf(const QSqlDriver *driver)
{
    if (!driver) return nullptr;
    const QVariant h = driver->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

// After a write that the disk refused, the log still holds the frames the failed transaction
// wrote (megabytes for a photo), and keeps their space until the program ends. Once the
// connection is out of its transaction and no statement of it is reading, a checkpoint that
// truncates the log gives the space back. Its own failure changes nothing: the log stays.
void returnLogSpace(sqlite3 *h)
{
    if (!h || !sqlite3_get_autocommit(h)) return;
    for (sqlite3_stmt *s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s))
        if (sqlite3_stmt_busy(s)) return; // a reader would make the checkpoint wait
    sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void returnLogSpaceAfterFailure(const QSqlDriver *driver)
{
    if (refusedByDisk(Err())) returnLogSpace(handleOf(driver));
}


} // namespace

namespace Db {

QString readOnlyFolderText(const QString &folder)
{
    return QStringLiteral("A pasta '%1' está protegida contra gravação (somente leitura): o banco de dados não pode ser "
                          "usado. Libere a gravação na pasta e abra o programa novamente.")
        .arg(QDir::toNativeSeparators(folder));
}

namespace {

// The file of the connection's main database (empty when the handle does not say).
QString mainFileOf(sqlite3 *h)
{
    const char *file = h ? sqlite3_db_filename(h, "main") : nullptr;
    return file && *file ? QString::fromUtf8(file) : QString();
}

// The program's words for a failure of the database engine, by its result code; the file (or its
// folder) is named where the user has to act on it.
QString engineFailureText(qint64 code, const QString &databaseFile, const QString &engineText = QString())
{
    const QString file = QDir::toNativeSeparators(databaseFile);
    const bool named = !databaseFile.isEmpty();
    switch (int(code & 0xff)) {
    case SQLITE_READONLY:
        if (code == SQLITE_READONLY_DIRECTORY) return readOnlyFolderText(QFileInfo(databaseFile).absolutePath());
        return QStringLiteral("O banco de dados '%1' está protegido contra gravação (somente leitura): nada foi gravado. "
                              "Libere a gravação no arquivo e na sua pasta e abra o programa novamente.")
            .arg(file);
    case SQLITE_FULL:
        return named ? QStringLiteral("Não há espaço no disco da pasta '%1': o banco de dados não pôde gravar. "
                                      "Libere espaço no disco e tente novamente.")
                           .arg(QDir::toNativeSeparators(QFileInfo(databaseFile).absolutePath()))
                     : QStringLiteral("Não há espaço no disco: o banco de dados não pôde gravar. Libere espaço no disco e "
                                      "tente novamente.");
    case SQLITE_IOERR:
        return named ? QStringLiteral("O disco não aceitou a leitura ou a gravação do banco de dados '%1'.").arg(file)
                     : QStringLiteral("O disco não aceitou a leitura ou a gravação do banco de dados.");
    case SQLITE_NOTADB:
        return named ? QStringLiteral("O arquivo '%1' não é um banco de dados.").arg(file)
                     : QStringLiteral("O arquivo aberto não é um banco de dados.");
    case SQLITE_CORRUPT:
        return named ? QStringLiteral("O banco de dados '%1' está danificado.").arg(file)
                     : QStringLiteral("O banco de dados está danificado.");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return named ? QStringLiteral("Não foi possível abrir o banco de dados '%1'.").arg(file)
                     : QStringLiteral("Não foi possível abrir o banco de dados.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return named ? QStringLiteral("O banco de dados '%1' está em uso por outro programa. Tente novamente em instantes.")
                           .arg(file)
                     : QStringLiteral("O banco de dados está em uso por outro programa. Tente novamente em instantes.");
    case SQLITE_CONSTRAINT:
        switch (int(code)) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID: return QStringLiteral("Já existe um registro com a mesma chave.");
        case SQLITE_CONSTRAINT_NOTNULL: return QStringLiteral("Um campo obrigatório do registro está sem valor.");
        default: return QStringLiteral("O registro não atende às regras do banco de dados.");
        }
    case SQLITE_NOMEM: return QStringLiteral("Não há memória suficiente para concluir a operação no banco de dados.");
    case SQLITE_INTERRUPT: return QStringLiteral("A operação no banco de dados foi interrompida.");
    case SQLITE_TOOBIG: return QStringLiteral("Um valor é grande demais para o banco de dados.");
    case SQLITE_MISMATCH: return QStringLiteral("Um valor não é do tipo que o banco de dados espera.");
    default: {
        // A table or column that is not there (a database of another version): named, as the
        // engine names it, without the name the program gives an attached database.
        static const QRegularExpression missing(QStringLiteral("^no such (table|column): (?:\\w+\\.)?(\\w+)$"));
        if (const QRegularExpressionMatch m = missing.match(engineText); m.hasMatch() && (code & 0xff) == SQLITE_ERROR)
            return (m.captured(1) == QLatin1String("table") ? QStringLiteral("A tabela '%1' não existe no banco de dados.")
                                                            : QStringLiteral("A coluna '%1' não existe no banco de dados."))
                .arg(m.captured(2));
        return named ? QStringLiteral("O banco de dados '%1' não conseguiu executar a operação.").arg(file)
                     : QStringLiteral("O banco de dados não conseguiu executar a operação.");
    }
    }
}

} // namespace

void setEngineFailure(qint64 code, const QString &engineText, const QString &databaseFile)
{
    // The engine's own (English) text is for the developer's log; the user reads ours.
    qWarning("SQLite %lld: %s [%s]", static_cast<long long>(code), qUtf8Printable(engineText), qUtf8Printable(databaseFile));
    Err().set(QStringLiteral("SQLite"), code, engineFailureText(code, databaseFile, engineText));
}

namespace {
// Err() from a driver error, naming the database file where the text does.
void setFailureNaming(const QSqlError &error, const QString &databaseFile)
{
    bool ok = false;
    qint64 number = error.nativeErrorCode().toLongLong(&ok);
    // A failure of the driver itself (no statement reached the engine) keeps a number of its own.
    if (!ok || number == 0) number = static_cast<qint64>(error.type()) + 3000;
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) text = error.driverText().trimmed();
    setEngineFailure(number, text, databaseFile);
}
} // namespace

void setFailure(const QSqlError &error, const QSqlDriver *driver) { setFailureNaming(error, mainFileOf(handleOf(driver))); }

QString databaseFile(const QSqlDatabase &db) { return mainFileOf(handleOf(db.driver())); }
sqlite3 *sqliteHandle(const QSqlDatabase &db) { return handleOf(db.driver()); }

StorageFault storageFault(const Failure &failure)
{
    if (failure.source != QLatin1String("SQLite")) return StorageFault::None;
    // The primary result code (an extended code keeps it in its low byte).
    switch (failure.number & 0xff) {
    case 10: // SQLITE_IOERR
    case 13: // SQLITE_FULL
        return StorageFault::Full;
    case 8: return StorageFault::ReadOnly; // SQLITE_READONLY
    case 5:                                 // SQLITE_BUSY
    case 6:                                 // SQLITE_LOCKED
        return StorageFault::Busy;
    case 3:  // SQLITE_PERM
    case 14: // SQLITE_CANTOPEN
        return StorageFault::CantOpen;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return StorageFault::Corrupt;
    default: return StorageFault::None;
    }
}

QVariant nullText() { return QVariant(QMetaType::fromType<QString>()); }

namespace {

// What the schema checks of an opening found.
enum class SchemaCheck { Good, Alien, Refused, Failed };

// Touches the schema (a file that is not a database or a locked one fails here), looks for the
// required table and lets `accept` read the database. Reading writes nothing of the file.
SchemaCheck checkSchema(const QSqlDatabase &db, const QString &file, const QString &requiredTable,
                        const std::function<bool(const QSqlDatabase &)> &accept)
{
    QSqlQuery q(db);
    bool good = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (good && !requiredTable.isEmpty()) {
        good = q.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? "
                                        "COLLATE NOCASE"));
        if (good) {
            q.addBindValue(requiredTable);
            good = q.exec() && q.next();
        }
        if (good && q.value(0).toInt() == 0) return SchemaCheck::Alien;
    }
    if (!good) {
        if (q.lastError().isValid())
            setFailureNaming(q.lastError(), file);
        else
            setEngineFailure(SQLITE_BUSY, QStringLiteral("database is locked"), file);
        return SchemaCheck::Failed;
    }
    q.finish();
    if (accept && !accept(db)) return SchemaCheck::Refused;
    return SchemaCheck::Good;
}

void setAlienFailure(const QString &path)
{
    Err().set(QString::fromLatin1(kFailureSource), 3343,
              QStringLiteral("O arquivo '%1' não é um banco de dados do %2.")
                  .arg(QDir::toNativeSeparators(path), QString::fromLatin1(kProgramTitle)));
}

void dropConnection(QSqlDatabase &db, const QString &connection)
{
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection);
}

} // namespace

QString readOnlyUri(const QString &path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    const QString base = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    // A companion that is no regular file (a pipe, a device) has no size here and is never
    // opened: only a log or journal with bytes is read.
    if (QFileInfo(file + QStringLiteral("-wal")).size() > 0) return base + QStringLiteral("?mode=ro&readonly_shm=1");
    if (QFileInfo(file + QStringLiteral("-journal")).size() > 0) return base + QStringLiteral("?mode=ro");
    return base + QStringLiteral("?mode=ro&immutable=1");
}

namespace {

// The database file is there, a regular file, and so is each of its log (-wal), the log's index
// (-shm) and its journal that is there: SQLite opens them by their names beside the file it
// reaches (a link to the database followed), and would wait on a pipe or read a device without
// end. false, with Err() naming the file, when one is not.
bool databaseFilesRegular(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists()) {
        Err().set(QString::fromLatin1(kFailureSource), 3024,
                  QStringLiteral("Não foi possível encontrar o arquivo '%1'.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    if (!noneOrRegularFile(fi.absoluteFilePath())) return false;
    const QString reached = fi.canonicalFilePath().isEmpty() ? fi.absoluteFilePath() : fi.canonicalFilePath();
    // The companions are the program's by their names: a link there is refused too, never
    // followed, and the user is told to remove or rename what stands there.
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        if (!noneOrOwnRegularFile(reached + QLatin1String(suffix))) return false;
    return true;
}

// A log with pages and no index beside it: read through a connection that cannot write, SQLite
// would make the index, a file in the database's folder. Such a log is read through an index in
// the connection's memory instead, which SQLite keeps there only for a connection in exclusive
// locking mode: one opened for writing (the exclusive lock needs it), that takes the lock for the
// reading, writes nothing (query_only), and copies nothing of the log into the file on closing.
bool logWithoutIndex(const QString &file)
{
    return QFileInfo(file + QStringLiteral("-wal")).size() > 0 && !QFileInfo::exists(file + QStringLiteral("-shm")) &&
           QFileInfo(file + QStringLiteral("-journal")).size() == 0;
}

// Whether closing the connection may copy the log into the file. A connection that must never
// copy another program's log into its file is not used when this cannot be set: false, with the
// engine's failure set, when there is no handle or the engine refuses.
bool setCheckpointOnClose(sqlite3 *h, bool allowed, const QString &file)
{
    const int rc = h ? sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, allowed ? 0 : 1, nullptr) : SQLITE_MISUSE;
    if (rc == SQLITE_OK) return true;
    setEngineFailure(rc, QString::fromUtf8(sqlite3_errstr(rc)), file);
    return false;
}

bool openReadingLogInMemory(QSqlDatabase &db, const QString &file)
{
    if (::access(QFile::encodeName(file).constData(), W_OK) != 0) {
        // A file that cannot be opened for writing cannot be locked so: its log cannot be read
        // without making the index.
        setEngineFailure(SQLITE_READONLY, QStringLiteral("attempt to read a log without its index"), file);
        return false;
    }
    db.setDatabaseName(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000"));
    if (!db.open()) {
        setFailureNaming(db.lastError(), file);
        return false;
    }
    if (!setCheckpointOnClose(handleOf(db.driver()), false, file)) return false;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")) || !q.exec(QStringLiteral("PRAGMA query_only=1"))) {
        setFailureNaming(q.lastError(), file);
        return false;
    }
    return true;
}

} // namespace

Inspection inspect(const QString &path, const QString &requiredTable,
                   const std::function<bool(const QSqlDatabase &)> &read)
{
    if (!databaseFilesRegular(path)) return Inspection::Unreadable;
    const QString file = QFileInfo(path).absoluteFilePath();
    static int serial = 0;
    const QString connection = QStringLiteral("kova_inspect_%1").arg(++serial);
    Inspection result = Inspection::Unreadable;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        bool opened = false;
        if (logWithoutIndex(file)) {
            opened = openReadingLogInMemory(db, file);
        } else {
            db.setDatabaseName(readOnlyUri(file));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=3000"));
            opened = db.open();
            if (!opened) setFailureNaming(db.lastError(), file);
        }
        if (opened) {
            switch (checkSchema(db, file, requiredTable, read)) {
            case SchemaCheck::Good: result = Inspection::Accepted; break;
            case SchemaCheck::Alien:
                setAlienFailure(path);
                result = Inspection::Refused;
                break;
            case SchemaCheck::Refused: result = Inspection::Refused; break; // read said why
            case SchemaCheck::Failed: break;
            }
        }
        dropConnection(db, connection);
    }
    return result;
}

bool openExisting(const QString &connection, const QString &path, Journal journal, const QString &requiredTable,
                  const std::function<bool(const QSqlDatabase &)> &accept)
{
    close(connection);
    const QFileInfo fi(path);
    if (!databaseFilesRegular(path)) return false;
    // A database that `accept` refuses is refused on a connection that cannot write: a connection
    // that may write would, on closing, copy a log left by another program into the file and
    // remove the log. What cannot be read so is left to the checks below.
    if (accept && inspect(path, requiredTable, accept) == Inspection::Refused) return false;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    // Open the existing file only: mode=rw never creates a new empty database.
    const QString uri = QUrl::fromLocalFile(fi.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                        QStringLiteral("?mode=rw");
    db.setDatabaseName(uri);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000"));
    if (!db.open()) {
        setFailureNaming(db.lastError(), fi.absoluteFilePath());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        return false;
    }
    sqlite3 *handle = handleOf(db.driver());
    // Until the database is accepted, its closing copies nothing of a log into it.
    if (accept && !setCheckpointOnClose(handle, false, fi.absoluteFilePath())) {
        dropConnection(db, connection);
        return false;
    }
    // A database of another kind is refused before the journal mode is set.
    const SchemaCheck check = checkSchema(db, fi.absoluteFilePath(), requiredTable, accept);
    bool good = check == SchemaCheck::Good;
    if (good && accept) good = setCheckpointOnClose(handle, true, fi.absoluteFilePath());
    if (check == SchemaCheck::Alien) setAlienFailure(path);
    if (good) {
        QSqlQuery q(db);
        if (journal == Journal::Wal)
            good = q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.next() &&
                   q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        // A database in rollback-journal mode (the program database) commits by removing its
        // journal: EXTRA syncs the folder after the removal, so that a power cut cannot bring the
        // journal back and roll the commit back. In WAL mode FULL syncs the log at every commit.
        if (good)
            good = q.exec(journal == Journal::Wal ? QStringLiteral("PRAGMA synchronous=FULL")
                                                  : QStringLiteral("PRAGMA synchronous=EXTRA"));
        if (!good) {
            if (q.lastError().isValid())
                setFailureNaming(q.lastError(), fi.absoluteFilePath());
            else
                setEngineFailure(SQLITE_BUSY, QStringLiteral("database is locked"), fi.absoluteFilePath());
        }
    }
    if (!good) {
        dropConnection(db, connection);
        return false;
    }
    return true;
}

void close(const QString &connection)
{
    if (!QSqlDatabase::contains(connection)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

bool isOpen(const QString &connection)
{
    return QSqlDatabase::contains(connection) && QSqlDatabase::database(connection, false).isOpen();
}

QSqlDatabase get(const QString &connection)
{
    return QSqlDatabase::contains(connection) ? QSqlDatabase::database(connection, false) : QSqlDatabase();
}

bool vacuumInto(const QSqlDatabase &db, const QString &target)
{
    return execSql(db, QStringLiteral("VACUUM INTO ?"), {QDir::toNativeSeparators(target)});
}

bool syncFile(const QString &path)
{
    // A write the system took but could not place (a full disk with delayed allocation, a
    // diskette that fails) shows only here: such a file must never replace another.
    QFile f;
    QString reason;
    // Only the regular file that was written, opened without waiting.
    const bool synced = openRegularFile(path, &f) ? syncToDisk(f.handle(), path, &reason) : (reason = Err().description, false);
    f.close();
    if (!synced) {
        QFile::remove(path);
        Err().set(QString::fromLatin1(kFailureSource), 3356,
                  QStringLiteral("Não foi possível gravar o arquivo '%1': %2").arg(QDir::toNativeSeparators(path), reason));
    }
    return synced;
}

bool renameOver(const QString &finished, const QString &target, bool *renamed)
{
    if (renamed) *renamed = false;
    // The old file's journals belong to the old file: replayed into the new one they would
    // corrupt it.
    for (const char *suffix : {"-wal", "-shm", "-journal"}) QFile::remove(target + QLatin1String(suffix));
    markWrite(WriteStep::BeforeRename, target);
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(finished.toStdU16String()), std::filesystem::path(target.toStdU16String()), ec);
    if (ec) {
        QFile::remove(finished);
        Err().set(QString::fromLatin1(kFailureSource), 3356,
                  QStringLiteral("Não foi possível substituir o arquivo '%1'.").arg(QDir::toNativeSeparators(target)));
        return false;
    }
    markWrite(WriteStep::Renamed, target);
    if (renamed) *renamed = true;
    // The new name stays after a power cut only once the folder is synced.
    QString reason;
    if (!syncFolderOf(target, &reason)) {
        Err().set(QString::fromLatin1(kFailureSource), 3356,
                  QStringLiteral("Não foi possível gravar o arquivo '%1': %2").arg(QDir::toNativeSeparators(target), reason));
        return false;
    }
    return true;
}

// Synced first, then renamed over the target in one step, so an interruption leaves either the
// old file or the new one.
bool replaceFile(const QString &finished, const QString &target) { return syncFile(finished) && renameOver(finished, target); }

bool createScratch(const QString &connection, const QString &path)
{
    close(connection);
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    // What could not be removed (a folder) is named, with what to do.
    if (!noneOrRegularFileToReplace(path)) return false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        bool ok = db.open();
        if (ok) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("PRAGMA journal_mode=OFF")) && q.exec(QStringLiteral("PRAGMA synchronous=OFF"));
            if (!ok) setFailureNaming(q.lastError(), path);
        } else {
            setFailureNaming(db.lastError(), path);
        }
        if (ok) return true;
    }
    close(connection);
    QFile::remove(path);
    return false;
}

} // namespace Db

namespace {
// An amount that a computation left invalid is never stored: the statement fails before it runs.
bool valuesStorable(const QVariant *v, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (v[i].metaType() == QMetaType::fromType<Money>() && !v[i].value<Money>().isValid()) {
            Err().set(QString::fromLatin1(kFailureSource), 6, QStringLiteral("Valor Inválido."));
            return false;
        }
    return true;
}
} // namespace

SqlQuery::SqlQuery(const QSqlDatabase &db, const QString &sql) : m_q(db)
{
    m_q.setForwardOnly(true);
    m_prepared = m_q.prepare(sql);
    if (!m_prepared) Db::setFailure(m_q.lastError(), m_q.driver());
}

bool SqlQuery::exec(std::initializer_list<QVariant> values)
{
    if (!m_prepared) return false; // Err() was filled when preparing
    if (!valuesStorable(values.begin(), qsizetype(values.size()))) return false;
    int i = 0;
    for (const QVariant &v : values) m_q.bindValue(i++, v);
    if (!m_q.exec()) {
        Db::setFailure(m_q.lastError(), m_q.driver());
        returnLogSpaceAfterFailure(m_q.driver());
        return false;
    }
    return true;
}

bool SqlQuery::execList(const QVariantList &values)
{
    if (!m_prepared) return false;
    if (!valuesStorable(values.constData(), values.size())) return false;
    for (int i = 0; i < values.size(); ++i) m_q.bindValue(i, values[i]);
    if (!m_q.exec()) {
        Db::setFailure(m_q.lastError(), m_q.driver());
        returnLogSpaceAfterFailure(m_q.driver());
        return false;
    }
    return true;
}

bool execSql(const QSqlDatabase &db, const QString &sql, std::initializer_list<QVariant> values)
{
    SqlQuery q(db, sql);
    return q.exec(values);
}

QVariant scalar(const QSqlDatabase &db, const QString &sql, std::initializer_list<QVariant> values, bool *ok)
{
    SqlQuery q(db, sql);
    const bool good = q.exec(values);
    if (ok) *ok = good;
    if (good && q.next()) return q.value(0);
    return QVariant();
}

Transaction::Transaction(const QSqlDatabase &db) : m_db(db)
{
    m_active = m_db.transaction();
    if (!m_active) Db::setFailure(m_db.lastError(), m_db.driver());
}

Transaction::~Transaction() { rollback(); }

bool Transaction::commit()
{
    if (!m_active) return false;
    if (!m_db.commit()) {
        // The driver does not say which failure stopped the commit: the connection does.
        if (sqlite3 *h = handleOf(m_db.driver()); h && sqlite3_errcode(h) != SQLITE_OK)
            Db::setEngineFailure(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)), Db::mainFileOf(h));
        else
            Db::setFailure(m_db.lastError(), m_db.driver());
        rollback();
        return false;
    }
    m_active = false;
    return true;
}

void Transaction::rollback()
{
    if (!m_active) return;
    m_db.rollback();
    m_active = false;
    returnLogSpaceAfterFailure(m_db.driver());
}

BulkWriteCache::BulkWriteCache(const QSqlDatabase &db, int kibibytes) : m_db(db)
{
    // A cache that cannot be enlarged leaves the write slower, not wrong.
    QSqlQuery q(m_db);
    if (q.exec(QStringLiteral("PRAGMA cache_size")) && q.next()) {
        const qint64 previous = q.value(0).toLongLong();
        if (q.exec(QStringLiteral("PRAGMA cache_size=-%1").arg(kibibytes))) m_previous = previous;
    }
}

BulkWriteCache::~BulkWriteCache()
{
    if (!m_previous || !m_db.isOpen()) return;
    // Shrinking the cache gives its pages back.
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("PRAGMA cache_size=%1").arg(*m_previous));
}

DeferredCheckpoint::DeferredCheckpoint(const QSqlDatabase &db) : m_db(db)
{
    QSqlQuery q(m_db);
    if (q.exec(QStringLiteral("PRAGMA wal_autocheckpoint")) && q.next()) {
        const int previous = q.value(0).toInt();
        if (previous > 0 && q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"))) m_previous = previous;
    }
}

DeferredCheckpoint::~DeferredCheckpoint()
{
    if (m_previous <= 0) return;
    {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(m_previous));
    }
    // The connection is looked up again when the checkpoint runs: it may have been closed by then.
    const QString connection = m_db.connectionName();
    QTimer::singleShot(0, [connection] {
        if (!QSqlDatabase::contains(connection)) return;
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (!db.isOpen()) return;
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    });
}

bool inTransaction(const QSqlDatabase &db, const std::function<bool()> &steps)
{
    Transaction t(db);
    if (t.started() && steps() && t.commit()) return true;
    const Failure failure = Err();
    t.rollback();
    Err() = failure;
    return false;
}

Attachment::Attachment(const QSqlDatabase &db, const QString &path, const QString &alias, Mode mode)
    : m_db(db), m_alias(alias)
{
    if (!Db::databaseFilesRegular(path)) return;
    if (mode != Mode::ReadWrite) {
        QSqlQuery q(m_db);
        m_confiava = q.exec(QStringLiteral("PRAGMA trusted_schema")) && q.next() && q.value(0).toInt() != 0 &&
                     q.exec(QStringLiteral("PRAGMA trusted_schema=OFF"));
    }
    // The alias is a fixed name of the code; the path is bound.
    const QString sql = withIdentifiers(QStringLiteral("ATTACH DATABASE ? AS {0}"), {alias});
    // The connections open URIs: a file read only is named by its URI with its parameters.
    const QString nome = mode == Mode::ReadWrite ? QDir::toNativeSeparators(path) : Db::readOnlyUri(path);
    if (!sql.isEmpty()) {
        SqlQuery q(m_db, sql);
        m_ok = q.exec({nome});
        if (!m_ok) {
            // Kept before anything else runs on the connection: the statements that undo the
            // attachment would leave the engine's last message as "not an error".
            const QSqlError e = q.raw().lastError();
            m_failureText = e.databaseText().trimmed();
            if (m_failureText.isEmpty()) m_failureText = e.driverText().trimmed();
            m_failureCode = Err().number;
        }
    }
    // A file that cannot be attached is the attached one, not the connection's own.
    if (!m_ok && Err().source == QLatin1String("SQLite")) {
        switch (int(Err().number & 0xff)) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM: Err().description = Db::engineFailureText(Err().number, QFileInfo(path).absoluteFilePath()); break;
        default: break;
        }
    }
    if (!m_ok) detach();
}

Attachment::~Attachment() { detach(); }

bool Attachment::detach()
{
    const bool ok = !m_ok || execSql(m_db, withIdentifiers(QStringLiteral("DETACH DATABASE {0}"), {m_alias}));
    m_ok = false;
    // A file still attached keeps the connection distrustful.
    if (ok && m_confiava) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("PRAGMA trusted_schema=ON"));
        m_confiava = false;
    }
    return ok;
}

ProgressHandler::ProgressHandler(const QSqlDatabase &db, int instructions, std::function<bool()> tick)
    : m_tick(std::move(tick))
{
    m_handle = handleOf(db.driver());
    if (m_handle) sqlite3_progress_handler(static_cast<sqlite3 *>(m_handle), instructions, &ProgressHandler::call, this);
}

ProgressHandler::~ProgressHandler()
{
    if (m_handle) sqlite3_progress_handler(static_cast<sqlite3 *>(m_handle), 0, nullptr, nullptr);
}

int ProgressHandler::call(void *self)
{
    const auto *p = static_cast<ProgressHandler *>(self);
    return p->m_tick && !p->m_tick() ? 1 : 0;
}

QString withIdentifiers(const QString &sql, std::initializer_list<QString> names)
{
    // A name is an identifier (optionally alias.name, or a quoted number such as "2004"), or a
    // comma-separated list of identifiers, of "identifier = ?" assignments, or of "?" markers.
    static const QString id = QStringLiteral("(?:[A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)?|\"[A-Za-z0-9_]+\")");
    static const QString item = QStringLiteral("(?:%1(?:\\s*=\\s*\\?)?|\\?)").arg(id);
    static const QRegularExpression fragment(QStringLiteral("^\\s*%1(?:\\s*,\\s*%1)*\\s*$").arg(item));
    QString out = sql;
    int i = 0;
    for (const QString &n : names) {
        if (!fragment.match(n).hasMatch()) {
            Err().set(QString::fromLatin1(kFailureSource), 3075,
                      QStringLiteral("Nome inválido em instrução SQL: '%1'.").arg(n));
            return QString();
        }
        out.replace(u'{' + QString::number(i++) + u'}', n);
    }
    return out;
}

QString sqlColumnName(const QString &name) { return !name.isEmpty() && name.front().isDigit() ? u'"' + name + u'"' : name; }

QString likeContains(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'%';
    for (const QChar ch : text) {
        if (ch == u'%' || ch == u'_' || ch == u'\\') out += u'\\';
        out += ch;
    }
    out += u'%';
    return out;
}

QString nomeSql(const QString &identifier) { return withIdentifiers(QStringLiteral("{0}"), {identifier}); }

} // namespace kova
