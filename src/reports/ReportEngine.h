#pragma once
// The report engine: a template of our own format (ReportTemplate.h, docs/reports.md) filled
// from a bound query on a database, with named formulas and parameters and a record selection,
// laid out in pages with page headers and footers, and sent to a preview window or a printer, or
// written to a PDF file.
//
//   Report r(dbOrgao());
//   if (!r.open(arquivoOrgao("resumo.rpt"))) ...            // Err() says why
//   r.select("BimReferencia", gBimReferencia);              // rows whose column equals the value
//   r.setParameter("pOrgao", gDescricaoOrgao);              // by name, declared in the template
//   r.setFormula("for_periodo", "03/2004");
//   r.setDestination(ReportDestination::Preview); r.setCopies(2);  // the preview: ReportPreview.h
//   if (!r.run()) MostraErro(...);
#include "ReportTemplate.h"

#include <QFont>
#include <QMap>
#include <QRectF>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QPagedPaintDevice;
class QPainter;
class QSqlQuery;
class QWidget;

namespace kova {

class ReportLayout;
class ReportPreview;

enum class ReportDestination { Preview, Printer };

// Told of the pages printed so far out of the pages to print; false stops the printing.
using ReportProgress = std::function<bool(int done, int total)>;
// The rest of a report read while its first pages are shown: each call reads a few more rows
// into the document and gives the bands added, `finished` once the report footer is in; false
// (Err() filled) when the rows cannot be read.
using ReportFeed = std::function<bool(QStringList *added, bool *finished)>;

// A filled report: HTML of the body's bands and of the page bands, ready to be laid out on any
// page device. Page numbers are resolved when it is painted.
class ReportDocument {
public:
    QString name;  // template file name
    QString title;
    QPageLayout pageLayout;
    QFont font;
    QStringList bodyBands;  // report header, group bands, details and report footer, in order
    QString pageHeaderHtml; // "{{#page}}" and "{{#pages}}" still to be replaced
    QString pageFooterHtml;
    int rows = 0;           // detail rows read

    QString bodyHtml() const { return bodyBands.join(QString()); }
    // Lays the report out on the device (its page layout must be set) page by page and paints
    // every page. Returns the number of pages, 0 (Err() filled) when it cannot be painted, 0 when
    // the progress stopped it or `output` (the file the device writes to) refused a write
    // (ReportPages::print).
    int paint(QPagedPaintDevice *device, const ReportProgress &progress = {}, QIODevice *output = nullptr) const;
    // The plain text of each page's body as laid out on the device, without painting.
    QStringList pageTexts(QPagedPaintDevice *device) const;
    // Renders into a PDF written to the device or file; returns the number of pages (0 on failure,
    // Err() filled for the file).
    int writePdf(QIODevice *out) const;
    bool writePdf(const QString &path, int *pages = nullptr) const;
    // Plain texts (for tests and checks): the body, and a page band for page n of total.
    QString bodyText() const;
    QString pageHeaderText(int page, int pages) const;
    QString pageFooterText(int page, int pages) const;
};

// A filled report laid out on a page device, page by page: the preview's and the printer's
// pages. The pages are placed as layout().advance() or layout().finish() asks; a page is drawn
// when it is asked for. Page numbers in the page bands show the number of pages once the layout knows
// it, and "..." until then.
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

// Writes a PDF file through `write` (which paints it onto the device given and returns its pages,
// 0 with Err() filled when it could not, 0 with Err() untouched when it was stopped) under a
// temporary name: a file of that name stays as it was unless the disk took the whole new one.
// The device is a checked file (CheckedOutput.h): `write` asks it between pages and stops after
// the first write the disk refused. false on a failure, with Err() filled with this failure's
// own text (a full disk named as such), or false with Err() clear when `write` was stopped.
bool writePdfFile(const QString &path, const std::function<int(QIODevice *)> &write, int *pages = nullptr);

// One run of a report as sent to its destination (what the sink receives).
struct ReportOutput {
    ReportDestination destination = ReportDestination::Preview;
    int copies = 1;
    const ReportDocument *document = nullptr;
    QMap<QString, QString> formulas;
    QMap<QString, QVariant> parameters;
};

// Test seam: while a sink is set, runs to the preview and to the printer go to it instead of a
// window or a printer. An empty function restores the real output.
void setReportSink(std::function<void(const ReportOutput &)> sink);

// A report's title as a file name (the print dialog's PDF file is named after the document):
// each character that a file name cannot hold ("/", "\\", ":", "*", "?", "\"", "<", ">", "|",
// control characters) becomes "-", and the ends lose their blanks and dots.
QString fileNameFromTitle(const QString &title);

class Report {
public:
    explicit Report(const QSqlDatabase &db);
    ~Report();

    // Reads the template; false with Err() filled when it is missing or malformed.
    bool open(const QString &templatePath);
    const ReportTemplate &reportTemplate() const { return m_template; }

    // Record selection: only rows whose column equals the value (several are AND-ed). The
    // column name comes from the caller's code; the value is bound.
    bool select(const QString &column, const QVariant &value);
    void clearSelection() { m_selection.clear(); }
    // Named formula and parameter values; false (Err() filled) for a name the template does
    // not declare.
    bool setFormula(const QString &name, const QString &value);
    bool setParameter(const QString &name, const QVariant &value);
    void setDestination(ReportDestination d) { m_destination = d; }
    void setCopies(int copies) { m_copies = copies < 1 ? 1 : copies; }

    // Reads the rows and fills the document, without output.
    std::optional<ReportDocument> fill();
    // Fills and sends the report to its destination; false with Err() filled on failure.
    // A preview closed by the user is not a failure.
    bool run();
    // Reads the report's first rows and gives its preview window, not yet shown, which reads the
    // rest while it is open (the report must outlive it); none (Err() filled) on failure.
    std::unique_ptr<ReportPreview> preview(QWidget *parent);

private:
    // The template's query, filtered and ordered, run; false (Err() filled) when it cannot run.
    bool startReading(QSqlQuery &q);

    QSqlDatabase m_db;
    ReportTemplate m_template;
    bool m_open = false;
    QList<QPair<QString, QVariant>> m_selection;
    QMap<QString, QString> m_formulas;   // by declared name
    QMap<QString, QVariant> m_parameters;
    ReportDestination m_destination = ReportDestination::Preview;
    int m_copies = 1;
    struct Reading; // the rows being read into a preview
    std::unique_ptr<Reading> m_reading;
};

} // namespace kova
