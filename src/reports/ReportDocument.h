#pragma once
// A filled report (ReportEngine.h fills it): the HTML of its body's bands and of its page bands,
// ready to be laid out on any page device (ReportPages.h). Page numbers are resolved when it is
// painted.
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>

namespace kova {

// Where a page band shows the page's number and the number of pages.
inline const QString kPageToken = QStringLiteral("{{#page}}");
inline const QString kPagesToken = QStringLiteral("{{#pages}}");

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
    // Plain texts (for tests and checks): the body, and a page band for page n of total.
    QString bodyText() const;
    QString pageHeaderText(int page, int pages) const;
    QString pageFooterText(int page, int pages) const;
};

// The rest of a report read while its first pages are shown: each call reads a few more rows
// into the document and gives the bands added, `finished` once the report footer is in; false
// (Err() filled) when the rows cannot be read.
using ReportFeed = std::function<bool(QStringList *added, bool *finished)>;

// A report's title as a file name (the print dialog's PDF file is named after the document):
// each character that a file name cannot hold ("/", "\\", ":", "*", "?", "\"", "<", ">", "|",
// control characters) becomes "-", and the ends lose their blanks and dots.
QString fileNameFromTitle(const QString &title);

} // namespace kova
