#pragma once
// DataGrid: the unbound data grid of the annex windows. A QTableView over a row cache held by
// the grid, with an optional new-row line at the end, per-column settings (caption, width,
// maximum length, format, alignment, hidden, edit kind, value list, ellipsis button, default,
// cell style), named back-colour styles, frozen leading columns and row headers.
//
// Editing works row by row: the cells the user changes go into an edit buffer of the current
// row; the row is committed when the user leaves it (the owner's row check may refuse, which
// keeps the user on the row), and Esc outside a cell editor abandons the row's edits. The owner
// hears every step through DataGridEvents and stores the row there; the cache follows only what
// the owner accepted.
//
// Rows and columns are counted from 0. Row rowCount() is the new-row line when rows may be added.
#include "DataGridCache.h"
#include "Money.h"

#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QPair>
#include <QString>
#include <QTableView>
#include <QVariant>
#include <QVector>
#include <optional>
#include <vector>

class QKeyEvent;
class QTimer;
class QSqlQuery;

namespace kova {

class DataGrid;
class DataGridModel;
class DataGridDelegate;

// The character code of a key press as the key filters see it: the typed character, 8 for
// Backspace, 13 for Enter; 0 for keys that type nothing (arrows, Tab, Delete, shortcuts).
int keyCodeOf(const QKeyEvent *e);

// The key that opens a cell's picker: F4, or Alt+Down as in a combo box. On a cell with an
// ellipsis button it presses the button; on a value-list cell it opens the list.
bool isPickerKey(const QKeyEvent *e);

// A colour given as &HBBGGRR (blue in the high byte), the form the style colours are written in.
QColor corBGR(quint32 bgr);

enum class GridEditKind { None, Text, ValueList };

// What a column holds and how it is shown:
// Text     QString, shown as it is;
// Standard Money (or null), "#,##0.00" in the Brazilian form, right-aligned by default;
// Fixed    Money (or null), "0.00" without grouping, right-aligned by default;
// Integer  qlonglong (or null);
// Date     ISO text "yyyy-MM-dd" (or null), shown and typed as dd/mm/yyyy.
enum class GridFormat { Text, Standard, Fixed, Integer, Date };

struct DataGridColumn {
    QString caption;
    int widthTwips = 1500;
    int maxLength = 0; // 0: no limit
    GridFormat format = GridFormat::Text;
    Qt::Alignment alignment = {}; // empty: left for text, right for numbers
    bool hidden = false;
    GridEditKind editKind = GridEditKind::Text;
    QList<QPair<QVariant, QString>> valueList; // stored value, shown text
    bool button = false;                       // ellipsis button in the current cell
    QVariant defaultValue;                     // value of the cell on a new row
    QString style;                             // name of a style added with addStyle
    bool stretch = false;                      // takes the width the other columns leave free
};

// The grid's notices. Every method has a default that lets the grid go on.
class DataGridEvents {
public:
    virtual ~DataGridEvents() = default;
    // A cell editor is about to open; false keeps it closed.
    virtual bool beforeEdit(DataGrid &, int row, int col) { return true; }
    // A cell's new text is about to be accepted; the owner may rewrite the text or return false
    // to refuse it (the cell keeps its old value).
    virtual bool beforeCellUpdate(DataGrid &, int row, int col, const QVariant &oldValue, QString &text)
    {
        return true;
    }
    // A cell's value has changed (it is in the row's edit buffer).
    virtual void afterCellUpdate(DataGrid &, int row, int col) {}
    // Row check before the row in edit is committed; false keeps the user on the row.
    virtual bool beforeRowCommit(DataGrid &, int row) { return true; }
    // The new-row line is committed. The owner stores it and may fill cells of the row (keys,
    // period) through setValue before storing. false: nothing was stored; the new-row line is
    // emptied.
    virtual bool insertRow(DataGrid &, int row) { return true; }
    // A stored row is committed with its edit buffer. false: nothing was stored; the row shows
    // its cached values again.
    virtual bool updateRow(DataGrid &, int row) { return true; }
    // A stored row is about to be deleted; false cancels.
    virtual bool beforeDelete(DataGrid &, int row) { return true; }
    // A stored row is deleted. false: nothing was deleted; the row stays.
    virtual bool deleteRow(DataGrid &, int row) { return true; }
    // A committed row has been stored and the grid has moved on (row: its place in the cache).
    virtual void afterRowStored(DataGrid &, int row) {}
    // A key typed into a cell (its character code; 8 Backspace, 13 Enter). Returns the code to
    // type, 0 to discard the key.
    virtual int keyFilter(DataGrid &, int row, int col, int keyCode) { return keyCode; }
    virtual void buttonClick(DataGrid &, int row, int col) {}
    virtual void doubleClick(DataGrid &, int row, int col) {}
    virtual void headerClick(DataGrid &, int col) {}
    // The current cell has moved (-1 when there was none).
    virtual void currentCellChanged(DataGrid &, int oldRow, int oldCol, int row, int col) {}
    // The column where a new row is begun: moving down onto the new-row line from a stored row
    // lands there. -1 keeps the column the user was on.
    virtual int newRowColumn(const DataGrid &) { return -1; }
    // The style of a whole row ("" for none); it wins over the column styles.
    virtual QString rowStyle(const DataGrid &, int row) { return {}; }
    // The style of one cell ("" for none), after the row's and before the column's.
    virtual QString cellStyle(const DataGrid &, int row, int col) { return {}; }
    // The text a cell shows (forEditor: the text its editor starts with) in place of the
    // column's own formatting of the value; nothing keeps that formatting (a CPF shown masked,
    // a code shown with its description).
    virtual std::optional<QString> cellText(const DataGrid &, int row, int col, const QVariant &value, bool forEditor)
    {
        return std::nullopt;
    }
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    using QTableView::edit;
    void setEvents(DataGridEvents *events) { m_events = events; }
    DataGridEvents *events() const { return m_events; }

    // --- Columns ----------------------------------------------------------------------------
    // Removes every column and every row (cache and edit buffer).
    void clearColumns();
    int addColumn(const DataGridColumn &column);
    int columnCountDefined() const;
    const DataGridColumn &column(int col) const;
    void setColumnEditKind(int col, GridEditKind kind);

    // --- Look and options -------------------------------------------------------------------
    // Named back-colour style; names are compared without regard to case.
    void addStyle(const QString &name, const QColor &back);
    QColor styleColor(const QString &name) const;
    void setAllowAddNew(bool on);
    void setAllowDelete(bool on) { m_allowDelete = on; }
    bool allowDelete() const { return m_allowDelete; }
    // The first n columns stay in place when the grid scrolls sideways.
    void setFrozenColumns(int n);
    // Widens every shown column whose caption does not fit in its width.
    void fitCaptions();
    // Widens a column (frozen or not) to at least the pixels given.
    void ensureColumnWidth(int col, int pixels);
    int frozenColumns() const { return m_frozen; }

    // --- Row cache --------------------------------------------------------------------------
    using Row = QVector<QVariant>;
    // Stored rows (without the new-row line).
    int rowCount() const;
    // Replaces the cache; the edit buffer is dropped.
    void setRows(QVector<Row> rows);
    // Texts that a fill puts in a column by the code in another column of the row, read once
    // before the rows in place of a join per row. Codes are compared as SQLite compares NOCASE
    // texts: ASCII letters without regard to case, every other byte as it is. The codes and
    // texts lie in a few large pieces, found through a table of their places: no allocation per
    // code and no copy as they grow (a register's people are tens of thousands).
    class FillLookup {
    public:
        int column = -1;    // the column that shows the text
        int keyColumn = -1; // the column that holds the code
        // A code and its text (UTF-8; null: the text is NULL); a code given again keeps the first.
        void add(QByteArrayView code, QByteArrayView text, bool textNull);
        // The text of a code: found, with its bytes and whether it is NULL.
        bool find(QByteArrayView code, QByteArrayView *text, bool *textNull) const;

    private:
        // A code's record: the code's size (4 bytes), the text's size (4 bytes, -1 for NULL),
        // the folded code, the text.
        qsizetype slotOf(QByteArrayView folded, size_t hash) const;
        // A record's bytes: its piece (the high bits) and the place in it (the low 16 bits).
        const char *at(qint32 record) const;
        QByteArrayView codeAt(qint32 record) const;
        void grow();
        // The records lie in pieces of 64 KB (one of its own for a larger record), never moved.
        std::vector<QByteArray> m_pieces;
        qsizetype m_used = 0;        // bytes used in the last piece
        std::vector<qint32> m_slots; // record + 1 by hash (open addressing); 0: empty
        qsizetype m_count = 0;
    };
    // Reads an executed query of two fields, code and text, into the lookup; false (Err()
    // filled) when it fails while reading.
    static bool readLookup(QSqlQuery &query, FillLookup &lookup);
    // Reads every row of an executed query into the cache: field k feeds column k, converted to
    // the column's format (nulls stay null, or become 0 in number columns with nullsAsZero);
    // then each lookup's column receives the text of the row's code, when there is one.
    // Returns false when the query fails while reading (the failure in Err(); the cache keeps
    // what it had).
    bool fillFromQuery(QSqlQuery &query, bool nullsAsZero, const QList<FillLookup> &lookups = {});
    // A copy of a stored row's cached values.
    Row cachedRow(int row) const;
    QVariant cachedValue(int row, int col) const;
    // Writes a cached value of a stored row (not its edit buffer) and redraws it.
    void setCachedValue(int row, int col, const QVariant &value);
    // Draws every row again from the cache.
    void refresh();
    // Orders the stored rows by a column, compared as `how` says; rows with equal cells keep
    // their present order. The current cell, the selection and a row in edit go with their row;
    // the new-row line stays last.
    void sortRows(int col, DataGridCache::Compare how, bool descending);

    // --- Cells ------------------------------------------------------------------------------
    bool isNewRow(int row) const { return m_allowAddNew && row == rowCount(); }
    // The value the row shows: its edit buffer while it is in edit, else the cache.
    QVariant value(int row, int col) const;
    // A money cell's value (0 when blank).
    Money money(int row, int col) const;
    // The shown text of a cell, and the text its editor starts with (the owner's cellText, else
    // the column's formatting of the value).
    QString text(int row, int col) const;
    QString editText(int row, int col) const;
    QString formatValue(int col, const QVariant &value) const;
    // Reads a typed text as a value of the column; false when it is not one.
    bool parseText(int col, const QString &text, QVariant *value) const;
    // Writes a value into the row's edit buffer (starting an edit of the row), with no notice.
    void setValue(int row, int col, const QVariant &value);
    // The row in edit, -1 when none.
    int editRow() const;
    bool rowDirty() const;
    // Typing not stored: a row in edit with changes, or an open cell editor whose text is not
    // its cell's (an editor stays open while another window has the activation).
    bool hasTyping() const;

    // --- Navigation and commands ------------------------------------------------------------
    int currentRow() const;
    int currentColumn() const;
    // Moves the current cell; false when the row in edit could not be left.
    bool setCurrentCell(int row, int col);
    // Makes current the first cell, row by row and in the columns' order on screen, that takes
    // typing (the new-row line last). false when no cell does.
    bool goToFirstEditableCell();
    // Commits the open cell editor and the row in edit, as leaving the row does. false when the
    // row check refused it.
    bool commitRow();
    // Abandons the edits of the row in edit (Esc).
    void cancelRowEdit();
    // Deletes the current row after the owner's question ("E&xcluir"). On the new-row line it
    // abandons the line. Returns true when a stored row was deleted.
    bool deleteCurrentRow();
    // Commits the open cell editor into the row's buffer; false when the cell's edit was refused
    // (or emptied by its check, stayOnCell).
    bool commitCellEditor();
    // Called by a cell's check that emptied the cell being committed (a code that does not
    // exist): the move that follows the commit stays on the cell, where the next keys go.
    void stayOnCell() { m_cellRefused = true; }
    // Called by a cell's check that refuses a typed text for the user to mend (an amount the
    // column cannot hold): the cell's editor opens again with the text once the refusal has
    // been handled, and the row in edit is not committed meanwhile.
    void holdTyping(int row, int col, const QString &text);
    // The open cell editor (a QLineEdit, a QComboBox or the text-and-button editor), or nullptr.
    QWidget *cellEditor() const;
    // Makes the row current and selects all of it, as a click on its row header does.
    void selectWholeRow(int row);
    // Presses the ellipsis button of the current cell.
    void clickButton();
    // The picker key on the current cell: its button is pressed (or its list opened) when the
    // cell may be edited, as a click on the button shown there does. false when the cell has
    // no picker.
    bool openPicker();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The view's search by typing is off: a key typed on a cell that opens no editor (a
    // read-only column or row) is consumed and never moves the current cell to another row.
    void keyboardSearch(const QString &search) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;
    void showEvent(QShowEvent *event) override;

private:
    friend class DataGridModel;
    friend class DataGridDelegate;
    friend class DataGridSelection;
    friend class DataGridFrozenView;
    friend class DataGridInput;

    bool beforeCurrentChange(const QModelIndex &target);
    // A heading was clicked, beside the frozen columns or over them.
    void headerClicked(int col);
    void applyColumn(int col);
    // The width a column is given: the declared one, widened to show its heading whole.
    int declaredWidth(int col) const;
    // The stretching column takes the width the other columns leave free (never less than
    // its declared width).
    void fitStretchColumn();
    // Scrolling beside frozen columns stops at column starts (see alignScroll).
    int columnStartAt(int x, bool next) const;
    void alignScroll(int value);
    void updateFrozenGeometry();
    void afterMove();
    // Opens the editor of the current cell when its column shows the ellipsis button.
    void openCurrentButton();
    int filterKey(int row, int col, int keyCode);
    bool acceptEdit(int row, int col, const QString &text, const QVariant *value);
    bool editAllowed(const QModelIndex &index) const;
    QVariant normalize(int col, const QVariant &value) const;
    // Whether an editor's text (or, with a value, a list's choice) leaves the cell as it is.
    bool unchanged(int row, int col, const QString &newText, const QVariant *newValue) const;

    DataGridModel *m_model = nullptr;
    DataGridDelegate *activeDelegate() const;
    DataGridDelegate *m_delegate = nullptr;
    DataGridDelegate *m_frozenDelegate = nullptr;
    class DataGridFrozenView *m_frozenView = nullptr;
    DataGridEvents *m_events = nullptr;
    bool m_allowAddNew = false;
    bool m_allowDelete = false;
    int m_frozen = 0;
    int m_storedPending = -1; // row stored by the last commit; its notice follows the move
    int m_input = 0;          // keys and clicks being handled (DataGridInput)
    bool m_committing = false;
    bool m_aligning = false;
    int m_previousScroll = 0;
    bool m_moving = false;
    bool m_cellRefused = false; // the last cell edit was refused; the next move stays
    // A typed text refused for the user to mend (holdTyping): the cell's editor opens again with
    // it once the refusal has been handled (row -1: none).
    struct HeldTyping {
        int row = -1;
        int col = -1;
        QString text;
    };
    HeldTyping m_held;
    void reopenHeld();
    QTimer *m_clickEdit = nullptr; // a click on the current cell: its editor opens when it runs out
    QPersistentModelIndex m_clickedIndex;
    bool m_afterDoubleClick = false; // the release of a double click is no click on the current cell
    bool m_forwardingKey = false;

    QHash<QString, QColor> m_styles;
};

} // namespace kova
