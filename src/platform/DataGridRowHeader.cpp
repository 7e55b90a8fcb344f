/*
 * A vertical header that paints each section no wider than kRowMarkWidth, so the row marks stay at
 * its left however wide the header grows.
 */
#include "DataGridRowHeader.h"

#include "DataGridInternal.h"

#include <algorithm>

namespace kova {

DataGridRowHeader::DataGridRowHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
{
    // As the table view's own row headers.
    setSectionsClickable(true);
    setHighlightSections(true);
}

void DataGridRowHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, QRect(rect.x(), rect.y(), std::min(rect.width(), datagrid::kRowMarkWidth), rect.height()),
                              logicalIndex);
}

} // namespace kova
