/*
 * Declares the grid's delegate, which makes a combo box for value-list columns or a line edit
 * otherwise, filters the line edit's keys and focus, and remembers the open editor and its cell.
 */
#pragma once
// The delegate of the DataGrid (its own files only): the cell editors, their keys and the
// ellipsis button.
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

namespace kova {

class DataGrid;

class DataGridDelegate : public QStyledItemDelegate {
public:
    explicit DataGridDelegate(DataGrid *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override;
    bool eventFilter(QObject *object, QEvent *event) override;

    QWidget *editor() const { return m_editor; }
    QModelIndex editorIndex() const { return m_index; }

private:
    DataGrid *m_grid;
    // Set in the const createEditor; destroyEditor clears it only for its own editor.
    mutable QPointer<QWidget> m_editor;
    // The cell of the last editor made; eventFilter reads it, and it is not cleared on close.
    mutable QPersistentModelIndex m_index;
};

} // namespace kova
