#pragma once
// A report template of our own format (".rpt", UTF-8 text): settings, the source query, the
// declared formulas and parameters, and HTML sections with placeholders. docs/reports.md
// describes the format.
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kova {

// One piece of a section: literal HTML or a placeholder.
struct ReportPiece {
    enum Kind { Text, Field, Formula, Parameter, Page, Pages, Date, Time, Title, Sum, Count };
    Kind kind = Text;
    QString text;   // literal HTML, or the name of the field, formula, parameter or summed column
    QString format; // "text", "money", "number:2", "int", "percent", "date", "period", "upper"
};
using ReportSection = QList<ReportPiece>;

struct ReportGroup {
    QString column;
    ReportSection header;
    ReportSection footer;
};

struct ReportTemplate {
    QString name;  // file name, such as "resumo.rpt"
    QString title;
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{12, 15, 12, 15}; // left, top, right, bottom
    QString fontFamily = QStringLiteral("Arial");
    qreal fontSize = 9;
    QString source;                        // one SELECT statement; ":name" binds a formula or parameter
    QStringList order;                     // "Column" or "Column DESC"
    QList<QPair<QString, QString>> formulas; // declared formulas and their default values
    QStringList parameters;                // declared parameters
    ReportSection pageHeader, reportHeader, detail, reportFooter, pageFooter;
    QList<ReportGroup> groups;             // outermost first

    bool declaresFormula(const QString &name) const;
    bool declaresParameter(const QString &name) const;
    // Columns summed by {{sum Column}} anywhere in the template.
    QStringList summedColumns() const;
    // Why a report with a figure out of the range of the amounts is not made: the text names
    // the report by its title (its file name when it has none).
    QString sumOutOfRangeText() const;

    // Reads a template file; false with Err() filled (missing file, syntax error).
    static bool load(const QString &path, ReportTemplate *out);
    // Reads template text (the name is used in messages).
    static bool parse(const QString &text, const QString &name, ReportTemplate *out);
};

// Brazilian formats of report values: "money" (stored ten-thousandths, "1.234,56"; NULL "0,00"),
// "amount" (as money, NULL shows nothing), "number:N"
// (N decimals, grouped), "int", "percent" ("##0,00"), "date" (ISO to dd/mm/yyyy), "period"
// ("200403" to "03/2004"), "upper", "text". An empty or NULL value gives "".
QString formatReportValue(const QVariant &value, const QString &format);
bool isReportFormat(const QString &format);

// A failure of the reports: Err() filled with the number and the text; false.
bool reportError(qint64 number, const QString &text);

} // namespace kova
