#pragma once
// An SQLite database file that another program or installation wrote, looked at from its own
// bytes before SQLite opens or attaches it: the header, the size of its schema (which SQLite reads
// whole when it attaches the file, with no way to stop it) and which of its schema rows are
// ordinary tables (reading one never runs code of the file, as a view or a virtual table does).
#include <QByteArray>
#include <QString>

namespace kova {

// What the database header (the file's first 100 bytes) says.
struct SqliteHeader {
    enum class Verdict {
        Unreadable,  // not opened: no regular file (Err() says why, in the program's words)
        NotDatabase, // shorter than a header, or not SQLite's
        Damaged,     // a page size or file format no database has, or shorter than its pages
        Utf16,       // its texts are kept in UTF-16
        Sound,
    };
    Verdict verdict = Verdict::Unreadable;
    bool wal = false; // in WAL mode (Sound only): its latest pages may lie in the -wal beside it
};
// Reads the header of the file (only a regular file, opened without waiting). A file is Damaged
// when its page size is no power of two from 512 to 65536, its format versions are not 1 or 2,
// its size is no whole number of pages, or it is shorter than the pages its header counts when
// that count is valid (the header was written whole).
SqliteHeader readSqliteHeader(const QString &path);

// Whether the file's schema (its first page's tree) holds more than `maxObjects` rows or more
// than `maxBytes` bytes of rows, counted from the pages as they lie, each read once, and up to
// the bounds only (more than 4 * `maxBytes` of pages read is beyond them too). With `wal`, a page
// that the -wal beside the file holds in a frame of a committed transaction (salts and checksums
// as SQLite checks them) is read from there, as SQLite reads it. False also when a page is not
// what a schema's page is, or cannot be read: SQLite tells what is wrong then.
bool sqliteSchemaBeyond(const QString &path, bool wal, qint64 maxObjects, qint64 maxBytes);

// Whether a row of a schema table (its type, root page and SQL text) is an ordinary table named
// `name` (compared without case), as SQLite builds the object from the text: type "table", a
// root page, and a text whose first words, cut as SQLite's tokenizer cuts them (blanks and
// comments skipped, a quoted name without its quotes), are CREATE TABLE, the name and "(".
bool isSqliteTable(const QString &type, qint64 rootPage, const QString &sql, const QString &name);

// A variable-length integer of the file format at `at` (at most nine bytes, big-endian, seven
// bits a byte but the ninth's eight); *end is set past it, or to the end of `bytes` when it is
// cut short there.
quint64 readSqliteVarint(const QByteArray &bytes, qsizetype at, qsizetype *end);

} // namespace kova
