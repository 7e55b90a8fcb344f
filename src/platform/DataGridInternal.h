#pragma once
// What the DataGrid's own files share (the grid, its model, delegate, views and fill): row sizes
// and the formats' kinds. Not for other code: the grid's interface is DataGrid.h.
#include "DataGrid.h"
#include "Money.h"

#include <QVariant>
#include <optional>

namespace kova::datagrid {

constexpr int kRowHeight = 20;
// Width of the row marks (current row, row in edit, new-row line) at the left of each row.
constexpr int kRowMarkWidth = 24;

inline bool isMoneyFormat(GridFormat f) { return f == GridFormat::Standard || f == GridFormat::Fixed; }

inline bool isNumberFormat(GridFormat f) { return isMoneyFormat(f) || f == GridFormat::Integer; }

// A cell's amount; nothing for an empty cell or a text that is no amount.
inline std::optional<Money> moneyOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return std::nullopt;
    if (v.metaType().id() == QMetaType::QString) return Money::parse(v.toString());
    return Money::fromVariant(v);
}

} // namespace kova::datagrid
