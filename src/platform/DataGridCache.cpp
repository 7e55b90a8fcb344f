#include "DataGridCache.h"

#include "Money.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <numeric>
#include <utility>
#ifdef __linux__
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
// A block of this size or more is mapped apart, in huge pages where the system offers them.
constexpr size_t kHugePage = size_t(2) << 20;
// Growing cells past this size go straight to a mapped block, with this much room in all.
constexpr size_t kMapFrom = size_t(256) << 10;
constexpr size_t kCellRoom = size_t(64) << 20;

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

// The pieces of the pool's n-th slab: a small list keeps to one piece, a long one soon takes
// slabs of a huge page.
int piecesOfSlab(size_t n) { return n == 0 ? 1 : n == 1 ? 4 : int(kHugePage / kPiece); }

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

// --- Memory --------------------------------------------------------------------------------

#ifdef __linux__
namespace {

// Mapped blocks given back, kept for the next blocks of about their size: their pages are there
// already (the system may still take them back while they wait, MADV_FREE). A few at most.
struct Guardados {
    std::mutex mutex;
    std::vector<std::pair<void *, size_t>> blocos;
};
constexpr size_t kGuardadosMax = 8;

Guardados &guardados()
{
    // Never destroyed: a block may be given back while the program ends.
    static Guardados *g = new Guardados;
    return *g;
}

// A kept block of at least `size` bytes and at most twice that; its size, 0 for none.
void *tomaGuardado(size_t size, size_t *tamanho)
{
    Guardados &g = guardados();
    const std::lock_guard<std::mutex> trava(g.mutex);
    auto melhor = g.blocos.end();
    for (auto i = g.blocos.begin(); i != g.blocos.end(); ++i)
        if (i->second >= size && i->second <= 2 * size && (melhor == g.blocos.end() || i->second < melhor->second)) melhor = i;
    if (melhor == g.blocos.end()) return nullptr;
    void *p = melhor->first;
    *tamanho = melhor->second;
    g.blocos.erase(melhor);
    return p;
}

// Keeps a block given back; false when there is no place (the caller unmaps it).
bool guarda(void *p, size_t size)
{
    Guardados &g = guardados();
    const std::lock_guard<std::mutex> trava(g.mutex);
    if (g.blocos.size() >= kGuardadosMax || madvise(p, size, MADV_FREE) != 0) return false;
    g.blocos.emplace_back(p, size);
    return true;
}

} // namespace
#endif

DataGridCache::Block::Block(qsizetype bytes, qsizetype room)
{
#ifdef __linux__
    if (size_t(bytes) >= kHugePage || room > 0) {
        const size_t size = (size_t(std::max(bytes, room)) + kHugePage - 1) & ~(kHugePage - 1);
        size_t tamanho = 0;
        if (void *kept = tomaGuardado(size, &tamanho)) {
            m_mapped = kept;
            m_mappedSize = tamanho;
            m_data = static_cast<char *>(kept);
            m_size = qsizetype(tamanho);
            return;
        }
        // The pages of the room are only counted when used (MAP_NORESERVE).
        void *p = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p != MAP_FAILED) {
            // Aligned to a huge page; what lies before and after is given back.
            const uintptr_t start = (uintptr_t(p) + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
            const size_t head = start - uintptr_t(p);
            if (head > 0) munmap(p, head);
            if (kHugePage - head > 0) munmap(reinterpret_cast<char *>(start) + size, kHugePage - head);
            m_mapped = reinterpret_cast<void *>(start);
            m_mappedSize = size;
            madvise(m_mapped, size, MADV_HUGEPAGE);
            m_data = static_cast<char *>(m_mapped);
            m_size = qsizetype(size);
            return;
        }
    }
#else
    (void)room;
#endif
    m_data = static_cast<char *>(std::malloc(size_t(std::max<qsizetype>(bytes, 1))));
    if (!m_data) throw std::bad_alloc();
    m_size = bytes;
}

DataGridCache::Block::Block(Block &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, nullptr)), m_mappedSize(std::exchange(other.m_mappedSize, 0))
{
}

DataGridCache::Block &DataGridCache::Block::operator=(Block &&other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, nullptr);
        m_mappedSize = std::exchange(other.m_mappedSize, 0);
    }
    return *this;
}

DataGridCache::Block::~Block() { release(); }

void DataGridCache::Block::release()
{
#ifdef __linux__
    if (m_mapped) {
        if (!guarda(m_mapped, m_mappedSize)) munmap(m_mapped, m_mappedSize);
    } else
#endif
        std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_mapped = nullptr;
    m_mappedSize = 0;
}

DataGridCache::DataGridCache(DataGridCache &&other) noexcept { *this = std::move(other); }

DataGridCache &DataGridCache::operator=(DataGridCache &&other) noexcept
{
    if (this == &other) return *this;
    m_cellBlock = std::move(other.m_cellBlock);
    m_cells = std::exchange(other.m_cells, nullptr);
    m_capacity = std::exchange(other.m_capacity, 0);
    m_slabs = std::move(other.m_slabs);
    m_pool = std::move(other.m_pool);
    m_slabPieces = std::exchange(other.m_slabPieces, 0);
    m_used = std::exchange(other.m_used, 0);
    m_others = std::move(other.m_others);
    m_rows = std::exchange(other.m_rows, 0);
    m_columns = std::exchange(other.m_columns, 0);
    other.m_slabs.clear();
    other.m_pool.clear();
    other.m_others.clear();
    return *this;
}

DataGridCache::~DataGridCache() = default;

DataGridCache::Block DataGridCache::cellBlock(qsizetype cells)
{
    // A large block is mapped with room to grow into: a list that keeps growing is not copied.
    const size_t bytes = size_t(std::max<qsizetype>(cells, 1)) * sizeof(Cell);
    return Block{qsizetype(bytes), bytes > kMapFrom ? qsizetype(kCellRoom) : 0};
}

void DataGridCache::ensureRows(qsizetype rows)
{
    const qsizetype needed = rows * m_columns;
    if (needed <= m_capacity) return;
    Block block = cellBlock(std::max({needed, 2 * m_capacity, qsizetype(64) * m_columns}));
    Cell *cells = reinterpret_cast<Cell *>(block.data());
    if (m_rows > 0) std::memcpy(cells, m_cells, size_t(m_rows) * size_t(m_columns) * sizeof(Cell));
    m_capacity = block.size() / qsizetype(sizeof(Cell));
    m_cellBlock = std::move(block);
    m_cells = cells;
}

// --- Rows ----------------------------------------------------------------------------------

void DataGridCache::reset(int columns)
{
    m_cellBlock = Block();
    m_cells = nullptr;
    m_capacity = 0;
    m_slabs.clear();
    m_pool.clear();
    m_slabPieces = 0;
    m_used = 0;
    m_others = {};
    m_rows = 0;
    m_columns = columns;
}

void DataGridCache::reserve(int rows) { ensureRows(std::max(rows, m_rows)); }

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
    const int kept = std::min(columns, m_columns);
    Block block = cellBlock(qsizetype(m_rows) * columns);
    Cell *cells = reinterpret_cast<Cell *>(block.data());
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < columns; ++c) cells[qsizetype(r) * columns + c] = c < kept ? cell(r, c) : Cell(Invalid);
    m_capacity = block.size() / qsizetype(sizeof(Cell));
    m_cellBlock = std::move(block);
    m_cells = cells;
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
    Cell *at = m_cells + qsizetype(row) * m_columns;
    std::memmove(at, at + m_columns, size_t(m_rows - row - 1) * size_t(m_columns) * sizeof(Cell));
    --m_rows;
}

void DataGridCache::appendNullRow()
{
    ensureRows(qsizetype(m_rows) + 1);
    std::fill_n(m_cells + qsizetype(m_rows) * m_columns, m_columns, Cell(Invalid));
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

void DataGridCache::putNumber(int row, int col, qint64 n, bool amount)
{
    Cell &cell = m_cells[qsizetype(row) * m_columns + col];
    if (fitsNumber(n)) cell = numberCell(amount ? Amount : Integer, n);
    else cell = encode(amount ? QVariant::fromValue(Money::fromRaw(n)) : QVariant(qlonglong(n)));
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
        if (m_slabPieces == 0) {
            m_slabPieces = piecesOfSlab(m_slabs.size());
            m_slabs.emplace_back(m_slabPieces * kPiece);
        }
        const int slab = piecesOfSlab(m_slabs.size() - 1);
        m_pool.push_back(m_slabs.back().data() + (slab - m_slabPieces) * kPiece);
        --m_slabPieces;
        start = 0;
    }
    m_used = start + bytes;
    *offset = (qsizetype(m_pool.size() - 1) << kPieceBits) | start;
    return m_pool.back() + start;
}

const char *DataGridCache::at(qsizetype offset) const
{
    return m_pool[size_t(offset >> kPieceBits)] + (offset & (kPiece - 1));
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
    const qsizetype cells = qsizetype(m_rows) * m_columns;
    Block block = cellBlock(cells);
    Cell *to = reinterpret_cast<Cell *>(block.data());
    for (int r = 0; r < m_rows; ++r)
        std::memcpy(to + qsizetype(r) * m_columns, m_cells + qsizetype(order[size_t(r)]) * m_columns, size_t(m_columns) * sizeof(Cell));
    m_capacity = block.size() / qsizetype(sizeof(Cell));
    m_cellBlock = std::move(block);
    m_cells = to;
}

} // namespace kova
