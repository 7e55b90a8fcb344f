#pragma once
// A filled report laid out on a page device, page by page (ReportLayout.h places the body), with
// its page bands: the preview's and the printer's pages, and the PDF output.
#include "ReportDocument.h"

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

namespace kova {

class ReportLayout;

// Told of the pages printed so far out of the pages to print; false stops the printing.
using ReportProgress = std::function<bool(int done, int total)>;

// The pages are placed as layout().advance() or layout().finish() asks; a page is drawn when it is
// asked for. Page numbers in the page bands show the number of pages once the layout knows it,
// and "..." until then.
class ReportPages {
public:
    // The document must outlive the pages. ok() is false (Err() filled) when the page bands leave
    // too little room for the body. Without `complete` the body's bands that follow are given
    // with append().
    ReportPages(const ReportDocument &document, QPagedPaintDevice *device, bool complete = true);
    void append(const QStringList &bands, bool complete);
    ~ReportPages();
    ReportPages(const ReportPages &) = delete;
    ReportPages &operator=(const ReportPages &) = delete;
    bool ok() const { return m_layout != nullptr; }
    ReportLayout &layout() { return *m_layout; }
    const ReportDocument &document() const { return m_document; }
    // The page and the resolution the pages were laid out for, as the device had them then (the
    // device's page may change later: the pages keep theirs).
    const QPageLayout &pageLayout() const { return m_pageLayout; }
    int resolution() const { return m_resolution; }
    // Whether the device's page and resolution are the pages' own: another page or resolution
    // asks for pages of its own.
    bool fits(QPagedPaintDevice *device) const;
    // Draws page i (from 0) whole, bands and body, with the painter's origin at the top-left
    // corner of the page's printable area, in device pixels.
    void drawPage(QPainter *painter, int page);
    // Paints pages first to last (from 1; the layout finished first) on the device, a new page
    // for each after the first; on a device whose page is not the pages' own (fits()), each page
    // is made smaller or larger to fit the device's page, centred on it. A range that runs past
    // the last page prints the pages it holds. Returns the pages painted; 0 with Err() filled
    // when the painting could not start or the range holds no page, 0 with Err() untouched when
    // the progress or a cancel of the layout stopped it, or when `output` failed. `output`: the
    // checked file the device writes to (CheckedOutput.h), asked once each page is out, so
    // that the printing stops at the page after the first write the disk refused.
    int print(QPagedPaintDevice *device, int first, int last, const ReportProgress &progress = {}, QIODevice *output = nullptr);
    // The same pages as a PDF written to the device, at the resolution they were laid out for, on
    // `paper` (their own page when none is given).
    int printPdf(QIODevice *out, int first, int last, const ReportProgress &progress = {}, const QPageLayout &paper = {});

private:
    class Band;
    qreal bandHeight(std::unique_ptr<Band> &band, const QString &html, QPagedPaintDevice *device);
    const ReportDocument &m_document;
    QPagedPaintDevice *m_device;
    QPageLayout m_pageLayout;
    QRectF m_area; // the printable area in device pixels
    int m_resolution = 0;
    qreal m_headerH = 0, m_footerH = 0;
    std::unique_ptr<Band> m_header, m_footer;
    std::unique_ptr<ReportLayout> m_layout;
};

// Lays the document out on the device (its page layout must be set) page by page and paints every
// page. Returns the number of pages, 0 (Err() filled) when it cannot be painted, 0 when the
// progress stopped it or `output` (the file the device writes to) refused a write
// (ReportPages::print).
int paintReport(const ReportDocument &document, QPagedPaintDevice *device, const ReportProgress &progress = {},
                QIODevice *output = nullptr);
// The plain text of each page's body as laid out on the device, without painting.
QStringList reportPageTexts(const ReportDocument &document, QPagedPaintDevice *device);
// Renders the document into a PDF written to the device or file; returns the number of pages (0
// on failure, Err() filled for the file).
int writeReportPdf(const ReportDocument &document, QIODevice *out);
bool writeReportPdf(const ReportDocument &document, const QString &path, int *pages = nullptr);

// Writes a PDF file through `write` (which paints it onto the device given and returns its pages,
// 0 with Err() filled when it could not, 0 with Err() untouched when it was stopped) under a
// temporary name: a file of that name stays as it was unless the disk took the whole new one.
// The device is a checked file (CheckedOutput.h): `write` asks it between pages and stops after
// the first write the disk refused. false on a failure, with Err() filled with this failure's
// own text (a full disk named as such), or false with Err() clear when `write` was stopped.
bool writePdfFile(const QString &path, const std::function<int(QIODevice *)> &write, int *pages = nullptr);

} // namespace kova
