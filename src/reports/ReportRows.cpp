#include "ReportRows.h"

#include "BoundedCache.h"

#include <QAbstractTextDocumentLayout>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace kova {

namespace {

// A copy of the font that shares no data with it. Laying text out copies the document's font
// over and over; were its family names shared by every thread, each copy would contend for the
// same reference counts and the threads would wait on one another.
QFont unsharedFont(const QFont &font)
{
    QStringList families;
    for (const QString &f : font.families()) families << QString(f.constData(), f.size());
    QFont own(font);
    own.setFamilies({}); // a different value, so that the font is copied first
    own.setFamilies(families);
    return own;
}

bool isHtmlBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Without the blanks HTML collapses at either end (a no-break space stays).
QStringView trimHtmlBlanks(QStringView s)
{
    while (!s.isEmpty() && isHtmlBlank(s.front())) s = s.mid(1);
    while (!s.isEmpty() && isHtmlBlank(s.back())) s.chop(1);
    return s;
}

void skipHtmlBlanks(QStringView s, qsizetype &i)
{
    while (i < s.size() && isHtmlBlank(s[i])) ++i;
}

// The literal (ASCII, any case) at i, which is then passed.
bool takeLiteral(QStringView s, qsizetype &i, QLatin1StringView literal)
{
    if (s.size() - i < literal.size() || s.mid(i, literal.size()).compare(literal, Qt::CaseInsensitive) != 0) return false;
    i += literal.size();
    return true;
}

// The attributes of a tag up to its '>' (passed), each given to `take`; false for anything that
// is not name="value" or that `take` refuses.
template <class Take> bool readAttributes(QStringView s, qsizetype &i, Take take)
{
    for (;;) {
        skipHtmlBlanks(s, i);
        if (i >= s.size()) return false;
        if (s[i] == u'>') {
            ++i;
            return true;
        }
        const qsizetype n = i;
        while (i < s.size() && (s[i].isLetter() || s[i] == u'-')) ++i;
        if (i == n) return false;
        const QStringView name = s.mid(n, i - n);
        skipHtmlBlanks(s, i);
        if (i >= s.size() || s[i] != u'=') return false;
        ++i;
        skipHtmlBlanks(s, i);
        if (i >= s.size() || (s[i] != u'"' && s[i] != u'\'')) return false;
        const QChar quote = s[i++];
        const qsizetype v = i;
        while (i < s.size() && s[i] != quote) ++i;
        if (i >= s.size()) return false;
        const QStringView value = s.mid(v, i - v);
        ++i;
        if (!take(name, value)) return false;
    }
}

// "property:value" with optional blanks and a final ';'.
bool styleIs(QStringView style, QLatin1StringView property, QStringView *value)
{
    style = trimHtmlBlanks(style);
    if (style.endsWith(u';')) style.chop(1);
    const qsizetype colon = style.indexOf(u':');
    if (colon < 0 || style.left(colon).trimmed().compare(property, Qt::CaseInsensitive) != 0) return false;
    *value = style.mid(colon + 1).trimmed();
    return true;
}

// The character of an entity of escaped text at i ('&'), which is then passed; none for others.
QChar takeEntity(QStringView s, qsizetype &i)
{
    static const struct {
        QLatin1StringView name;
        char16_t c;
    } kEntities[] = {{QLatin1StringView("&amp;"), u'&'},  {QLatin1StringView("&lt;"), u'<'},
                     {QLatin1StringView("&gt;"), u'>'},   {QLatin1StringView("&quot;"), u'"'},
                     {QLatin1StringView("&#39;"), u'\''}, {QLatin1StringView("&apos;"), u'\''}};
    for (const auto &e : kEntities)
        if (s.mid(i, e.name.size()) == e.name) {
            i += e.name.size();
            return QChar(e.c);
        }
    return QChar();
}

// A character the advance table holds, whose glyph the document's font has: Latin-1 without its
// controls and the soft hyphen (which breaks lines of its own).
bool isMeasured(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 0x20 && u <= 0xFF && !(u >= 0x7F && u < 0xA0) && u != 0xAD;
}

// Walks the content of a plain cell as the document holds it: blanks collapsed to one space
// (none at the start, nor at the end, nor around a line break), entities resolved. Calls
// visible(c, bold) for each character (a collapsed space comes as ' ' in the face of the blank
// it stands for) and lineBreak() for each <br>. False for anything a plain cell does not hold,
// or whose blanks could be taken either way (blanks on both sides of a tag).
template <class Visible, class LineBreak> bool walkCell(QStringView c, Visible visible, LineBreak lineBreak)
{
    bool bold = false, runText = false, any = false, afterBreak = false;
    bool pending = false, pendingBold = false;
    for (qsizetype k = 0; k < c.size();) {
        const QChar ch = c[k];
        if (ch == u'<') {
            const bool blankBefore = pending;
            if (takeLiteral(c, k, QLatin1StringView("<b>"))) {
                if (bold) return false;
                bold = true;
                runText = false;
            } else if (takeLiteral(c, k, QLatin1StringView("</b>"))) {
                if (!bold || !runText) return false;
                bold = false;
            } else if (takeLiteral(c, k, QLatin1StringView("<br>")) || takeLiteral(c, k, QLatin1StringView("<br/>")) ||
                       takeLiteral(c, k, QLatin1StringView("<br />"))) {
                if (!any || afterBreak || pending) return false;
                lineBreak();
                afterBreak = true;
                continue;
            } else {
                return false;
            }
            if (blankBefore && k < c.size() && isHtmlBlank(c[k])) return false;
            continue;
        }
        if (isHtmlBlank(ch)) {
            if (afterBreak) return false;
            if (any && !pending) pending = true, pendingBold = bold;
            ++k;
            continue;
        }
        QChar v = ch;
        if (ch == u'&') {
            v = takeEntity(c, k);
            if (v.isNull()) return false;
        } else {
            ++k;
        }
        if (!isMeasured(v)) return false;
        if (pending) visible(QChar(u' '), pendingBold);
        pending = afterBreak = false;
        visible(v, bold);
        any = true;
        runText = runText || bold;
    }
    return !bold && !afterBreak;
}

} // namespace

std::unique_ptr<QTextDocument> layOutHtml(const QString &html, const QFont &font, QPaintDevice *device, qreal width)
{
    auto d = std::make_unique<QTextDocument>();
    d->setUndoRedoEnabled(false);
    d->setDefaultFont(unsharedFont(font));
    d->setDocumentMargin(0);
    d->setHtml(html);
    // A null page size keeps the layout, created with the page device, from laying the document
    // out once at its natural width before it is laid out at the page's width.
    d->setPageSize(QSizeF(0, 0));
    d->documentLayout()->setPaintDevice(device);
    d->setTextWidth(width);
    // The whole document laid out now, on this thread: the layout would otherwise finish the
    // rest later, from a timer of the thread that made it.
    d->documentLayout()->documentSize();
    return d;
}

RowExtent rowExtents(QTextDocument *d, QTextTable *t)
{
    const qreal inf = std::numeric_limits<qreal>::infinity();
    const int rows = t->rows(), cols = t->columns();
    RowExtent e;
    e.top.assign(size_t(rows), inf);
    e.bottom.assign(size_t(rows), -inf);
    e.joined.assign(size_t(rows), false);
    QAbstractTextDocumentLayout *layout = d->documentLayout();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (!cell.isValid() || cell.row() != r || cell.column() != c) continue;
            const QRectF first = layout->blockBoundingRect(d->findBlock(cell.firstPosition()));
            const QRectF last = layout->blockBoundingRect(d->findBlock(cell.lastPosition()));
            const int lastRow = std::min(rows - 1, r + cell.rowSpan() - 1);
            e.top[size_t(r)] = std::min(e.top[size_t(r)], first.top());
            e.bottom[size_t(lastRow)] = std::max(e.bottom[size_t(lastRow)], last.bottom());
            for (int k = r + 1; k <= lastRow; ++k) e.joined[size_t(k)] = true;
        }
    }
    return e;
}

bool cellColumns(QTextDocument *d, QTextTable *t, int row, std::vector<qreal> *left, std::vector<qreal> *width)
{
    left->clear();
    width->clear();
    for (int c = 0; c < t->columns(); ++c) {
        const QTextTableCell cell = t->cellAt(row, c);
        if (!cell.isValid() || cell.row() != row || cell.column() != c || cell.rowSpan() != 1 || cell.columnSpan() != 1)
            return false;
        const QTextBlock b = d->findBlock(cell.firstPosition());
        if (!b.layout() || b.layout()->lineCount() < 1) return false;
        left->push_back(d->documentLayout()->blockBoundingRect(b).left());
        width->push_back(b.layout()->lineAt(0).width());
    }
    return true;
}

bool parsePlainRow(QStringView s, bool *boldRow, std::vector<PlainCell> *cells, QStringView *rowBackground)
{
    cells->clear();
    *boldRow = false;
    if (rowBackground) *rowBackground = {};
    qsizetype i = 0;
    skipHtmlBlanks(s, i);
    if (!takeLiteral(s, i, QLatin1StringView("<tr")) || i >= s.size() || !(isHtmlBlank(s[i]) || s[i] == u'>')) return false;
    const bool rowOk = readAttributes(s, i, [boldRow, rowBackground](QStringView name, QStringView value) {
        if (name.compare(QLatin1StringView("bgcolor"), Qt::CaseInsensitive) == 0) {
            if (rowBackground) *rowBackground = value;
            return true;
        }
        QStringView weight;
        if (name.compare(QLatin1StringView("style"), Qt::CaseInsensitive) != 0 ||
            !styleIs(value, QLatin1StringView("font-weight"), &weight))
            return false;
        if (weight.compare(QLatin1StringView("bold"), Qt::CaseInsensitive) == 0) *boldRow = true;
        else if (weight.compare(QLatin1StringView("normal"), Qt::CaseInsensitive) == 0) *boldRow = false;
        else return false;
        return true;
    });
    if (!rowOk) return false;
    for (;;) {
        skipHtmlBlanks(s, i);
        if (takeLiteral(s, i, QLatin1StringView("</tr>"))) break;
        if (!takeLiteral(s, i, QLatin1StringView("<td")) || i >= s.size() || !(isHtmlBlank(s[i]) || s[i] == u'>')) return false;
        PlainCell cell;
        const bool cellOk = readAttributes(s, i, [&cell](QStringView name, QStringView value) {
            if (name.compare(QLatin1StringView("bgcolor"), Qt::CaseInsensitive) == 0) {
                cell.background = value;
                return true;
            }
            if (name.compare(QLatin1StringView("colspan"), Qt::CaseInsensitive) == 0) {
                bool ok = false;
                cell.span = value.toInt(&ok);
                return ok && cell.span >= 1 && cell.span <= 999 && value.front().isDigit();
            }
            if (name.compare(QLatin1StringView("align"), Qt::CaseInsensitive) == 0) {
                if (value.compare(QLatin1StringView("left"), Qt::CaseInsensitive) == 0) cell.align = Qt::AlignLeft;
                else if (value.compare(QLatin1StringView("right"), Qt::CaseInsensitive) == 0) cell.align = Qt::AlignRight;
                else if (value.compare(QLatin1StringView("center"), Qt::CaseInsensitive) == 0) cell.align = Qt::AlignHCenter;
                else return false;
                return true;
            }
            QStringView pad;
            if (name.compare(QLatin1StringView("style"), Qt::CaseInsensitive) != 0 ||
                !styleIs(value, QLatin1StringView("padding-left"), &pad) || !pad.endsWith(QLatin1StringView("px")))
                return false;
            pad.chop(2);
            bool ok = false;
            const int px = pad.toInt(&ok);
            if (!ok || px < 0 || px > 9999 || pad.size() > 4 || !pad.front().isDigit()) return false;
            cell.padLeft = px;
            return true;
        });
        if (!cellOk) return false;
        const qsizetype end = s.indexOf(QLatin1StringView("</td>"), i, Qt::CaseInsensitive);
        if (end < 0) return false;
        const QStringView raw = s.mid(i, end - i), content = trimHtmlBlanks(raw);
        cell.trailingBlank = !content.isEmpty() && isHtmlBlank(raw.back());
        i = end + 5;
        bool regular = false, bold = false;
        if (!walkCell(content, [&](QChar, bool b) { (b ? bold : regular) = true; }, [] {})) return false;
        cell.empty = !regular && !bold;
        // An empty bold text leaves the cell's own format: not measured here.
        if (cell.empty && !content.isEmpty()) return false;
        cell.face = bold ? (regular ? PlainCell::Mixed : PlainCell::Bold) : PlainCell::Regular;
        cell.text = content;
        cells->push_back(cell);
    }
    skipHtmlBlanks(s, i);
    return i == s.size() && !cells->empty();
}

bool RowHeights::learn(const QString &openTag, const QFont &font, QPaintDevice *device, qreal width)
{
    // Rows of one, two and three lines of each face, empty cells, and a cell's own padding.
    static const char *const kRows[] = {
        "<tr><td></td></tr>",
        "<tr><td>x</td></tr>",
        "<tr><td>x<br>x</td></tr>",
        "<tr><td>x<br>x<br>x</td></tr>",
        "<tr><td><b>x</b></td></tr>",
        "<tr><td><b>x<br>x</b></td></tr>",
        "<tr><td><b>x<br>x<br>x</b></td></tr>",
        "<tr style=\"font-weight:bold\"><td></td></tr>",
        "<tr style=\"font-weight:bold\"><td>x</td></tr>",
        "<tr style=\"font-weight:bold\"><td>x<br>x</td></tr>",
        "<tr style=\"font-weight:bold\"><td>x<br>x<br>x</td></tr>",
        "<tr style=\"font-weight:normal\"><td>x</td></tr>",
        "<tr style=\"font-weight:normal\"><td></td></tr>",
        "<tr><td style=\"padding-left:0px\">x</td></tr>",
        "<tr><td style=\"padding-left:96px\">x</td></tr>",
        "<tr><td></td></tr>",
    };
    QString html = openTag;
    for (const char *r : kRows) html += QLatin1StringView(r);
    html += QLatin1StringView("</table>");
    const std::unique_ptr<QTextDocument> d = layOutHtml(html, font, device, width);
    QTextTable *t = nullptr;
    for (auto it = d->rootFrame()->begin(); !it.atEnd() && !t; ++it) t = qobject_cast<QTextTable *>(it.currentFrame());
    const int rows = int(std::size(kRows));
    if (!t || t->rows() != rows || t->columns() != 1) return false;
    const RowExtent e = rowExtents(d.get(), t);
    std::vector<qreal> h(static_cast<size_t>(rows)), w(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        if (!std::isfinite(e.top[size_t(r)]) || !std::isfinite(e.bottom[size_t(r)]) || e.joined[size_t(r)]) return false;
        h[size_t(r)] = e.bottom[size_t(r)] - e.top[size_t(r)];
        const QTextBlock b = d->findBlock(t->cellAt(r, 0).firstPosition());
        w[size_t(r)] = b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineAt(0).width() : -1;
        if (r > 0) {
            const qreal g = e.top[size_t(r)] - e.bottom[size_t(r - 1)];
            if (r == 1) gap = g;
            else if (g != gap) return false;
        }
    }
    const auto linear = [&h](int one, qreal *first, qreal *next) {
        *first = h[size_t(one)];
        *next = h[size_t(one + 1)] - h[size_t(one)];
        return *next > 0 && h[size_t(one + 2)] - h[size_t(one + 1)] == *next;
    };
    if (!linear(1, &firstLine[Regular], &nextLine[Regular]) || !linear(4, &firstLine[BoldTag], &nextLine[BoldTag]) ||
        !linear(8, &firstLine[BoldRow], &nextLine[BoldRow]))
        return false;
    empty[0] = h[0];
    empty[1] = h[7];
    if (h[11] != firstLine[Regular] || h[12] != empty[0]) return false;
    defaultPad = w[13] - w[1];
    padScale = (w[13] - w[14]) / 96;
    // A padding of whole HTML pixels must come to whole 64ths of a device pixel, as Qt keeps it.
    const qreal scaled = padScale * 64;
    if (w[1] <= 0 || defaultPad < 0 || padScale <= 0 || scaled != std::floor(scaled)) padScale = 0;
    return gap > 0;
}

qreal RowHeights::paddedWidth(qreal width, int padLeft) const
{
    if (padLeft < 0) return width;
    if (padScale <= 0) return -1;
    return width + defaultPad - padLeft * padScale;
}

qreal RowHeights::letterLimit(qreal narrowest, int span, int padLeft) const
{
    if (span == 1) return paddedWidth(narrowest, padLeft);
    if (padLeft >= 0 && padScale <= 0) return -1;
    const qreal pad = padLeft < 0 ? defaultPad : padLeft * padScale;
    return span * (narrowest + 2 * defaultPad) - defaultPad - pad;
}

// A face of the document's font: its advances, and the lines of texts already measured.
struct CellLines::Face {
    QFont font;
    float advance[256] = {};
    struct Width {
        qreal width;
        QHash<QString, int> lines;
    };
    std::vector<Width> widths;
};

CellLines::CellLines(const QFont &font, QPaintDevice *device) : m_font(font), m_device(device)
{
    // The option every block of a document is laid out with.
    m_option = QTextDocument().defaultTextOption();
}

CellLines::~CellLines() = default;

CellLines::Face &CellLines::face(bool bold)
{
    std::unique_ptr<Face> &f = m_faces[bold ? 1 : 0];
    if (f) return *f;
    f = std::make_unique<Face>();
    f->font = unsharedFont(m_font);
    f->font.setBold(bold);
    // The advances of the font's glyphs on the device, unkerned (kerning only narrows a text):
    // read once for the process.
    static BoundedCache<QString, std::array<float, 256>> known(64);
    const QString key = QStringLiteral("%1|%2|%3").arg(f->font.toString()).arg(m_device->logicalDpiX()).arg(m_device->logicalDpiY());
    if (const std::optional<std::array<float, 256>> kept = known.find(key)) {
        std::copy(kept->begin(), kept->end(), f->advance);
        return *f;
    }
    QString all;
    for (char16_t c = 0x20; c <= 0xFF; ++c) all += QChar(c);
    const QRawFont raw = QRawFont::fromFont(QFont(f->font, m_device));
    const QList<quint32> glyphs = raw.glyphIndexesForString(all);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances);
    for (qsizetype i = 0; i < all.size(); ++i)
        f->advance[all[i].unicode()] = i < advances.size() && glyphs[i] != 0 ? float(advances[i].x()) : std::numeric_limits<float>::infinity();
    std::array<float, 256> table;
    std::copy(std::begin(f->advance), std::end(f->advance), table.begin());
    known.keep(key, table);
    return *f;
}

int CellLines::lines(const PlainCell &cell, bool boldRow, qreal width, qreal letterLimit)
{
    if (cell.empty) return 0;
    if (width <= 0 || letterLimit <= 0) return -1;
    Face &regular = face(boldRow), &bold = face(true);
    // Each line's width without kerning (which only narrows a text) and the widest letter.
    qreal line = 0, widest = 0, longest = 0;
    int breaks = 0;
    walkCell(
        cell.text,
        [&](QChar c, bool b) {
            const qreal a = (b ? bold : regular).advance[c.unicode()];
            line += a;
            widest = std::max(widest, a);
        },
        [&] {
            ++breaks;
            longest = std::max(longest, line);
            line = 0;
        });
    longest = std::max(longest, line);
    // Room for what shaping may add to a text in a font that kerns it wider.
    const qreal margin = width / 128;
    if (!(widest <= letterLimit - margin)) return -1;
    if (longest <= width - margin) return breaks + 1;

    // Laid out as the document lays it out: its faces as formats, its breaks as line separators.
    plainCellText(cell, boldRow, &m_text, &m_runs);
    QList<QTextLayout::FormatRange> formats;
    m_key = m_text;
    for (auto run = m_runs.rbegin(); run != m_runs.rend(); ++run) {
        // The runs marked in the key: the same text in other faces is another text.
        m_key.insert(run->first + run->second, QChar(0x2));
        m_key.insert(run->first, QChar(0x1));
    }
    for (const auto &[start, length] : m_runs) {
        QTextLayout::FormatRange f;
        f.start = start;
        f.length = length;
        f.format.setFontWeight(QFont::Bold);
        formats.append(f);
    }
    auto w = std::find_if(regular.widths.begin(), regular.widths.end(), [width](const Face::Width &x) { return x.width == width; });
    if (w == regular.widths.end()) w = regular.widths.insert(regular.widths.end(), Face::Width{width, {}});
    if (const auto known = w->lines.constFind(m_key); known != w->lines.cend()) return *known;
    QTextLayout layout(m_text, regular.font, m_device);
    layout.setTextOption(m_option);
    layout.setFormats(formats);
    layout.beginLayout();
    int n = 0;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(width);
        ++n;
    }
    layout.endLayout();
    constexpr qsizetype kKept = 100000; // texts measured per width, beyond which the oldest go
    if (w->lines.size() >= kKept) w->lines.clear();
    w->lines.insert(m_key, n);
    return n;
}

void plainCellText(const PlainCell &cell, bool boldRow, QString *text, std::vector<std::pair<int, int>> *boldRuns, int *leading)
{
    text->clear();
    boldRuns->clear();
    bool tagged = false;
    int own = 0;
    walkCell(
        cell.text,
        [&](QChar c, bool b) {
            tagged = tagged || b;
            if (!tagged) ++own;
            if (b && !boldRow) {
                if (boldRuns->empty() || boldRuns->back().first + boldRuns->back().second != text->size())
                    boldRuns->emplace_back(int(text->size()), 0);
                ++boldRuns->back().second;
            }
            *text += c;
        },
        [&] {
            tagged = true;
            *text += QChar::LineSeparator;
        });
    if (cell.trailingBlank && !text->isEmpty()) {
        *text += u' ';
        if (!tagged) ++own;
    }
    if (leading) *leading = own;
}

qreal RowHeights::cell(PlainCell::Face face, int lines, bool boldRow) const
{
    if (lines == 0) return empty[boldRow ? 1 : 0];
    Face f = Regular;
    if (boldRow) {
        f = face == PlainCell::Bold ? BoldTag : BoldRow;
    } else if (face == PlainCell::Bold) {
        f = BoldTag;
    } else if (face == PlainCell::Mixed && (firstLine[Regular] != firstLine[BoldTag] || nextLine[Regular] != nextLine[BoldTag])) {
        return -1; // a line's height would depend on its faces
    }
    return firstLine[f] + (lines - 1) * nextLine[f];
}

} // namespace kova
