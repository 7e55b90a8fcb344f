#pragma once
// DataGridCache: the row cache of the DataGrid. Every cell is 8 bytes, row after row in blocks
// that double (the first holds 64 rows, each next one as many as all before it), and the texts
// lie in a pool of 64 KB pieces (one byte a character where every character fits in one, else
// two): a list of 50,000 rows is a few dozen allocations instead of one heap object per row and
// per text, so it is read, kept and dropped quickly and in a fraction of the memory. Neither the
// cells nor the pool are copied as the list grows: a growing list touches its memory once.
// Values go in and come out as QVariant, of the same type and value as given.
#include <QList>
#include <QStringView>
#include <QVariant>
#include <QVector>
#include <bit>
#include <cstdlib>
#include <memory>
#include <vector>

namespace kova {

class DataGridCache {
public:
    using Row = QVector<QVariant>;

    DataGridCache() = default;
    DataGridCache(DataGridCache &&other) noexcept;
    DataGridCache &operator=(DataGridCache &&other) noexcept;
    DataGridCache(const DataGridCache &) = delete;
    DataGridCache &operator=(const DataGridCache &) = delete;
    ~DataGridCache();

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // Drops every row and sets the count of columns.
    void reset(int columns);
    // Room for this many rows in all, so that a fill that knows its count never moves the cells.
    void reserve(int rows);
    // Replaces every row; each row is cut or padded (nulls) to the count of columns.
    void assign(const QVector<Row> &rows, int columns);
    // Sets the count of columns, keeping the rows (new cells null).
    void setColumnCount(int columns);

    QVariant value(int row, int col) const { return decode(cell(row, col)); }
    Row row(int row) const;
    void set(int row, int col, const QVariant &v) { cell(row, col) = encode(v); }
    void setRow(int row, const Row &values);
    void append(const Row &values);
    void remove(int row);

    // --- Filling, row by row (the grid's reading of a query) --------------------------------
    // Appends a row of nulls; the cells are then written with the put functions.
    void appendNullRow();
    // A value; a text equal to the one in the cell above shares its characters.
    void put(int row, int col, const QVariant &v);
    // A text given as Latin-1 bytes (plain ASCII from the database, with no QString between).
    void putLatin1(int row, int col, const char *text, qsizetype size);
    // A whole number as read: an integer, or the raw value of an amount (as Money::fromRaw).
    void putNumber(int row, int col, qint64 n, bool amount);

    // --- Order -------------------------------------------------------------------------------
    // How a column's cells are compared: as texts without regard to case (as QString::compare
    // with Qt::CaseInsensitive compares their text), or as amounts (as Money::fromVariant reads
    // them; an empty cell counts as 0).
    enum class Compare { Text, Amount };
    // The rows in the order of a column (descending: from the greatest), equal cells keeping
    // their present order: element i is the present place of the row that goes to place i.
    std::vector<int> sortedOrder(int col, Compare how, bool descending) const;
    // Puts the rows in a new order given as by sortedOrder (a permutation of the rows).
    void permute(const std::vector<int> &order);

private:
    using Cell = quint64;
    struct FreeCells {
        void operator()(Cell *cells) const noexcept { std::free(cells); }
    };
    using CellBlock = std::unique_ptr<Cell[], FreeCells>;
    static CellBlock allocateCells(size_t count);

    // Block 0 holds rows 0 to 63, block k > 0 the rows from 64 << (k - 1) on, as many.
    static constexpr int kFirstRowsBits = 6;
    static int blockOf(int row) { return std::bit_width(unsigned(row) >> kFirstRowsBits); }
    static qsizetype firstRowOf(int block) { return block == 0 ? 0 : qsizetype(1) << (kFirstRowsBits + block - 1); }
    Cell *rowCells(int row) const
    {
        const int b = blockOf(row);
        return m_blocks[size_t(b)].get() + size_t(row - firstRowOf(b)) * size_t(m_columns);
    }
    Cell &cell(int row, int col) { return rowCells(row)[col]; }
    const Cell &cell(int row, int col) const { return rowCells(row)[col]; }
    // Room for this many rows in all; the cells kept.
    void ensureRows(int rows);
    Cell encode(const QVariant &v);
    Cell encodeText(QStringView text);
    Cell encodeLatin1(const char *text, qsizetype size);
    // Room for bytes at the end of the pool (at an even place with align2); its offset.
    char *room(qsizetype bytes, bool align2, qsizetype *offset);
    const char *at(qsizetype offset) const;
    // When the cell above holds the same text as the one just written (the pool's end before it
    // was `used`), the pool gives the bytes back and the cell above is used.
    Cell shareAbove(int row, int col, Cell written, qsizetype used);
    QVariant decode(Cell c) const;
    // A cell as an amount to order by (its raw value).
    qint64 amount(Cell c) const;

    std::vector<CellBlock> m_blocks;               // the cells, row by row (blockOf)
    std::vector<std::unique_ptr<char[]>> m_pool;   // the pool's pieces, in order
    qsizetype m_used = 0;                          // bytes used in the last piece of the pool
    QList<QVariant> m_others;                      // values of other types, held whole
    int m_rows = 0;
    int m_columns = 0;
};

} // namespace kova
