#include "DataGridCache.h"

#include "Money.h"

#include <cstring>

namespace kova {

namespace {

// A cell: its kind in the low 4 bits, the rest by kind.
//   Latin1, Utf16: the length in characters (24 bits), then the offset in the pool (36 bits);
//   Integer, Amount: the number (60 bits, signed);
//   Other: the index in the list of other values.
enum Kind : quint64 { Invalid = 0, Latin1 = 1, Utf16 = 2, Integer = 3, Amount = 4, Other = 5, NullText = 6 };

constexpr int kKindBits = 4;
constexpr int kLengthBits = 24;
constexpr qsizetype kMaxLength = (qsizetype(1) << kLengthBits) - 1;
// The pool's pieces; a text longer than a piece is held whole among the other values.
constexpr int kPieceBits = 16;
constexpr qsizetype kPiece = qsizetype(1) << kPieceBits;
constexpr qint64 kMaxNumber = (qint64(1) << (63 - kKindBits)) - 1;

Kind kindOf(quint64 c) { return Kind(c & 0xF); }
qsizetype lengthOf(quint64 c) { return qsizetype((c >> kKindBits) & quint64(kMaxLength)); }
qsizetype offsetOf(quint64 c) { return qsizetype(c >> (kKindBits + kLengthBits)); }
quint64 textCell(Kind k, qsizetype offset, qsizetype length)
{
    return k | (quint64(length) << kKindBits) | (quint64(offset) << (kKindBits + kLengthBits));
}
bool fitsNumber(qint64 n) { return n >= -kMaxNumber - 1 && n <= kMaxNumber; }
quint64 numberCell(Kind k, qint64 n) { return k | (quint64(n) << kKindBits); }
qint64 numberOf(quint64 c) { return qint64(c) >> kKindBits; }

} // namespace

void DataGridCache::reset(int columns)
{
    m_cells = {};
    m_pool.clear();
    m_used = 0;
    m_others = {};
    m_rows = 0;
    m_columns = columns;
}

void DataGridCache::assign(const QVector<Row> &rows, int columns)
{
    reset(columns);
    m_cells.reserve(qsizetype(rows.size()) * columns);
    for (const Row &r : rows) {
        appendNullRow();
        for (int c = 0; c < columns && c < r.size(); ++c) put(m_rows - 1, c, r[c]);
    }
}

void DataGridCache::setColumnCount(int columns)
{
    if (columns == m_columns) return;
    QList<Cell> cells(qsizetype(m_rows) * columns, Cell(Invalid));
    const int kept = std::min(columns, m_columns);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < kept; ++c) cells[qsizetype(r) * columns + c] = m_cells[qsizetype(r) * m_columns + c];
    m_cells = std::move(cells);
    m_columns = columns;
}

DataGridCache::Row DataGridCache::row(int row) const
{
    Row values(m_columns);
    for (int c = 0; c < m_columns; ++c) values[c] = value(row, c);
    return values;
}

void DataGridCache::setRow(int row, const Row &values)
{
    for (int c = 0; c < m_columns; ++c) set(row, c, values.value(c));
}

void DataGridCache::append(const Row &values)
{
    appendNullRow();
    setRow(m_rows - 1, values);
}

void DataGridCache::remove(int row)
{
    m_cells.remove(qsizetype(row) * m_columns, m_columns);
    --m_rows;
}

void DataGridCache::appendNullRow()
{
    m_cells.resize(m_cells.size() + m_columns, Cell(Invalid));
    ++m_rows;
}

void DataGridCache::put(int row, int col, const QVariant &v)
{
    Cell &cell = m_cells[qsizetype(row) * m_columns + col];
    if (v.metaType().id() == QMetaType::QString && !v.isNull()) {
        const QString *s = static_cast<const QString *>(v.constData());
        if (!s->isNull()) {
            const qsizetype used = m_used;
            cell = shareAbove(row, col, encodeText(*s), used);
            return;
        }
    }
    cell = encode(v);
}

void DataGridCache::putLatin1(int row, int col, const char *text, qsizetype size)
{
    const qsizetype used = m_used;
    m_cells[qsizetype(row) * m_columns + col] = shareAbove(row, col, encodeLatin1(text, size), used);
}

DataGridCache::Cell DataGridCache::shareAbove(int row, int col, Cell written, qsizetype used)
{
    const Kind k = kindOf(written);
    if (row <= 0 || (k != Latin1 && k != Utf16) || lengthOf(written) == 0) return written;
    const Cell above = m_cells[qsizetype(row - 1) * m_columns + col];
    if (kindOf(above) != k || lengthOf(above) != lengthOf(written)) return written;
    const qsizetype bytes = lengthOf(written) * (k == Utf16 ? 2 : 1);
    if (std::memcmp(at(offsetOf(above)), at(offsetOf(written)), size_t(bytes)) != 0) return written;
    // The text was written at the end of the last piece (a fresh one, when it did not fit).
    m_used = (offsetOf(written) & (kPiece - 1)) == 0 ? 0 : used;
    return above;
}

char *DataGridCache::room(qsizetype bytes, bool align2, qsizetype *offset)
{
    qsizetype start = m_used + (align2 && (m_used & 1) ? 1 : 0);
    if (m_pool.empty() || start + bytes > kPiece) {
        m_pool.push_back(std::make_unique_for_overwrite<char[]>(kPiece));
        start = 0;
    }
    m_used = start + bytes;
    *offset = (qsizetype(m_pool.size() - 1) << kPieceBits) | start;
    return m_pool.back().get() + start;
}

const char *DataGridCache::at(qsizetype offset) const
{
    return m_pool[size_t(offset >> kPieceBits)].get() + (offset & (kPiece - 1));
}

DataGridCache::Cell DataGridCache::encodeLatin1(const char *text, qsizetype size)
{
    if (size == 0) return textCell(Latin1, 0, 0);
    if (size > kPiece) {
        m_others.append(QVariant(QString::fromLatin1(text, size)));
        return numberCell(Other, m_others.size() - 1);
    }
    qsizetype offset = 0;
    std::memcpy(room(size, false, &offset), text, size_t(size));
    return textCell(Latin1, offset, size);
}

DataGridCache::Cell DataGridCache::encodeText(QStringView text)
{
    const qsizetype n = text.size();
    if (n == 0) return textCell(Latin1, 0, 0);
    bool latin1 = true;
    for (QChar ch : text)
        if (ch.unicode() > 0xFF) {
            latin1 = false;
            break;
        }
    if ((latin1 ? n : 2 * n) > kPiece) {
        m_others.append(QVariant(text.toString()));
        return numberCell(Other, m_others.size() - 1);
    }
    qsizetype offset = 0;
    if (latin1) {
        char *out = room(n, false, &offset);
        for (qsizetype i = 0; i < n; ++i) out[i] = char(text[i].unicode());
        return textCell(Latin1, offset, n);
    }
    // Two bytes a character, at an even place.
    std::memcpy(room(2 * n, true, &offset), text.data(), size_t(2 * n));
    return textCell(Utf16, offset, n);
}

DataGridCache::Cell DataGridCache::encode(const QVariant &v)
{
    if (!v.isValid()) return Invalid;
    if (!v.isNull()) {
        const int type = v.metaType().id();
        if (type == QMetaType::QString) {
            const QString *s = static_cast<const QString *>(v.constData());
            return s->isNull() ? Cell(NullText) : encodeText(*s);
        }
        if (type == QMetaType::LongLong) {
            const qint64 n = *static_cast<const qlonglong *>(v.constData());
            if (fitsNumber(n)) return numberCell(Integer, n);
        } else if (v.metaType() == QMetaType::fromType<Money>()) {
            const qint64 n = static_cast<const Money *>(v.constData())->raw();
            if (fitsNumber(n)) return numberCell(Amount, n);
        }
    }
    m_others.append(v);
    return numberCell(Other, m_others.size() - 1);
}

QVariant DataGridCache::decode(Cell c) const
{
    switch (kindOf(c)) {
    case Invalid:
        return {};
    case Latin1: {
        const qsizetype n = lengthOf(c);
        return n == 0 ? QVariant(QStringLiteral("")) : QVariant(QString::fromLatin1(at(offsetOf(c)), n));
    }
    case Utf16:
        return QVariant(QString(reinterpret_cast<const QChar *>(at(offsetOf(c))), lengthOf(c)));
    case Integer:
        return QVariant(qlonglong(numberOf(c)));
    case Amount:
        return QVariant::fromValue(Money::fromRaw(numberOf(c)));
    case Other:
        return m_others[qsizetype(numberOf(c))];
    case NullText:
        return QVariant(QString());
    }
    return {};
}

} // namespace kova
