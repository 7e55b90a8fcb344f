#include "DataGrid.h"

#include "ComboSearch.h"
#include "DataGridCache.h"
#include "Database.h"
#include "Dates.h"

#include <QAbstractTableModel>
#include <functional>
#include <utility>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVarLengthArray>
#include <QToolTip>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace kova {

int keyCodeOf(const QKeyEvent *e)
{
    if (e->key() == Qt::Key_Backspace) return 8;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return 13;
    // Shortcuts (copy, paste, undo...) are not typed characters.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    const QString t = e->text();
    if (t.size() != 1) return 0;
    const ushort u = t.front().unicode();
    if (u < 32 || u == 127) return 0;
    return u;
}

bool isPickerKey(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    return (e->key() == Qt::Key_F4 && m == Qt::NoModifier) || (e->key() == Qt::Key_Down && m == Qt::AltModifier);
}

QColor corBGR(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

namespace {

constexpr int kRowHeight = 20;
// Width of the row marks (current row, row in edit, new-row line) at the left of each row.
constexpr int kRowMarkWidth = 24;

bool isMoneyFormat(GridFormat f) { return f == GridFormat::Standard || f == GridFormat::Fixed; }

bool isNumberFormat(GridFormat f) { return isMoneyFormat(f) || f == GridFormat::Integer; }

// The owner's column where a new row begins, when it is shown; -1 for none.
int inicioDaLinhaNova(DataGrid &g)
{
    const int col = g.events() ? g.events()->newRowColumn(g) : -1;
    return col >= 0 && col < g.columnCountDefined() && !g.isColumnHidden(col) ? col : -1;
}

// The SQLite statement behind a query of the SQLite driver that was executed and not read yet;
// nullptr for any other.
sqlite3_stmt *sqliteStatement(const QSqlQuery &query)
{
    if (!query.isActive() || !query.isSelect() || query.at() != QSql::BeforeFirstRow || !query.result()) return nullptr;
    const QVariant h = query.result()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0) return nullptr;
    return *static_cast<sqlite3_stmt *const *>(h.constData());
}

// A cell's amount; nothing for an empty cell or a text that is no amount.
std::optional<Money> moneyOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return std::nullopt;
    if (v.metaType().id() == QMetaType::QString) return Money::parse(v.toString());
    return Money::fromVariant(v);
}

QIcon ellipsisIcon()
{
    static QIcon icon = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setPen(Qt::black);
        p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("..."));
        return QIcon(pm);
    }();
    return icon;
}

} // namespace

// --- Row headers ---------------------------------------------------------------------------

// The row headers of the grid. With frozen columns the header is as wide as the row marks and
// the frozen columns together, and the frozen view lies over its right part: so the frozen view
// never covers the grid's own cells, and a scroll of the cells by one line moves their pixels
// instead of painting the whole view again. The marks are painted at the header's left.
class DataGridRowHeader : public QHeaderView {
public:
    explicit DataGridRowHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
    {
        // As the table view's own row headers.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        QHeaderView::paintSection(painter, QRect(rect.x(), rect.y(), std::min(rect.width(), kRowMarkWidth), rect.height()),
                                  logicalIndex);
    }
};

// --- A user's key or click ------------------------------------------------------------------

// A key or a click that the grid or its frozen view handles. A row that the move stores is told
// to the owner once the view has finished the move (the current cell, its selection, the editor
// it opens): a cell the owner makes current then is the cell shown as current and the one the
// next keys go to.
class DataGridInput {
public:
    explicit DataGridInput(DataGrid *grid) : m_grid(grid) { ++grid->m_input; }
    ~DataGridInput()
    {
        if (m_grid && --m_grid->m_input == 0) m_grid->afterMove();
    }
    DataGridInput(const DataGridInput &) = delete;
    DataGridInput &operator=(const DataGridInput &) = delete;

    static bool isInput(QEvent::Type t)
    {
        switch (t) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<DataGrid> m_grid;
};

// --- Model ---------------------------------------------------------------------------------

class DataGridModel : public QAbstractTableModel {
public:
    explicit DataGridModel(DataGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : cache.rows() + (m_grid->m_allowAddNew ? 1 : 0);
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(columns.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int r = index.row(), c = index.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return m_grid->text(r, c);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignment(c));
        case Qt::ToolTipRole:
            // A text cut by its column is read whole under the pointer.
            if (columns[c].format == GridFormat::Text) return m_grid->text(r, c);
            return {};
        case Qt::BackgroundRole: {
            QString style;
            if (m_grid->m_events && !m_grid->isNewRow(r)) style = m_grid->m_events->rowStyle(*m_grid, r);
            if (style.isEmpty() && m_grid->m_events) style = m_grid->m_events->cellStyle(*m_grid, r, c);
            if (style.isEmpty()) style = columns[c].style;
            if (style.isEmpty()) return {};
            const QColor color = m_grid->styleColor(style);
            return color.isValid() ? QVariant(color) : QVariant();
        }
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (index.isValid() && columns[index.column()].editKind != GridEditKind::None) f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role == Qt::DisplayRole) {
            if (o == Qt::Horizontal) return section < columns.size() ? columns[section].caption : QString();
            if (section == editRow) return QStringLiteral("\u270E");
            if (section == m_grid->currentRow()) return QStringLiteral("\u25B6");
            if (m_grid->isNewRow(section)) return QStringLiteral("*");
            return QString();
        }
        if (role == Qt::TextAlignmentRole && o == Qt::Horizontal) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }

    Qt::Alignment alignment(int c) const
    {
        const DataGridColumn &col = columns[c];
        if (col.alignment) return col.alignment;
        return (isNumberFormat(col.format) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }

    void reset(const std::function<void()> &change)
    {
        beginResetModel();
        change();
        endResetModel();
    }

    // Starts the edit of a row: its buffer is a copy of the cached row, or the defaults.
    void startEdit(int row)
    {
        editRow = row;
        dirty = false;
        if (m_grid->isNewRow(row)) {
            buffer = DataGrid::Row(columns.size());
            for (int c = 0; c < columns.size(); ++c) buffer[c] = m_grid->normalize(c, columns[c].defaultValue);
        } else {
            buffer = cache.row(row);
        }
        emit headerDataChanged(Qt::Vertical, row, row);
    }

    // Ends the edit of the row; with keep, the buffer becomes the cached row.
    void endEdit(bool keep)
    {
        const int row = editRow;
        if (row < 0) return;
        if (keep && row < cache.rows()) cache.setRow(row, buffer);
        editRow = -1;
        dirty = false;
        buffer.clear();
        emitRowChanged(row);
    }

    // The new-row line was stored: its values become the last cached row.
    void appendEditedRow()
    {
        const int row = editRow;
        const int n = cache.rows();
        beginInsertRows(QModelIndex(), n + 1, n + 1);
        cache.append(buffer);
        editRow = -1;
        dirty = false;
        buffer.clear();
        endInsertRows();
        emitRowChanged(row);
    }

    int appendColumn(const DataGridColumn &column)
    {
        const int c = int(columns.size());
        beginInsertColumns(QModelIndex(), c, c);
        columns.append(column);
        cache.setColumnCount(c + 1);
        if (editRow >= 0) buffer.resize(c + 1);
        endInsertColumns();
        return c;
    }

    void removeCachedRow(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        cache.remove(row);
        endRemoveRows();
    }

    // Puts the stored rows in a new order (element i: the present place of the row that goes to
    // place i). The rows keep their cells, edit buffer and selection: the current cell, the
    // selection and a row in edit follow their row to its new place; the new-row line stays last.
    void reorder(const std::vector<int> &order)
    {
        const int n = cache.rows();
        if (int(order.size()) != n || n < 2) return;
        std::vector<int> place(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) place[size_t(order[size_t(i)])] = i;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        cache.permute(order);
        if (editRow >= 0 && editRow < n) editRow = place[size_t(editRow)];
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex &i : from)
            to << (i.row() < n ? index(place[size_t(i.row())], i.column()) : i);
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // Replaces the cache; the edit buffer is dropped.
    void replaceCache(DataGridCache &&rows)
    {
        reset([&] {
            cache = std::move(rows);
            editRow = -1;
            buffer.clear();
            dirty = false;
        });
    }

    void emitRowChanged(int row)
    {
        if (row < 0 || columns.isEmpty() || row >= rowCount()) return;
        emit dataChanged(index(row, 0), index(row, int(columns.size()) - 1));
        emit headerDataChanged(Qt::Vertical, row, row);
    }

    void emitCellChanged(int row, int col)
    {
        if (row < 0 || row >= rowCount() || col < 0 || col >= columns.size()) return;
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i);
    }

    QVector<DataGridColumn> columns;
    DataGridCache cache;
    int editRow = -1;
    DataGrid::Row buffer;
    bool dirty = false;

private:
    DataGrid *m_grid;
};

// --- Selection model: leaving a row commits it ---------------------------------------------

class DataGridSelection : public QItemSelectionModel {
public:
    DataGridSelection(QAbstractItemModel *model, DataGrid *grid) : QItemSelectionModel(model), m_grid(grid) {}

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        if (!m_grid->beforeCurrentChange(index)) {
            // The row stays current; put the selection back on it.
            QPointer<DataGrid> g(m_grid);
            QTimer::singleShot(0, m_grid, [g] {
                if (g && g->currentIndex().isValid())
                    g->selectionModel()->select(g->currentIndex(), QItemSelectionModel::ClearAndSelect);
            });
            return;
        }
        QItemSelectionModel::setCurrentIndex(index, command);
        // Within a key or a click the notice waits for the view to finish the move.
        if (m_grid->m_input == 0) m_grid->afterMove();
    }

private:
    DataGrid *m_grid;
};

// --- Delegate: the cell editors ------------------------------------------------------------

class DataGridDelegate : public QStyledItemDelegate {
public:
    explicit DataGridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const DataGridColumn &col = m_grid->column(index.column());
        QWidget *editor = nullptr;
        if (col.editKind == GridEditKind::ValueList) {
            auto *cb = new QComboBox(parent);
            for (const auto &[stored, shown] : col.valueList) cb->addItem(shown, stored);
            enableShownTextSearch(cb);
            editor = cb;
        } else {
            auto *le = new QLineEdit(parent);
            if (col.maxLength > 0) le->setMaxLength(col.maxLength);
            le->setAlignment(m_grid->m_model->alignment(index.column()));
            if (col.button) {
                QAction *a = le->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
                a->setObjectName(QStringLiteral("btnReticencias"));
                a->setText(QStringLiteral("..."));
                QPointer<DataGrid> g(m_grid);
                QObject::connect(a, &QAction::triggered, m_grid, [g] {
                    if (g) g->clickButton();
                });
            }
            le->installEventFilter(const_cast<DataGridDelegate *>(this));
            editor = le;
        }
        editor->setObjectName(QStringLiteral("DataGridEditor"));
        m_editor = editor;
        m_index = index;
        return editor;
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        if (m_editor == editor) m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *cb = qobject_cast<QComboBox *>(editor)) {
            const QVariant v = m_grid->value(index.row(), index.column());
            int found = -1;
            for (int i = 0; i < cb->count() && !v.isNull(); ++i)
                if (cb->itemData(i).toString().compare(v.toString(), Qt::CaseInsensitive) == 0) found = i;
            cb->setCurrentIndex(found);
        } else if (auto *le = qobject_cast<QLineEdit *>(editor)) {
            le->setText(m_grid->editText(index.row(), index.column()));
            le->selectAll();
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        if (auto *cb = qobject_cast<QComboBox *>(editor)) {
            const QVariant v = cb->currentIndex() >= 0 ? cb->currentData() : QVariant();
            m_grid->acceptEdit(index.row(), index.column(), cb->currentText(), &v);
        } else if (auto *le = qobject_cast<QLineEdit *>(editor)) {
            m_grid->acceptEdit(index.row(), index.column(), le->text(), nullptr);
        }
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        editor->setGeometry(option.rect);
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *le = qobject_cast<QLineEdit *>(object);
        // A double click on a cell whose editor is open (a cell with a button, or one opened by
        // a click) is a double click on the cell: when the owner shows something else for it (a
        // register's detail tab), the editor gives way.
        if (le && event->type() == QEvent::MouseButtonDblClick && m_index.isValid() && m_grid->m_events) {
            m_grid->m_events->doubleClick(*m_grid, m_index.row(), m_index.column());
            if (!m_grid->isVisible()) return true;
        }
        if (le && event->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (isPickerKey(ke) && m_index.isValid() && m_grid->column(m_index.column()).button) {
                m_grid->clickButton();
                return true;
            }
            // Enter moves on like Tab; the row is committed when the move leaves it.
            if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && ke->modifiers() == Qt::NoModifier) {
                emit commitData(le);
                emit closeEditor(le, QAbstractItemDelegate::EditNextItem);
                return true;
            }
            const int code = keyCodeOf(ke);
            if (code != 0 && code != 13 && m_index.isValid()) {
                const int r = m_grid->filterKey(m_index.row(), m_index.column(), code);
                if (r == 0) return true;
                if (r != code) {
                    if (r != 8) le->insert(QString(QChar(r)));
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    QWidget *editor() const { return m_editor; }
    QModelIndex editorIndex() const { return m_index; }

private:
    DataGrid *m_grid;
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_index;
};

// --- Frozen leading columns: a second view over the same model on top of the grid -----------

class DataGridFrozenView : public QTableView {
public:
    explicit DataGridFrozenView(DataGrid *grid) : QTableView(grid), m_grid(grid)
    {
        setObjectName(QStringLiteral("DataGridFrozen"));
        setFocusPolicy(Qt::NoFocus);
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setDefaultSectionSize(kRowHeight);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        setEditTriggers(grid->editTriggers());
        setSelectionMode(grid->selectionMode());
    }

    bool openEditor(const QModelIndex &index, EditTrigger trigger, QEvent *event)
    {
        return QTableView::edit(index, trigger, event);
    }

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        return m_grid->edit(index, trigger, event);
    }
    // Tab and Enter from an editor of a frozen column move as in the grid itself (the columns
    // past the frozen ones are hidden here, so this view alone would jump to the next row).
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        return m_grid->moveCursor(action, modifiers);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        const QModelIndex i = indexAt(event->position().toPoint());
        if (i.isValid() && m_grid->m_events) m_grid->m_events->doubleClick(*m_grid, i.row(), i.column());
        if (isVisible()) QTableView::mouseDoubleClickEvent(event);
    }
    // This view takes no focus of its own: when an editor of a frozen cell closes, the keys go
    // on to the grid (or to the editor that the move opened there).
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        const DataGridInput input(m_grid);
        QTableView::closeEditor(editor, hint);
        if (!m_grid->cellEditor() && m_grid->isVisible()) m_grid->setFocus();
    }
    bool event(QEvent *e) override
    {
        if (!DataGridInput::isInput(e->type())) return QTableView::event(e);
        const DataGridInput input(m_grid);
        return QTableView::event(e);
    }
    bool viewportEvent(QEvent *e) override
    {
        if (!DataGridInput::isInput(e->type())) return QTableView::viewportEvent(e);
        const DataGridInput input(m_grid);
        return QTableView::viewportEvent(e);
    }

private:
    DataGrid *m_grid;
};

// --- The grid ------------------------------------------------------------------------------

DataGrid::DataGrid(QWidget *parent) : QTableView(parent)
{
    setVerticalHeader(new DataGridRowHeader(this));
    m_model = new DataGridModel(this);
    m_delegate = new DataGridDelegate(this);
    QTableView::setModel(m_model);
    QItemSelectionModel *old = selectionModel();
    setSelectionModel(new DataGridSelection(m_model, this));
    delete old;
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on a row header makes the row current and selects all of it (for Delete).
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::selectWholeRow);
    m_clickEdit = new QTimer(this);
    m_clickEdit->setSingleShot(true);
    connect(m_clickEdit, &QTimer::timeout, this, [this] {
        if (m_clickedIndex.isValid() && m_clickedIndex == currentIndex() && !cellEditor() && isVisible())
            edit(m_clickedIndex, AllEditTriggers, nullptr);
    });
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setFixedWidth(kRowMarkWidth);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &DataGrid::alinhaRolagem);
    connect(horizontalScrollBar(), &QScrollBar::sliderReleased, this,
            [this] { alinhaRolagem(horizontalScrollBar()->value()); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headerClicked);
}

void DataGrid::headerClicked(int col)
{
    if (m_events) m_events->headerClick(*this, col);
}

DataGrid::~DataGrid()
{
    // The editor must not call back into a grid that is half destroyed.
    m_events = nullptr;
}

// --- Columns -------------------------------------------------------------------------------

void DataGrid::clearColumns()
{
    m_model->reset([this] {
        m_model->columns.clear();
        m_model->cache.reset(0);
        m_model->editRow = -1;
        m_model->buffer.clear();
        m_model->dirty = false;
    });
}

int DataGrid::addColumn(const DataGridColumn &column)
{
    const int c = m_model->appendColumn(column);
    applyColumn(c);
    return c;
}

int DataGrid::columnCountDefined() const { return int(m_model->columns.size()); }

const DataGridColumn &DataGrid::column(int col) const { return m_model->columns[col]; }

void DataGrid::setColumnEditKind(int col, GridEditKind kind) { m_model->columns[col].editKind = kind; }

void DataGrid::setColumnButton(int col, bool on) { m_model->columns[col].button = on; }

void DataGrid::setColumnCaption(int col, const QString &caption)
{
    m_model->columns[col].caption = caption;
    emit m_model->headerDataChanged(Qt::Horizontal, col, col);
}

int DataGrid::declaredWidth(int col) const
{
    const DataGridColumn &c = m_model->columns[col];
    const int width = c.widthTwips / 15;
    if (width <= 0 || c.hidden) return width;
    // The heading is read whole: its text, the header's margins and a little air.
    const int margem = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 6;
    return std::max(width, horizontalHeader()->fontMetrics().horizontalAdvance(c.caption) + margem);
}

void DataGrid::fitStretchColumn()
{
    int stretch = -1, others = 0;
    for (int c = 0; c < columnCountDefined(); ++c) {
        if (isColumnHidden(c)) continue;
        if (m_model->columns[c].stretch && stretch < 0 && !(m_frozenView && c < m_frozen))
            stretch = c;
        else
            others += columnWidth(c);
    }
    if (stretch < 0) return;
    const int width = std::max(declaredWidth(stretch), viewport()->width() - others);
    if (columnWidth(stretch) != width) setColumnWidth(stretch, width);
}

void DataGrid::applyColumn(int col)
{
    const DataGridColumn &c = m_model->columns[col];
    const int width = declaredWidth(col);
    setColumnHidden(col, c.hidden || width <= 0);
    // A frozen column is drawn by the frozen view alone; in the grid it stays, without width,
    // so that moving from cell to cell goes through it as through any other.
    if (width > 0) setColumnWidth(col, m_frozenView && col < m_frozen ? 0 : width);
    if (m_frozenView) {
        m_frozenView->setColumnHidden(col, col >= m_frozen || c.hidden || width <= 0);
        if (width > 0) m_frozenView->setColumnWidth(col, width);
        updateFrozenGeometry();
    }
    fitStretchColumn();
}

// --- Look and options ----------------------------------------------------------------------

void DataGrid::addStyle(const QString &name, const QColor &back)
{
    m_styles.insert(name.toLower(), back);
    viewport()->update();
}

QColor DataGrid::styleColor(const QString &name) const { return m_styles.value(name.toLower()); }

void DataGrid::setAllowAddNew(bool on)
{
    if (on == m_allowAddNew) return;
    m_model->reset([&] {
        m_allowAddNew = on;
        m_model->editRow = -1;
        m_model->buffer.clear();
        m_model->dirty = false;
    });
}

void DataGrid::setFrozenColumns(int n)
{
    m_frozen = std::max(0, n);
    if (m_frozen == 0 && m_frozenView) {
        delete m_frozenView;
        m_frozenView = nullptr;
        m_frozenDelegate = nullptr;
        verticalHeader()->setFixedWidth(kRowMarkWidth);
    }
    if (m_frozen > 0 && !m_frozenView) {
        m_frozenView = new DataGridFrozenView(this);
        m_frozenView->setModel(m_model);
        QItemSelectionModel *own = m_frozenView->selectionModel();
        m_frozenView->setSelectionModel(selectionModel());
        delete own;
        m_frozenDelegate = new DataGridDelegate(this);
        m_frozenView->setItemDelegate(m_frozenDelegate);
        m_frozenView->setFont(font());
        viewport()->stackUnder(m_frozenView);
        connect(m_frozenView->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozenView->verticalScrollBar(),
                &QAbstractSlider::setValue);
        // The frozen columns are widened or narrowed in the frozen view's own header, and their
        // headings are clicked there and look as the others.
        connect(m_frozenView->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { updateFrozenGeometry(); });
        connect(m_frozenView->horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headerClicked);
        m_frozenView->horizontalHeader()->setHighlightSections(horizontalHeader()->highlightSections());
        // The frozen columns keep no width in the grid, even when its header lays its sections
        // out again (a stretched last column).
        horizontalHeader()->setMinimumSectionSize(0);
        m_frozenView->show();
    }
    for (int c = 0; c < columnCountDefined(); ++c) applyColumn(c);
    updateFrozenGeometry();
}

void DataGrid::fitCaptions()
{
    for (int c = 0; c < columnCountDefined(); ++c) {
        if (isColumnHidden(c)) continue;
        const bool frozen = m_frozenView && c < m_frozen;
        ensureColumnWidth(c, (frozen ? m_frozenView->horizontalHeader() : horizontalHeader())->sectionSizeHint(c));
    }
}

void DataGrid::ensureColumnWidth(int col, int pixels)
{
    if (col < 0 || col >= columnCountDefined() || isColumnHidden(col)) return;
    const bool frozen = m_frozenView && col < m_frozen;
    QTableView *view = frozen ? static_cast<QTableView *>(m_frozenView) : this;
    if (pixels <= view->columnWidth(col)) return;
    view->setColumnWidth(col, pixels);
    if (frozen) updateFrozenGeometry();
}

void DataGrid::updateFrozenGeometry()
{
    if (!m_frozenView) return;
    int width = 0;
    for (int c = 0; c < std::min(m_frozen, columnCountDefined()); ++c)
        if (!m_frozenView->isColumnHidden(c)) width += m_frozenView->columnWidth(c);
    // The row headers make room for the frozen columns beside the marks (see DataGridRowHeader).
    if (verticalHeader()->width() != kRowMarkWidth + width || verticalHeader()->minimumWidth() != kRowMarkWidth + width) {
        verticalHeader()->setFixedWidth(kRowMarkWidth + width);
        QTableView::updateGeometries();
    }
    m_frozenView->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // Its rows keep the grid's height whatever its own font would ask for.
    QHeaderView *rows = m_frozenView->verticalHeader();
    if (rows->defaultSectionSize() != verticalHeader()->defaultSectionSize()) {
        rows->setMinimumSectionSize(std::min(verticalHeader()->minimumSectionSize(), verticalHeader()->defaultSectionSize()));
        rows->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    }
    m_frozenView->setGeometry(frameWidth() + kRowMarkWidth, frameWidth(), width,
                              viewport()->height() + horizontalHeader()->height());
    m_frozenView->setVisible(width > 0);
}

int DataGrid::inicioDaColuna(int x, bool seguinte) const
{
    // The column under the content position x (frozen columns have no width here), and its start,
    // or the start of the next one when asked and x is inside it.
    const QHeaderView *h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        const int tamanho = h->sectionSize(c);
        if (h->isSectionHidden(c) || tamanho <= 0) continue;
        const int inicio = h->sectionPosition(c);
        if (x < inicio + tamanho) return x == inicio || !seguinte ? inicio : inicio + tamanho;
    }
    return x;
}

void DataGrid::alinhaRolagem(int valor)
{
    // Beside frozen columns the grid shows whole columns from their edge on: a scroll stops at
    // the start of a column, the next one when going right, never in the middle of one.
    QScrollBar *barra = horizontalScrollBar();
    if (!m_frozenView || m_alinhando || barra->isSliderDown()) {
        if (!m_alinhando) m_rolagemAnterior = valor;
        return;
    }
    const int alvo = std::clamp(inicioDaColuna(valor, valor > m_rolagemAnterior), barra->minimum(), barra->maximum());
    if (alvo != valor) {
        m_alinhando = true;
        barra->setValue(alvo);
        m_alinhando = false;
    }
    m_rolagemAnterior = barra->value();
}

bool DataGrid::event(QEvent *event)
{
    if (!DataGridInput::isInput(event->type())) return QTableView::event(event);
    const DataGridInput input(this);
    return QTableView::event(event);
}

bool DataGrid::viewportEvent(QEvent *event)
{
    if (DataGridInput::isInput(event->type())) {
        const DataGridInput input(this);
        return QTableView::viewportEvent(event);
    }
    // A cell whose text does not fit in its column shows the whole text when the mouse rests on it.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex i = indexAt(help->pos());
        const QString texto = i.isValid() ? i.data(Qt::DisplayRole).toString() : QString();
        if (!texto.isEmpty() && fontMetrics().horizontalAdvance(texto) > visualRect(i).width() - 6) {
            QToolTip::showText(help->globalPos(), texto, viewport(), visualRect(i));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QTableView::viewportEvent(event);
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitStretchColumn();
    updateFrozenGeometry();
}

void DataGrid::updateGeometries()
{
    QScrollBar *barra = horizontalScrollBar();
    const int antes = barra->value();
    // The base sets the range to the columns' natural end, which takes back a position past it
    // (the start of the last columns, below) for a moment: no alignment in between.
    const bool alinhando = std::exchange(m_alinhando, m_frozenView != nullptr || m_alinhando);
    QTableView::updateGeometries();
    m_alinhando = alinhando;
    // Beside frozen columns every scroll position is the start of a column, the last one
    // included: the range reaches the first column start from which the rest fits, and a
    // position there is kept.
    if (m_frozenView) {
        const int natural = std::max(0, horizontalHeader()->length() - viewport()->width());
        if (natural > 0) {
            const int inicio = inicioDaColuna(natural, true);
            if (inicio > barra->maximum()) barra->setMaximum(inicio);
        }
        if (barra->value() != antes && antes <= barra->maximum()) barra->setValue(antes);
    }
    updateFrozenGeometry();
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex cur = currentIndex();
    // The editor of a refused cell closed with Tab or Enter: the user stays on the cell.
    if (std::exchange(m_cellRefused, false)) return cur;
    // Leaving the new-row line downwards (or past its last cell) commits it; the grid then
    // stands on the fresh new-row line.
    if (cur.isValid() && isNewRow(cur.row())) {
        int lastVisible = columnCountDefined() - 1;
        while (lastVisible > 0 && isColumnHidden(lastVisible)) --lastVisible;
        const bool leaves = action == MoveDown || action == MovePageDown ||
                            (action == MoveNext && cur.column() >= lastVisible);
        if (leaves) commitCellEditor();
        if (leaves && editRow() == cur.row()) {
            // The stored row's notice follows the move onto the fresh new-row line.
            m_moving = true;
            const bool stored = commitRow();
            m_moving = false;
            if (!stored) return cur;
            int col = cur.column();
            if (action == MoveNext) {
                col = 0;
                while (col < lastVisible && isColumnHidden(col)) ++col;
            } else if (const int k = inicioDaLinhaNova(*this); k >= 0) {
                col = k;
            }
            return m_model->index(m_model->rowCount() - 1, col);
        }
    }
    const QModelIndex target = QTableView::moveCursor(action, modifiers);
    // Moving down onto the new-row line begins a new row: the owner may say in which column.
    if (cur.isValid() && target.isValid() && target.row() != cur.row() && isNewRow(target.row()) &&
        (action == MoveDown || action == MovePageDown))
        if (const int col = inicioDaLinhaNova(*this); col >= 0) return m_model->index(target.row(), col);
    // Home shows the start of the row: beside frozen columns, moving onto one of them alone
    // would leave the grid scrolled sideways.
    if (action == MoveHome && m_frozenView && target.isValid() && target.column() < m_frozen)
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    return target;
}

void DataGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (m_frozenView && index.isValid() && index.column() < m_frozen) {
        // A frozen cell is always visible sideways: scroll only up and down.
        for (int c = m_frozen; c < columnCountDefined(); ++c)
            if (!isColumnHidden(c) && columnViewportPosition(c) + columnWidth(c) > 0) {
                QTableView::scrollTo(m_model->index(index.row(), c), hint);
                break;
            }
        return;
    }
    QTableView::scrollTo(index, hint);
}

// --- Row cache -----------------------------------------------------------------------------

int DataGrid::rowCount() const { return m_model->cache.rows(); }

void DataGrid::sortRows(int col, DataGridCache::Compare how, bool descending)
{
    if (col < 0 || col >= columnCountDefined()) return;
    m_model->reorder(m_model->cache.sortedOrder(col, how, descending));
    if (currentIndex().isValid()) scrollTo(currentIndex());
}

void DataGrid::setRows(QVector<Row> rows)
{
    DataGridCache cache;
    cache.assign(rows, columnCountDefined());
    m_model->replaceCache(std::move(cache));
}

QVariant DataGrid::normalize(int col, const QVariant &v) const
{
    if (v.isNull() || !v.isValid()) return {};
    switch (column(col).format) {
    case GridFormat::Standard:
    case GridFormat::Fixed: {
        const auto m = moneyOf(v);
        return m ? QVariant::fromValue(*m) : QVariant();
    }
    case GridFormat::Integer: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case GridFormat::Date:
        return v.toString().left(10);
    case GridFormat::Text:
        break;
    }
    return column(col).editKind == GridEditKind::ValueList ? v : QVariant(v.toString());
}

namespace {

// A code folded as SQLite's NOCASE folds it (ASCII letters to lower case), in `out`.
QByteArrayView codigoDobrado(QByteArrayView code, QVarLengthArray<char, 64> &out)
{
    out.resize(code.size());
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char ch = code[i];
        out[i] = (ch >= 'A' && ch <= 'Z') ? char(ch + ('a' - 'A')) : ch;
    }
    return QByteArrayView(out.constData(), out.size());
}

QByteArrayView textoDe(sqlite3_stmt *st, int field)
{
    const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, field));
    return QByteArrayView(t, sqlite3_column_bytes(st, field));
}

// The first row of a statement read directly: the driver may have stepped onto it already.
int primeiraLinha(sqlite3_stmt *st) { return sqlite3_data_count(st) > 0 ? SQLITE_ROW : sqlite3_step(st); }

// A statement read directly that stopped before its end: the failure in Err(), the statement reset.
bool falhaAoLer(sqlite3_stmt *st, int rc)
{
    Db::setFailure(QSqlError(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st))),
                             QSqlError::ConnectionError, QString::number(rc)));
    sqlite3_reset(st);
    return false;
}

} // namespace

namespace {
constexpr int kPedacoBits = 16;
constexpr qsizetype kPedaco = qsizetype(1) << kPedacoBits;
} // namespace

const char *DataGrid::FillLookup::at(qint32 record) const
{
    return m_pieces[size_t(record >> kPedacoBits)].constData() + (record & (kPedaco - 1));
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
    const QByteArrayView folded = codigoDobrado(code, buffer);
    const qsizetype slot = slotOf(folded, qHash(folded));
    if (m_slots[size_t(slot)] != 0) return;
    const qint32 sizes[2] = {qint32(folded.size()), textNull ? -1 : qint32(text.size())};
    const qsizetype bytes = qsizetype(sizeof sizes) + folded.size() + (textNull ? 0 : text.size());
    if (m_pieces.empty() || m_used + bytes > kPedaco) {
        m_pieces.emplace_back(std::max(bytes, kPedaco), Qt::Uninitialized);
        m_used = 0;
    }
    const qint32 record = qint32(((m_pieces.size() - 1) << kPedacoBits) | size_t(m_used));
    char *out = m_pieces.back().data() + m_used;
    std::memcpy(out, sizes, sizeof sizes);
    std::memcpy(out + sizeof sizes, folded.data(), size_t(folded.size()));
    if (!textNull) std::memcpy(out + sizeof sizes + folded.size(), text.data(), size_t(text.size()));
    // A record larger than a piece fills its own.
    m_used = bytes > kPedaco ? kPedaco : m_used + bytes;
    m_slots[size_t(slot)] = record + 1;
    ++m_count;
}

bool DataGrid::FillLookup::find(QByteArrayView code, QByteArrayView *text, bool *textNull) const
{
    if (m_slots.empty()) return false;
    QVarLengthArray<char, 64> buffer;
    const QByteArrayView folded = codigoDobrado(code, buffer);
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
        int rc = primeiraLinha(st);
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
            // A NULL code matches no row.
            if (sqlite3_column_type(st, 0) == SQLITE_NULL) continue;
            const bool nulo = sqlite3_column_type(st, 1) == SQLITE_NULL;
            lookup.add(textoDe(st, 0), nulo ? QByteArrayView() : textoDe(st, 1), nulo);
        }
        if (rc != SQLITE_DONE) return falhaAoLer(st, rc);
        return true;
    }
    while (query.next()) {
        if (query.isNull(0)) continue;
        lookup.add(query.value(0).toString().toUtf8(), query.value(1).toString().toUtf8(), query.isNull(1));
    }
    if (query.lastError().isValid()) {
        Db::setFailure(query.lastError());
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
    const auto procura = [&](int row, const FillLookup &l, QByteArrayView codigo) {
        QByteArrayView texto;
        bool nulo = false;
        if (l.find(codigo, &texto, &nulo) && !nulo) putText(row, l.column, texto.data(), int(texto.size()));
    };
    if (sqlite3_stmt *st = sqliteStatement(query)) {
        // The statement is read directly: each row's values go into the cache as they are, with
        // no QVariant or QString made per cell where the text is plain ASCII or a number.
        const int fields = std::min(nc, sqlite3_column_count(st));
        int rc = primeiraLinha(st);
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
                    procura(row, l, textoDe(st, l.keyColumn));
        }
        if (rc != SQLITE_DONE) return falhaAoLer(st, rc);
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
                    procura(row, l, query.value(l.keyColumn).toString().toUtf8());
                }
        }
        if (query.lastError().isValid()) {
            Db::setFailure(query.lastError());
            return false;
        }
    }
    m_model->replaceCache(std::move(cache));
    return true;
}

DataGrid::Row DataGrid::cachedRow(int row) const { return m_model->cache.row(row); }

QVariant DataGrid::cachedValue(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCountDefined()) return {};
    return m_model->cache.value(row, col);
}

void DataGrid::setCachedValue(int row, int col, const QVariant &value)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCountDefined()) return;
    m_model->cache.set(row, col, normalize(col, value));
    if (m_model->editRow != row) m_model->emitCellChanged(row, col);
}

void DataGrid::refresh()
{
    if (m_model->rowCount() > 0 && columnCountDefined() > 0)
        emit m_model->dataChanged(m_model->index(0, 0), m_model->index(m_model->rowCount() - 1, columnCountDefined() - 1));
    viewport()->update();
}

// --- Cells ---------------------------------------------------------------------------------

QVariant DataGrid::value(int row, int col) const
{
    if (col < 0 || col >= columnCountDefined()) return {};
    if (row == m_model->editRow) return m_model->buffer.value(col);
    if (row < 0 || row >= rowCount()) return {};
    return m_model->cache.value(row, col);
}

Money DataGrid::money(int row, int col) const { return moneyOf(value(row, col)).value_or(Money{}); }

QString DataGrid::text(int row, int col) const
{
    const QVariant v = value(row, col);
    if (m_events)
        if (std::optional<QString> t = m_events->cellText(*this, row, col, v, false)) return *t;
    return formatValue(col, v);
}

QString DataGrid::editText(int row, int col) const
{
    const QVariant v = value(row, col);
    if (m_events)
        if (std::optional<QString> t = m_events->cellText(*this, row, col, v, true)) return *t;
    return formatValue(col, v);
}

QString DataGrid::formatValue(int col, const QVariant &v) const
{
    if (v.isNull() || !v.isValid() || col < 0 || col >= columnCountDefined()) return {};
    const DataGridColumn &c = column(col);
    if (c.editKind == GridEditKind::ValueList || !c.valueList.isEmpty()) {
        const QString s = v.toString();
        for (const auto &[stored, shown] : c.valueList)
            if (stored.toString().compare(s, Qt::CaseInsensitive) == 0) return shown;
        return s;
    }
    switch (c.format) {
    case GridFormat::Standard:
        return moneyOf(v).value_or(Money{}).format(2, true);
    case GridFormat::Fixed:
        return moneyOf(v).value_or(Money{}).format(2, false);
    case GridFormat::Integer:
        return QString::number(v.toLongLong());
    case GridFormat::Date: {
        // A stored text that is no date is shown as it is, so that it can be seen and mended.
        const QString s = storedDateToScreen(v);
        return s.isEmpty() ? v.toString() : s;
    }
    case GridFormat::Text:
        break;
    }
    return v.toString();
}

bool DataGrid::parseText(int col, const QString &text, QVariant *value) const
{
    const QString t = text.trimmed();
    const DataGridColumn &c = column(col);
    if (t.isEmpty() && c.format != GridFormat::Text) {
        *value = QVariant();
        return true;
    }
    switch (c.format) {
    case GridFormat::Standard:
    case GridFormat::Fixed: {
        const auto m = Money::parse(t);
        if (!m) return false;
        *value = QVariant::fromValue(*m);
        return true;
    }
    case GridFormat::Integer: {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok) return false;
        *value = n;
        return true;
    }
    case GridFormat::Date: {
        const QDate d = screenToDate(t);
        if (!d.isValid()) return false;
        *value = d.toString(Qt::ISODate);
        return true;
    }
    case GridFormat::Text:
        break;
    }
    *value = text;
    return true;
}

void DataGrid::setValue(int row, int col, const QVariant &value)
{
    if (col < 0 || col >= columnCountDefined() || row < 0 || row >= m_model->rowCount()) return;
    if (m_model->editRow != row) {
        if (m_model->editRow >= 0) {
            qWarning("DataGrid::setValue: row %d is in edit, not row %d", m_model->editRow, row);
            return;
        }
        m_model->startEdit(row);
    }
    m_model->buffer[col] = normalize(col, value);
    m_model->dirty = true;
    m_model->emitCellChanged(row, col);
}

int DataGrid::editRow() const { return m_model->editRow; }

bool DataGrid::rowDirty() const { return m_model->editRow >= 0 && m_model->dirty; }

bool DataGrid::acceptEdit(int row, int col, const QString &newText, const QVariant *newValue)
{
    m_cellRefused = false;
    const QVariant old = value(row, col);
    if (newValue) {
        const QVariant nv = normalize(col, *newValue);
        if (nv.isNull() == old.isNull() && nv.toString() == old.toString()) return true;
    } else if (newText == editText(row, col)) {
        return true;
    }
    QString t = newText;
    if (m_events && !m_events->beforeCellUpdate(*this, row, col, old, t)) {
        m_model->emitCellChanged(row, col);
        m_cellRefused = true;
        return false;
    }
    QVariant v;
    if (newValue) v = *newValue;
    else if (!parseText(col, t, &v)) {
        m_model->emitCellChanged(row, col);
        m_cellRefused = true;
        return false;
    }
    if (m_model->editRow >= 0 && m_model->editRow != row) return false;
    setValue(row, col, v);
    if (m_events) m_events->afterCellUpdate(*this, row, col);
    return true;
}

int DataGrid::filterKey(int row, int col, int keyCode) { return m_events ? m_events->keyFilter(*this, row, col, keyCode) : keyCode; }

// --- Navigation and commands ---------------------------------------------------------------

int DataGrid::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

int DataGrid::currentColumn() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

bool DataGrid::setCurrentCell(int row, int col)
{
    const QModelIndex target = m_model->index(row, col);
    if (!target.isValid()) return false;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    return currentIndex() == target;
}

DataGridDelegate *DataGrid::activeDelegate() const
{
    if (m_delegate->editor()) return m_delegate;
    if (m_frozenDelegate && m_frozenDelegate->editor()) return m_frozenDelegate;
    return nullptr;
}

QWidget *DataGrid::cellEditor() const
{
    DataGridDelegate *d = activeDelegate();
    return d ? d->editor() : nullptr;
}

void DataGrid::commitCellEditor()
{
    DataGridDelegate *d = activeDelegate();
    if (!d) return;
    QWidget *ed = d->editor();
    emit d->commitData(ed);
    if (d->editor() == ed) emit d->closeEditor(ed, QAbstractItemDelegate::NoHint);
}

bool DataGrid::beforeCurrentChange(const QModelIndex &target)
{
    if (m_committing) return true;
    const QModelIndex cur = currentIndex();
    if (!cur.isValid() || !target.isValid() || target.row() == cur.row()) return true;
    commitCellEditor();
    // A refused cell keeps the user where it is.
    if (std::exchange(m_cellRefused, false)) return false;
    if (m_model->editRow < 0) return true;
    m_moving = true;
    const bool ok = commitRow();
    m_moving = false;
    return ok;
}

bool DataGrid::commitRow()
{
    commitCellEditor();
    const int r = m_model->editRow;
    if (r < 0) return true;
    if (!m_model->dirty) {
        m_model->endEdit(false);
        return true;
    }
    m_committing = true;
    if (m_events && !m_events->beforeRowCommit(*this, r)) {
        m_committing = false;
        setFocus();
        return false;
    }
    if (isNewRow(r)) {
        const bool stored = !m_events || m_events->insertRow(*this, r);
        if (stored && m_model->editRow == r) {
            m_model->appendEditedRow();
            m_storedPending = r;
        } else {
            m_model->endEdit(false);
        }
    } else {
        const bool stored = !m_events || m_events->updateRow(*this, r);
        m_model->endEdit(stored);
        if (stored) m_storedPending = r;
    }
    m_committing = false;
    if (!m_moving) afterMove();
    return true;
}

void DataGrid::afterMove()
{
    const int stored = m_storedPending;
    m_storedPending = -1;
    if (stored >= 0 && m_events) m_events->afterRowStored(*this, stored);
}

void DataGrid::cancelRowEdit()
{
    if (DataGridDelegate *d = activeDelegate()) emit d->closeEditor(d->editor(), QAbstractItemDelegate::RevertModelCache);
    m_model->endEdit(false);
}

bool DataGrid::deleteCurrentRow()
{
    const int r = currentRow();
    if (r < 0) return false;
    if (isNewRow(r)) {
        cancelRowEdit();
        return false;
    }
    if (!m_allowDelete) return false;
    commitCellEditor();
    if (m_events && !m_events->beforeDelete(*this, r)) return false;
    if (m_events && !m_events->deleteRow(*this, r)) return false;
    if (m_model->editRow == r) m_model->endEdit(false);
    m_model->removeCachedRow(r);
    return true;
}

void DataGrid::selectWholeRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) return;
    int col = std::max(0, currentColumn());
    if (!setCurrentCell(row, col)) return;
    selectionModel()->select(m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataGrid::clickButton()
{
    const int r = currentRow(), c = currentColumn();
    if (r < 0 || c < 0 || !column(c).button || !m_events) return;
    QPointer<DataGrid> g(this);
    m_events->buttonClick(*this, r, c);
    // The picker's window took the keys and the cell's editor closed with it: a picker closed
    // without a choice leaves the cell where it was, which shows its button again.
    if (g && isVisible() && window()->focusWidget() == this) abreBotaoAtual();
}

bool DataGrid::editAllowed(const QModelIndex &index) const
{
    if (!index.isValid() || column(index.column()).editKind == GridEditKind::None) return false;
    return !m_events || m_events->beforeEdit(const_cast<DataGrid &>(*this), index.row(), index.column());
}

bool DataGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!index.isValid()) return QTableView::edit(index, trigger, event);
    // A click on the current cell opens its editor once the double-click time has passed. The
    // grid keeps that wait itself (the view's own wait would hold back the keys typed meanwhile
    // and, for a frozen cell, open a second editor over the first one): a key or a double click
    // in the meantime opens the editor at once, and the wait then opens nothing.
    if (trigger == SelectedClicked) {
        if (std::exchange(m_afterDoubleClick, false) || !(editTriggers() & SelectedClicked)) return false;
        m_clickedIndex = index;
        m_clickEdit->start(QApplication::doubleClickInterval());
        return false;
    }
    m_clickEdit->stop();
    m_afterDoubleClick = trigger == DoubleClicked;
    const DataGridDelegate *d = activeDelegate();
    if (d && d->editorIndex() == index) {
        // The cell's editor is open already (a key that reached the grid before the focus moved
        // on): the key goes to that editor; never a second editor on the same cell.
        QWidget *editor = d->editor();
        if (!editor->hasFocus()) editor->setFocus();
        if (trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress && !m_forwardingKey) {
            m_forwardingKey = true;
            QCoreApplication::sendEvent(editor, event);
            m_forwardingKey = false;
        }
        return true;
    }
    const bool hasEditor = d && d->editorIndex() == index;
    const bool opens = (trigger == AllEditTriggers || (trigger != SelectedClicked && (editTriggers() & trigger))) &&
                       (m_model->flags(index) & Qt::ItemIsEditable) && !hasEditor;
    if (opens) {
        if (!editAllowed(index)) return false;
        if (m_frozenView && index.column() < m_frozen) return m_frozenView->openEditor(index, trigger, event);
    }
    return QTableView::edit(index, trigger, event);
}

void DataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The editor that takes the window's keys hands them back to the grid when it closes, even
    // while the window is not active (a message box of the cell's check was just closed and the
    // window has not been given back the activation): else the next keys (Esc for the row) would
    // reach no widget of the grid.
    const bool tinhaTeclas = editor && editor->window()->focusWidget() == editor;
    const DataGridInput input(this);
    QTableView::closeEditor(editor, hint);
    if (tinhaTeclas && !cellEditor() && isVisible()) setFocus();
}

bool DataGrid::openPicker()
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid()) return false;
    const DataGridColumn &c = column(cur.column());
    if (!c.button && c.editKind != GridEditKind::ValueList) return false;
    // The picker of a cell that takes no editor here (a key cell of a stored row) stays shut,
    // as its button is not shown there.
    const DataGridDelegate *d = activeDelegate();
    if (!d || d->editorIndex() != cur) edit(cur, AllEditTriggers, nullptr);
    d = activeDelegate();
    if (!d || d->editorIndex() != cur) return true;
    if (auto *cb = qobject_cast<QComboBox *>(d->editor())) cb->showPopup();
    else if (c.button) clickButton();
    return true;
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    m_cellRefused = false;
    // The picker key is the picker's alone: on a cell without one it does nothing.
    if (isPickerKey(event)) {
        openPicker();
        event->accept();
        return;
    }
    const QModelIndex cur = currentIndex();
    const bool editing = cellEditor() != nullptr;
    if (!editing && cur.isValid()) {
        if (event->key() == Qt::Key_Escape) {
            cancelRowEdit();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Delete && m_allowDelete && selectionModel()->isRowSelected(cur.row(), QModelIndex())) {
            deleteCurrentRow();
            event->accept();
            return;
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QTableView::keyPressEvent(&tab);
            event->accept();
            return;
        }
        const int code = keyCodeOf(event);
        if (code != 0 && code != 13 && filterKey(cur.row(), cur.column(), code) == 0) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::keyboardSearch(const QString &) {}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex i = indexAt(event->position().toPoint());
    if (i.isValid() && m_events) m_events->doubleClick(*this, i.row(), i.column());
    // The owner may have shown something else instead (a register's detail tab): no editor opens.
    if (isVisible()) QTableView::mouseDoubleClickEvent(event);
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (previous.isValid()) emit m_model->headerDataChanged(Qt::Vertical, previous.row(), previous.row());
    if (current.isValid()) emit m_model->headerDataChanged(Qt::Vertical, current.row(), current.row());
    if (m_events)
        m_events->currentCellChanged(*this, previous.isValid() ? previous.row() : -1,
                                     previous.isValid() ? previous.column() : -1, current.isValid() ? current.row() : -1,
                                     current.isValid() ? current.column() : -1);
    // A cell with an ellipsis button shows it as soon as it is current; made current while the
    // grid is hidden, once the grid is shown (an editor opened now would lose the focus to the
    // window coming up and close).
    if (isVisible()) abreBotaoAtual();
}

void DataGrid::abreBotaoAtual()
{
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && column(cur.column()).button && !cellEditor()) edit(cur, AllEditTriggers, nullptr);
}

void DataGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    // After the window that shows the grid has placed its focus: the button opens where the
    // keys go.
    QPointer<DataGrid> g(this);
    QTimer::singleShot(0, this, [g] {
        if (g && g->isVisible() && g->window()->focusWidget() == g) g->abreBotaoAtual();
    });
}

} // namespace kova
