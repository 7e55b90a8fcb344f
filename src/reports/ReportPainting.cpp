/*
 * Paints a plain table row straight from its cells, and first checks that doing so reproduces Qt's
 * own drawing. learn() lays out a table of sample rows under the given opening tag and records
 * Qt's drawing of it on a Recorder. From those marks it reads the cell paddings, the border width
 * and colours, and the frame's sides. It then paints the same samples with paintRow() on a second
 * Recorder and returns true only when both mark lists agree, after the frame and heading.
 * paintRow() and paintSides() use the members learn() fills, so their output matches Qt's only
 * after learn() has returned true.
 */
#include "ReportPainting.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QStringList>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <climits>
#include <cmath>
#include <memory>

namespace kova {

namespace {

// What is drawn, as a page shows it: a rectangle filled in a colour, or a text in a font and
// colour with its baseline's start.
struct Mark {
    bool text = false;
    QRectF rect;
    QColor color;
    QString what, font;

    // Two marks are equal when their kind, colour, text and font match exactly and every rectangle
    // coordinate is within 1e-6. Small floating differences between Qt's layout and paintRow's
    // therefore still compare equal.
    bool operator==(const Mark &o) const
    {
        const auto near = [](qreal a, qreal b) { return std::abs(a - b) < 1e-6; };
        return text == o.text && near(rect.x(), o.rect.x()) && near(rect.y(), o.rect.y()) && near(rect.width(), o.rect.width()) &&
               near(rect.height(), o.rect.height()) && color == o.color && what == o.what && font == o.font;
    }
};

// A device that keeps what is drawn on it, at the resolution of another device. Anything but
// filled rectangles and text is noted as such.
class Recorder : public QPaintDevice {
public:
    // Takes the other device's logical DPI, so fonts and lengths resolve to the same pixel sizes
    // they would have on that device.
    explicit Recorder(const QPaintDevice *like) : m_dpiX(like->logicalDpiX()), m_dpiY(like->logicalDpiY()) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const std::vector<Mark> &marks() const { return m_engine.marks; }
    bool other() const { return m_engine.other; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return m_dpiY;
        case PdmWidth:
        case PdmHeight:
            // Reports a 1<<20-pixel square, so that no drawing of a report-sized table falls
            // outside the device.
            return 1 << 20;
        case PdmWidthMM:
        case PdmHeightMM:
            // Both millimetre sizes derive from the horizontal DPI; at 96 DPI this gives
            // int(1048576 * 25.4 / 96) = 277439.
            return int((1 << 20) * 25.4 / m_dpiX);
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    struct Engine : QPaintEngine {
        // AllFeatures tells QPainter the engine handles everything itself, so rectangles and text
        // arrive here as drawRects and drawTextItem calls rather than being emulated as paths or
        // images.
        Engine() : QPaintEngine(AllFeatures) {}
        std::vector<Mark> marks;
        bool other = false;
        QBrush brush;
        QPen pen;
        QTransform transform;
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        // Keeps only brush, pen and transform: the state a recorded rectangle or text needs.
        // Clips, hints and other state are ignored.
        void updateState(const QPaintEngineState &s) override
        {
            if (s.state() & DirtyBrush) brush = s.brush();
            if (s.state() & DirtyPen) pen = s.pen();
            if (s.state() & DirtyTransform) transform = s.transform();
        }
        void fill(const QRectF &r)
        {
            // A rectangle drawn with an outline or with a non-solid brush cannot be told apart by
            // colour alone. It flags other() but is still recorded with its mapped rectangle and
            // brush colour.
            if (pen.style() != Qt::NoPen || brush.style() != Qt::SolidPattern) other = true;
            marks.push_back({false, transform.mapRect(r), brush.color(), {}, {}});
        }
        void drawRects(const QRectF *r, int n) override
        {
            for (int i = 0; i < n; ++i) fill(r[i]);
        }
        void drawRects(const QRect *r, int n) override
        {
            for (int i = 0; i < n; ++i) fill(QRectF(r[i]));
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // A text mark holds its baseline start mapped to device coordinates as an empty-sized
            // rectangle, plus the pen colour, the item's text and the font's string form. Two
            // texts therefore match only when the font descriptions are identical.
            marks.push_back({true, QRectF(transform.map(p), QSizeF()), pen.color(), item.text(), item.font().toString()});
        }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { other = true; }
        void drawPath(const QPainterPath &) override { other = true; }
        void drawLines(const QLineF *, int) override { other = true; }
        void drawEllipse(const QRectF &) override { other = true; }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { other = true; }
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { other = true; }
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { other = true; }
    };
    // mutable because paintEngine() is const yet must hand out a writable engine.
    mutable Engine m_engine;
    const int m_dpiX, m_dpiY;
};

// A colour as the rows of the templates write it: #RRGGBB.
QColor rowColour(QStringView value)
{
    // Accepts exactly '#' followed by six hex digits: "#E0E0E0" gives a colour, while "#E0E",
    // "E0E0E0#" or a colour name give an invalid QColor.
    if (value.size() != 7 || value[0] != u'#') return {};
    for (qsizetype i = 1; i < 7; ++i) {
        const char16_t c = value[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return {};
    }
    return QColor::fromString(value);
}

// Sample rows of every kind a plain row may be: faces, alignment, entities, blanks, line breaks,
// a span, backgrounds of the row and of a cell, a cell's own padding, an empty cell, a text that
// wraps, a word wider than its column. Two columns, whose widths the heading gives.
const char *const kSampleRows[] = {
    "<tr><td>x</td><td align=\"right\">A&amp;B com   brancos &lt;e&gt; &quot;aspas&quot;</td></tr>",
    "<tr style=\"font-weight:bold\" bgcolor=\"#E0E0E0\"><td>Total</td><td align=\"center\">1.234,56</td></tr>",
    "<tr><td bgcolor=\"#F4F4F4\"><b>Grupo</b> com texto</td><td style=\"padding-left:20px\">Fornecimento de material de "
    "expediente, limpeza e conservação para as unidades de saúde da zona rural do município, conforme o termo de referência "
    "e as cláusulas do edital de licitação, com entrega parcelada ao longo do exercício e pagamento mensal</td></tr>",
    "<tr><td colspan=\"2\" align=\"right\">a<br>segunda linha<br>c</td></tr>",
    "<tr style=\"font-weight:normal\"><td></td><td align=\"left\">fim <b>negrito</b> e mais</td></tr>",
    "<tr bgcolor=\"#F0F0F0\"><td bgcolor=\"#FF0000\"><b>x</b></td><td style=\"padding-left:0px\" align=\"right\">y</td></tr>",
    "<tr bgcolor=\"#E0E0E0\"><td>a<br>b </td><td bgcolor=\"#FFFF80\">x <b>y</b> z</td></tr>",
    "<tr><td align=\"right\">abc   </td><td align=\"center\"><b>abc</b>\n</td></tr>",
};
// Number of border edges Qt draws per cell and per frame, in the order left, top, right, bottom.
constexpr int kEdges = 4;

} // namespace

bool RowPainter::paints(const std::vector<PlainCell> &cells, QStringView rowBackground)
{
    // An empty background means none, which is allowed; any other text must be a #RRGGBB colour,
    // otherwise the row is left to Qt.
    if (!rowBackground.isEmpty() && !rowColour(rowBackground).isValid()) return false;
    for (const PlainCell &c : cells)
        if (!c.background.isEmpty() && !rowColour(c.background).isValid()) return false;
    return true;
}

bool RowPainter::learn(const QString &openTag, const QFont &font, QPaintDevice *device, qreal width)
{
    QStringList sampleRows;
    for (const char *row : kSampleRows) sampleRows << QString::fromUtf8(row);
    {
        // A word half as wide again as the page, which the document breaks anywhere.
        const QString piece = QStringLiteral("PROCESSO-ADMINISTRATIVO/");
        const qreal advance = QFontMetricsF(QFont(font, device)).horizontalAdvance(piece);
        // Repeats the piece until it is one and a half times the width: for a width of 600 and an
        // advance of 200 it gives ceil(4.5) = 5 copies. A zero advance falls back to a single
        // copy.
        const int times = advance > 0 ? int(std::ceil(width * 1.5 / advance)) : 1;
        sampleRows << QStringLiteral("<tr><td>%1</td><td align=\"right\">%1</td></tr>").arg(piece.repeated(std::max(1, times)));
    }
    // The heading row fixes the column split at 40% and 60%. It is table row 0, so sample s sits
    // at table row s + 1.
    QString html = openTag + QStringLiteral("<thead><tr><th width=\"40%\"></th><th width=\"60%\"></th></tr></thead>");
    for (const QString &row : sampleRows) html += row;
    html += QStringLiteral("</table>");
    const std::unique_ptr<QTextDocument> d = layOutHtml(html, font, device, width);
    QTextTable *t = nullptr;
    // Takes the first table frame directly under the root frame; any deeper table is not searched.
    for (auto it = d->rootFrame()->begin(); !it.atEnd() && !t; ++it) t = qobject_cast<QTextTable *>(it.currentFrame());
    const int samples = int(sampleRows.size());
    // Rejects any layout other than the expected one, heading plus one row per sample in two
    // columns, since the row indexes below assume it.
    if (!t || t->rows() != samples + 1 || t->columns() != 2) return false;
    Recorder qt(device);
    {
        QPainter p(&qt);
        d->drawContents(&p);
    }
    const RowExtent rows = rowExtents(d.get(), t);
    std::vector<qreal> lefts, widths;
    // Fails on any drawing other than plain fills and text, because paintRow can only reproduce
    // those.
    if (qt.other() || !cellColumns(d.get(), t, 1, &lefts, &widths)) return false;
    for (int r = 0; r <= samples; ++r)
        if (!std::isfinite(rows.top[size_t(r)]) || !std::isfinite(rows.bottom[size_t(r)])) return false;

    // The cell of a background of its own (the third sample's first): its rectangle, and the
    // edges drawn just before it.
    const std::vector<Mark> &marks = qt.marks();
    const QColor ownFill = QColor::fromString(QStringLiteral("#F4F4F4"));
    qsizetype at = 0;
    while (at < qsizetype(marks.size()) && (marks[size_t(at)].text || marks[size_t(at)].color != ownFill)) ++at;
    if (at == qsizetype(marks.size())) return false;
    const QRectF cell = marks[size_t(at)].rect;
    // Table row 3 is the third sample: the heading is row 0.
    const int r = 3;
    // The paddings are differences between the recorded background rectangle and the measured text
    // extent and columns of that cell. For example, a text top at 54 inside a cell starting at 50
    // gives m_padTop = 4.
    m_padTop = rows.top[r] - cell.top();
    m_extra = cell.height() - (rows.bottom[r] - rows.top[r]);
    m_padLeft = lefts[0] - cell.left();
    m_padRight = cell.right() - (lefts[0] + widths[0]);
    m_border = 0;
    // Bordered tables draw the frame's four edges first, then each cell's before its background.
    if (t->format().border() > 0 && at >= kEdges && marks.size() > 2 * kEdges) {
        // In a bordered table each cell's four edges come just before its background, so the edge
        // four marks earlier is its left edge, and its width is the border.
        m_border = marks[size_t(at - kEdges)].rect.width();
        for (int e = 0; e < kEdges; ++e) m_edges[e] = marks[size_t(at - kEdges + e)].color;
        // The frame's sides stand as far from the first column's left edge and from the last
        // column's right edge as they do here.
        const qreal edges[2] = {edgeLeft(lefts, widths), edgeRight(lefts, widths)};
        for (int s = 0; s < 2; ++s) {
            // Marks 0 and 2 are the frame's left and right edges. Each offset is stored relative
            // to the rounded outer edge of the columns, so paintSides can place it for other
            // column positions.
            const Mark &m = marks[size_t(2 * s)];
            m_sides[s] = {m.rect.x() - edges[s], m.rect.width(), m.color};
        }
    }
    // A cell's own left padding: the second cell of that row begins its lines that far in.
    {
        const QTextBlock b = d->findBlock(t->cellAt(r, 1).firstPosition());
        // The cell's left edge is lefts[1] - m_padLeft, so `in` is the distance from that edge to
        // the text under padding-left:20px. A distance of 40 gives a scale of 2 device pixels per
        // HTML pixel.
        const qreal in = d->documentLayout()->blockBoundingRect(b).left() - (lefts[1] - m_padLeft);
        m_padScale = in / 20;
    }
    m_fonts[0] = QFont(font, device);
    m_fonts[1] = m_fonts[0];
    m_fonts[1].setBold(true);
    // The text option and colour are a fresh document's and palette's defaults, as an unstyled
    // document would use.
    m_option = QTextDocument().defaultTextOption();
    m_text = QPalette().color(QPalette::Text);

    // The samples painted here must be what Qt drew after the frame and the heading.
    Recorder mine(device);
    {
        QPainter p(&mine);
        std::vector<PlainCell> cells;
        bool bold = false;
        QStringView background;
        for (int s = 0; s < samples; ++s) {
            const QString &band = sampleRows[s];
            // parsePlainRow receives bold and background across samples, so the rows are parsed in
            // order, as a report would feed them.
            if (!parsePlainRow(band, &bold, &cells, &background) || !paints(cells, background)) return false;
            paintRow(&p, cells, bold, background, rows.top[size_t(s + 1)], rows.bottom[size_t(s + 1)], lefts, widths);
        }
    }
    // With a border, Qt first draws the frame's 4 edges, then each of the heading's two cells' 4
    // edges; paintRow does not draw these, so they are skipped in the comparison.
    const size_t skip = m_border > 0 ? kEdges + 2 * kEdges : 0; // the frame, the heading's two cells
    if (mine.other() || marks.size() != skip + mine.marks().size()) return false;
    // The mark counts are checked first, so std::equal cannot read past Qt's list.
    return std::equal(mine.marks().begin(), mine.marks().end(), marks.begin() + qsizetype(skip));
}

void RowPainter::paintRow(QPainter *p, const std::vector<PlainCell> &cells, bool boldRow, QStringView rowBackground, qreal top,
                          qreal bottom, const std::vector<qreal> &lefts, const std::vector<qreal> &widths) const
{
    const QColor rowFill = rowColour(rowBackground);
    // The cell's box is the measured text extent widened by the learned top padding and extra
    // height, one rectangle for all cells of the row.
    const qreal cellTop = top - m_padTop, cellHeight = bottom - top + m_extra;
    QString text;
    std::vector<std::pair<int, int>> runs;
    QList<QTextLayout::FormatRange> formats;
    int column = 0;
    for (const PlainCell &cell : cells) {
        const size_t first = size_t(column), last = size_t(column + cell.span - 1);
        column += cell.span;
        // A cell reaching past the known columns stops the row there; the cells before it are
        // already painted.
        if (last >= lefts.size()) return;
        // A spanning cell runs from its first column's cell edge to its last column's: with lefts
        // {10, 250}, widths {220, 330} and paddings of 4, a two-column span covers 6 to 584.
        const qreal left = lefts[first] - m_padLeft, right = lefts[last] + widths[last] + m_padRight;
        const QRectF box(left, cellTop, right - left, cellHeight);
        if (m_border > 0) {
            // The cell's border as Qt draws it: its rectangle widened by the border and rounded.
            const qreal b = m_border;
            // Moves the box's top-left out by the border and rounds to whole pixels, as Qt places
            // the border, so that recorded edges match to within 1e-6.
            const QRectF r(QRectF(box.left() - b, box.top() - b, box.width() + b, box.height() + b).toRect());
            const QRectF edges[kEdges] = {QRectF(r.left(), r.top(), b, r.bottom() + b - r.top()),
                                          QRectF(r.left() + b, r.top(), r.right() - r.left(), b),
                                          QRectF(r.right(), r.top() + b, b, r.bottom() - r.top() - b),
                                          QRectF(r.left() + b, r.bottom(), r.right() - r.left(), b)};
            // The current antialiasing hint is saved and restored afterwards, so only the edges
            // are drawn with it on.
            const bool smooth = p->testRenderHint(QPainter::Antialiasing);
            p->setRenderHint(QPainter::Antialiasing);
            for (int e = 0; e < kEdges; ++e) {
                p->setPen(Qt::NoPen);
                p->setBrush(m_edges[e]);
                p->drawRect(edges[e]);
            }
            p->setRenderHint(QPainter::Antialiasing, smooth);
        }
        const QColor own = rowColour(cell.background);
        // A cell's own colour wins over the row's; when neither is valid, nothing is filled.
        const QColor fill = own.isValid() ? own : rowFill;
        if (fill.isValid()) p->fillRect(box, fill);
        // An empty cell still gets its border and background but no text.
        if (cell.empty) continue;

        // The text laid out as the document lays out a cell's paragraph, at its column's width.
        int leading = 0;
        plainCellText(cell, boldRow, &text, &runs, &leading);
        // A negative padLeft means the cell set none, so it takes the learned padding. An own
        // padding of 20 HTML pixels at a scale of 2 puts the text 40 pixels in.
        const qreal pad = cell.padLeft < 0 ? m_padLeft : cell.padLeft * m_padScale;
        QTextLayout layout(text, m_fonts[boldRow ? 1 : 0]);
        QTextOption option = m_option;
        option.setAlignment(cell.align ? cell.align : Qt::AlignLeft);
        layout.setTextOption(option);
        formats.clear();
        // The cell's background behind its own text (before its first tag); the runs' faces.
        if (fill.isValid() && leading > 0) {
            QTextLayout::FormatRange f{0, leading, {}};
            f.format.setBackground(fill);
            formats.append(f);
        }
        for (const auto &[start, length] : runs) {
            QTextLayout::FormatRange f{start, length, {}};
            f.format.setFontWeight(QFont::Bold);
            formats.append(f);
        }
        if (!formats.isEmpty()) layout.setFormats(formats);
        // Lines wrap between the padded text start and the learned right padding.
        const qreal lineWidth = right - m_padRight - (left + pad);
        layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // With leading included, lines stack at the heights the document gives a paragraph,
            // keeping the wrapped lines aligned with the measured top and bottom.
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        p->setPen(m_text);
        // Drawn from the measured text top, not from the cell's top; the padding is already part
        // of the box.
        layout.draw(p, QPointF(left + pad, top));
    }
}

qreal RowPainter::edgeLeft(const std::vector<qreal> &lefts, const std::vector<qreal> &) const
{
    // The rounded outer left of the first column's cell border; paintRow rounds the border
    // rectangle the same way.
    return qRound(lefts.front() - m_padLeft - m_border);
}

qreal RowPainter::edgeRight(const std::vector<qreal> &lefts, const std::vector<qreal> &widths) const
{
    // The rounded right end of the last column's cell, where its right border edge begins.
    return qRound(lefts.back() + widths.back() + m_padRight);
}

void RowPainter::paintSides(QPainter *p, qreal y0, qreal y1, const std::vector<qreal> &lefts, const std::vector<qreal> &widths) const
{
    // Draws nothing for a table without border, an empty or reversed range, or columns whose lists
    // are empty or differ in size.
    if (m_border <= 0 || y1 <= y0 || lefts.empty() || lefts.size() != widths.size()) return;
    const bool smooth = p->testRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::Antialiasing);
    const qreal edges[2] = {edgeLeft(lefts, widths), edgeRight(lefts, widths)};
    for (int s = 0; s < 2; ++s) {
        p->setPen(Qt::NoPen);
        p->setBrush(m_sides[s].color);
        // Each side is offset from its rounded column edge by the learned distance, with the
        // learned width and colour, and spans y0 to y1.
        p->drawRect(QRectF(edges[s] + m_sides[s].x, y0, m_sides[s].width, y1 - y0));
    }
    p->setRenderHint(QPainter::Antialiasing, smooth);
}

} // namespace kova
