#pragma once
// Page-by-page layout of a filled report body. The body's bands (HTML pieces, one per report
// header, group band, detail row and report footer) are taken in batches; each batch is cut into
// slices at the breaks between the rows of a table and between paragraphs, and the slices are
// placed on pages, each page drawing only its own slices, with the heading rows (<thead>) of a
// table repeated at the top of every page that continues it. A batch that ends inside a table
// closes it, and the next batch opens it again with the same opening tag and heading rows (so the
// columns keep their widths), whose heading is then not drawn twice.
//
// Where a batch may break is found without laying its text out when its rows are plain
// (ReportRows.h): the rest of the batch (its opening, heading, group rows, closing) is laid out
// by Qt with one empty row in place of each run of plain rows, and the plain rows' heights are
// put in from the lines of their cells. A batch whose columns depend on its text, or whose rows
// are not all understood, is laid out whole by Qt, as before. The breaks are where Qt's layout
// of the whole batch puts them: the page texts are the same either way.
//
// A page of a measured batch is painted from what the placing knows, without laying its rows out:
// its plain rows by the painter of their kind of table (ReportPainting.h), each from its cells,
// its place and the columns, and the rest of the batch (its heading, group rows, the table's
// end) from the batch's skeleton laid out once, each piece moved by the height its runs of rows
// add above it. A batch laid out whole, or whose table the painter does not know, is drawn by
// laying out with Qt what the page shows (laid out whole again): printing lays those documents
// out on worker threads, a window of pages at a time, and draws them on the owning thread. The
// pages are placed on the thread that owns the layout, a moment at a time (advance()) or at once
// (finish()).
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;
class QTextDocument;

namespace kova {

class CellLines;
class RowPainter;
struct RowHeights;
class WorkerPool;

class ReportLayout {
public:
    // Prepares the batches of the bands for a body area of width x height device pixels; nothing
    // is placed yet. Without `complete` more bands follow (append()), as the report is read.
    ReportLayout(const QStringList &bands, const QFont &font, QPaintDevice *device, qreal width, qreal height,
                 bool complete = true);
    ~ReportLayout();
    ReportLayout(const ReportLayout &) = delete;
    ReportLayout &operator=(const ReportLayout &) = delete;

    // More bands of the body, the last ones when `complete`.
    void append(const QStringList &bands, bool complete);
    bool isComplete() const { return m_complete; }
    // Places the batches formed so far, in order, for a few milliseconds at most (at least one
    // batch), so that a caller that calls it from its event loop stays responsive. True once
    // every page is placed.
    bool advance();
    // Places every batch. False when the layout was cancelled or its bands are not complete.
    bool finish();
    // Stops the layout: no batch is placed after this; finish() and advance() return at once.
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    bool isFinished() const { return m_complete && m_placed == m_batches.size(); }
    int batchCount() const { return int(m_batches.size()); } // so far, until complete
    int batchesPlaced() const { return int(m_placed); }
    // The batches placed from their measured rows (the others were laid out whole by Qt).
    int batchesMeasured() const { return m_measured; }

    // The pages placed so far; until the layout is finished the last of them may still grow.
    int pageCount() const { return int(m_pages.size()); }
    // The pages that are complete: every page once the layout is finished, else all but the last.
    int completePages() const { return isFinished() ? pageCount() : std::max(0, pageCount() - 1); }
    // Draws the body of page i (from 0) with its top-left corner at the painter's origin, on the
    // thread that owns the layout.
    void drawPage(QPainter *painter, int page) const;
    // The batches whose pages are painted from their measured rows (the others are drawn from
    // their layout by Qt).
    int batchesPainted() const { return m_painted; }
    // The plain text of the body of page i, one line per paragraph or table cell.
    QString pageText(int page) const;
    // Calls draw(page) for pages first to last (from 0), in order, on the owning thread, which
    // draws them with drawPage(): for printing. The pages' documents are laid out on worker
    // threads a window of pages at a time, and drawn while no worker runs (a layout is only
    // drawn while the thread whose fonts it holds does nothing else). False when draw() returned
    // false. The workers stay, idle, until endPrinting(): the fonts of their layouts are used
    // until the painter ends (a PDF writes the fonts it used then).
    bool drawInOrder(int first, int last, const std::function<bool(int page)> &draw);
    // Lets the printing's workers go, once the painter that drew their layouts has ended.
    void endPrinting();

    // Lays out what page i draws and checks that Qt puts each measured row where the placing
    // put it; false (with the reason) when a row is elsewhere. Debug builds check every page
    // drawn.
    bool checkPage(int page, QString *why = nullptr) const;
    // The slices of page i as text (batch, top and bottom in it, top on the page), to compare
    // two layouts of a body.
    QString pageOutline(int page) const;
    // Test seam: false makes the layouts made after it lay every batch out whole with Qt, as
    // the measured rows must match.
    static void setMeasuring(bool on);
    // Test seam: false makes the layouts made after it draw every page from its layout by Qt, as
    // the painted pages must look.
    static void setPainting(bool on);

private:
    struct Slice {
        int doc = -1;         // the batch
        qreal y0 = 0, y1 = 0; // in the batch's layout
        qreal at = 0;         // top on the page
        bool heading = false; // a table's heading repeated
    };
    // Where a page may begin, and the heading to repeat when one begins there.
    struct Break {
        qreal y = 0;
        Slice heading; // doc -1: nothing to repeat
    };
    struct Skeleton;
    // A run of plain rows of a painted batch: its bands [first, last] painted from `from` to `to`
    // (the cuts around them), and how far the skeleton's rest lies below its own place before
    // and after the run (the skeleton's placeholder row stands for them there).
    struct Run {
        qreal from = 0, to = 0;
        qreal before = 0, after = 0;
        qsizetype first = 0, last = -1;
    };
    // The bands of a batch, and whether it continues the table of the batch before it (opened
    // again with `prefix`, the table's opening tag and heading) and leaves its own open.
    struct BatchPlan {
        qsizetype first = 0, last = 0; // bands [first, last)
        QString prefix;
        bool continued = false, continues = false;
        bool measured = false; // placed from its measured rows: a page leaves out other pages' rows
        int table = -1;        // then, the top-level table of its plain rows (in order)
        // Painted from its measured rows: its skeleton, its table's painter and its runs.
        bool painted = false;
        std::shared_ptr<const Skeleton> skeleton;
        const RowPainter *painter = nullptr;
        std::vector<Run> runs;
    };
    // Where a batch may break.
    struct Breaks {
        QList<Break> breaks;
        qreal flowEnd = 0;
    };
    struct Flow;
    // What a page draws of a batch: its bands [from, to), the plain rows outside them left out.
    struct DocKey {
        int batch = -1;
        qsizetype from = 0, to = 0;
        bool operator==(const DocKey &o) const { return batch == o.batch && from == o.from && to == o.to; }
    };
    struct PageDoc {
        DocKey key;
        std::unique_ptr<QTextDocument> doc;
        qreal offset = 0; // the batch's coordinate of the document's rows: theirs + offset
    };

    QString batchHtml(const BatchPlan &b, qsizetype from = -1, qsizetype to = -1) const;
    void closeBatch(qsizetype last, bool continues);
    void placeNext();
    bool measuredBreaks(BatchPlan &b, Breaks *out);
    std::shared_ptr<const Skeleton> skeletonOf(const QString &html, int table, int placeholderRow);
    const RowHeights *rowHeightsOf(const QString &openTag);
    const RowPainter *painterOf(const QString &openTag);
    QTextDocument *skeletonDoc(const std::shared_ptr<const Skeleton> &skeleton) const;
    void paintSlice(QPainter *painter, const Slice &s) const;
    QByteArray layoutKey(const QString &what, const QString &html) const;
    static Breaks breaksOf(const Flow &flow, bool continued, bool continues);
    void placeBatch(Breaks batch);
    void place(const Break &start, qreal y1);
    void placeSlice(const Slice &s);
    void newPage();
    DocKey keyOf(int page, int batch) const;
    std::vector<DocKey> keysOf(int page) const;
    std::unique_ptr<PageDoc> layOutPageDoc(const DocKey &key) const;
    const PageDoc *pageDoc(const DocKey &key) const;
    bool checkDoc(const PageDoc &pd, QString *why) const;
    qreal offsetOf(const Slice &s, const PageDoc &pd) const;

    QFont m_font;
    QPaintDevice *m_device;
    qreal m_width, m_height;
    bool m_measuring, m_painting;
    std::vector<QString> m_bands;
    // The top-level table open after each band: its number (from 1), 0 for none, kNested inside
    // a nested table; and each table's opening tag.
    std::vector<quint32> m_bandTable;
    std::vector<QString> m_openTags;
    struct TableState {
        int depth = 0;
        quint32 serial = 0;
        QString openTag;
        QString heading;
    } m_table;
    qsizetype m_batchStart = 0; // the first band of the batch being formed
    bool m_batchOpen = false;
    bool m_batchContinued = false;
    QString m_batchPrefix;
    qsizetype m_batchChars = 0;
    bool m_closePending = false; // the batch is full: it ends before the next band
    bool m_pendingContinues = false;
    bool m_complete = true;
    bool m_cancelled = false;

    std::vector<BatchPlan> m_batches;
    size_t m_placed = 0;
    int m_measured = 0, m_painted = 0;
    int m_placing = -1; // the batch whose slices are being placed
    std::vector<std::vector<Slice>> m_pages;
    qreal m_used = 0; // height used on the last page

    // The measured rows: per band, whether it was measured as a plain row, and where the first
    // row of a band of a measured batch lies in it (its index in the batch's table, top, bottom,
    // and the break before it; NaN where the band has no row there).
    std::vector<quint8> m_plain;
    std::vector<int> m_rowIndex;
    std::vector<qreal> m_rowTop, m_rowBottom, m_rowCut;
    std::unique_ptr<CellLines> m_lines;
    QHash<QString, std::shared_ptr<RowHeights>> m_heights; // by a table's opening tag (null: not measured)
    QHash<QString, std::shared_ptr<RowPainter>> m_painters; // by a table's opening tag (null: not painted)
    // The skeletons' documents laid out to paint pages, most recent first.
    mutable std::list<std::pair<std::shared_ptr<const Skeleton>, std::unique_ptr<QTextDocument>>> m_skeletonDocs;

    // The documents laid out to draw pages, most recent first, and those a printing's workers
    // laid out for the pages being printed.
    mutable std::list<std::unique_ptr<PageDoc>> m_drawn;
    std::vector<const PageDoc *> m_lent;
    std::unique_ptr<WorkerPool> m_pool; // a printing's workers
};

} // namespace kova
