#include "DataGrid.h"

#include "DataGridDelegate.h"
#include "DataGridFrozenView.h"
#include "DataGridInput.h"
#include "DataGridInternal.h"
#include "DataGridModel.h"
#include "DataGridRowHeader.h"
#include "DataGridSelection.h"
#include "Dates.h"

#include <utility>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace kova {

using datagrid::kRowHeight;
using datagrid::kRowMarkWidth;
using datagrid::moneyOf;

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

// The owner's column where a new row begins, when it is shown; -1 for none.
int newRowStartColumn(DataGrid &g)
{
    const int col = g.events() ? g.events()->newRowColumn(g) : -1;
    return col >= 0 && col < g.columnCountDefined() && !g.isColumnHidden(col) ? col : -1;
}

} // namespace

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
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &DataGrid::alignScroll);
    connect(horizontalScrollBar(), &QScrollBar::sliderReleased, this,
            [this] { alignScroll(horizontalScrollBar()->value()); });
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

int DataGrid::declaredWidth(int col) const
{
    const DataGridColumn &c = m_model->columns[col];
    const int width = c.widthTwips / 15;
    if (width <= 0 || c.hidden) return width;
    // The heading is read whole: its text, the header's margins and a little air.
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 6;
    return std::max(width, horizontalHeader()->fontMetrics().horizontalAdvance(c.caption) + margin);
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
        // Its rows follow the grid's to the pixel at every scroll (after the grid has scrolled).
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozenView, &DataGridFrozenView::followRows);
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

int DataGrid::columnStartAt(int x, bool next) const
{
    // The column under the content position x (frozen columns have no width here), and its start,
    // or the start of the next one when asked and x is inside it.
    const QHeaderView *h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        const int size = h->sectionSize(c);
        if (h->isSectionHidden(c) || size <= 0) continue;
        const int start = h->sectionPosition(c);
        if (x < start + size) return x == start || !next ? start : start + size;
    }
    return x;
}

void DataGrid::alignScroll(int value)
{
    // Beside frozen columns the grid shows whole columns from their edge on: a scroll stops at
    // the start of a column, the next one when going right, never in the middle of one.
    QScrollBar *bar = horizontalScrollBar();
    if (!m_frozenView || m_aligning || bar->isSliderDown()) {
        if (!m_aligning) m_previousScroll = value;
        return;
    }
    const int target = std::clamp(columnStartAt(value, value > m_previousScroll), bar->minimum(), bar->maximum());
    if (target != value) {
        m_aligning = true;
        bar->setValue(target);
        m_aligning = false;
    }
    m_previousScroll = bar->value();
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
        const QString shown = i.isValid() ? i.data(Qt::DisplayRole).toString() : QString();
        if (!shown.isEmpty() && fontMetrics().horizontalAdvance(shown) > visualRect(i).width() - 6) {
            QToolTip::showText(help->globalPos(), shown, viewport(), visualRect(i));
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
    QScrollBar *bar = horizontalScrollBar();
    const int before = bar->value();
    // The base sets the range to the columns' natural end, which takes back a position past it
    // (the start of the last columns, below) for a moment: no alignment in between.
    const bool aligning = std::exchange(m_aligning, m_frozenView != nullptr || m_aligning);
    QTableView::updateGeometries();
    m_aligning = aligning;
    // Beside frozen columns every scroll position is the start of a column, the last one
    // included: the range reaches the first column start from which the rest fits, and a
    // position there is kept.
    if (m_frozenView) {
        const int naturalEnd = std::max(0, horizontalHeader()->length() - viewport()->width());
        if (naturalEnd > 0) {
            const int start = columnStartAt(naturalEnd, true);
            if (start > bar->maximum()) bar->setMaximum(start);
        }
        if (bar->value() != before && before <= bar->maximum()) bar->setValue(before);
    }
    updateFrozenGeometry();
    if (m_frozenView) m_frozenView->followRows();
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
            } else if (const int k = newRowStartColumn(*this); k >= 0) {
                col = k;
            }
            return m_model->index(m_model->rowCount() - 1, col);
        }
    }
    const QModelIndex target = QTableView::moveCursor(action, modifiers);
    // Moving down onto the new-row line begins a new row: the owner may say in which column.
    if (cur.isValid() && target.isValid() && target.row() != cur.row() && isNewRow(target.row()) &&
        (action == MoveDown || action == MovePageDown))
        if (const int col = newRowStartColumn(*this); col >= 0) return m_model->index(target.row(), col);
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
    // A value written into the cell being typed (a picker's choice) replaces the text typed.
    if (auto *le = qobject_cast<QLineEdit *>(cellEditor()); le && currentIndex() == m_model->index(row, col)) le->setModified(false);
    m_model->emitCellChanged(row, col);
}

int DataGrid::editRow() const { return m_model->editRow; }

bool DataGrid::hasTyping() const
{
    if (rowDirty() || m_held.row >= 0) return true;
    const DataGridDelegate *d = activeDelegate();
    if (!d || !d->editorIndex().isValid()) return false;
    const QModelIndex i = d->editorIndex();
    if (auto *cb = qobject_cast<const QComboBox *>(d->editor())) {
        const QVariant v = cb->currentIndex() >= 0 ? cb->currentData() : QVariant();
        return !unchanged(i.row(), i.column(), QString(), &v);
    }
    if (auto *le = qobject_cast<const QLineEdit *>(d->editor())) return !unchanged(i.row(), i.column(), le->text(), nullptr);
    return false;
}

bool DataGrid::unchanged(int row, int col, const QString &newText, const QVariant *newValue) const
{
    if (!newValue) return newText == editText(row, col);
    const QVariant nv = normalize(col, *newValue);
    const QVariant old = value(row, col);
    return nv.isNull() == old.isNull() && nv.toString() == old.toString();
}

bool DataGrid::rowDirty() const { return m_model->editRow >= 0 && m_model->dirty; }

bool DataGrid::acceptEdit(int row, int col, const QString &newText, const QVariant *newValue)
{
    m_cellRefused = false;
    if (unchanged(row, col, newText, newValue)) return true;
    const QVariant old = value(row, col);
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

void DataGrid::holdTyping(int row, int col, const QString &text)
{
    // The editor closes as any refused one does, and opens again on the cell with the text once
    // the move that closed it is over (the user stays on the cell).
    m_held = {row, col, text};
    QTimer::singleShot(0, this, [this] { reopenHeld(); });
}

void DataGrid::reopenHeld()
{
    const HeldTyping held = std::exchange(m_held, {});
    const QModelIndex index = m_model->index(held.row, held.col);
    if (held.row < 0 || !index.isValid() || currentIndex() != index || !isVisible()) return;
    const DataGridDelegate *d = activeDelegate();
    if (!d || d->editorIndex() != index) {
        if (d) return; // another cell is being typed
        edit(index, AllEditTriggers, nullptr);
        d = activeDelegate();
    }
    auto *le = d && d->editorIndex() == index ? qobject_cast<QLineEdit *>(d->editor()) : nullptr;
    if (!le || le->isModified()) return;
    le->setText(held.text);
    le->setModified(true);
    le->setFocus();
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

bool DataGrid::commitCellEditor()
{
    DataGridDelegate *d = activeDelegate();
    if (!d) return true;
    QWidget *ed = d->editor();
    m_cellRefused = false;
    emit d->commitData(ed);
    const bool refused = m_cellRefused;
    if (d->editor() == ed) emit d->closeEditor(ed, QAbstractItemDelegate::NoHint);
    return !refused;
}

bool DataGrid::beforeCurrentChange(const QModelIndex &target)
{
    if (m_committing) return true;
    // A typed text refused and held for its cell keeps the user on that cell, in its row too.
    if (m_held.row >= 0 && target != m_model->index(m_held.row, m_held.col)) return false;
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
    // A typed text refused and held for its cell keeps the row in edit, the text in the cell.
    commitCellEditor();
    if (m_held.row >= 0) return false;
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
    m_held = {};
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
    // The picker's window takes the activation, not the cell: the editor is still open, and a
    // choice written into the cell shows in it. Where the editor closed all the same (the owner
    // moved the keys), the cell shows its button again.
    if (g && isVisible() && window()->focusWidget() == this) openCurrentButton();
}

bool DataGrid::goToFirstEditableCell()
{
    const QHeaderView *h = horizontalHeader();
    const int rows = model()->rowCount();
    for (int r = 0; r < rows; ++r)
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (!isColumnHidden(c) && editAllowed(model()->index(r, c))) return setCurrentCell(r, c);
        }
    return false;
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
    const bool hadKeys = editor && editor->window()->focusWidget() == editor;
    const DataGridInput input(this);
    QTableView::closeEditor(editor, hint);
    if (hadKeys && !cellEditor() && isVisible()) setFocus();
    // Enter or Tab on a text held by its refusal opened the cell's editor again at once: the text
    // goes back into it now.
    const DataGridDelegate *d = activeDelegate();
    if (m_held.row >= 0 && d && d->editorIndex() == m_model->index(m_held.row, m_held.col)) reopenHeld();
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

// A grid hidden with the keys (its page turned away) hands them on as any widget does: the view's
// own Tab walk would move the current cell and close the cell being typed.
bool DataGrid::focusNextPrevChild(bool next)
{
    if (!isVisible()) return QWidget::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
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
    if (isVisible()) openCurrentButton();
}

void DataGrid::openCurrentButton()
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
        if (g && g->isVisible() && g->window()->focusWidget() == g) g->openCurrentButton();
    });
}

} // namespace kova
