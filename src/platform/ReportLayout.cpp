#include "ReportLayout.h"
#include "Threads.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>

namespace kova {

namespace {

// Characters of HTML per batch: large enough that the heading repeated per batch costs little,
// small enough that the rich-text import stays linear.
constexpr qsizetype kBatchChars = 24 * 1024;
constexpr qreal kEpsilon = 0.01;

// The top-level table open at a point of the body: its opening tag and heading rows.
struct TableState {
    int depth = 0;
    QString openTag;
    QString heading;
};

// Follows the <table>, </table> and <thead> tags of one band.
void scanTables(const QString &html, TableState *s)
{
    qsizetype i = 0;
    while ((i = html.indexOf(u'<', i)) >= 0) {
        qsizetype end = html.indexOf(u'>', i);
        if (end < 0) break;
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype close = html.indexOf(QLatin1String("-->"), i);
            if (close < 0) break;
            i = close + 3;
            continue;
        }
        qsizetype n = i + 1;
        const bool closing = n < end && html[n] == u'/';
        if (closing) ++n;
        qsizetype k = n;
        while (k < end && html[k].isLetterOrNumber()) ++k;
        const QStringView name = QStringView(html).mid(n, k - n);
        if (name.compare(u"table", Qt::CaseInsensitive) == 0) {
            if (closing) {
                if (s->depth > 0 && --s->depth == 0) {
                    s->openTag.clear();
                    s->heading.clear();
                }
            } else if (s->depth++ == 0) {
                s->openTag = html.mid(i, end - i + 1);
                s->heading.clear();
            }
        } else if (!closing && s->depth == 1 && name.compare(u"thead", Qt::CaseInsensitive) == 0) {
            const qsizetype close = html.indexOf(QLatin1String("</thead>"), end, Qt::CaseInsensitive);
            if (close >= 0) {
                s->heading = html.mid(i, close + 8 - i);
                end = close + 7;
            }
        }
        i = end + 1;
    }
}

// Top and bottom of the contents of each row of a table (document coordinates).
struct RowExtent {
    QList<qreal> top, bottom;
    QList<bool> joined; // no break before this row (a cell spans into it)
};

RowExtent rowExtents(QTextDocument *d, QTextTable *t)
{
    const qreal inf = std::numeric_limits<qreal>::infinity();
    const int rows = t->rows(), cols = t->columns();
    RowExtent e;
    e.top.fill(inf, rows);
    e.bottom.fill(-inf, rows);
    e.joined.fill(false, rows);
    QAbstractTextDocumentLayout *layout = d->documentLayout();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (!cell.isValid() || cell.row() != r || cell.column() != c) continue;
            const QRectF first = layout->blockBoundingRect(d->findBlock(cell.firstPosition()));
            const QRectF last = layout->blockBoundingRect(d->findBlock(cell.lastPosition()));
            const int lastRow = std::min(rows - 1, r + cell.rowSpan() - 1);
            e.top[r] = std::min(e.top[r], first.top());
            e.bottom[lastRow] = std::max(e.bottom[lastRow], last.bottom());
            for (int k = r + 1; k <= lastRow; ++k) e.joined[k] = true;
        }
    }
    return e;
}

// A copy of the font that shares no data with it. Laying text out copies the document's font
// over and over; were its family names shared by every thread, each copy would contend for the
// same reference counts and the threads would wait on one another.
QFont ownFont(const QFont &font)
{
    QStringList families;
    for (const QString &f : font.families()) families << QString(f.constData(), f.size());
    QFont own(font);
    own.setFamilies({}); // a different value, so that the font is copied first
    own.setFamilies(families);
    return own;
}

} // namespace

// One batch read and laid out at the page's width, with the places where a page may begin.
// Its heading slices name the batch itself (doc 0); the caller renumbers them.
struct ReportLayout::Batch {
    std::unique_ptr<QTextDocument> doc;
    QList<Break> breaks;
    qreal flowEnd = 0;
};

// The threads that lay batches out: each takes the next batch not yet taken, and once none is
// left waits, with the layouts it made, until the layout is destroyed.
class ReportLayout::Workers {
public:
    explicit Workers(size_t batches) : ready(batches) {}
    ~Workers()
    {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        for (const auto &t : threads) t->wait();
    }
    void waitForRelease()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return released; });
    }

    QThread *const owner = QThread::currentThread();
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<Batch>> ready;
    bool released = false;
    std::vector<std::unique_ptr<QThread>> threads;
};

ReportLayout::Batch ReportLayout::layOut(const QString &html, bool continued, bool continues) const
{
    Batch out;
    out.doc = std::make_unique<QTextDocument>();
    QTextDocument *d = out.doc.get();
    d->setDefaultFont(ownFont(m_font));
    d->setDocumentMargin(0);
    d->setHtml(html);
    // A null page size keeps the layout, created with the page device, from laying the batch
    // out once at its natural width before it is laid out at the page's width.
    d->setPageSize(QSizeF(0, 0));
    d->documentLayout()->setPaintDevice(m_device);
    d->setTextWidth(m_width);
    QAbstractTextDocumentLayout *layout = d->documentLayout();
    const qreal height = layout->documentSize().height();

    // The top-level items, to find the first and the last table.
    QList<QTextTable *> tables;
    for (auto it = d->rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto *t = qobject_cast<QTextTable *>(it.currentFrame())) tables << t;

    QList<Break> &breaks = out.breaks;
    qreal flowEnd = height;
    const auto addBreak = [&breaks](qreal y, const Slice &heading) {
        if (breaks.isEmpty() || y > breaks.last().y + kEpsilon) breaks.append({y, heading});
    };
    bool started = !continued;
    if (started) addBreak(0, {});
    for (auto it = d->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *f = it.currentFrame()) {
            auto *t = qobject_cast<QTextTable *>(f);
            const QRectF box = layout->frameBoundingRect(f);
            if (!t) {
                if (started) addBreak(box.top(), {});
                continue;
            }
            const RowExtent e = rowExtents(d, t);
            const int rows = t->rows();
            const int headingRows = std::clamp(t->format().headerRowCount(), 0, rows);
            qreal gap = 0;
            for (int r = rows - 1; r >= 1 && gap <= 0; --r)
                if (std::isfinite(e.top[r]) && std::isfinite(e.bottom[r - 1])) gap = e.top[r] - e.bottom[r - 1];
            const auto cutBefore = [&](int r) { return (e.bottom[r - 1] + e.top[r]) / 2; };
            const auto canCut = [&](int r) {
                return r >= 1 && r < rows && !e.joined[r] && std::isfinite(e.top[r]) && std::isfinite(e.bottom[r - 1]);
            };
            Slice heading;
            if (headingRows > 0 && canCut(headingRows)) heading = {0, box.top(), cutBefore(headingRows), 0};
            const bool isFirst = t == tables.first(), isLast = t == tables.last();
            if (continued && isFirst) {
                // Continues the previous batch's table: its heading was drawn there.
                started = true;
                const int from = headingRows > 0 ? headingRows : 0;
                addBreak(from > 0 && canCut(from) ? cutBefore(from) : (std::isfinite(e.top[0]) ? e.top[0] - gap / 2 : box.top()),
                         heading);
            } else if (started) {
                addBreak(box.top(), {});
            }
            // Between body rows; the heading stays with the first body row.
            for (int r = std::max(1, headingRows + 1); r < rows; ++r)
                if (canCut(r)) addBreak(cutBefore(r), heading);
            if (continues && isLast) {
                flowEnd = std::isfinite(e.bottom[rows - 1]) ? e.bottom[rows - 1] + gap / 2 : box.bottom();
                break;
            }
        } else if (started) {
            // A paragraph may break between its lines.
            const QTextBlock b = it.currentBlock();
            const QRectF r = layout->blockBoundingRect(b);
            addBreak(r.top(), {});
            if (QTextLayout *tl = b.layout())
                for (int l = 1; l < tl->lineCount(); ++l) addBreak(r.top() + tl->lineAt(l).y(), {});
        }
    }
    out.flowEnd = flowEnd;
    return out;
}

ReportLayout::ReportLayout(const QStringList &bands, const QFont &font, QPaintDevice *device, qreal width, qreal height)
    : m_font(font), m_device(device), m_width(width), m_height(height)
{
    newPage();
    // The batches: whole bands, a table open at a cut closed and opened again.
    struct Html {
        QString html;
        bool continued = false, continues = false;
    };
    std::vector<Html> batches;
    TableState state;
    QString html;
    bool continued = false;
    for (qsizetype i = 0; i < bands.size(); ++i) {
        if (html.isEmpty()) {
            continued = state.depth == 1;
            if (continued) html = state.openTag + state.heading;
        }
        html += bands[i];
        scanTables(bands[i], &state);
        const bool last = i == bands.size() - 1;
        if (last || (state.depth <= 1 && html.size() >= kBatchChars)) {
            const bool continues = !last && state.depth == 1;
            if (continues) html += QStringLiteral("</table>");
            batches.push_back({std::move(html), continued, continues});
            html.clear();
        }
    }
    if (batches.size() <= 1) {
        for (const Html &b : batches) placeBatch(layOut(b.html, b.continued, b.continues));
        return;
    }

    // Each batch is read and laid out on its own, so the batches are laid out on all the
    // processors and placed on pages here, in order, as they become ready. The layouts keep
    // the fonts of the thread that made them, whose font cache ends with the thread: the
    // threads therefore stay until the layout goes (m_threads is destroyed after m_docs), and
    // nothing is drawn before every batch is laid out, so that no two threads use one font.
    // A batch is taken by whichever thread comes first, this one included: this thread waits
    // only for a batch that a running thread has taken.
    m_threads = std::make_unique<Workers>(batches.size());
    Workers &w = *m_threads;
    const size_t count = batches.size();
    // (A thread that finds no batch left returns without touching them: they may be gone.)
    const auto take = [&w, &batches, count, this](bool onWorker) {
        QThread *owner = w.owner;
        for (;;) {
            const size_t i = w.next.fetch_add(1);
            if (i >= count) return;
            Batch b = layOut(batches[i].html, batches[i].continued, batches[i].continues);
            if (onWorker) {
                // The finished layout starts a zero timer that reports its size: let it run
                // here, for a timer cannot be stopped from another thread.
                QCoreApplication::processEvents();
                b.doc->moveToThread(owner);
            }
            std::lock_guard lock(w.mutex);
            w.ready[i] = std::move(b);
            w.changed.notify_all();
        }
    };
    const int threads = std::min(int(count), std::max(1, QThread::idealThreadCount())) - 1;
    for (int t = 0; t < threads; ++t) {
        std::unique_ptr<QThread> thread(QThread::create([&w, take] {
            take(true);
            w.waitForRelease(); // the layouts made here keep this thread's fonts
        }));
        if (!startThread(thread.get())) break; // its batches are taken by the others and by this thread
        w.threads.push_back(std::move(thread));
    }
    for (size_t i = 0; i < count; ++i) {
        // While the batch to place is not ready, lay out the next batch no thread has taken.
        std::unique_lock lock(w.mutex);
        while (!w.ready[i]) {
            if (w.next.load() < count) {
                lock.unlock();
                take(false);
                lock.lock();
                continue;
            }
            w.changed.wait(lock);
        }
        Batch b = std::move(*w.ready[i]);
        w.ready[i].reset();
        lock.unlock();
        placeBatch(std::move(b));
    }
}

ReportLayout::~ReportLayout() = default;

void ReportLayout::newPage()
{
    m_pages.emplace_back();
    m_used = 0;
}

void ReportLayout::placeSlice(int doc, qreal y0, qreal y1)
{
    std::vector<Slice> &page = m_pages.back();
    if (!page.empty() && page.back().doc == doc && std::abs(page.back().y1 - y0) < kEpsilon)
        page.back().y1 = y1;
    else
        page.push_back({doc, y0, y1, m_used});
    m_used += y1 - y0;
}

// Places the piece [start.y, y1) of the last batch, beginning a page where it does not fit; a
// piece taller than a page is cut at the page's end.
void ReportLayout::place(const Break &start, qreal y1)
{
    qreal y0 = start.y;
    const qreal headingH = start.heading.doc >= 0 ? start.heading.y1 - start.heading.y0 : 0;
    const bool repeat = headingH > 0 && headingH < m_height / 2;
    while (y1 - y0 > kEpsilon) {
        if (!m_pages.back().empty() && m_used + (y1 - y0) > m_height + kEpsilon) newPage();
        if (m_pages.back().empty() && repeat) placeSlice(start.heading.doc, start.heading.y0, start.heading.y1);
        const qreal room = m_height - m_used;
        if (y1 - y0 <= room + kEpsilon) {
            placeSlice(int(m_docs.size()) - 1, y0, y1);
            return;
        }
        const qreal cut = y0 + std::max(room, qreal(1));
        placeSlice(int(m_docs.size()) - 1, y0, cut);
        y0 = cut;
        newPage();
    }
}

void ReportLayout::placeBatch(Batch batch)
{
    m_docs.push_back(std::move(batch.doc));
    const int docIndex = int(m_docs.size()) - 1;
    for (qsizetype i = 0; i < batch.breaks.size(); ++i) {
        Break &start = batch.breaks[i];
        if (start.heading.doc >= 0) start.heading.doc = docIndex;
        const qreal y1 = i + 1 < batch.breaks.size() ? batch.breaks[i + 1].y : batch.flowEnd;
        if (y1 > start.y) place(start, y1);
    }
}

void ReportLayout::drawPage(QPainter *painter, int page) const
{
    if (page < 0 || page >= pageCount()) return;
    for (const Slice &s : m_pages[size_t(page)]) {
        painter->save();
        painter->translate(0, s.at - s.y0);
        // A little wider than the text so that the borders at either side are kept.
        m_docs[size_t(s.doc)]->drawContents(painter, QRectF(-4, s.y0, m_width + 8, s.y1 - s.y0));
        painter->restore();
    }
}

QString ReportLayout::pageText(int page) const
{
    if (page < 0 || page >= pageCount()) return {};
    QStringList lines;
    for (const Slice &s : m_pages[size_t(page)]) {
        QTextDocument *d = m_docs[size_t(s.doc)].get();
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
            const qreal middle = d->documentLayout()->blockBoundingRect(b).center().y();
            const QString text = b.text().trimmed();
            if (middle >= s.y0 && middle < s.y1 && !text.isEmpty()) lines << text;
        }
    }
    return lines.join(u'\n');
}

} // namespace kova
