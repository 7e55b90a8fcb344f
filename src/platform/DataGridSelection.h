#pragma once
// The selection model of the DataGrid (its own files only): leaving a row commits it.
#include <QItemSelectionModel>

namespace kova {

class DataGrid;

class DataGridSelection : public QItemSelectionModel {
public:
    DataGridSelection(QAbstractItemModel *model, DataGrid *grid) : QItemSelectionModel(model), m_grid(grid) {}

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override;

private:
    DataGrid *m_grid;
};

} // namespace kova
