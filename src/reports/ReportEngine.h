#pragma once
// The report engine: a template of our own format (ReportTemplate.h, docs/reports.md) filled
// from a bound query on a database, with named formulas and parameters and a record selection,
// into a ReportDocument: whole (fill()), or its first rows at once and the rest as they are asked
// for (read(), the preview's). A report run to the preview or a printer is a Report (Report.h).
//
//   ReportEngine e(dbOrgao());
//   if (!e.open(arquivoOrgao("resumo.rpt"))) ...            // Err() says why
//   e.select("BimReferencia", gBimReferencia);              // rows whose column equals the value
//   e.setParameter("pOrgao", gDescricaoOrgao);              // by name, declared in the template
//   e.setFormula("for_periodo", "03/2004");
//   std::optional<ReportDocument> doc = e.fill();           // none: Err() says why
#include "ReportDocument.h"
#include "ReportTemplate.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QSqlQuery;

namespace kova {

class ReportEngine {
public:
    explicit ReportEngine(const QSqlDatabase &db);
    ~ReportEngine();
    ReportEngine(const ReportEngine &) = delete;
    ReportEngine &operator=(const ReportEngine &) = delete;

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
    // The values of the formulas (the template's defaults where none was set) and of the
    // parameters set, by declared name.
    const QMap<QString, QString> &formulas() const { return m_formulas; }
    const QMap<QString, QVariant> &parameters() const { return m_parameters; }

    // Reads the rows and fills the document, without output.
    std::optional<ReportDocument> fill();
    // Reads the report's first rows into a document and gives it, with `feed` set to read the
    // rest (left empty when every row is read); none (Err() filled) when they cannot be read.
    // The document and the query are the engine's until endReading() or the next read().
    const ReportDocument *read(ReportFeed *feed);
    // The rows not read yet are not read: the query ends.
    void endReading();

private:
    // The template's query, filtered and ordered, run; false (Err() filled) when it cannot run.
    bool startReading(QSqlQuery &q);

    QSqlDatabase m_db;
    ReportTemplate m_template;
    bool m_open = false;
    QList<QPair<QString, QVariant>> m_selection;
    QMap<QString, QString> m_formulas;   // by declared name
    QMap<QString, QVariant> m_parameters;
    struct Reading; // the rows being read into a preview
    std::unique_ptr<Reading> m_reading;
};

} // namespace kova
