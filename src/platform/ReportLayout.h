#pragma once
// Page-by-page layout of a filled report body. The body's bands (HTML pieces, one per report
// header, group band, detail row and report footer) are laid out in batches of rich text; each
// batch is cut into slices at the breaks between the rows of a table and between paragraphs;
// the slices are then placed on pages, each page drawing only its own slices, with the heading
// rows (<thead>) of a table repeated at the top of every page that continues it.
//
// The batches are laid out on worker threads (start()), each worker taking the next batch not
// yet taken, and placed on pages in order by the thread that owns the layout (advance(), or
// finish(), which also lays out the batches that no worker has taken: a thread the system
// refuses leaves its work to it). A worker keeps only where its batch may break and drops the
// batch's text document at once: memory grows with the pages, not with the laid-out text, and
// nothing a worker made outlives it. A page is drawn by laying its batches out again on the
// owning thread (a few of them are kept for the next pages), so a page costs its drawing when it
// is shown and not before.
//
// A batch that ends inside a table closes it, and the next batch opens it again with the same
// opening tag and heading rows (so the columns keep their widths), whose heading is then not
// drawn twice. Work therefore grows with the rows, not with the rows times the pages.
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;
class QTextDocument;
class QThread;

namespace kova {

class ReportLayout {
public:
    // Prepares the batches of the bands for a body area of width x height device pixels; nothing
    // is laid out yet. Without `complete` more bands follow (append()), as the report is read.
    ReportLayout(const QStringList &bands, const QFont &font, QPaintDevice *device, qreal width, qreal height,
                 bool complete = true);
    // Stops the workers (each ends with the batch it is laying out) and waits for them.
    ~ReportLayout();
    ReportLayout(const ReportLayout &) = delete;
    ReportLayout &operator=(const ReportLayout &) = delete;

    // More bands of the body, the last ones when `complete`.
    void append(const QStringList &bands, bool complete);
    bool isComplete() const { return m_complete; }
    // Starts the workers; the calling thread goes on. Without a call, finish() lays every batch
    // out on the calling thread and on threads of its own.
    void start();
    // Places the batches laid out so far, in order; when no worker runs, lays out one batch on
    // the calling thread first, so that a caller that calls it from its event loop always gets
    // on. True once every page is placed.
    bool advance();
    // Places every batch, laying out on the calling thread what no worker has taken, and
    // waiting for the rest. False when the layout was cancelled or its bands are not complete.
    bool finish();
    // Stops the layout: no batch is started after this; finish() and advance() return at once.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }
    bool isFinished() const { return m_complete && m_placed == m_batches.size(); }
    int batchCount() const { return int(m_batches.size()); } // so far, until complete
    int batchesPlaced() const { return int(m_placed); }

    // The pages placed so far; until the layout is finished the last of them may still grow.
    int pageCount() const { return int(m_pages.size()); }
    // The pages that are complete: every page once the layout is finished, else all but the last.
    int completePages() const { return isFinished() ? pageCount() : std::max(0, pageCount() - 1); }
    // Draws the body of page i (from 0) with its top-left corner at the painter's origin, on the
    // thread that owns the layout.
    void drawPage(QPainter *painter, int page) const;
    // The plain text of the body of page i, one line per paragraph or table cell.
    QString pageText(int page) const;
    // Calls draw(page) for pages first to last (from 0), in order, on the owning thread, which
    // draws them with drawPage(): for printing. The batches they need are laid out again on
    // worker threads a window of them at a time, and drawn while no worker runs (a layout is
    // only drawn while the thread whose fonts it holds does nothing else). False when draw()
    // returned false. The workers stay, idle, until endPrinting(): the fonts of their layouts
    // are used until the painter ends (a PDF writes the fonts it used then).
    bool drawInOrder(int first, int last, const std::function<bool(int page)> &draw);
    // Lets the printing's workers go, once the painter that drew their layouts has ended.
    void endPrinting();

private:
    struct Slice {
        int doc = -1;         // the batch
        qreal y0 = 0, y1 = 0; // in the batch document
        qreal at = 0;         // top on the page
    };
    // Where a page may begin, and the heading to repeat when one begins there.
    struct Break {
        qreal y = 0;
        Slice heading; // doc -1: nothing to repeat
    };
    // The bands of a batch, and whether it continues the table of the batch before it (opened
    // again with `prefix`, the table's opening tag and heading) and leaves its own open.
    struct BatchSpec {
        qsizetype first = 0, last = 0; // bands [first, last)
        QString prefix;
        bool continued = false, continues = false;
        QString html; // until a worker takes it
    };
    // Where a laid-out batch may break.
    struct Breaks {
        QList<Break> breaks;
        qreal flowEnd = 0;
    };

    QString batchHtml(const BatchSpec &b) const;
    void closeBatch(qsizetype last, bool continues);
    std::unique_ptr<QTextDocument> document(const QString &html) const;
    Breaks breaksOf(QTextDocument *d, bool continued, bool continues) const;
    QTextDocument *laidOut(int batch) const;
    void work(bool onWorker);
    bool placeReady(std::unique_lock<std::mutex> &lock);
    void placeBatch(Breaks batch);
    void place(const Break &start, qreal y1);
    void placeSlice(int doc, qreal y0, qreal y1);
    void newPage();

    QFont m_font;
    QPaintDevice *m_device;
    qreal m_width, m_height;
    // The owner's: the bands, and the batch being formed.
    std::vector<QString> m_bands;
    struct TableState {
        int depth = 0;
        QString openTag;
        QString heading;
    } m_table;
    qsizetype m_batchStart = 0;  // the first band of the batch being formed
    bool m_batchOpen = false;
    bool m_batchContinued = false;
    QString m_batchPrefix;
    qsizetype m_batchChars = 0;
    bool m_closePending = false; // the batch is full: it ends before the next band
    bool m_pendingContinues = false;

    // Shared with the workers, under the mutex (the owner alone adds to them, and reads the
    // bands of a batch without it).
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<BatchSpec> m_batches;
    std::deque<std::optional<Breaks>> m_ready;
    size_t m_next = 0;
    bool m_complete = true;
    std::atomic<bool> m_cancelled{false};
    std::vector<std::unique_ptr<QThread>> m_threads;
    bool m_started = false;

    // The owner's.
    size_t m_placed = 0;
    int m_placing = -1; // the batch whose slices are being placed
    std::vector<std::vector<Slice>> m_pages;
    qreal m_used = 0; // height used on the last page
    // The batches laid out again to draw them, most recent first, and those a printing's
    // workers laid out for the pages being printed.
    mutable std::list<std::pair<int, std::unique_ptr<QTextDocument>>> m_drawn;
    std::vector<QTextDocument *> m_lent;
    struct PrintPool;
    std::unique_ptr<PrintPool> m_pool;
};

} // namespace kova
