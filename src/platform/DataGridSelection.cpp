#include "DataGridSelection.h"

#include "DataGrid.h"

#include <QPointer>
#include <QTimer>

namespace kova {

void DataGridSelection::setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command)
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

} // namespace kova
