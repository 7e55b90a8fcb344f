#pragma once
// A user's key or click in the DataGrid (its own files only).
#include "DataGrid.h"

#include <QEvent>
#include <QPointer>

namespace kova {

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

} // namespace kova
