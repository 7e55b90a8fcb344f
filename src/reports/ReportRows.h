#pragma once
// Plain rows of a report's table, measured without laying the document out. Most bands of a long
// report are one row of <td> cells holding plain text (with at most align, bgcolor, <b>, the
// row's font weight and a cell's left padding). Such a row's height follows from the number of
// lines of each cell at its column's width, counted with the font the document uses, and from the
// heights Qt gives rows of one, two and three lines, learned once per kind of table (its opening
// tag) from a small document. Anything else is laid out by Qt.
#include <QFont>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QTextOption>
#include <memory>
#include <utility>
#include <vector>

class QPaintDevice;
class QTextDocument;
class QTextTable;

namespace kova {

// The body's HTML laid out at the given width on the device, whole, on the calling thread.
std::unique_ptr<QTextDocument> layOutHtml(const QString &html, const QFont &font, QPaintDevice *device, qreal width);

// Top and bottom of the contents of each row of a table (document coordinates).
struct RowExtent {
    std::vector<qreal> top, bottom;
    std::vector<bool> joined; // no break before this row (a cell spans into it)
};
RowExtent rowExtents(QTextDocument *d, QTextTable *t);
// The left edge and the width of the lines of each column's cell in a row of a table whose cells
// span nothing; false when a cell spans.
bool cellColumns(QTextDocument *d, QTextTable *t, int row, std::vector<qreal> *left, std::vector<qreal> *width);

// One cell of a plain row, as written in the band.
struct PlainCell {
    enum Face : quint8 { Regular, Bold, Mixed }; // the text's, apart from the row's weight
    QStringView text;    // the content: text, <b>...</b> runs, <br>; entities and blanks not yet resolved
    int span = 1;        // colspan
    int padLeft = -1;    // style="padding-left:Npx" (HTML pixels); -1: the table's padding
    Face face = Regular;
    bool empty = false;  // no text at all
    bool trailingBlank = false; // blanks after its text, which the document keeps as one
    Qt::Alignment align; // align="left|right|center"; none when not given
    QStringView background; // bgcolor, as written; empty when not given
};

// The cells of a band that is one plain row; false for any other band. A plain row is one <tr>
// (bgcolor, style="font-weight:bold|normal") of <td> cells (align, bgcolor, colspan,
// style="padding-left:Npx") whose content is text of Latin-1 characters, with the entities of
// escaped text, runs of it in <b>, and <br> between words. `rowBackground`: the row's bgcolor, as
// written (empty when not given).
bool parsePlainRow(QStringView band, bool *boldRow, std::vector<PlainCell> *cells, QStringView *rowBackground = nullptr);

// A plain cell's text as the document holds it (blanks collapsed, entities resolved, a <br> as a
// line separator), and its runs in <b> (start, length) that are bolder than the row. `leading`:
// the length of the text before the first <b> or <br> (the cell's own text, which takes the
// cell's background behind it).
void plainCellText(const PlainCell &cell, bool boldRow, QString *text, std::vector<std::pair<int, int>> *boldRuns,
                   int *leading = nullptr);

// The heights Qt gives the rows of one kind of table in one font on one device.
struct RowHeights {
    enum Face { Regular, BoldTag, BoldRow };
    qreal gap = 0;                      // from a row's contents to the next row's
    qreal empty[2] = {};                // a cell without text: in a regular row, in a bold row
    qreal firstLine[3] = {}, nextLine[3] = {}; // by face
    qreal defaultPad = 0;               // the left padding of a cell without its own
    qreal padScale = 0;                 // device pixels per HTML pixel

    // Learned from rows of the table whose opening tag is given; false when Qt's rows do not
    // follow the simple rule this model relies on (then no row of such a table is measured).
    bool learn(const QString &openTag, const QFont &font, QPaintDevice *device, qreal width);
    // The height of a cell's lines; -1 for lines of mixed faces whose heights differ.
    qreal cell(PlainCell::Face face, int lines, bool boldRow) const;
    // The width of a cell's lines with the left padding given (HTML pixels), when the same
    // column's cells without their own padding have `width`.
    qreal paddedWidth(qreal width, int padLeft) const;
    // The widest letter a cell of `span` columns (the narrowest of them `narrowest` wide) may
    // hold without widening any of them: a cell's least width is its widest letter (the document
    // breaks a word anywhere when it does not fit), and Qt shares it out among its columns.
    qreal letterLimit(qreal narrowest, int span, int padLeft) const;
};

// The number of lines of cells' texts at a width, as the document lays them out.
class CellLines {
public:
    CellLines(const QFont &font, QPaintDevice *device);
    ~CellLines();
    CellLines(const CellLines &) = delete;
    CellLines &operator=(const CellLines &) = delete;
    // The lines of the cell's text (0 for none) at the width; -1 when the text is not certain to
    // keep its columns' widths (a letter wider than `letterLimit`, the narrowest of them). A word
    // wider than the width is broken where the document breaks it: anywhere.
    int lines(const PlainCell &cell, bool boldRow, qreal width, qreal letterLimit);

private:
    struct Face;
    Face &face(bool bold);
    QFont m_font;
    QPaintDevice *m_device;
    QTextOption m_option;
    std::unique_ptr<Face> m_faces[2];
    QString m_text; // the text being measured, blanks collapsed and entities resolved
    QString m_key;  // it, with its bold runs marked
    std::vector<std::pair<int, int>> m_runs; // its bold runs
};

} // namespace kova
