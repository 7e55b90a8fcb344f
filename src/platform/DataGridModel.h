#pragma once
// The model of the DataGrid (its own files only): the columns, the row cache and the edit buffer
// of the row in edit, as the views show them.
#include "DataGrid.h"
#include "DataGridCache.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

namespace kova {

class DataGridModel : public QAbstractTableModel {
public:
    explicit DataGridModel(DataGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(columns.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    Qt::Alignment alignment(int c) const;
    void reset(const std::function<void()> &change);
    // Starts the edit of a row: its buffer is a copy of the cached row, or the defaults.
    void startEdit(int row);
    // Ends the edit of the row; with keep, the buffer becomes the cached row.
    void endEdit(bool keep);
    // The new-row line was stored: its values become the last cached row.
    void appendEditedRow();
    int appendColumn(const DataGridColumn &column);
    void removeCachedRow(int row);
    // Puts the stored rows in a new order (element i: the present place of the row that goes to
    // place i). The rows keep their cells, edit buffer and selection: the current cell, the
    // selection and a row in edit follow their row to its new place; the new-row line stays last.
    void reorder(const std::vector<int> &order);
    // Replaces the cache; the edit buffer is dropped.
    void replaceCache(DataGridCache &&rows);
    void emitRowChanged(int row);
    void emitCellChanged(int row, int col);

    QVector<DataGridColumn> columns;
    DataGridCache cache;
    int editRow = -1;
    DataGrid::Row buffer;
    bool dirty = false;

private:
    DataGrid *m_grid;
};

} // namespace kova
