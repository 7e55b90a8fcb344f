#pragma once
// The row headers of the DataGrid (its own files only).
#include <QHeaderView>

namespace kova {

// The row headers of the grid. With frozen columns the header is as wide as the row marks and
// the frozen columns together, and the frozen view lies over its right part: so the frozen view
// never covers the grid's own cells, and a scroll of the cells by one line moves their pixels
// instead of painting the whole view again. The marks are painted at the header's left.
class DataGridRowHeader : public QHeaderView {
public:
    explicit DataGridRowHeader(QWidget *parent);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

} // namespace kova
