// The DataGrid's fill from a query, and the texts it looks up by code (DataGrid::FillLookup).
#include "DataGrid.h"

#include "DataGridInternal.h"
#include "DataGridModel.h"
#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace kova {

using datagrid::isNumberFormat;

namespace {

// The SQLite statement behind a query of the SQLite driver that was executed and not read yet;
// nullptr for any other.
sqlite3_stmt *sqliteStatement(const QSqlQuery &query)
{
    if (!query.isActive() || !query.isSelect() || query.at() != QSql::BeforeFirstRow || !query.result()) return nullptr;
    const QVariant h = query.result()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0) return nullptr;
    return *static_cast<sqlite3_stmt *const *>(h.constData());
}

// A code folded as SQLite's NOCASE folds it (ASCII letters to lower case), in `out`.
QByteArrayView foldedCode(QByteArrayView code, QVarLengthArray<char, 64> &out)
{
    out.resize(code.size());
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char ch = code[i];
        out[i] = (ch >= 'A' && ch <= 'Z') ? char(ch + ('a' - 'A')) : ch;
    }
    return QByteArrayView(out.constData(), out.size());
}

QByteArrayView columnText(sqlite3_stmt *st, int field)
{
    const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, field));
    return QByteArrayView(t, sqlite3_column_bytes(st, field));
}

// The first row of a statement read directly: the driver may have stepped onto it already.
int firstStep(sqlite3_stmt *st) { return sqlite3_data_count(st) > 0 ? SQLITE_ROW : sqlite3_step(st); }

// A statement read directly that stopped before its end: the failure in Err(), the statement reset.
bool readFailed(sqlite3_stmt *st, int rc)
{
    sqlite3 *db = sqlite3_db_handle(st);
    const char *file = sqlite3_db_filename(db, "main");
    // The step's own code, in its extended form when the connection keeps the same failure.
    const int extended = sqlite3_extended_errcode(db);
    Db::setEngineFailure((extended & 0xff) == (rc & 0xff) ? extended : rc, QString::fromUtf8(sqlite3_errmsg(db)),
                         file ? QString::fromUtf8(file) : QString());
    sqlite3_reset(st);
    return false;
}

} // namespace

namespace {
constexpr int kLookupPieceBits = 16;
constexpr qsizetype kLookupPieceSize = qsizetype(1) << kLookupPieceBits;
} // namespace

const char *DataGrid::FillLookup::at(qint32 record) const
{
    return m_pieces[size_t(record >> kLookupPieceBits)].constData() + (record & (kLookupPieceSize - 1));
}

QByteArrayView DataGrid::FillLookup::codeAt(qint32 record) const
{
    qint32 size = 0;
    std::memcpy(&size, at(record), sizeof size);
    return QByteArrayView(at(record) + 2 * sizeof(qint32), size);
}

qsizetype DataGrid::FillLookup::slotOf(QByteArrayView folded, size_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const qint32 e = m_slots[i];
        if (e == 0 || codeAt(e - 1) == folded) return qsizetype(i);
    }
}

void DataGrid::FillLookup::grow()
{
    std::vector<qint32> old = std::exchange(m_slots, std::vector<qint32>(std::max<size_t>(1024, m_slots.size() * 2), 0));
    for (const qint32 e : old)
        if (e != 0) {
            const QByteArrayView code = codeAt(e - 1);
            m_slots[size_t(slotOf(code, qHash(code)))] = e;
        }
}

void DataGrid::FillLookup::add(QByteArrayView code, QByteArrayView text, bool textNull)
{
    // At most three quarters of the slots in use.
    if (4 * (m_count + 1) > 3 * qsizetype(m_slots.size())) grow();
    QVarLengthArray<char, 64> buffer;
    const QByteArrayView folded = foldedCode(code, buffer);
    const qsizetype slot = slotOf(folded, qHash(folded));
    if (m_slots[size_t(slot)] != 0) return;
    const qint32 sizes[2] = {qint32(folded.size()), textNull ? -1 : qint32(text.size())};
    const qsizetype bytes = qsizetype(sizeof sizes) + folded.size() + (textNull ? 0 : text.size());
    if (m_pieces.empty() || m_used + bytes > kLookupPieceSize) {
        m_pieces.emplace_back(std::max(bytes, kLookupPieceSize), Qt::Uninitialized);
        m_used = 0;
    }
    const qint32 record = qint32(((m_pieces.size() - 1) << kLookupPieceBits) | size_t(m_used));
    char *out = m_pieces.back().data() + m_used;
    std::memcpy(out, sizes, sizeof sizes);
    std::memcpy(out + sizeof sizes, folded.data(), size_t(folded.size()));
    if (!textNull) std::memcpy(out + sizeof sizes + folded.size(), text.data(), size_t(text.size()));
    // A record larger than a piece fills its own.
    m_used = bytes > kLookupPieceSize ? kLookupPieceSize : m_used + bytes;
    m_slots[size_t(slot)] = record + 1;
    ++m_count;
}

bool DataGrid::FillLookup::find(QByteArrayView code, QByteArrayView *text, bool *textNull) const
{
    if (m_slots.empty()) return false;
    QVarLengthArray<char, 64> buffer;
    const QByteArrayView folded = foldedCode(code, buffer);
    const qint32 e = m_slots[size_t(slotOf(folded, qHash(folded)))];
    if (e == 0) return false;
    const char *r = at(e - 1);
    qint32 sizes[2];
    std::memcpy(sizes, r, sizeof sizes);
    *textNull = sizes[1] < 0;
    *text = QByteArrayView(r + sizeof sizes + sizes[0], std::max(sizes[1], 0));
    return true;
}

bool DataGrid::readLookup(QSqlQuery &query, FillLookup &lookup)
{
    if (sqlite3_stmt *st = sqliteStatement(query)) {
        int rc = firstStep(st);
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
            // A NULL code matches no row.
            if (sqlite3_column_type(st, 0) == SQLITE_NULL) continue;
            const bool textNull = sqlite3_column_type(st, 1) == SQLITE_NULL;
            lookup.add(columnText(st, 0), textNull ? QByteArrayView() : columnText(st, 1), textNull);
        }
        if (rc != SQLITE_DONE) return readFailed(st, rc);
        return true;
    }
    while (query.next()) {
        if (query.isNull(0)) continue;
        lookup.add(query.value(0).toString().toUtf8(), query.value(1).toString().toUtf8(), query.isNull(1));
    }
    if (query.lastError().isValid()) {
        Db::setFailure(query.lastError(), query.driver());
        return false;
    }
    return true;
}

bool DataGrid::fillFromQuery(QSqlQuery &query, bool nullsAsZero, const QList<FillLookup> &lookups)
{
    const int nc = columnCountDefined();
    QVector<GridFormat> formats(nc);
    for (int c = 0; c < nc; ++c) formats[c] = column(c).format;
    DataGridCache cache;
    cache.reset(nc);
    auto putNull = [&](int row, int c) {
        if (nullsAsZero && isNumberFormat(formats[c]))
            cache.put(row, c, formats[c] == GridFormat::Integer ? QVariant(qlonglong(0)) : QVariant::fromValue(Money()));
    };
    // A text as read from the database: plain ASCII without a QString between, else converted
    // to the column's format.
    const auto putText = [&](int row, int c, const char *t, int n) {
        const bool plain = formats[c] == GridFormat::Text || formats[c] == GridFormat::Date;
        if (plain && std::all_of(t, t + n, [](char ch) { return (ch & 0x80) == 0; }))
            cache.putLatin1(row, c, t, formats[c] == GridFormat::Date ? std::min(n, 10) : n);
        else
            cache.put(row, c, normalize(c, QVariant(QString::fromUtf8(t, n))));
    };
    // The text of a row's code (none: no such code, or a NULL text).
    const auto putLookedUp = [&](int row, const FillLookup &l, QByteArrayView code) {
        QByteArrayView text;
        bool textNull = false;
        if (l.find(code, &text, &textNull) && !textNull) putText(row, l.column, text.data(), int(text.size()));
    };
    if (sqlite3_stmt *st = sqliteStatement(query)) {
        // The statement is read directly: each row's values go into the cache as they are, with
        // no QVariant or QString made per cell where the text is plain ASCII or a number.
        const int fields = std::min(nc, sqlite3_column_count(st));
        int rc = firstStep(st);
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
            cache.appendNullRow();
            const int row = cache.rows() - 1;
            for (int c = 0; c < fields; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_NULL:
                    putNull(row, c);
                    break;
                case SQLITE_INTEGER: {
                    const qint64 n = sqlite3_column_int64(st, c);
                    // An integer column keeps the number, an amount column reads it as its raw value.
                    if (formats[c] == GridFormat::Integer) cache.putNumber(row, c, n, false);
                    else if (formats[c] == GridFormat::Standard || formats[c] == GridFormat::Fixed) cache.putNumber(row, c, n, true);
                    else cache.put(row, c, normalize(c, QVariant(qlonglong(n))));
                    break;
                }
                case SQLITE_FLOAT:
                    cache.put(row, c, normalize(c, QVariant(sqlite3_column_double(st, c))));
                    break;
                case SQLITE_BLOB:
                    cache.put(row, c, normalize(c, QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)),
                                                                      sqlite3_column_bytes(st, c)))));
                    break;
                default:
                    putText(row, c, reinterpret_cast<const char *>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
                }
            }
            // The codes are read last: reading one as text may change how its field is given.
            for (const FillLookup &l : lookups)
                if (l.keyColumn < fields && sqlite3_column_type(st, l.keyColumn) != SQLITE_NULL)
                    putLookedUp(row, l, columnText(st, l.keyColumn));
        }
        if (rc != SQLITE_DONE) return readFailed(st, rc);
    } else {
        const int fields = std::min(nc, query.record().count());
        while (query.next()) {
            cache.appendNullRow();
            const int row = cache.rows() - 1;
            for (int c = 0; c < fields; ++c) {
                const QVariant v = query.value(c);
                if (v.isNull()) putNull(row, c);
                else cache.put(row, c, normalize(c, v));
            }
            for (const FillLookup &l : lookups)
                if (l.keyColumn < fields && !query.isNull(l.keyColumn)) {
                    putLookedUp(row, l, query.value(l.keyColumn).toString().toUtf8());
                }
        }
        if (query.lastError().isValid()) {
            Db::setFailure(query.lastError(), query.driver());
            return false;
        }
    }
    m_model->replaceCache(std::move(cache));
    return true;
}

} // namespace kova
