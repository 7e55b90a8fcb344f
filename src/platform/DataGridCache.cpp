#include "DataGridCache.h"

#include "Money.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <numeric>
#include <utility>
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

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

// Latin-1 characters case-folded, as QString folds them to compare without regard to case.
const std::array<char16_t, 256> &latin1Folded()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int i = 0; i < 256; ++i) t[size_t(i)] = char16_t(QChar::toCaseFolded(char32_t(i)));
        return t;
    }();
    return table;
}

} // namespace

// --- Rows ----------------------------------------------------------------------------------

DataGridCache::DataGridCache(DataGridCache &&other) noexcept { *this = std::move(other); }

DataGridCache &DataGridCache::operator=(DataGridCache &&other) noexcept
{
    if (this == &other) return *this;
    m_blocks = std::exchange(other.m_blocks, {});
    m_pool = std::exchange(other.m_pool, {});
    m_used = std::exchange(other.m_used, 0);
    m_others = std::exchange(other.m_others, {});
    m_rows = std::exchange(other.m_rows, 0);
    m_columns = std::exchange(other.m_columns, 0);
    return *this;
}

DataGridCache::~DataGridCache() = default;

void DataGridCache::reset(int columns)
{
    m_blocks.clear();
    m_pool.clear();
    m_used = 0;
    m_others = {};
    m_rows = 0;
    m_columns = columns;
}

void DataGridCache::reserve(int rows) { ensureRows(rows); }

void DataGridCache::ensureRows(int rows)
{
    // Each block doubles the room: the rows of all the blocks before it, 64 for the first.
    while (firstRowOf(int(m_blocks.size())) < rows) {
        const int b = int(m_blocks.size());
        const qsizetype blockRows = b == 0 ? qsizetype(1) << kFirstRowsBits : firstRowOf(b);
        m_blocks.push_back(allocateCells(size_t(blockRows) * size_t(m_columns)));
    }
}

// A block of cells from the heap. A block of 2 MiB or more is aligned to 2 MiB and, on Linux,
// offered to the kernel's transparent huge pages: a large list then takes a page fault per 2 MiB
// instead of one per 4 KiB, and where a page's first touch is dear (a virtual machine) those
// faults were most of the first opening of a list of 40,000 rows. Only a hint: the memory is
// the heap's, freed with its block.
DataGridCache::CellBlock DataGridCache::allocateCells(size_t count)
{
    constexpr size_t kHugePage = size_t(2) << 20;
    const size_t bytes = std::max<size_t>(count, 1) * sizeof(Cell);
    if (bytes < kHugePage) {
        void *cells = std::malloc(bytes);
        if (!cells) throw std::bad_alloc();
        return CellBlock(static_cast<Cell *>(cells));
    }
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void *cells = std::aligned_alloc(kHugePage, rounded);
    if (!cells) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(cells, rounded, MADV_HUGEPAGE);
#endif
    return CellBlock(static_cast<Cell *>(cells));
}

void DataGridCache::assign(const QVector<Row> &rows, int columns)
{
    reset(columns);
    reserve(int(rows.size()));
    for (const Row &r : rows) {
        appendNullRow();
        for (int c = 0; c < columns && c < r.size(); ++c) put(m_rows - 1, c, r[c]);
    }
}

void DataGridCache::setColumnCount(int columns)
{
    if (columns == m_columns) return;
    DataGridCache to;
    to.m_columns = columns;
    to.ensureRows(m_rows);
    const int kept = std::min(columns, m_columns);
    for (int r = 0; r < m_rows; ++r) {
        Cell *row = to.rowCells(r);
        std::copy_n(rowCells(r), kept, row);
        std::fill(row + kept, row + columns, Cell(Invalid));
    }
    m_blocks = std::move(to.m_blocks);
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
    for (int r = row; r + 1 < m_rows; ++r) std::copy_n(rowCells(r + 1), m_columns, rowCells(r));
    --m_rows;
}

void DataGridCache::appendNullRow()
{
    ensureRows(m_rows + 1);
    std::fill_n(rowCells(m_rows), m_columns, Cell(Invalid));
    ++m_rows;
}

void DataGridCache::put(int row, int col, const QVariant &v)
{
    Cell &cell = this->cell(row, col);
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
    cell(row, col) = shareAbove(row, col, encodeLatin1(text, size), used);
}

void DataGridCache::putNumber(int row, int col, qint64 n, bool amount)
{
    Cell &cell = this->cell(row, col);
    if (fitsNumber(n)) cell = numberCell(amount ? Amount : Integer, n);
    else cell = encode(amount ? QVariant::fromValue(Money::fromRaw(n)) : QVariant(qlonglong(n)));
}

DataGridCache::Cell DataGridCache::shareAbove(int row, int col, Cell written, qsizetype used)
{
    const Kind k = kindOf(written);
    if (row <= 0 || (k != Latin1 && k != Utf16) || lengthOf(written) == 0) return written;
    const Cell above = cell(row - 1, col);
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
        m_pool.push_back(std::make_unique_for_overwrite<char[]>(size_t(kPiece)));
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

// --- Order ---------------------------------------------------------------------------------

qint64 DataGridCache::amount(Cell c) const
{
    switch (kindOf(c)) {
    case Integer:
    case Amount:
        return numberOf(c);
    case Invalid:
    case NullText:
        return 0;
    default:
        return Money::fromVariant(decode(c)).raw();
    }
}

namespace {

// A row's sort key: its first eight bytes (big-endian, so that the integers compare as the bytes
// do, a shorter key padded with zeros) and a span of the column's key bytes, the whole key; the
// bytes beyond the head, then the sizes decide between equal heads, and equal keys go by the
// row, so that the order is stable whatever sort is used.
struct Entry {
    quint64 head;
    quint32 from, size;
    int row;
};

template <typename Greater> void sortEntries(std::vector<Entry> &entries, const uchar *bytes, Greater)
{
    std::sort(entries.begin(), entries.end(), [bytes](const Entry &a, const Entry &b) {
        if (a.head != b.head) return Greater{}(a.head, b.head);
        const quint32 n = std::min(a.size, b.size);
        if (n > 8)
            if (const int c = std::memcmp(bytes + a.from + 8, bytes + b.from + 8, n - 8)) return Greater{}(c, 0);
        if (a.size != b.size) return Greater{}(a.size, b.size);
        return a.row < b.row;
    });
}

} // namespace

std::vector<int> DataGridCache::sortedOrder(int col, Compare how, bool descending) const
{
    std::vector<int> order(static_cast<size_t>(m_rows));
    std::iota(order.begin(), order.end(), 0);
    if (col < 0 || col >= m_columns || m_rows < 2) return order;
    std::vector<Entry> entries(static_cast<size_t>(m_rows));
    std::vector<uchar> bytes;
    if (how == Compare::Amount) {
        // The amount with its sign bit flipped: as an unsigned number it orders as the amount.
        for (int r = 0; r < m_rows; ++r)
            entries[size_t(r)] = {quint64(amount(cell(r, col))) ^ (quint64(1) << 63), 0, 0, r};
    } else {
        // Each text case-folded once, code by code as QString folds them to compare without
        // regard to case, into bytes that compare as the codes do: one byte a code while every
        // code fits in one, else two, the high one first (the column is then read again).
        const std::array<char16_t, 256> &fold = latin1Folded();
        qsizetype total = 0;
        for (int r = 0; r < m_rows; ++r)
            if (kindOf(cell(r, col)) == Latin1 || kindOf(cell(r, col)) == Utf16) total += lengthOf(cell(r, col));
        const auto read = [&](int width) {
            bytes.clear();
            bytes.reserve(size_t(total) * size_t(width));
            const auto put = [&](char16_t code) {
                if (width == 1) {
                    if (code > 0xFF) return false;
                    bytes.push_back(uchar(code));
                } else {
                    bytes.push_back(uchar(code >> 8));
                    bytes.push_back(uchar(code));
                }
                return true;
            };
            for (int r = 0; r < m_rows; ++r) {
                const Cell c = cell(r, col);
                // A row whose cell is the one above shares its text.
                if (r > 0 && c == cell(r - 1, col)) {
                    entries[size_t(r)] = entries[size_t(r - 1)];
                    entries[size_t(r)].row = r;
                    continue;
                }
                const size_t from = bytes.size();
                switch (kindOf(c)) {
                case Invalid:
                case NullText:
                    break;
                case Latin1: {
                    const qsizetype n = lengthOf(c);
                    if (n == 0) break;
                    const auto *t = reinterpret_cast<const uchar *>(at(offsetOf(c)));
                    bytes.resize(from + size_t(n) * size_t(width));
                    uchar *o = bytes.data() + from;
                    char16_t codes = 0;
                    for (qsizetype i = 0; i < n; ++i) {
                        const char16_t f = fold[t[i]];
                        codes |= f;
                        if (width == 1) o[i] = uchar(f);
                        else {
                            o[2 * i] = uchar(f >> 8);
                            o[2 * i + 1] = uchar(f);
                        }
                    }
                    if (width == 1 && codes > 0xFF) return false;
                    break;
                }
                default: {
                    const QString f = decode(c).toString().toCaseFolded();
                    for (const QChar ch : f)
                        if (!put(ch.unicode())) return false;
                }
                }
                entries[size_t(r)] = {0, quint32(from), quint32(bytes.size() - from), r};
            }
            return true;
        };
        if (!read(1)) read(2);
        for (Entry &e : entries)
            for (quint32 i = 0; i < 8; ++i) e.head = (e.head << 8) | (i < e.size ? bytes[e.from + i] : 0);
    }
    if (descending) sortEntries(entries, bytes.data(), std::greater<>());
    else sortEntries(entries, bytes.data(), std::less<>());
    for (int r = 0; r < m_rows; ++r) order[size_t(r)] = entries[size_t(r)].row;
    return order;
}

void DataGridCache::permute(const std::vector<int> &order)
{
    if (qsizetype(order.size()) != m_rows || m_rows == 0) return;
    DataGridCache to;
    to.m_columns = m_columns;
    to.ensureRows(m_rows);
    for (int r = 0; r < m_rows; ++r) std::copy_n(rowCells(order[size_t(r)]), m_columns, to.rowCells(r));
    m_blocks = std::move(to.m_blocks);
}

} // namespace kova
