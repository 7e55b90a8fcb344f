/*
 * Turns a filled report's HTML bands into plain text for checks, and a report title into a file
 * name.
 */
#include "ReportDocument.h"

#include <QTextDocument>

namespace kova {

namespace {

QString pageBand(const QString &html, int page, int pages)
{
    // The band is copied before replacing, so the stored HTML keeps its tokens for every other
    // page; for page 2 of 5, {{#page}} becomes 2 and {{#pages}} becomes 5.
    return QString(html).replace(kPageToken, QString::number(page)).replace(kPagesToken, QString::number(pages));
}

} // namespace

QString ReportDocument::bodyText() const
{
    QTextDocument d;
    d.setHtml(bodyHtml());
    return d.toPlainText();
}

QString ReportDocument::pageHeaderText(int page, int pages) const
{
    QTextDocument d;
    d.setHtml(pageBand(pageHeaderHtml, page, pages));
    return d.toPlainText().trimmed();
}

QString ReportDocument::pageFooterText(int page, int pages) const
{
    QTextDocument d;
    d.setHtml(pageBand(pageFooterHtml, page, pages));
    return d.toPlainText().trimmed();
}

QString fileNameFromTitle(const QString &title)
{
    QString name;
    name.reserve(title.size());
    for (const QChar c : title)
        name += c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c) ? QChar(u'-') : c;
    // Example: " Relatório: 03/2004. " becomes " Relatório- 03-2004. ", and the trim of blanks and
    // dots then leaves "Relatório- 03-2004".
    qsizetype begin = 0, end = name.size();
    while (begin < end && (name[begin].isSpace() || name[begin] == u'.')) ++begin;
    while (end > begin && (name[end - 1].isSpace() || name[end - 1] == u'.')) --end;
    return name.mid(begin, end - begin);
}

} // namespace kova
