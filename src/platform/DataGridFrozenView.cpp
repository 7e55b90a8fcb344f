/*
 * A second table view over the grid's model that shows the frozen leading columns and leaves the
 * grid in charge. Edits and cursor moves are handed to the grid. Key and mouse events run under a
 * DataGridInput guard, so the grid's afterMove runs only once the whole move has finished. After
 * each relayout or scroll, the vertical offset is copied from the grid's header.
 */
#include "DataGridFrozenView.h"

#include "DataGrid.h"
#include "DataGridInput.h"
#include "DataGridInternal.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace kova {

// The view takes no focus and has no scroll bars, and its rows are fixed at the grid's row height,
// so followRows can match the grid by offset alone; the edit triggers and selection mode are
// copied once, here.
DataGridFrozenView::DataGridFrozenView(DataGrid *grid) : QTableView(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("DataGridFrozen"));
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(datagrid::kRowHeight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(grid->editTriggers());
    setSelectionMode(grid->selectionMode());
}

// An edit that starts in this view goes through the grid's own edit; openEditor is the way back to
// the base class's edit.
bool DataGridFrozenView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    return m_grid->edit(index, trigger, event);
}

QModelIndex DataGridFrozenView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    return m_grid->moveCursor(action, modifiers);
}

void DataGridFrozenView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex i = indexAt(event->position().toPoint());
    // The owner's handler runs first, and the base handler runs only if the view is still visible
    // afterwards.
    if (i.isValid() && m_grid->m_events) m_grid->m_events->doubleClick(*m_grid, i.row(), i.column());
    if (isVisible()) QTableView::mouseDoubleClickEvent(event);
}

void DataGridFrozenView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The guard is held across the close, so any move the close makes is reported by afterMove
    // only after it ends.
    const DataGridInput input(m_grid);
    QTableView::closeEditor(editor, hint);
    if (!m_grid->cellEditor() && m_grid->isVisible()) m_grid->setFocus();
}

void DataGridFrozenView::followRows()
{
    const int offset = m_grid->verticalHeader()->offset();
    // When the offsets already match, the view is not repainted.
    if (verticalHeader()->offset() == offset) return;
    verticalHeader()->setOffset(offset);
    viewport()->update();
    updateEditorGeometries();
}

void DataGridFrozenView::updateGeometries()
{
    QTableView::updateGeometries();
    followRows();
}

void DataGridFrozenView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    followRows();
}

bool DataGridFrozenView::event(QEvent *e)
{
    // Only key and mouse events take the guard; while it lives, setCurrentIndex leaves afterMove
    // to the guard's destructor.
    if (!DataGridInput::isInput(e->type())) return QTableView::event(e);
    const DataGridInput input(m_grid);
    return QTableView::event(e);
}

bool DataGridFrozenView::viewportEvent(QEvent *e)
{
    if (!DataGridInput::isInput(e->type())) return QTableView::viewportEvent(e);
    const DataGridInput input(m_grid);
    return QTableView::viewportEvent(e);
}

} // namespace kova
