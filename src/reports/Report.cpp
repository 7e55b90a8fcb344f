/*
 * Sends a report to a test sink, to the printer or to a preview window. For the sink and the
 * printer the whole report is filled at once. The preview instead reads only the first rows and
 * keeps reading while it is open, so run ends that reading itself once the window closes. The sink
 * is a function-local static shared by every report.
 */
#include "Report.h"

#include "Desktop.h"
#include "ReportDocument.h"
#include "ReportPages.h"
#include "ReportPreview.h"
#include "ReportTemplate.h"

#include <QApplication>
#include <QPrinter>
#include <QPrinterInfo>

namespace kova {

namespace {

std::function<void(const ReportOutput &)> &sink()
{
    static std::function<void(const ReportOutput &)> s;
    return s;
}

} // namespace

void setReportSink(std::function<void(const ReportOutput &)> s) { sink() = std::move(s); }

bool Report::run()
{
    // A set sink takes both destinations, so a test never reaches the printer check or opens a
    // window.
    if (sink() || m_destination == ReportDestination::Printer) {
        auto doc = fill();
        if (!doc) return false;
        ReportOutput out;
        out.destination = m_destination;
        out.copies = m_copies;
        out.document = &*doc;
        out.formulas = formulas();
        out.parameters = parameters();
        if (sink()) {
            // out.document points into doc, which is destroyed when run returns, so the sink must
            // not keep it.
            sink()(out);
            return true;
        }
        if (QPrinterInfo::availablePrinters().isEmpty())
            return reportError(482, QStringLiteral("Nenhuma impressora instalada."));
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(doc->pageLayout);
        printer.setCopyCount(m_copies);
        printer.setDocName(fileNameFromTitle(doc->title));
        ReportPages pages(*doc, &printer);
        if (!pages.ok()) return false;
        // Only PrintResult::Failed counts as failure; any other result returns true.
        return printWithProgress(pages, &printer, QApplication::activeWindow()) != PrintResult::Failed;
    }

    std::unique_ptr<ReportPreview> preview = this->preview(QApplication::activeWindow());
    if (!preview) {
        endReading();
        return false;
    }
    // The caller's hourglass gives way to the arrow while the preview is open.
    const bool espera = QApplication::overrideCursor() != nullptr;
    if (espera) QApplication::setOverrideCursor(Qt::ArrowCursor);
    runModal(*preview);
    if (espera) QApplication::restoreOverrideCursor();
    const bool ok = !preview->failed();
    // The rows not read when the window closed are not read: the query ends with it.
    preview.reset();
    endReading();
    return ok;
}

std::unique_ptr<ReportPreview> Report::preview(QWidget *parent)
{
    ReportFeed feed;
    const ReportDocument *document = read(&feed);
    if (!document) return nullptr;
    // The feed moves into the preview, which keeps calling it, while the document stays owned by
    // this report's reading.
    return std::make_unique<ReportPreview>(*document, m_copies, parent, std::move(feed));
}

} // namespace kova
