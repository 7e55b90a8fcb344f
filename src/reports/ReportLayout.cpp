#include "ReportLayout.h"

#include "BoundedCache.h"
#include "ReportPainting.h"
#include "ReportRows.h"
#include "WorkerPool.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace kova {

namespace {

// Characters of HTML per batch: large enough that the heading repeated per batch costs little,
// small enough that the rich-text import stays linear.
constexpr qsizetype kBatchChars = 24 * 1024;
constexpr qreal kEpsilon = 0.01;
// The top-level table after a band is a nested one's.
constexpr quint32 kNested = std::numeric_limits<quint32>::max();
// How long advance() places batches before it returns (milliseconds).
constexpr qint64 kAdvanceMs = 8;
const qreal kNone = std::numeric_limits<qreal>::quiet_NaN();

bool gMeasuring = true;
bool gPainting = true;
// The skeletons' documents a layout keeps laid out to paint its pages.
constexpr size_t kSkeletonDocs = 4;

// Calls tag(start, end, closing, name) for every tag of the HTML (comments skipped), start at its
// '<' and end at its '>'; tag() may move end further to skip what follows.
template <class Tag> void forEachTag(const QString &html, Tag tag)
{
    qsizetype i = 0;
    while ((i = html.indexOf(u'<', i)) >= 0) {
        qsizetype end = html.indexOf(u'>', i);
        if (end < 0) break;
        if (QStringView(html).mid(i, 4) == QLatin1StringView("<!--")) {
            const qsizetype close = html.indexOf(QLatin1StringView("-->"), i);
            if (close < 0) break;
            i = close + 3;
            continue;
        }
        qsizetype n = i + 1;
        const bool closing = n < end && html[n] == u'/';
        if (closing) ++n;
        qsizetype k = n;
        while (k < end && html[k].isLetterOrNumber()) ++k;
        tag(i, end, closing, QStringView(html).mid(n, k - n));
        i = end + 1;
    }
}

// Follows the <table>, </table> and <thead> tags of one band: the top-level table open after it,
// its opening tag and heading rows. Each top-level table opened gets the next number, and its
// opening tag is kept.
template <class TableState> void scanTables(const QString &html, TableState *s, std::vector<QString> *openTags)
{
    forEachTag(html, [&](qsizetype i, qsizetype &end, bool closing, QStringView name) {
        if (name.compare(u"table", Qt::CaseInsensitive) == 0) {
            if (closing) {
                if (s->depth > 0 && --s->depth == 0) {
                    s->openTag.clear();
                    s->heading.clear();
                }
            } else if (s->depth++ == 0) {
                s->openTag = html.mid(i, end - i + 1);
                s->heading.clear();
                ++s->serial;
                openTags->push_back(s->openTag);
            }
        } else if (!closing && s->depth == 1 && name.compare(u"thead", Qt::CaseInsensitive) == 0) {
            const qsizetype close = html.indexOf(QLatin1StringView("</thead>"), end, Qt::CaseInsensitive);
            if (close >= 0) {
                s->heading = html.mid(i, close + 8 - i);
                end = close + 7;
            }
        }
    });
}

// Where given places of an HTML text stand among its top-level tables: for each offset (in
// increasing order), the top-level table open there (from 0, -1 for none) and the rows it had
// before it; and each top-level table's rows.
struct RowScan {
    std::vector<int> tableAt, rowAt;
    std::vector<int> rowsOf;
};

RowScan scanRows(const QString &html, const std::vector<qsizetype> &offsets)
{
    RowScan s;
    s.tableAt.reserve(offsets.size());
    s.rowAt.reserve(offsets.size());
    int depth = 0;
    size_t q = 0;
    const auto answer = [&](qsizetype upTo) {
        for (; q < offsets.size() && offsets[q] <= upTo; ++q) {
            s.tableAt.push_back(depth > 0 ? int(s.rowsOf.size()) - 1 : -1);
            s.rowAt.push_back(depth > 0 ? s.rowsOf.back() : 0);
        }
    };
    forEachTag(html, [&](qsizetype i, qsizetype &, bool closing, QStringView name) {
        answer(i);
        if (name.compare(u"table", Qt::CaseInsensitive) == 0) {
            if (closing) depth = std::max(0, depth - 1);
            else if (depth++ == 0) s.rowsOf.push_back(0);
        } else if (!closing && depth == 1 && name.compare(u"tr", Qt::CaseInsensitive) == 0) {
            ++s.rowsOf.back();
        }
    });
    answer(std::numeric_limits<qsizetype>::max());
    return s;
}

// A plain row without text, of so many cells: it stands for a run of plain rows.
QString placeholderRow(int cells)
{
    QString row = QStringLiteral("<tr>");
    for (int c = 0; c < cells; ++c) row += QLatin1StringView("<td></td>");
    return row + QLatin1StringView("</tr>");
}

// The columns a plain row's cells take.
int spannedColumns(const std::vector<PlainCell> &cells)
{
    int n = 0;
    for (const PlainCell &c : cells) n += c.span;
    return n;
}

QList<QTextTable *> topLevelTables(QTextDocument *d)
{
    QList<QTextTable *> tables;
    for (auto it = d->rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto *t = qobject_cast<QTextTable *>(it.currentFrame())) tables << t;
    return tables;
}

// What is learned of a kind of table (its opening tag) in a font on a page of a width, once for
// the process: a layout keeps it while it lives (null: it could not be learned, and rows of such a
// table are not measured, or not painted).
template <class Learned>
const Learned *learnedOnce(QHash<QString, std::shared_ptr<Learned>> &kept, const QString &openTag, const QFont &font, QPaintDevice *device,
                           qreal width)
{
    if (const auto it = kept.constFind(openTag); it != kept.cend()) return it->get();
    static BoundedCache<QString, std::shared_ptr<Learned>> learned(64);
    const QString key = QStringLiteral("%1|%2|%3|%4|").arg(font.toString()).arg(device->logicalDpiX()).arg(device->logicalDpiY()).arg(width) + openTag;
    std::shared_ptr<Learned> l;
    if (std::optional<std::shared_ptr<Learned>> known = learned.find(key)) {
        l = std::move(*known);
    } else {
        l = std::make_shared<Learned>();
        if (!l->learn(openTag, font, device, width)) l.reset();
        learned.keep(key, l);
    }
    kept.insert(openTag, l);
    return l.get();
}

} // namespace

// The top-level items of a laid-out batch: tables with their rows, other frames, paragraphs
// with their lines.
struct ReportLayout::Flow {
    struct Table {
        qreal top = 0, bottom = 0;
        int headingRows = 0;
        RowExtent rows;
    };
    struct Item {
        int table = -1;     // a table (its index), else a frame or a paragraph
        bool block = false; // a paragraph
        qreal top = 0;
        std::vector<qreal> lines; // a paragraph's lines after its first
    };
    std::vector<Item> items;
    std::vector<Table> tables;
    qreal height = 0;

    explicit Flow(QTextDocument *d = nullptr)
    {
        if (!d) return;
        QAbstractTextDocumentLayout *layout = d->documentLayout();
        height = layout->documentSize().height();
        for (auto it = d->rootFrame()->begin(); !it.atEnd(); ++it) {
            Item item;
            if (QTextFrame *f = it.currentFrame()) {
                const QRectF box = layout->frameBoundingRect(f);
                item.top = box.top();
                if (auto *t = qobject_cast<QTextTable *>(f)) {
                    item.table = int(tables.size());
                    tables.push_back({box.top(), box.bottom(), t->format().headerRowCount(), rowExtents(d, t)});
                }
            } else {
                const QTextBlock b = it.currentBlock();
                const QRectF r = layout->blockBoundingRect(b);
                item.block = true;
                item.top = r.top();
                if (QTextLayout *tl = b.layout())
                    for (int l = 1; l < tl->lineCount(); ++l) item.lines.push_back(r.top() + tl->lineAt(l).y());
            }
            items.push_back(std::move(item));
        }
    }

    // Moves everything after the item down by `by`.
    void shiftAfter(size_t item, qreal by)
    {
        for (size_t i = item + 1; i < items.size(); ++i) {
            Item &it = items[i];
            it.top += by;
            for (qreal &l : it.lines) l += by;
            if (it.table >= 0) {
                Table &t = tables[size_t(it.table)];
                t.top += by;
                t.bottom += by;
                for (qreal &y : t.rows.top) y += by;
                for (qreal &y : t.rows.bottom) y += by;
            }
        }
        height += by;
    }
};

// A batch's rest laid out with a placeholder row for each run of plain rows: its flow, and the
// content widths of the columns of the plain rows' table (none when they depend on its text).
struct ReportLayout::Skeleton {
    bool ok = false;
    Flow flow;
    std::vector<qreal> lefts, widths; // of the lines of each column's cells
    QString html;                     // laid out again to paint the pages of its batches
};

void ReportLayout::setMeasuring(bool on) { gMeasuring = on; }
void ReportLayout::setPainting(bool on) { gPainting = on; }

QString ReportLayout::batchHtml(const BatchPlan &b, qsizetype from, qsizetype to) const
{
    if (from < 0) from = b.first, to = b.last;
    qsizetype size = b.prefix.size() + 8;
    for (qsizetype i = b.first; i < b.last; ++i) size += m_bands[size_t(i)].size();
    QString html;
    html.reserve(size);
    html += b.prefix;
    for (qsizetype i = b.first; i < b.last; ++i)
        if (!(b.measured && m_plain[size_t(i)] && (i < from || i >= to))) html += m_bands[size_t(i)];
    if (b.continues) html += QStringLiteral("</table>");
    return html;
}

// Where a batch may break, from its flow. Its heading slices name the batch itself (doc 0); the
// caller renumbers them.
ReportLayout::Breaks ReportLayout::breaksOf(const Flow &flow, bool continued, bool continues)
{
    Breaks out;
    QList<Break> &breaks = out.breaks;
    qreal flowEnd = flow.height;
    const auto addBreak = [&breaks](qreal y, const Slice &heading) {
        if (breaks.isEmpty() || y > breaks.last().y + kEpsilon) breaks.append({y, heading});
    };
    const int lastTable = int(flow.tables.size()) - 1;
    bool started = !continued;
    if (started) addBreak(0, {});
    for (const Flow::Item &item : flow.items) {
        if (item.table >= 0) {
            const Flow::Table &t = flow.tables[size_t(item.table)];
            const RowExtent &e = t.rows;
            const int rows = int(e.top.size());
            const int headingRows = std::clamp(t.headingRows, 0, rows);
            qreal gap = 0;
            for (int r = rows - 1; r >= 1 && gap <= 0; --r)
                if (std::isfinite(e.top[size_t(r)]) && std::isfinite(e.bottom[size_t(r - 1)]))
                    gap = e.top[size_t(r)] - e.bottom[size_t(r - 1)];
            const auto cutBefore = [&](int r) { return (e.bottom[size_t(r - 1)] + e.top[size_t(r)]) / 2; };
            const auto canCut = [&](int r) {
                return r >= 1 && r < rows && !e.joined[size_t(r)] && std::isfinite(e.top[size_t(r)]) &&
                       std::isfinite(e.bottom[size_t(r - 1)]);
            };
            Slice heading;
            if (headingRows > 0 && canCut(headingRows)) heading = {0, t.top, cutBefore(headingRows), 0, true};
            if (continued && item.table == 0) {
                // Continues the previous batch's table: its heading was drawn there.
                started = true;
                const int from = headingRows > 0 ? headingRows : 0;
                addBreak(from > 0 && canCut(from) ? cutBefore(from) : (std::isfinite(e.top[0]) ? e.top[0] - gap / 2 : t.top),
                         heading);
            } else if (started) {
                addBreak(t.top, {});
            }
            // Between body rows; the heading stays with the first body row.
            for (int r = std::max(1, headingRows + 1); r < rows; ++r)
                if (canCut(r)) addBreak(cutBefore(r), heading);
            if (continues && item.table == lastTable) {
                flowEnd = std::isfinite(e.bottom[size_t(rows - 1)]) ? e.bottom[size_t(rows - 1)] + gap / 2 : t.bottom;
                break;
            }
        } else if (!item.block) {
            if (started) addBreak(item.top, {});
        } else if (started) {
            // A paragraph may break between its lines.
            addBreak(item.top, {});
            for (qreal y : item.lines) addBreak(y, {});
        }
    }
    out.flowEnd = flowEnd;
    return out;
}

ReportLayout::ReportLayout(const QStringList &bands, const QFont &font, QPaintDevice *device, qreal width, qreal height,
                           bool complete)
    : m_font(font), m_device(device), m_width(width), m_height(height), m_measuring(gMeasuring), m_painting(gPainting)
{
    newPage();
    m_complete = false;
    append(bands, complete);
}

ReportLayout::~ReportLayout()
{
    cancel();
    endPrinting();
}

// Ends the batch being formed before band `last`; a table open there is closed, and opened again
// by the next batch.
void ReportLayout::closeBatch(qsizetype last, bool continues)
{
    m_batches.push_back({m_batchStart, last, std::move(m_batchPrefix), m_batchContinued, continues});
    m_batchStart = last;
    m_batchChars = 0;
    m_batchOpen = false;
    m_closePending = false;
}

void ReportLayout::append(const QStringList &bands, bool complete)
{
    for (const QString &band : bands) {
        const qsizetype i = qsizetype(m_bands.size());
        if (m_closePending) closeBatch(i, m_pendingContinues);
        if (!m_batchOpen) {
            // A table open here is opened again, with its heading, by the batch that begins here.
            m_batchOpen = true;
            m_batchContinued = m_table.depth == 1;
            m_batchPrefix = m_batchContinued ? m_table.openTag + m_table.heading : QString();
            m_batchChars = m_batchPrefix.size();
        }
        m_bands.push_back(band);
        m_batchChars += band.size();
        scanTables(band, &m_table, &m_openTags);
        m_bandTable.push_back(m_table.depth == 0 ? 0 : m_table.depth == 1 ? m_table.serial : kNested);
        if (m_table.depth <= 1 && m_batchChars >= kBatchChars) {
            m_closePending = true;
            m_pendingContinues = m_table.depth == 1;
        }
    }
    m_plain.resize(m_bands.size(), 0);
    m_rowIndex.resize(m_bands.size(), -1);
    m_rowTop.resize(m_bands.size(), kNone);
    m_rowBottom.resize(m_bands.size(), kNone);
    m_rowCut.resize(m_bands.size(), kNone);
    if (!complete) return;
    // The last batch leaves nothing open.
    if (m_batchStart < qsizetype(m_bands.size())) closeBatch(qsizetype(m_bands.size()), false);
    m_complete = true;
}

// What identifies a layout of the HTML by this layout's font and page, for what the process keeps.
QByteArray ReportLayout::layoutKey(const QString &what, const QString &html) const
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QStringLiteral("%1|%2|%3|%4|").arg(m_font.toString()).arg(m_device->logicalDpiX()).arg(m_device->logicalDpiY()).arg(m_width).toUtf8());
    h.addData(what.toUtf8());
    h.addData(QByteArrayView(reinterpret_cast<const char *>(html.constData()), html.size() * qsizetype(sizeof(QChar))));
    return h.result();
}

// The heights of the rows of a kind of table, learned once for the process (by the table's
// opening tag, the font and the page), kept by the layout while it lives.
const RowHeights *ReportLayout::rowHeightsOf(const QString &openTag)
{
    return learnedOnce(m_heights, openTag, m_font, m_device, m_width);
}

// A batch's skeleton laid out; kept for the process, by its HTML, the font and the page (the
// batches that continue a table repeat theirs, and a report opened again its first).
std::shared_ptr<const ReportLayout::Skeleton> ReportLayout::skeletonOf(const QString &html, int table, int placeholderRow)
{
    static BoundedCache<QByteArray, std::shared_ptr<const Skeleton>> known(256);
    const QByteArray key = layoutKey(QStringLiteral("%1|%2|").arg(table).arg(placeholderRow), html);
    if (std::optional<std::shared_ptr<const Skeleton>> kept = known.find(key)) return std::move(*kept);
    auto s = std::make_shared<Skeleton>();
    std::unique_ptr<QTextDocument> d = layOutHtml(html, m_font, m_device, m_width);
    s->flow = Flow(d.get());
    const QList<QTextTable *> tables = topLevelTables(d.get());
    if (table >= 0 && table < tables.size() && placeholderRow < tables[table]->rows()) {
        QTextTable *t = tables[table];
        // Columns that all take a share of the width, whose widths no text has changed: those of
        // the same table without text.
        const QList<QTextLength> constraints = t->format().columnWidthConstraints();
        qreal percent = 0;
        bool shares = constraints.size() == t->columns();
        for (const QTextLength &c : constraints) {
            shares = shares && c.type() == QTextLength::PercentageLength;
            percent += c.rawValue();
        }
        std::vector<qreal> pureLeft, pureWidths;
        if (shares && percent <= 100 + 1e-9 && cellColumns(d.get(), t, placeholderRow, &s->lefts, &s->widths)) {
            const std::unique_ptr<QTextDocument> pure = layOutHtml(QString(), m_font, m_device, m_width);
            QTextTable *empty = QTextCursor(pure.get()).insertTable(1, t->columns(), t->format());
            pure->documentLayout()->documentSize();
            s->ok = cellColumns(pure.get(), empty, 0, &pureLeft, &pureWidths) && pureLeft == s->lefts && pureWidths == s->widths;
        }
    }
    if (s->ok) s->html = html;
    known.keep(key, s);
    if (s->ok && m_painting) {
        // Kept to paint the first pages of its batch (documents stay with the layout's thread).
        if (m_skeletonDocs.size() >= kSkeletonDocs) m_skeletonDocs.pop_back();
        m_skeletonDocs.emplace_front(s, std::move(d));
    }
    return s;
}

// The painter of the plain rows of a kind of table, learned once for the process (by the
// table's opening tag, the font and the page), kept by the layout while it lives.
const RowPainter *ReportLayout::painterOf(const QString &openTag)
{
    return learnedOnce(m_painters, openTag, m_font, m_device, m_width);
}

// The skeleton's document laid out, kept while the pages around are painted.
QTextDocument *ReportLayout::skeletonDoc(const std::shared_ptr<const Skeleton> &skeleton) const
{
    for (auto it = m_skeletonDocs.begin(); it != m_skeletonDocs.end(); ++it) {
        if (it->first != skeleton) continue;
        if (it != m_skeletonDocs.begin()) m_skeletonDocs.splice(m_skeletonDocs.begin(), m_skeletonDocs, it);
        return m_skeletonDocs.front().second.get();
    }
    if (m_skeletonDocs.size() >= kSkeletonDocs) m_skeletonDocs.pop_back();
    m_skeletonDocs.emplace_front(skeleton, layOutHtml(skeleton->html, m_font, m_device, m_width));
    return m_skeletonDocs.front().second.get();
}

// The breaks of a batch whose plain rows are measured instead of laid out; false when the batch
// has none, or when what Qt makes of the rest leaves any doubt (it is then laid out whole).
bool ReportLayout::measuredBreaks(BatchPlan &plan, Breaks *out)
{
    if (!m_lines) m_lines = std::make_unique<CellLines>(m_font, m_device);
    // The batch with a placeholder for each run of plain rows, all of one table; marks of where
    // the runs and the other bands begin in it.
    struct Mark {
        qsizetype at;
        qsizetype first, last; // bands [first, last]
        bool run;
        bool real = false; // its last row, which ends its table, follows its placeholder
    };
    std::vector<Mark> marks;
    std::vector<PlainCell> cells;
    quint32 table = 0;
    int columns = -1;
    bool boldRow = false, anyRun = false;
    for (qsizetype k = plan.first; k < plan.last; ++k) {
        const quint32 around = k > 0 ? m_bandTable[size_t(k - 1)] : 0;
        const bool plain = around != 0 && around != kNested && m_bandTable[size_t(k)] == around &&
                           (table == 0 || table == around) && parsePlainRow(m_bands[size_t(k)], &boldRow, &cells) &&
                           (columns < 0 || spannedColumns(cells) == columns);
        if (plain) {
            table = around;
            columns = spannedColumns(cells);
            anyRun = true;
            if (!marks.empty() && marks.back().run && marks.back().last == k - 1) marks.back().last = k;
            else marks.push_back({0, k, k, true});
        } else {
            marks.push_back({0, k, k, false});
        }
    }
    // A run keeps the blanks around its rows, and the text of a row that ends its table: what
    // follows a table depends on them (Qt makes a paragraph of the blanks after a row with text).
    QString html = plan.prefix;
    for (size_t i = 0; i < marks.size(); ++i) {
        Mark &m = marks[i];
        m.at = html.size();
        if (!m.run) {
            html += m_bands[size_t(m.first)];
            continue;
        }
        m.real = i + 1 < marks.size() ? m_bandTable[size_t(marks[i + 1].first)] != table : !plan.continues;
        const QString &first = m_bands[size_t(m.first)], &last = m_bands[size_t(m.last)];
        qsizetype lead = 0, lastLead = 0, trail = last.size();
        while (lead < first.size() && first[lead].isSpace()) ++lead;
        while (lastLead < last.size() && last[lastLead].isSpace()) ++lastLead;
        while (trail > lastLead && last[trail - 1].isSpace()) --trail;
        html += QStringView(first).left(lead);
        m.at = html.size();
        html += placeholderRow(columns);
        html += m.real ? QStringView(last).mid(lastLead) : QStringView(last).mid(trail);
    }
    if (!anyRun) return false;
    if (plan.continues) html += QStringLiteral("</table>");
    std::vector<qsizetype> offsets;
    offsets.reserve(marks.size());
    for (const Mark &m : marks) offsets.push_back(m.at);
    const RowScan scan = scanRows(html, offsets);
    int ordinal = -1, firstRun = -1;
    for (size_t m = 0; m < marks.size(); ++m) {
        if (!marks[m].run) continue;
        if (firstRun < 0) firstRun = int(m), ordinal = scan.tableAt[m];
        if (scan.tableAt[m] != ordinal || ordinal < 0) return false;
    }
    const std::shared_ptr<const Skeleton> skeleton = skeletonOf(html, ordinal, scan.rowAt[size_t(firstRun)]);
    const Skeleton *sk = skeleton.get();
    const RowHeights *heights = rowHeightsOf(m_openTags[size_t(table - 1)]);
    if (!sk->ok || !heights || size_t(ordinal) >= sk->flow.tables.size() || int(sk->widths.size()) != columns) return false;
    const Flow::Table &ft = sk->flow.tables[size_t(ordinal)];
    const int rows = int(ft.rows.top.size());
    if (rows != scan.rowsOf[size_t(ordinal)]) return false;

    // The rows of the table with the runs in place of their placeholders, and what moves below.
    std::vector<int> runAt(size_t(rows), -1), mergedOf(size_t(rows), -1);
    for (size_t m = 0; m < marks.size(); ++m)
        if (marks[m].run) runAt[size_t(scan.rowAt[m])] = int(m);
    RowExtent merged;
    const qsizetype bands = plan.last - plan.first;
    std::vector<int> index(size_t(bands), -1);
    qreal delta = 0;
    // The runs to paint: each from the cut above its first row to the cut below its last painted
    // one; the skeleton's rows around a placeholder must lie a gap apart, as the rows do, for the
    // pieces of the skeleton drawn around a run to end where pages end.
    const qreal half = heights->gap / 2;
    const auto apart = [&](int upper) {
        return upper < 0 || upper + 1 >= rows || std::abs(ft.rows.top[size_t(upper + 1)] - ft.rows.bottom[size_t(upper)] - heights->gap) < kEpsilon;
    };
    bool paintable = m_painting;
    std::vector<Run> runs;
    QStringView background;
    for (int r = 0; r < rows; ++r) {
        mergedOf[size_t(r)] = int(merged.top.size());
        const int run = runAt[size_t(r)];
        if (run < 0) {
            merged.top.push_back(ft.rows.top[size_t(r)] + delta);
            merged.bottom.push_back(ft.rows.bottom[size_t(r)] + delta);
            merged.joined.push_back(ft.rows.joined[size_t(r)]);
            continue;
        }
        // The placeholder: a row of its own, of the height of a row of empty cells; the run's last
        // row after it, when it ends its table, of the height measured for it.
        const bool real = marks[size_t(run)].real;
        const int end = r + (real ? 1 : 0);
        if (end >= rows || ft.rows.joined[size_t(r)] || (end + 1 < rows && ft.rows.joined[size_t(end + 1)]) ||
            (real && ft.rows.joined[size_t(end)]) || ft.rows.bottom[size_t(r)] - ft.rows.top[size_t(r)] != heights->empty[0])
            return false;
        qreal top = ft.rows.top[size_t(r)] + delta;
        Run painted;
        painted.before = delta;
        painted.from = top - half;
        painted.first = marks[size_t(run)].first;
        painted.last = marks[size_t(run)].last - (real ? 1 : 0); // a real last row is the skeleton's
        paintable = paintable && apart(r - 1) && apart(r);
        for (qsizetype k = marks[size_t(run)].first; k <= marks[size_t(run)].last; ++k) {
            parsePlainRow(m_bands[size_t(k)], &boldRow, &cells, &background);
            paintable = paintable && RowPainter::paints(cells, background);
            qreal height = 0;
            int column = 0;
            for (const PlainCell &cell : cells) {
                // A cell's lines span its columns; its words must fit the narrowest of them.
                const size_t first = size_t(column), last = size_t(column + cell.span - 1);
                column += cell.span;
                const qreal width = sk->lefts[last] + sk->widths[last] - sk->lefts[first];
                const qreal narrowest = *std::min_element(sk->widths.begin() + qsizetype(first), sk->widths.begin() + qsizetype(last) + 1);
                const int lines = m_lines->lines(cell, boldRow, heights->paddedWidth(width, cell.padLeft),
                                                 heights->letterLimit(narrowest, cell.span, cell.padLeft));
                const qreal h = lines < 0 ? -1 : heights->cell(cell.face, lines, boldRow);
                if (h < 0) return false;
                height = std::max(height, h);
            }
            index[size_t(k - plan.first)] = int(merged.top.size());
            merged.top.push_back(top);
            merged.bottom.push_back(top + height);
            merged.joined.push_back(false);
            top += height + heights->gap;
        }
        if (real && merged.bottom.back() - merged.top.back() != ft.rows.bottom[size_t(end)] - ft.rows.top[size_t(end)]) return false;
        delta = merged.bottom.back() - ft.rows.bottom[size_t(end)];
        painted.after = delta;
        painted.to = painted.last >= painted.first ? merged.bottom[size_t(index[size_t(painted.last - plan.first)])] + half : painted.from;
        // Below the run the skeleton goes on where its placeholder ends.
        const qreal resume = real ? ft.rows.top[size_t(end)] - half : ft.rows.bottom[size_t(r)] + half;
        paintable = paintable && std::abs(painted.to - painted.after - resume) < kEpsilon;
        runs.push_back(painted);
        if (real) mergedOf[size_t(++r)] = int(merged.top.size()) - 1;
    }
    // The other bands' first rows in the table.
    for (size_t m = 0; m < marks.size(); ++m) {
        if (marks[m].run || scan.tableAt[m] != ordinal) continue;
        const int row = scan.rowAt[m];
        const int end = m + 1 < marks.size() && scan.tableAt[m + 1] == ordinal ? scan.rowAt[m + 1] : rows;
        if (row < end && row < rows) index[size_t(marks[m].first - plan.first)] = mergedOf[size_t(row)];
    }

    Flow flow = sk->flow;
    for (size_t i = 0; i < flow.items.size(); ++i) {
        if (flow.items[i].table != ordinal) continue;
        flow.tables[size_t(ordinal)].rows = merged;
        flow.tables[size_t(ordinal)].bottom += delta;
        flow.shiftAfter(i, delta);
        break;
    }
    *out = breaksOf(flow, plan.continued, plan.continues);
    for (qsizetype k = plan.first; k < plan.last; ++k) {
        const int i = index[size_t(k - plan.first)];
        m_rowIndex[size_t(k)] = i;
        if (i < 0 || !std::isfinite(merged.top[size_t(i)])) continue;
        m_rowTop[size_t(k)] = merged.top[size_t(i)];
        m_rowBottom[size_t(k)] = merged.bottom[size_t(i)];
        if (i > 0 && std::isfinite(merged.bottom[size_t(i - 1)])) m_rowCut[size_t(k)] = (merged.bottom[size_t(i - 1)] + merged.top[size_t(i)]) / 2;
    }
    for (const Mark &m : marks)
        if (m.run)
            for (qsizetype k = m.first; k <= m.last; ++k) m_plain[size_t(k)] = 1;
    plan.measured = true;
    plan.table = ordinal;
    plan.skeleton = skeleton;
    ++m_measured;
    if (paintable && (plan.painter = painterOf(m_openTags[size_t(table - 1)]))) {
        plan.painted = true;
        plan.runs = std::move(runs);
        ++m_painted;
    }
    return true;
}

// Places the next batch on pages, from its measured rows or laid out whole.
void ReportLayout::placeNext()
{
    BatchPlan &plan = m_batches[m_placed];
    Breaks b;
    if (!m_measuring || !measuredBreaks(plan, &b)) {
        const QString html = batchHtml(plan);
        // A body of one batch (a statement) keeps its breaks for the process, by its HTML, the
        // font and the page: a report opened again.
        static BoundedCache<QByteArray, Breaks> known(128);
        QByteArray key;
        if (m_complete && m_batches.size() == 1) {
            key = layoutKey(QStringLiteral("%1|%2|").arg(plan.continued).arg(plan.continues), html);
            if (std::optional<Breaks> kept = known.find(key)) b = std::move(*kept);
        }
        if (b.breaks.isEmpty()) {
            const std::unique_ptr<QTextDocument> d = layOutHtml(html, m_font, m_device, m_width);
            b = breaksOf(Flow(d.get()), plan.continued, plan.continues);
            if (!key.isEmpty()) known.keep(key, b);
        }
    }
    m_placing = int(m_placed);
    placeBatch(std::move(b));
    ++m_placed;
}

bool ReportLayout::advance()
{
    QElapsedTimer clock;
    clock.start();
    while (!m_cancelled && m_placed < m_batches.size()) {
        placeNext();
        if (clock.elapsed() >= kAdvanceMs) break;
    }
    return isFinished();
}

bool ReportLayout::finish()
{
    if (!m_complete) return false;
    while (m_placed < m_batches.size()) {
        if (m_cancelled) return false;
        placeNext();
    }
    return true;
}

void ReportLayout::cancel() { m_cancelled = true; }

void ReportLayout::newPage()
{
    m_pages.emplace_back();
    m_used = 0;
}

void ReportLayout::placeSlice(const Slice &s)
{
    std::vector<Slice> &page = m_pages.back();
    if (!page.empty() && page.back().doc == s.doc && page.back().heading == s.heading && std::abs(page.back().y1 - s.y0) < kEpsilon)
        page.back().y1 = s.y1;
    else
        page.push_back({s.doc, s.y0, s.y1, m_used, s.heading});
    m_used += s.y1 - s.y0;
}

// Places the piece [start.y, y1) of the batch being placed, beginning a page where it does not
// fit; a piece taller than a page is cut at the page's end.
void ReportLayout::place(const Break &start, qreal y1)
{
    qreal y0 = start.y;
    const qreal headingH = start.heading.doc >= 0 ? start.heading.y1 - start.heading.y0 : 0;
    const bool repeat = headingH > 0 && headingH < m_height / 2;
    while (y1 - y0 > kEpsilon) {
        if (!m_pages.back().empty() && m_used + (y1 - y0) > m_height + kEpsilon) newPage();
        if (m_pages.back().empty() && repeat) placeSlice(start.heading);
        const qreal room = m_height - m_used;
        if (y1 - y0 <= room + kEpsilon) {
            placeSlice({m_placing, y0, y1});
            return;
        }
        const qreal cut = y0 + std::max(room, qreal(1));
        placeSlice({m_placing, y0, cut});
        y0 = cut;
        newPage();
    }
}

void ReportLayout::placeBatch(Breaks batch)
{
    for (qsizetype i = 0; i < batch.breaks.size(); ++i) {
        Break &start = batch.breaks[i];
        if (start.heading.doc >= 0) start.heading.doc = m_placing;
        const qreal y1 = i + 1 < batch.breaks.size() ? batch.breaks[i + 1].y : batch.flowEnd;
        if (y1 > start.y) place(start, y1);
    }
}

// What page i draws of batch b: its bands from the one in which the page's first piece of it
// begins to the one after its last.
ReportLayout::DocKey ReportLayout::keyOf(int page, int batch) const
{
    const BatchPlan &b = m_batches[size_t(batch)];
    DocKey key{batch, b.first, b.last};
    if (!b.measured) return key;
    qreal y0 = std::numeric_limits<qreal>::infinity(), y1 = -y0;
    for (const Slice &s : m_pages[size_t(page)])
        if (s.doc == batch && !s.heading) y0 = std::min(y0, s.y0), y1 = std::max(y1, s.y1);
    if (y1 < y0) {
        key.to = key.from;
        return key;
    }
    for (qsizetype k = b.first; k < b.last; ++k) {
        const qreal cut = m_rowCut[size_t(k)];
        if (std::isnan(cut)) continue;
        if (cut <= y0 + kEpsilon) key.from = k;
        else if (cut >= y1 - kEpsilon) {
            key.to = k;
            break;
        }
    }
    return key;
}

std::vector<ReportLayout::DocKey> ReportLayout::keysOf(int page) const
{
    std::vector<DocKey> keys;
    for (const Slice &s : m_pages[size_t(page)])
        if (std::none_of(keys.begin(), keys.end(), [&s](const DocKey &k) { return k.batch == s.doc; })) keys.push_back(keyOf(page, s.doc));
    return keys;
}

// What a page draws of a batch laid out: the batch's bands from the key's first, with the plain
// rows of the other pages left out; its rows then stand `offset` above the batch's.
std::unique_ptr<ReportLayout::PageDoc> ReportLayout::layOutPageDoc(const DocKey &key) const
{
    const BatchPlan &b = m_batches[size_t(key.batch)];
    auto pd = std::make_unique<PageDoc>();
    pd->key = key;
    pd->doc = layOutHtml(batchHtml(b, key.from, key.to), m_font, m_device, m_width);
    if (b.measured && key.from > b.first && key.from < key.to && m_rowIndex[size_t(key.from)] >= 0) {
        int left = 0; // plain rows left out before it
        for (qsizetype k = b.first; k < key.from; ++k) left += m_plain[size_t(k)];
        const QList<QTextTable *> tables = topLevelTables(pd->doc.get());
        const int row = m_rowIndex[size_t(key.from)] - left;
        if (b.table < tables.size() && row < tables[b.table]->rows()) {
            QTextTable *t = tables[b.table];
            qreal top = std::numeric_limits<qreal>::infinity();
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell cell = t->cellAt(row, c);
                if (cell.isValid() && cell.row() == row && cell.column() == c)
                    top = std::min(top, pd->doc->documentLayout()->blockBoundingRect(pd->doc->findBlock(cell.firstPosition())).top());
            }
            if (std::isfinite(top)) pd->offset = m_rowTop[size_t(key.from)] - top;
        }
    }
    return pd;
}

const ReportLayout::PageDoc *ReportLayout::pageDoc(const DocKey &key) const
{
    for (const PageDoc *lent : m_lent)
        if (lent->key == key) return lent;
    for (auto it = m_drawn.begin(); it != m_drawn.end(); ++it) {
        if (!((*it)->key == key)) continue;
        if (it != m_drawn.begin()) m_drawn.splice(m_drawn.begin(), m_drawn, it);
        return m_drawn.front().get();
    }
    constexpr size_t kKept = 6; // the pages around the one shown
    if (m_drawn.size() >= kKept) m_drawn.pop_back();
    m_drawn.push_front(layOutPageDoc(key));
#ifndef NDEBUG
    QString why;
    if (!checkDoc(*m_drawn.front(), &why)) qWarning("report layout: %s", qPrintable(why));
#endif
    return m_drawn.front().get();
}

// Where a slice of a batch stands in a page's document of it: what lies from the document's
// first band on moves up by the plain rows left out before it; a table's heading above that band
// does not move.
qreal ReportLayout::offsetOf(const Slice &s, const PageDoc &pd) const
{
    const qreal cut = m_rowCut[size_t(pd.key.from)];
    return pd.offset != 0 && !std::isnan(cut) && s.y0 >= cut - kEpsilon ? pd.offset : 0;
}

// A slice of a painted batch: the runs' rows painted, the skeleton drawn between them, moved down
// by what the runs above add; all of it cut where the slice ends, as a document's slice is.
void ReportLayout::paintSlice(QPainter *painter, const Slice &s) const
{
    const BatchPlan &b = m_batches[size_t(s.doc)];
    painter->save();
    painter->translate(0, s.at - s.y0);
    painter->setClipRect(QRectF(-4, s.y0, m_width + 8, s.y1 - s.y0), Qt::IntersectClip);
    const auto skeleton = [&](qreal y0, qreal y1, qreal delta) {
        if (y1 - y0 <= kEpsilon) return;
        painter->save();
        painter->translate(0, delta);
        skeletonDoc(b.skeleton)->drawContents(painter, QRectF(-4, y0 - delta, m_width + 8, y1 - y0));
        painter->restore();
    };
    const std::vector<qreal> &lefts = b.skeleton->lefts, &widths = b.skeleton->widths;
    std::vector<PlainCell> cells;
    bool bold = false;
    QStringView background;
    qreal y = s.y0, delta = 0;
    for (const Run &run : b.runs) {
        if (run.from >= s.y1) break;
        if (run.to > s.y0) {
            skeleton(y, std::min(run.from, s.y1), run.before);
            // The table's sides along the rows first, as Qt draws a table's frame before its cells
            // (the skeleton's pieces draw theirs).
            b.painter->paintSides(painter, std::max(s.y0, run.from), std::min(s.y1, run.to), lefts, widths);
            const qreal half = m_rowTop[size_t(run.first)] - run.from; // from a row to the cut beside it
            for (qsizetype k = run.first; k <= run.last; ++k) {
                if (m_rowBottom[size_t(k)] + half <= s.y0) continue;
                if (m_rowTop[size_t(k)] - half >= s.y1) break;
                parsePlainRow(m_bands[size_t(k)], &bold, &cells, &background);
                b.painter->paintRow(painter, cells, bold, background, m_rowTop[size_t(k)], m_rowBottom[size_t(k)], lefts, widths);
            }
            y = std::max(y, run.to);
        }
        delta = run.after;
    }
    skeleton(y, s.y1, delta);
    painter->restore();
}

void ReportLayout::drawPage(QPainter *painter, int page) const
{
    if (page < 0 || page >= pageCount()) return;
    for (const Slice &s : m_pages[size_t(page)]) {
        if (m_batches[size_t(s.doc)].painted) {
            paintSlice(painter, s);
            continue;
        }
        const PageDoc *pd = pageDoc(keyOf(page, s.doc));
        const qreal offset = offsetOf(s, *pd);
        painter->save();
        painter->translate(0, s.at - (s.y0 - offset));
        // A little wider than the text so that the borders at either side are kept.
        pd->doc->drawContents(painter, QRectF(-4, s.y0 - offset, m_width + 8, s.y1 - s.y0));
        painter->restore();
    }
}

QString ReportLayout::pageText(int page) const
{
    if (page < 0 || page >= pageCount()) return {};
    QStringList lines;
    for (const Slice &s : m_pages[size_t(page)]) {
        const PageDoc *pd = pageDoc(keyOf(page, s.doc));
        const qreal offset = offsetOf(s, *pd);
        QTextDocument *d = pd->doc.get();
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
            const qreal middle = d->documentLayout()->blockBoundingRect(b).center().y() + offset;
            const QString text = b.text().trimmed();
            if (middle >= s.y0 && middle < s.y1 && !text.isEmpty()) lines << text;
        }
    }
    return lines.join(u'\n');
}

bool ReportLayout::checkDoc(const PageDoc &pd, QString *why) const
{
    const BatchPlan &b = m_batches[size_t(pd.key.batch)];
    if (!b.measured) return true;
    const QList<QTextTable *> tables = topLevelTables(pd.doc.get());
    if (b.table >= tables.size()) {
        if (why) *why = QStringLiteral("the table of the measured rows of batch %1 is missing").arg(pd.key.batch);
        return false;
    }
    const RowExtent e = rowExtents(pd.doc.get(), tables[b.table]);
    int left = 0;
    for (qsizetype k = b.first; k < pd.key.from; ++k) left += m_plain[size_t(k)];
    for (qsizetype k = pd.key.from; k < pd.key.to; ++k) {
        if (!m_plain[size_t(k)]) continue;
        const size_t row = size_t(m_rowIndex[size_t(k)] - left);
        const bool there = row < e.top.size();
        if (!there || e.top[row] + pd.offset != m_rowTop[size_t(k)] || e.bottom[row] + pd.offset != m_rowBottom[size_t(k)]) {
            if (why)
                *why = QStringLiteral("the row of band %1 lies at %2-%3, measured at %4-%5")
                           .arg(k)
                           .arg(there ? e.top[row] + pd.offset : -1)
                           .arg(there ? e.bottom[row] + pd.offset : -1)
                           .arg(m_rowTop[size_t(k)])
                           .arg(m_rowBottom[size_t(k)]);
            return false;
        }
    }
    return true;
}

bool ReportLayout::checkPage(int page, QString *why) const
{
    if (page < 0 || page >= pageCount()) return true;
    for (const DocKey &key : keysOf(page)) {
        if (!m_batches[size_t(key.batch)].measured) continue;
        if (!checkDoc(*layOutPageDoc(key), why)) {
            if (why) *why = QStringLiteral("page %1: ").arg(page + 1) + *why;
            return false;
        }
    }
    return true;
}

QString ReportLayout::pageOutline(int page) const
{
    if (page < 0 || page >= pageCount()) return {};
    QString out;
    for (const Slice &s : m_pages[size_t(page)])
        out += QStringLiteral("%1%2 %3-%4@%5;").arg(s.heading ? "h" : "b").arg(s.doc).arg(s.y0, 0, 'f', 4).arg(s.y1, 0, 'f', 4).arg(s.at, 0, 'f', 4);
    return out;
}

bool ReportLayout::drawInOrder(int first, int last, const std::function<bool(int page)> &draw)
{
    last = std::min(last, pageCount() - 1);
    QThread *owner = QThread::currentThread();
    // Documents laid out together (the workers are started for the first of them).
    const size_t window = size_t(std::max(8, 4 * std::max(1, QThread::idealThreadCount())));
    int page = std::max(first, 0);
    while (page <= last) {
        // The pages whose documents fit in a window (painted batches need none).
        std::vector<DocKey> keys;
        int end = page;
        for (; end <= last; ++end) {
            std::vector<DocKey> more;
            for (const DocKey &k : keysOf(end))
                if (!m_batches[size_t(k.batch)].painted && std::find(keys.begin(), keys.end(), k) == keys.end()) more.push_back(k);
            if (end > page && keys.size() + more.size() > window) break;
            keys.insert(keys.end(), more.begin(), more.end());
        }
        if (!keys.empty() && !m_pool) m_pool = std::make_unique<WorkerPool>(std::max(0, QThread::idealThreadCount() - 1));
        // A worker's layouts go to the owner's thread.
        std::vector<std::unique_ptr<PageDoc>> docs(keys.size());
        if (!keys.empty()) m_pool->run(int(keys.size()), [&](int i, bool onWorker) {
            std::unique_ptr<PageDoc> pd = layOutPageDoc(keys[size_t(i)]);
            if (onWorker) {
                // The finished layout starts a zero timer that reports its size: let it run
                // here, for a timer cannot be stopped from another thread.
                QCoreApplication::processEvents();
                pd->doc->moveToThread(owner);
            }
            docs[size_t(i)] = std::move(pd);
        });
        // Every worker is idle now: their layouts are drawn here.
        m_lent.clear();
        for (const auto &pd : docs) m_lent.push_back(pd.get());
        bool go = true;
        for (; page < end && go; ++page) go = draw(page);
        m_lent.clear();
        if (!go) return false;
    }
    return true;
}

void ReportLayout::endPrinting() { m_pool.reset(); }

} // namespace kova
