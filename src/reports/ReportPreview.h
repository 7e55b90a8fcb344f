#pragma once
// The preview window of a report: one page at a time, painted when it is shown. The rows are read
// and the pages placed from the window's event loop, a moment at a time, while it is open: the
// first page shows as soon as it is placed, the number of pages once the layout knows it (a
// progress bar with "Cancelar" until then).
//
// Keys: PgDn/PgUp the next and previous page, Home/End the first and last (End while the layout
// runs goes to the last page once it is known), the page box takes a number and Enter, Ctrl+P
// prints (the print dialog, then every page asked for or the page on the screen, with a progress
// and "Cancelar"), Ctrl++ and Ctrl+- zoom, Escape closes. Every button is reached with Tab and has
// its access key. The window keeps its own page whatever paper the print dialog gives the
// printer: another paper prints pages laid out for it.
#include "ReportDocument.h"
#include "ReportPages.h"

#include <QDialog>
#include <QPrinter>
#include <limits>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;

namespace kova {

class ReportPageView;

enum class PrintResult { Printed, Cancelled, Failed };

// Prints pages first to last (from 1) of the laid-out report on the printer, finishing the
// layout first; a progress with "Cancelar" shows when it takes longer than a moment. A PDF file
// is written under a temporary name (writePdfFile) and takes the file's name only when whole: a
// cancelled or failed printing removes the temporary file, and a file of that name stays as it
// was (or none is made). Failed: Err() says why.
PrintResult printWithProgress(ReportPages &pages, QPrinter *printer, QWidget *parent, int first = 1,
                              int last = std::numeric_limits<int>::max());

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    // The document must outlive the window. With a feed, the document's rows are still being
    // read: the window reads the rest from its event loop (a failure closes it: failed()).
    ReportPreview(const ReportDocument &document, int copies, QWidget *parent = nullptr, ReportFeed feed = {});
    ~ReportPreview() override;

    QPrinter *printer() { return &m_printer; }
    int currentPage() const { return m_page + 1; } // from 1; 0 before the first page is laid out
    int pageCount() const;                          // the pages laid out so far
    bool isLaidOut() const;                         // every page is known
    qreal zoom() const { return m_zoom; }           // 1: the page's real size on the screen
    bool failed() const { return m_failed; }        // the rows could not be read (Err() says why)

public slots:
    void showPage(int page); // from 1, within the pages laid out
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();
    void print();
    void cancelLayout();

signals:
    // A page was painted on the screen for the first time since it was laid out.
    void pagePainted(int page);
    void layoutFinished(int pages);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Fit { None, Width, Page };
    void advanceLayout();
    void updateControls();
    void applyZoom();
    void setZoom(qreal zoom, Fit fit);
    void zoomTyped();
    void pageTyped();

    const ReportDocument &m_document;
    ReportFeed m_feed;
    bool m_failed = false;
    QPrinter m_printer;
    std::unique_ptr<ReportPages> m_pages;
    std::unique_ptr<ReportPages> m_otherPages; // on another paper the print dialog gave the printer
    int m_page = -1;
    bool m_laidOut = false;    // the end of the layout was seen (the pages redrawn with their number)
    bool m_toLast = false;     // End while the layout runs: the last page once it is known
    bool m_cancelled = false;  // the layout was cancelled: no printing
    QString m_note;            // what the last printing came to, when it was not printed
    qreal m_zoom = 1;
    Fit m_fit = Fit::Width;
    QTimer *m_timer = nullptr;
    ReportPageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_first = nullptr, *m_previous = nullptr, *m_next = nullptr, *m_last = nullptr;
    QPushButton *m_zoomIn = nullptr, *m_zoomOut = nullptr, *m_fitWidth = nullptr, *m_fitPage = nullptr;
    QPushButton *m_print = nullptr, *m_close = nullptr, *m_cancel = nullptr;
    QLineEdit *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr, *m_status = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QProgressBar *m_progress = nullptr;
};

} // namespace kova
