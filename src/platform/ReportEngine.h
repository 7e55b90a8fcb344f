#pragma once
// The report engine: a template of our own format (ReportTemplate.h, docs/reports.md) filled
// from a bound query on a database, with named formulas and parameters and a record selection,
// laid out in pages with page headers and footers, and sent to a preview window, a printer or a
// PDF file.
//
//   Report r(dbOrgao());
//   if (!r.open(arquivoOrgao("resumo.rpt"))) ...            // Err() says why
//   r.select("BimReferencia", gBimReferencia);              // rows whose column equals the value
//   r.setParameter("pOrgao", gDescricaoOrgao);              // by name, declared in the template
//   r.setFormula("for_periodo", "03/2004");
//   r.setDestination(ReportDestination::Preview); r.setCopies(2);
//   if (!r.run()) MostraErro(...);
#include "ReportTemplate.h"

#include <QFont>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QIODevice;
class QPagedPaintDevice;

namespace kova {

enum class ReportDestination { Preview, Printer, Pdf };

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
    // every page. Returns the number of pages, 0 (Err() filled) when it cannot be painted.
    int paint(QPagedPaintDevice *device) const;
    // The plain text of each page's body as laid out on the device, without painting.
    QStringList pageTexts(QPagedPaintDevice *device) const;
    // Renders into a PDF written to the device or file; returns the number of pages (0 on failure).
    int writePdf(QIODevice *out) const;
    bool writePdf(const QString &path, int *pages = nullptr) const;
    // Plain texts (for tests and checks): the body, and a page band for page n of total.
    QString bodyText() const;
    QString pageHeaderText(int page, int pages) const;
    QString pageFooterText(int page, int pages) const;
};

// One run of a report as sent to its destination (what the sink receives).
struct ReportOutput {
    ReportDestination destination = ReportDestination::Preview;
    int copies = 1;
    QString pdfPath;
    const ReportDocument *document = nullptr;
    QMap<QString, QString> formulas;
    QMap<QString, QVariant> parameters;
};

// Test seam: while a sink is set, runs to the preview and to the printer go to it instead of a
// window or a printer (PDF files are still written). An empty function restores the real output.
void setReportSink(std::function<void(const ReportOutput &)> sink);

// A report's title as a file name (the print dialog's PDF file is named after the document):
// each character that a file name cannot hold ("/", "\\", ":", "*", "?", "\"", "<", ">", "|",
// control characters) becomes "-", and the ends lose their blanks and dots.
QString fileNameFromTitle(const QString &title);

class Report {
public:
    explicit Report(const QSqlDatabase &db);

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
    void setPdfFile(const QString &path) { m_pdfPath = path; }

    // Reads the rows and fills the document, without output.
    std::optional<ReportDocument> fill();
    // Fills and sends the report to its destination; false with Err() filled on failure.
    // A preview closed by the user is not a failure.
    bool run();

private:
    QSqlDatabase m_db;
    ReportTemplate m_template;
    bool m_open = false;
    QList<QPair<QString, QVariant>> m_selection;
    QMap<QString, QString> m_formulas;   // by declared name
    QMap<QString, QVariant> m_parameters;
    ReportDestination m_destination = ReportDestination::Preview;
    int m_copies = 1;
    QString m_pdfPath;
};

} // namespace kova
