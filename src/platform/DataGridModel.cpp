/*
 * A table model whose rows are the cached rows, plus the new-row line as the last row while adding
 * is allowed. Cell text comes from the grid's text(), and colours from the row, cell and column
 * styles. A row in edit is copied into the buffer by startEdit. It is written back by endEdit, or
 * added to the cache by appendEditedRow. reorder and replaceCache rearrange or replace the cache
 * and keep the views' indexes and the edit row consistent.
 */
#include "DataGridModel.h"

#include "DataGridInternal.h"

namespace kova {

int DataGridModel::rowCount(const QModelIndex &parent) const
{
    // With adding allowed, row cache.rows() is the new-row line and has no cached cells.
    return parent.isValid() ? 0 : cache.rows() + (m_grid->m_allowAddNew ? 1 : 0);
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    const int r = index.row(), c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Display and edit read the same text, so an editor opens on what the cell shows.
        return m_grid->text(r, c);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(c));
    case Qt::ToolTipRole:
        // A text cut by its column is read whole under the pointer.
        if (columns[c].format == GridFormat::Text) return m_grid->text(r, c);
        return {};
    case Qt::BackgroundRole: {
        QString style;
        // Styles are chosen in this order: the row style (never for the new-row line), then the
        // cell style, then the column style. A style that names no valid colour gives the default
        // background.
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

Qt::ItemFlags DataGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.isValid() && columns[index.column()].editKind != GridEditKind::None) f |= Qt::ItemIsEditable;
    return f;
}

QVariant DataGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role == Qt::DisplayRole) {
        if (o == Qt::Horizontal) return section < columns.size() ? columns[section].caption : QString();
        // A row in edit shows the pencil even when it is also current, and the current-row arrow
        // takes precedence over the new-row star.
        if (section == editRow) return QStringLiteral("\u270E");
        if (section == m_grid->currentRow()) return QStringLiteral("\u25B6");
        if (m_grid->isNewRow(section)) return QStringLiteral("*");
        return QString();
    }
    if (role == Qt::TextAlignmentRole && o == Qt::Horizontal) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

Qt::Alignment DataGridModel::alignment(int c) const
{
    const DataGridColumn &col = columns[c];
    if (col.alignment) return col.alignment;
    // An explicit column alignment wins over the default; number formats are right-aligned and
    // everything else left-aligned.
    return (datagrid::isNumberFormat(col.format) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

void DataGridModel::reset(const std::function<void()> &change)
{
    beginResetModel();
    change();
    endResetModel();
}

void DataGridModel::startEdit(int row)
{
    editRow = row;
    dirty = false;
    // The new-row line starts from each column's default value, normalized as the column would
    // store it; a stored row starts from a copy of its cached cells.
    if (m_grid->isNewRow(row)) {
        buffer = DataGrid::Row(columns.size());
        for (int c = 0; c < columns.size(); ++c) buffer[c] = m_grid->normalize(c, columns[c].defaultValue);
    } else {
        buffer = cache.row(row);
    }
    emit headerDataChanged(Qt::Vertical, row, row);
}

void DataGridModel::endEdit(bool keep)
{
    const int row = editRow;
    if (row < 0) return;
    // For the new-row line, row is not below cache.rows(), so keep alone stores nothing; that line
    // is stored through appendEditedRow.
    if (keep && row < cache.rows()) cache.setRow(row, buffer);
    editRow = -1;
    dirty = false;
    buffer.clear();
    emitRowChanged(row);
}

void DataGridModel::appendEditedRow()
{
    const int row = editRow;
    const int n = cache.rows();
    beginInsertRows(QModelIndex(), n + 1, n + 1);
    cache.append(buffer);
    editRow = -1;
    dirty = false;
    buffer.clear();
    endInsertRows();
    // The refresh uses the row's old index, which now holds the stored row without its edit mark.
    emitRowChanged(row);
}

int DataGridModel::appendColumn(const DataGridColumn &column)
{
    const int c = int(columns.size());
    beginInsertColumns(QModelIndex(), c, c);
    columns.append(column);
    cache.setColumnCount(c + 1);
    // A row in edit gets one more buffer cell, so the buffer stays as wide as the columns.
    if (editRow >= 0) buffer.resize(c + 1);
    endInsertColumns();
    return c;
}

void DataGridModel::removeCachedRow(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    cache.remove(row);
    endRemoveRows();
}

void DataGridModel::reorder(const std::vector<int> &order)
{
    const int n = cache.rows();
    // If the order's size does not match the row count, or there are fewer than two rows, the rows
    // stay as they are.
    if (int(order.size()) != n || n < 2) return;
    std::vector<int> place(static_cast<size_t>(n));
    // place is the inverse of order: with order {2,0,1}, place[2]=0, place[0]=1 and place[1]=2, so
    // the row now at 0 moves to 1.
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

void DataGridModel::replaceCache(DataGridCache &&rows)
{
    // The swap runs inside a model reset, so the views drop every index into the old rows.
    reset([&] {
        cache = std::move(rows);
        editRow = -1;
        buffer.clear();
        dirty = false;
    });
}

void DataGridModel::emitRowChanged(int row)
{
    // Rows outside the model, or a model with no columns, have no index range to report.
    if (row < 0 || columns.isEmpty() || row >= rowCount()) return;
    emit dataChanged(index(row, 0), index(row, int(columns.size()) - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

void DataGridModel::emitCellChanged(int row, int col)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columns.size()) return;
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

} // namespace kova
