#pragma once
// A report run from a window: the engine's document (ReportEngine.h) sent to the preview window
// (ReportPreview.h) or to the default printer, with its copies.
//
//   Report r(dbOrgao());
//   if (!r.open(arquivoOrgao("resumo.rpt"))) ...            // Err() says why
//   r.select("BimReferencia", gBimReferencia);              // rows whose column equals the value
//   r.setParameter("pOrgao", gDescricaoOrgao);              // by name, declared in the template
//   r.setFormula("for_periodo", "03/2004");
//   r.setDestination(ReportDestination::Preview); r.setCopies(2);
//   if (!r.run()) MostraErro(...);
#include "ReportEngine.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QWidget;

namespace kova {

class ReportPreview;

enum class ReportDestination { Preview, Printer };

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

class Report : public ReportEngine {
public:
    using ReportEngine::ReportEngine;

    void setDestination(ReportDestination d) { m_destination = d; }
    void setCopies(int copies) { m_copies = copies < 1 ? 1 : copies; }

    // Fills and sends the report to its destination; false with Err() filled on failure.
    // A preview closed by the user is not a failure.
    bool run();
    // Reads the report's first rows and gives its preview window, not yet shown, which reads the
    // rest while it is open (the report must outlive it); none (Err() filled) on failure.
    std::unique_ptr<ReportPreview> preview(QWidget *parent);

private:
    ReportDestination m_destination = ReportDestination::Preview;
    int m_copies = 1;
};

} // namespace kova
