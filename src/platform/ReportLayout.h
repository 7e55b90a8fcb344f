#pragma once
// Page-by-page layout of a filled report body. The body's bands (HTML pieces, one per report
// header, group band, detail row and report footer) are laid out in batches of rich text; each
// batch is cut into slices at the breaks between the rows of a table and between paragraphs;
// the slices are then placed on pages, each page drawing only its own slices, with the heading
// rows (<thead>) of a table repeated at the top of every page that continues it. The batches
// are read and laid out on all the processors at once (the calling thread too, which takes every
// batch that no thread has taken: a thread the system refuses leaves its work to it) and placed
// on pages in order.
//
// A batch that ends inside a table closes it, and the next batch opens it again with the same
// opening tag and heading rows (so the columns keep their widths), whose heading is then not
// drawn twice. Work therefore grows with the rows, not with the rows times the pages.
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;
class QTextDocument;

namespace kova {

class ReportLayout {
public:
    // Lays the bands out for a body area of width x height device pixels.
    ReportLayout(const QStringList &bands, const QFont &font, QPaintDevice *device, qreal width, qreal height);
    ~ReportLayout();
    ReportLayout(const ReportLayout &) = delete;
    ReportLayout &operator=(const ReportLayout &) = delete;

    int pageCount() const { return int(m_pages.size()); }
    // Draws the body of page i (from 0) with its top-left corner at the painter's origin.
    void drawPage(QPainter *painter, int page) const;
    // The plain text of the body of page i, one line per paragraph or table cell.
    QString pageText(int page) const;

private:
    struct Slice {
        int doc = -1;
        qreal y0 = 0, y1 = 0; // in the batch document
        qreal at = 0;         // top on the page
    };
    // Where a page may begin, and the heading to repeat when one begins there.
    struct Break {
        qreal y = 0;
        Slice heading; // doc -1: nothing to repeat
    };

    struct Batch;
    class Workers;
    Batch layOut(const QString &html, bool continued, bool continues) const;
    void placeBatch(Batch batch);
    void place(const Break &start, qreal y1);
    void placeSlice(int doc, qreal y0, qreal y1);
    void newPage();

    QFont m_font;
    QPaintDevice *m_device;
    qreal m_width, m_height;
    // The threads that laid the batches out, kept while their layouts are: declared before
    // the documents, so that it goes after them.
    std::unique_ptr<Workers> m_threads;
    std::vector<std::unique_ptr<QTextDocument>> m_docs;
    std::vector<std::vector<Slice>> m_pages;
    qreal m_used = 0; // height used on the last page
};

} // namespace kova
