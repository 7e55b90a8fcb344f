#include "SqliteFile.h"

#include "RegularFile.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace kova {

namespace {

constexpr qsizetype kHeaderSize = 100;

// An unsigned big-endian number of `count` bytes (at most 4) at `at`; the caller has checked
// that they lie within `bytes`.
quint32 bigEndian(const QByteArray &bytes, qsizetype at, int count)
{
    quint32 v = 0;
    for (int i = 0; i < count; ++i) v = (v << 8) | quint8(bytes[at + i]);
    return v;
}

// The page size a header gives (1 stands for 65536).
qint64 headerPageSize(const QByteArray &header)
{
    const qint64 size = bigEndian(header, 16, 2);
    return size == 1 ? 65536 : size;
}

// The pages of a file as SQLite reads them: a page that the file's -wal holds, in a frame that a
// committed transaction wrote last, from the -wal; any other from the file.
class PageReader {
public:
    PageReader(const QString &path, bool wal)
    {
        if (!openRegularFile(path, &m_file)) return;
        const QByteArray header = m_file.read(kHeaderSize);
        if (header.size() < kHeaderSize) return;
        m_pageSize = headerPageSize(header);
        if (m_pageSize < 512) return;
        m_pages = m_file.size() / m_pageSize;
        m_ok = true;
        if (wal && openRegularFile(path + QStringLiteral("-wal"), &m_log)) readFrames();
    }
    bool ok() const { return m_ok; }
    qint64 pageSize() const { return m_pageSize; }
    // The page (1 the first); empty when it cannot be read.
    QByteArray page(qint64 number)
    {
        if (number < 1) return {};
        const auto frame = m_frames.constFind(number);
        const bool inLog = frame != m_frames.cend();
        QFile &f = inLog ? m_log : m_file;
        const qint64 at = inLog ? *frame : (number - 1) * m_pageSize;
        if (!inLog && number > m_pages) return {};
        if (!f.seek(at)) return {};
        const QByteArray p = f.read(m_pageSize);
        return p.size() == m_pageSize ? p : QByteArray();
    }

private:
    // The frames of the -wal that SQLite reads: each whose salts are the header's and whose
    // checksum follows from the frames before it, up to the last that ends a transaction.
    void readFrames()
    {
        const QByteArray h = m_log.read(32);
        if (h.size() < 32) return;
        const quint32 magic = bigEndian(h, 0, 4);
        if ((magic & 0xFFFFFFFEu) != 0x377F0682u || bigEndian(h, 8, 4) != quint32(m_pageSize)) return;
        const bool bigWords = magic & 1u; // the checksums' words are big-endian
        quint32 s1 = 0, s2 = 0;
        const auto checksum = [&](const char *d, qsizetype n) {
            for (qsizetype i = 0; i + 8 <= n; i += 8) {
                quint32 x0, x1;
                std::memcpy(&x0, d + i, 4);
                std::memcpy(&x1, d + i + 4, 4);
                if (bigWords) {
                    x0 = qFromBigEndian(x0);
                    x1 = qFromBigEndian(x1);
                } else {
                    x0 = qFromLittleEndian(x0);
                    x1 = qFromLittleEndian(x1);
                }
                s1 += x0 + s2;
                s2 += x1 + s1;
            }
        };
        checksum(h.constData(), 24);
        if (s1 != bigEndian(h, 24, 4) || s2 != bigEndian(h, 28, 4)) return;
        QHash<qint64, qint64> pending;
        qint64 at = 32;
        for (;;) {
            const QByteArray q = m_log.read(24 + m_pageSize);
            if (q.size() != 24 + m_pageSize || bigEndian(q, 8, 4) != bigEndian(h, 16, 4) ||
                bigEndian(q, 12, 4) != bigEndian(h, 20, 4))
                break;
            checksum(q.constData(), 8);
            checksum(q.constData() + 24, m_pageSize);
            if (s1 != bigEndian(q, 16, 4) || s2 != bigEndian(q, 20, 4)) break;
            pending.insert(bigEndian(q, 0, 4), at + 24);
            // A frame that ends a transaction: the pages written so far are read from the -wal.
            if (bigEndian(q, 4, 4) != 0) {
                for (auto it = pending.cbegin(); it != pending.cend(); ++it) m_frames.insert(it.key(), it.value());
                pending.clear();
                m_pages = std::max<qint64>(m_pages, bigEndian(q, 4, 4));
            }
            at += 24 + m_pageSize;
        }
    }

    QFile m_file, m_log;
    qint64 m_pageSize = 0, m_pages = 0;
    QHash<qint64, qint64> m_frames; // page -> where its last committed frame's page lies in the -wal
    bool m_ok = false;
};

// The first words of an SQL text as SQLite's tokenizer cuts them: blanks and comments ("--" to
// the end of the line, "/*" to "*/") are skipped; a word is a name or keyword, a quoted name
// without its quotes, or one sign. A character the tokenizer would take otherwise ends the list
// early.
QStringList firstSqlWords(const QString &sql, int count)
{
    const auto nameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80; };
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (words.size() < count && i < n) {
        const QChar c = sql[i];
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f') {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? n : end + 1;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'"' || c == u'`' || c == u'[' || c == u'\'') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            const qsizetype end = sql.indexOf(close, i + 1);
            if (end < 0) break;
            words << sql.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (nameChar(c) && !c.isDigit()) {
            const qsizetype start = i;
            while (i < n && nameChar(sql[i])) ++i;
            words << sql.mid(start, i - start);
        } else if (c == u'(' || c == u'.') {
            words << QString(c);
            ++i;
        } else {
            break;
        }
    }
    return words;
}

} // namespace

SqliteHeader readSqliteHeader(const QString &path)
{
    using V = SqliteHeader::Verdict;
    // Only a regular file, opened without waiting: the name may stand for a pipe by now.
    QFile f;
    if (!openRegularFile(path, &f)) return {V::Unreadable};
    const QByteArray h = f.read(kHeaderSize);
    if (h.size() < kHeaderSize || !h.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return {V::NotDatabase};
    const qint64 page = headerPageSize(h);
    if (page < 512 || (page & (page - 1)) != 0) return {V::Damaged};
    const quint8 writeVersion = quint8(h[18]), readVersion = quint8(h[19]);
    if (writeVersion < 1 || writeVersion > 2 || readVersion < 1 || readVersion > 2) return {V::Damaged};
    // The page count is to be trusted when the header was written whole (its change counter
    // matches the count's "valid for" number).
    const qint64 pages = bigEndian(h, 28, 4);
    if (pages > 0 && bigEndian(h, 24, 4) == bigEndian(h, 92, 4) && f.size() < pages * page) return {V::Damaged};
    if (f.size() % page != 0) return {V::Damaged};
    const quint32 encoding = bigEndian(h, 56, 4);
    if (encoding == 2 || encoding == 3) return {V::Utf16};
    return {V::Sound, writeVersion == 2 || readVersion == 2};
}

bool sqliteSchemaBeyond(const QString &path, bool wal, qint64 maxObjects, qint64 maxBytes)
{
    PageReader reader(path, wal);
    if (!reader.ok()) return false;
    qint64 objects = 0, bytes = 0;
    QList<qint64> queue{1};
    QSet<qint64> seen;
    while (!queue.isEmpty()) {
        const qint64 number = queue.takeFirst();
        if (seen.contains(number)) return false;
        seen.insert(number);
        // Every page read is a page of the schema: too many of them is a schema too large.
        if (qint64(seen.size()) * reader.pageSize() > 4 * maxBytes) return true;
        const QByteArray p = reader.page(number);
        if (p.isEmpty()) return false;
        const qsizetype h = number == 1 ? kHeaderSize : 0;
        const quint8 type = quint8(p[h]);
        if (type != 0x0D && type != 0x05) return false; // a leaf or an interior page of a table's tree
        const qsizetype cells = bigEndian(p, h + 3, 2);
        const qsizetype pointers = h + (type == 0x05 ? 12 : 8);
        if (pointers + 2 * cells > p.size()) return false;
        if (type == 0x05) queue << bigEndian(p, h + 8, 4);
        for (qsizetype c = 0; c < cells; ++c) {
            const qsizetype cell = bigEndian(p, pointers + 2 * c, 2);
            if (cell + 4 > p.size()) return false;
            if (type == 0x05) {
                queue << bigEndian(p, cell, 4);
                continue;
            }
            qsizetype end = 0;
            bytes += qint64(std::min<quint64>(readSqliteVarint(p, cell, &end), quint64(maxBytes) + 1));
            if (++objects > maxObjects || bytes > maxBytes) return true;
        }
    }
    return false;
}

bool isSqliteTable(const QString &type, qint64 rootPage, const QString &sql, const QString &name)
{
    if (type != QLatin1String("table") || rootPage <= 0) return false;
    const QStringList words = firstSqlWords(sql, 4);
    return words.size() == 4 && words[0].compare(QLatin1String("CREATE"), Qt::CaseInsensitive) == 0 &&
           words[1].compare(QLatin1String("TABLE"), Qt::CaseInsensitive) == 0 &&
           words[2].compare(name, Qt::CaseInsensitive) == 0 && words[3] == QLatin1String("(");
}

quint64 readSqliteVarint(const QByteArray &bytes, qsizetype at, qsizetype *end)
{
    quint64 v = 0;
    for (int k = 0; k < 9 && at < bytes.size(); ++k, ++at) {
        const quint8 b = quint8(bytes[at]);
        if (k == 8) {
            v = (v << 8) | b;
            *end = at + 1;
            return v;
        }
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) {
            *end = at + 1;
            return v;
        }
    }
    *end = bytes.size();
    return v;
}

} // namespace kova
