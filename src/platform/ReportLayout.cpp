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

// Follows the <table>, </table> and <thead> tags of one band: the top-level table open after it,
// its opening tag and heading rows.
template <class TableState> void scanTables(const QString &html, TableState *s)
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

std::unique_ptr<QTextDocument> ReportLayout::document(const QString &html) const
{
    auto d = std::make_unique<QTextDocument>();
    d->setUndoRedoEnabled(false);
    d->setDefaultFont(ownFont(m_font));
    d->setDocumentMargin(0);
    d->setHtml(html);
    // A null page size keeps the layout, created with the page device, from laying the batch
    // out once at its natural width before it is laid out at the page's width.
    d->setPageSize(QSizeF(0, 0));
    d->documentLayout()->setPaintDevice(m_device);
    d->setTextWidth(m_width);
    // The whole batch laid out now, on this thread: the layout would otherwise finish the rest
    // later, from a timer of the thread that made it.
    d->documentLayout()->documentSize();
    return d;
}

QString ReportLayout::batchHtml(const BatchSpec &b) const
{
    qsizetype size = b.prefix.size() + 8;
    for (qsizetype i = b.first; i < b.last; ++i) size += m_bands[size_t(i)].size();
    QString html;
    html.reserve(size);
    html += b.prefix;
    for (qsizetype i = b.first; i < b.last; ++i) html += m_bands[size_t(i)];
    if (b.continues) html += QStringLiteral("</table>");
    return html;
}

// Where a batch laid out at the page's width may break. Its heading slices name the batch
// itself (doc 0); the caller renumbers them.
ReportLayout::Breaks ReportLayout::breaksOf(QTextDocument *d, bool continued, bool continues) const
{
    Breaks out;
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

ReportLayout::ReportLayout(const QStringList &bands, const QFont &font, QPaintDevice *device, qreal width, qreal height,
                           bool complete)
    : m_font(font), m_device(device), m_width(width), m_height(height)
{
    newPage();
    m_complete = false;
    append(bands, complete);
}

ReportLayout::~ReportLayout()
{
    cancel();
    for (const auto &t : m_threads) t->wait();
    endPrinting();
}

// Ends the batch being formed before band `last`; a table open there is closed, and opened again
// by the next batch.
void ReportLayout::closeBatch(qsizetype last, bool continues)
{
    BatchSpec b{m_batchStart, last, std::move(m_batchPrefix), m_batchContinued, continues, {}};
    b.html = batchHtml(b);
    m_batchStart = last;
    m_batchChars = 0;
    m_batchOpen = false;
    m_closePending = false;
    std::lock_guard lock(m_mutex);
    m_batches.push_back(std::move(b));
    m_ready.emplace_back();
    m_changed.notify_all();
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
        scanTables(band, &m_table);
        if (m_table.depth <= 1 && m_batchChars >= kBatchChars) {
            m_closePending = true;
            m_pendingContinues = m_table.depth == 1;
        }
    }
    if (!complete) return;
    // The last batch leaves nothing open.
    if (m_batchStart < qsizetype(m_bands.size())) closeBatch(qsizetype(m_bands.size()), false);
    std::lock_guard lock(m_mutex);
    m_complete = true;
    m_changed.notify_all();
}

// Takes the batches no one has taken yet, one after the other, until none is left; a worker
// waits for the batches still to come.
void ReportLayout::work(bool onWorker)
{
    for (;;) {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_cancelled.load()) return;
            if (m_next < m_batches.size()) break;
            if (m_complete || !onWorker) return;
            m_changed.wait(lock);
        }
        const size_t i = m_next++;
        BatchSpec &spec = m_batches[i];
        const QString html = std::move(spec.html);
        spec.html = QString();
        const bool continued = spec.continued, continues = spec.continues;
        lock.unlock();
        Breaks b;
        {
            // (The batch's document goes here, with the zero timer its layout started to report
            // its size, on the thread that made it.)
            const std::unique_ptr<QTextDocument> d = document(html);
            b = breaksOf(d.get(), continued, continues);
        }
        lock.lock();
        m_ready[i] = std::move(b);
        m_changed.notify_all();
        if (!onWorker) return; // the owner lays out one batch, then places what is ready
    }
}

void ReportLayout::start()
{
    if (m_started) return;
    m_started = true;
    if (m_complete && m_batches.size() <= 1) return;
    int threads = std::max(1, QThread::idealThreadCount() - 1);
    if (m_complete) threads = std::min(threads, int(m_batches.size()));
    for (int t = 0; t < threads; ++t) {
        std::unique_ptr<QThread> thread(QThread::create([this] { work(true); }));
        if (!startThread(thread.get())) break; // its batches are taken by the others and by the owner
        m_threads.push_back(std::move(thread));
    }
}

// Places the batches that are ready, in order, with the lock held while looking.
bool ReportLayout::placeReady(std::unique_lock<std::mutex> &lock)
{
    while (m_placed < m_batches.size() && m_ready[m_placed]) {
        Breaks b = std::move(*m_ready[m_placed]);
        m_ready[m_placed].reset();
        lock.unlock();
        m_placing = int(m_placed);
        placeBatch(std::move(b));
        lock.lock();
        ++m_placed;
    }
    return isFinished();
}

bool ReportLayout::advance()
{
    if (m_cancelled.load()) return isFinished();
    std::unique_lock lock(m_mutex);
    if (placeReady(lock)) return true;
    // No worker runs (the system refused them all, or there are none): lay out the next batch here.
    const bool working = std::any_of(m_threads.begin(), m_threads.end(), [](const auto &t) { return t->isRunning(); });
    if (!working && m_next < m_batches.size()) {
        lock.unlock();
        work(false);
        lock.lock();
    }
    return placeReady(lock);
}

bool ReportLayout::finish()
{
    if (!m_complete) return false;
    if (!m_started) start();
    std::unique_lock lock(m_mutex);
    while (!placeReady(lock)) {
        if (m_cancelled.load()) return false;
        // While the batch to place is not ready, lay out the next batch no thread has taken.
        if (m_next < m_batches.size()) {
            lock.unlock();
            work(false);
            lock.lock();
            continue;
        }
        m_changed.wait(lock);
    }
    return true;
}

void ReportLayout::cancel()
{
    m_cancelled.store(true);
    std::lock_guard lock(m_mutex);
    m_changed.notify_all();
}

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

// Places the piece [start.y, y1) of the batch being placed, beginning a page where it does not
// fit; a piece taller than a page is cut at the page's end.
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
            placeSlice(m_placing, y0, y1);
            return;
        }
        const qreal cut = y0 + std::max(room, qreal(1));
        placeSlice(m_placing, y0, cut);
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

// The batch laid out again on this thread, kept with the few drawn last.
QTextDocument *ReportLayout::laidOut(int batch) const
{
    if (size_t(batch) < m_lent.size() && m_lent[size_t(batch)]) return m_lent[size_t(batch)];
    for (auto it = m_drawn.begin(); it != m_drawn.end(); ++it) {
        if (it->first != batch) continue;
        if (it != m_drawn.begin()) m_drawn.splice(m_drawn.begin(), m_drawn, it);
        return m_drawn.front().second.get();
    }
    constexpr size_t kKept = 6; // a page spans two or three batches at most
    if (m_drawn.size() >= kKept) m_drawn.pop_back();
    m_drawn.emplace_front(batch, document(batchHtml(m_batches[size_t(batch)])));
    return m_drawn.front().second.get();
}

void ReportLayout::drawPage(QPainter *painter, int page) const
{
    if (page < 0 || page >= pageCount()) return;
    for (const Slice &s : m_pages[size_t(page)]) {
        QTextDocument *d = laidOut(s.doc);
        painter->save();
        painter->translate(0, s.at - s.y0);
        // A little wider than the text so that the borders at either side are kept.
        d->drawContents(painter, QRectF(-4, s.y0, m_width + 8, s.y1 - s.y0));
        painter->restore();
    }
}

// The threads that lay out again the batches of the pages being printed, a window of batches at a
// time: each takes the next batch of the window not yet taken, then waits for the next window.
struct ReportLayout::PrintPool {
    std::mutex mutex;
    std::condition_variable changed;
    int window = 0; // the window being laid out (0: none yet)
    bool finished = false;
    int from = 0, count = 0, next = 0, ready = 0;
    std::vector<std::unique_ptr<QTextDocument>> docs;
    std::vector<std::unique_ptr<QThread>> threads;
};

bool ReportLayout::drawInOrder(int first, int last, const std::function<bool(int page)> &draw)
{
    last = std::min(last, pageCount() - 1);
    const auto batchesOf = [this](int page) {
        int low = std::numeric_limits<int>::max(), high = -1;
        for (const Slice &s : m_pages[size_t(page)]) low = std::min(low, s.doc), high = std::max(high, s.doc);
        return std::pair(low, std::max(low, high));
    };
    if (!m_pool) m_pool = std::make_unique<PrintPool>();
    PrintPool &w = *m_pool;
    QThread *owner = QThread::currentThread();
    // Takes the batches of the window not taken yet; a worker's layouts go to the owner's thread.
    const auto take = [this, &w, owner](bool onWorker, int window) {
        for (;;) {
            int i, from;
            {
                std::lock_guard lock(w.mutex);
                if (w.window != window || w.next >= w.count) return;
                i = w.next++;
                from = w.from;
            }
            auto d = document(batchHtml(m_batches[size_t(from + i)]));
            if (onWorker) {
                // The finished layout starts a zero timer that reports its size: let it run
                // here, for a timer cannot be stopped from another thread.
                QCoreApplication::processEvents();
                d->moveToThread(owner);
            }
            std::lock_guard lock(w.mutex);
            w.docs[size_t(i)] = std::move(d);
            ++w.ready;
            w.changed.notify_all();
        }
    };
    const int threads = std::max(0, QThread::idealThreadCount() - 1);
    if (w.threads.empty()) {
        for (int t = 0; t < threads; ++t) {
            std::unique_ptr<QThread> thread(QThread::create([&w, take] {
                int seen = 0;
                for (;;) {
                    int window;
                    {
                        std::unique_lock lock(w.mutex);
                        w.changed.wait(lock, [&] { return w.finished || w.window != seen; });
                        if (w.finished) return;
                        window = seen = w.window;
                    }
                    take(true, window);
                }
            }));
            if (!startThread(thread.get())) break; // its batches are taken by the others and by this thread
            w.threads.push_back(std::move(thread));
        }
    }
    const int window = std::max(8, 4 * (threads + 1)); // batches laid out together
    int page = std::max(first, 0);
    while (page <= last) {
        // The pages whose batches lie within a window that starts with this page's first batch.
        const int from = batchesOf(page).first;
        int to = batchesOf(page).second;
        int end = page + 1;
        for (; end <= last; ++end) {
            const int high = batchesOf(end).second;
            if (high - from >= window) break;
            to = std::max(to, high);
        }
        int current;
        {
            std::lock_guard lock(w.mutex);
            w.from = from;
            w.count = to - from + 1;
            w.next = w.ready = 0;
            w.docs.clear();
            w.docs.resize(size_t(w.count));
            current = ++w.window;
        }
        w.changed.notify_all();
        take(false, current);
        {
            std::unique_lock lock(w.mutex);
            w.changed.wait(lock, [&w] { return w.ready == w.count; });
        }
        // Every worker is idle now: their layouts are drawn here.
        m_lent.assign(size_t(to) + 1, nullptr);
        for (int i = 0; i < w.count; ++i) m_lent[size_t(from + i)] = w.docs[size_t(i)].get();
        bool go = true;
        for (; page < end && go; ++page) go = draw(page);
        m_lent.clear();
        w.docs.clear();
        if (!go) return false;
    }
    return true;
}

void ReportLayout::endPrinting()
{
    if (!m_pool) return;
    {
        std::lock_guard lock(m_pool->mutex);
        m_pool->finished = true;
    }
    m_pool->changed.notify_all();
    for (const auto &t : m_pool->threads) t->wait();
    m_pool.reset();
}

QString ReportLayout::pageText(int page) const
{
    if (page < 0 || page >= pageCount()) return {};
    QStringList lines;
    for (const Slice &s : m_pages[size_t(page)]) {
        QTextDocument *d = laidOut(s.doc);
        for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
            const qreal middle = d->documentLayout()->blockBoundingRect(b).center().y();
            const QString text = b.text().trimmed();
            if (middle >= s.y0 && middle < s.y1 && !text.isEmpty()) lines << text;
        }
    }
    return lines.join(u'\n');
}

} // namespace kova
