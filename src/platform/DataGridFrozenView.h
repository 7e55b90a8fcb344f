#pragma once
// The frozen leading columns of the DataGrid (its own files only): a second view over the same
// model, beside the grid's cells.
#include <QTableView>

namespace kova {

class DataGrid;

class DataGridFrozenView : public QTableView {
public:
    explicit DataGridFrozenView(DataGrid *grid);

    bool openEditor(const QModelIndex &index, EditTrigger trigger, QEvent *event)
    {
        return QTableView::edit(index, trigger, event);
    }
    // Its rows stand where the grid's stand: the same offset to the pixel. (Their scroll bars
    // share a value, but at the end of the rows a view whose range was just laid out again
    // would show the last rows a few pixels off the grid's until the next move.)
    void followRows();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    // Tab and Enter from an editor of a frozen column move as in the grid itself (the columns
    // past the frozen ones are hidden here, so this view alone would jump to the next row).
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // This view takes no focus of its own: when an editor of a frozen cell closes, the keys go
    // on to the grid (or to the editor that the move opened there).
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool event(QEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    DataGrid *m_grid;
};

} // namespace kova
