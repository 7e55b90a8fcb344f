#include "ReportPages.h"

#include "BoundedCache.h"
#include "CheckedOutput.h"
#include "Failure.h"
#include "ReportLayout.h"
#include "ReportRows.h"
#include "ReportTemplate.h"
#include "SafeWrite.h"
#include "SystemErrors.h"

#include <QFileDevice>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <limits>
#include <mutex>
#include <optional>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kova {

namespace {

// Qt's PDF writer takes two 10 MB buffers for every page it compresses. With glibc's default
// settings each of them is returned to the system when freed and taken back, page-faulted,
// for the next page, which costs more than drawing the page: keep such blocks in the heap.
void keepPrintBuffers()
{
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    });
#endif
}

// Whether the file a printing writes to refused a write: a checked file (its bytes gathered so
// far passed on first), or a file whose write failed.
bool outputFailed(QIODevice *output)
{
    if (auto *checked = dynamic_cast<CheckedOutput *>(output)) return checked->failed();
    if (auto *file = qobject_cast<QFileDevice *>(output)) return file->error() != QFileDevice::NoError;
    return false;
}

// A PDF writer over the device, for the page layout and resolution given.
void setUpPdfWriter(QPdfWriter &writer, const QPageLayout &layout, int resolution, const QString &title)
{
    writer.setResolution(resolution);
    writer.setPageLayout(layout);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("KOVA 2004"));
}

} // namespace

// A page band laid out once; its page numbers are rewritten in place for each page, which is
// much cheaper than reading its HTML again for every page. Only the numbers that change are
// rewritten (the page count once), in one edit, so the band is laid out again once a page.
class ReportPages::Band {
public:
    Band(const QString &html, QPaintDevice *device, const QFont &font, qreal width)
    {
        if (html.isEmpty()) return;
        const QChar page(0xE000), pages(0xE001); // private-use marks in place of the numbers
        m_doc = layOutHtml(QString(html).replace(kPageToken, page).replace(kPagesToken, pages), font, device, width);
        m_doc->setUndoRedoEnabled(false);
        for (QChar mark : {page, pages}) {
            for (QTextCursor c = m_doc->find(QString(mark)); !c.isNull(); c = m_doc->find(QString(mark), c))
                m_numbers.append({c, mark == pages, QString(mark)});
        }
    }
    bool isEmpty() const { return !m_doc; }
    // The band showing page `page` of `pages` (0: not known yet).
    QTextDocument *forPage(int page, int pages)
    {
        bool editing = false;
        for (Number &n : m_numbers) {
            const int value = n.pages ? pages : page;
            const QString text = value > 0 ? QString::number(value) : QStringLiteral("...");
            if (text == n.shown) continue;
            if (!editing) n.cursor.beginEditBlock();
            editing = true;
            n.cursor.insertText(text); // replaces the selection and keeps its format
            const int end = n.cursor.position();
            n.cursor.setPosition(end - int(text.size()));
            n.cursor.setPosition(end, QTextCursor::KeepAnchor);
            n.shown = text;
        }
        if (editing) m_numbers.first().cursor.endEditBlock();
        return m_doc.get();
    }

private:
    struct Number {
        QTextCursor cursor; // selects the number's text
        bool pages = false; // the page count, else the page number
        QString shown;
    };
    std::unique_ptr<QTextDocument> m_doc;
    QList<Number> m_numbers;
};

// The height of a page band showing the widest page numbers the report can show, laid out on
// the device; kept for the process, by the band's HTML, font and page (reports opened again, and
// the band is then laid out only when a page is drawn).
qreal ReportPages::bandHeight(std::unique_ptr<Band> &band, const QString &html, QPagedPaintDevice *device)
{
    if (html.isEmpty()) return -1;
    static BoundedCache<QString, qreal> known(256);
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|")
                            .arg(m_document.font.toString())
                            .arg(device->logicalDpiX())
                            .arg(m_resolution)
                            .arg(m_area.width())
                            .arg(html.size()) +
                        html;
    if (const std::optional<qreal> h = known.find(key)) return *h;
    band = std::make_unique<Band>(html, device, m_document.font, m_area.width());
    const qreal h = band->forPage(9999, 9999)->size().height();
    known.keep(key, h);
    return h;
}

ReportPages::ReportPages(const ReportDocument &d, QPagedPaintDevice *device, bool complete) : m_document(d), m_device(device)
{
    m_resolution = device->logicalDpiY();
    m_pageLayout = device->pageLayout();
    m_area = m_pageLayout.paintRectPixels(m_resolution);
    const qreal gap = m_resolution * 2.0 / 25.4; // 2 mm between a band and the body
    const qreal width = m_area.width();
    // Band heights measured with the widest page numbers the report can show.
    const qreal header = bandHeight(m_header, d.pageHeaderHtml, device), footer = bandHeight(m_footer, d.pageFooterHtml, device);
    m_headerH = header < 0 ? 0 : header + gap;
    m_footerH = footer < 0 ? 0 : footer + gap;
    const qreal bodyH = m_area.height() - m_headerH - m_footerH;
    if (bodyH < m_area.height() / 4) {
        reportError(20546, QStringLiteral("Cabeçalho e rodapé do relatório '%1' não cabem na página.").arg(d.name));
        return;
    }
    m_layout = std::make_unique<ReportLayout>(d.bodyBands, d.font, device, width, bodyH, complete);
}

ReportPages::~ReportPages() = default;

void ReportPages::append(const QStringList &bands, bool complete)
{
    if (m_layout) m_layout->append(bands, complete);
}

bool ReportPages::fits(QPagedPaintDevice *device) const
{
    const int resolution = device->logicalDpiY();
    return resolution == m_resolution && device->pageLayout().paintRectPixels(resolution) == m_area.toRect() &&
           device->pageLayout().fullRectPixels(resolution) == m_pageLayout.fullRectPixels(m_resolution);
}

void ReportPages::drawPage(QPainter *painter, int page)
{
    if (!m_layout || page < 0 || page >= m_layout->pageCount()) return;
    const int pages = m_layout->isFinished() ? m_layout->pageCount() : 0;
    if (!m_header && !m_document.pageHeaderHtml.isEmpty())
        m_header = std::make_unique<Band>(m_document.pageHeaderHtml, m_device, m_document.font, m_area.width());
    if (!m_footer && !m_document.pageFooterHtml.isEmpty())
        m_footer = std::make_unique<Band>(m_document.pageFooterHtml, m_device, m_document.font, m_area.width());
    if (m_header) m_header->forPage(page + 1, pages)->drawContents(painter);
    painter->save();
    painter->translate(0, m_headerH);
    m_layout->drawPage(painter, page);
    painter->restore();
    if (m_footer) {
        QTextDocument *f = m_footer->forPage(page + 1, pages);
        painter->save();
        painter->translate(0, m_area.height() - f->size().height());
        f->drawContents(painter);
        painter->restore();
    }
}

int ReportPages::print(QPagedPaintDevice *device, int first, int last, const ReportProgress &progress, QIODevice *output)
{
    const QString name = m_document.title.isEmpty() ? m_document.name : m_document.title;
    if (!m_layout)
        return reportError(20545, QStringLiteral("Não foi possível iniciar a impressão do relatório '%1'.").arg(name));
    keepPrintBuffers();
    if (!m_layout->finish()) return 0; // cancelled
    const int pages = m_layout->pageCount();
    first = std::max(first, 1);
    last = std::min(last, pages);
    if (first > last) {
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        return reportError(20547, QStringLiteral("O relatório '%1' tem %2 %3: não há página a imprimir a partir da página %4.")
                                      .arg(name, br.toString(pages), pages == 1 ? QStringLiteral("página") : QStringLiteral("páginas"),
                                           br.toString(first)));
    }
    QPainter painter;
    if (!painter.begin(device))
        return reportError(20545, QStringLiteral("Não foi possível iniciar a impressão do relatório '%1'.").arg(name));
    // On another page each page is drawn smaller or larger, whole and centred on it.
    QTransform fit;
    if (!fits(device)) {
        const int dpi = device->logicalDpiY();
        const QRectF from = m_pageLayout.fullRectPixels(m_resolution), to = device->pageLayout().fullRectPixels(dpi);
        const qreal scale = std::min(to.width() / from.width(), to.height() / from.height());
        const QPointF at((to.width() - scale * from.width()) / 2, (to.height() - scale * from.height()) / 2);
        fit.translate(at.x() - device->pageLayout().paintRectPixels(dpi).left(), at.y() - device->pageLayout().paintRectPixels(dpi).top());
        fit.scale(scale, scale);
        fit.translate(m_area.left(), m_area.top());
    }
    const int total = last - first + 1;
    bool refused = false;
    const bool whole = m_layout->drawInOrder(first - 1, last - 1, [&](int page) {
        if (progress && !progress(page + 1 - first, total)) return false;
        if (page + 1 > first) {
            device->newPage();
            // The page before is out: a file that refused it takes no more.
            if (outputFailed(output)) return !(refused = true);
        }
        if (!fit.isIdentity()) painter.setTransform(fit);
        drawPage(&painter, page);
        return true;
    });
    painter.end();
    // (The layouts' fonts are used until the painter ends.)
    m_layout->endPrinting();
    if (!whole || refused || outputFailed(output)) return 0;
    if (progress) progress(total, total);
    return total;
}

int paintReport(const ReportDocument &document, QPagedPaintDevice *device, const ReportProgress &progress, QIODevice *output)
{
    ReportPages pages(document, device);
    if (!pages.ok()) return 0;
    return pages.print(device, 1, std::numeric_limits<int>::max(), progress, output);
}

QStringList reportPageTexts(const ReportDocument &document, QPagedPaintDevice *device)
{
    ReportPages pages(document, device);
    if (!pages.ok() || !pages.layout().finish()) return {};
    QStringList out;
    for (int i = 0; i < pages.layout().pageCount(); ++i) out << pages.layout().pageText(i);
    return out;
}

int writeReportPdf(const ReportDocument &document, QIODevice *out)
{
    QPdfWriter writer(out);
    setUpPdfWriter(writer, document.pageLayout, 300, document.title);
    return paintReport(document, &writer, {}, out);
}

bool writeReportPdf(const ReportDocument &document, const QString &path, int *pages)
{
    return writePdfFile(path, [&document](QIODevice *f) { return writeReportPdf(document, f); }, pages);
}

bool writePdfFile(const QString &path, const std::function<int(QIODevice *)> &write, int *pages)
{
    // A failure left by something before is not this one's.
    Err().clear();
    // Written under a temporary name: a file of that name stays as it was unless the disk took
    // the whole new one.
    QSaveFile f(path);
    if (pages) *pages = 0;
    QString reason;
    if (!openTemporary(f, &reason))
        return reportError(75, QStringLiteral("Não foi possível gravar o arquivo '%1': %2").arg(path, reason));
    // Every write checked as it is made: the first one the disk refuses stops the writing.
    CheckedOutput out(f);
    const int n = write(&out);
    if (out.failed()) reason = out.reason();
    else if (n > 0 && !commitChecked(f, &reason) && reason.isEmpty()) reason = fileErrorText(f);
    if (!reason.isEmpty()) {
        discardWriting(f);
        return reportError(61, QStringLiteral("Não foi possível gravar o arquivo '%1': %2").arg(path, reason));
    }
    if (n == 0) {
        discardWriting(f); // Err() says why, or nothing when `write` was stopped
        return false;
    }
    if (pages) *pages = n;
    return true;
}

int ReportPages::printPdf(QIODevice *out, int first, int last, const ReportProgress &progress, const QPageLayout &paper)
{
    QPdfWriter writer(out);
    setUpPdfWriter(writer, paper.isValid() ? paper : m_pageLayout, m_resolution, m_document.title);
    return print(&writer, first, last, progress, out);
}

} // namespace kova
