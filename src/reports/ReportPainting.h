#pragma once
// Plain rows painted without laying them out. A plain row of a table whose rows are measured
// (ReportRows.h) is drawn from its cells, its place and its table's columns as Qt's document
// draws it: each cell's border, its background and its text, laid out line by line in the
// document's fonts at its column's width. A page of such rows then costs the drawing of its
// text, not the layout of a document.
//
// How Qt draws a kind of table (the width and colours of its borders, the cells' padding, the
// sides of its frame) is learned once for the process from Qt's drawing of sample rows in a
// table of that opening tag, and the samples painted here must come out as Qt drew them, figure
// for figure: otherwise the rows of such a table are left to Qt.
#include "ReportRows.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringView>
#include <QTextOption>
#include <vector>

class QPaintDevice;
class QPainter;

namespace kova {

class RowPainter {
public:
    // Learns how Qt draws the rows of tables opened by `openTag`, laid out in the font on the
    // device at the width; false (nothing painted here) when it cannot be learned or the samples
    // painted here differ from Qt's drawing of them.
    bool learn(const QString &openTag, const QFont &font, QPaintDevice *device, qreal width);

    // Whether the row's colours are ones painted here (#RRGGBB).
    static bool paints(const std::vector<PlainCell> &cells, QStringView rowBackground);
    // Paints a plain row whose cells' text runs from `top` to `bottom` (its content, as measured);
    // `lefts` and `widths`: where the lines of each column's cells begin and how wide they are.
    void paintRow(QPainter *painter, const std::vector<PlainCell> &cells, bool boldRow, QStringView rowBackground, qreal top,
                  qreal bottom, const std::vector<qreal> &lefts, const std::vector<qreal> &widths) const;
    // The sides of the table's frame (its left and right borders) from y0 to y1, for the columns
    // given.
    void paintSides(QPainter *painter, qreal y0, qreal y1, const std::vector<qreal> &lefts, const std::vector<qreal> &widths) const;

private:
    struct Side {
        qreal x = 0, width = 0; // x: from the columns' outer edge (rounded, as Qt rounds a cell's border)
        QColor color;
    };
    qreal edgeLeft(const std::vector<qreal> &lefts, const std::vector<qreal> &widths) const;
    qreal edgeRight(const std::vector<qreal> &lefts, const std::vector<qreal> &widths) const;
    QFont m_fonts[2]; // regular and bold, for the device
    QTextOption m_option;
    QColor m_text;
    qreal m_border = 0;   // of a cell
    QColor m_edges[4];    // left, top, right, bottom
    qreal m_padTop = 0;   // from the cell's top to its text
    qreal m_extra = 0;    // a cell's height beyond its text's
    qreal m_padLeft = 0, m_padRight = 0;
    qreal m_padScale = 0; // device pixels per HTML pixel of a cell's own left padding
    Side m_sides[2];      // the frame's left and right borders (width 0: none)
};

} // namespace kova
