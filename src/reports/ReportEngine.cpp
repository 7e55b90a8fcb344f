#include "ReportEngine.h"

#include "CheckedOutput.h"
#include "Database.h"
#include "Desktop.h"
#include "Environment.h"
#include "Failure.h"
#include "ReportLayout.h"
#include "ReportPreview.h"
#include "ReportRows.h"
#include "SafeWrite.h"
#include "SystemErrors.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextDocument>
#include <QTextCursor>
#include <limits>
#include <memory>
#include <mutex>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kova {

namespace {

const QString kPageToken = QStringLiteral("{{#page}}");
const QString kPagesToken = QStringLiteral("{{#pages}}");

std::function<void(const ReportOutput &)> &sink()
{
    static std::function<void(const ReportOutput &)> s;
    return s;
}

bool reportError(qint64 number, const QString &text)
{
    Err().set(QString::fromLatin1(kFailureSource), number, text);
    return false;
}

// Sum of a column over a group or the whole report: exact for integers (money), long double
// as soon as a real value appears.
struct Total {
    qint64 whole = 0;
    long double real = 0;
    bool isReal = false;
    bool overflow = false; // an exact sum left the range of the integers (money)
    void add(const QVariant &v)
    {
        if (v.isNull() || !v.isValid()) return;
        const int type = v.typeId();
        if (!isReal && (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::ULongLong ||
                        type == QMetaType::UInt)) {
            overflow = overflow || __builtin_add_overflow(whole, v.toLongLong(), &whole) ||
                       !Money::fromRaw(whole).isValid();
            return;
        }
        if (!isReal) {
            isReal = true;
            real = static_cast<long double>(whole);
        }
        real += static_cast<long double>(v.toDouble());
    }
    QVariant value() const
    {
        return isReal ? QVariant(static_cast<double>(real)) : QVariant(static_cast<qlonglong>(whole));
    }
};

struct Scope {
    int count = 0;
    QMap<QString, Total> sums; // by lower-case column name
    void reset(const QStringList &columns)
    {
        count = 0;
        sums.clear();
        for (const QString &c : columns) sums.insert(c.toLower(), Total{});
    }
};

class Filler {
public:
    Filler(const ReportTemplate &t, const QMap<QString, QString> &formulas, const QMap<QString, QVariant> &parameters)
        : m_t(t), m_formulas(formulas), m_parameters(parameters)
    {
    }

    const QList<QVariant> *values = nullptr; // the row whose fields are shown
    QHash<QString, int> columns;             // lower-case name -> index
    const Scope *scope = nullptr;

    QString resolve(const ReportSection &section)
    {
        // Each section's field columns are looked up once, not once a row.
        auto known = m_columnsOf.find(&section);
        if (known == m_columnsOf.end()) {
            QList<int> indexes;
            for (const ReportPiece &p : section) indexes << (p.kind == ReportPiece::Field ? columns.value(p.text.toLower(), -1) : -1);
            known = m_columnsOf.insert(&section, indexes);
        }
        const QList<int> &indexes = *known;
        QString out;
        out.reserve(m_lastSize.value(&section, 256));
        for (qsizetype i = 0; i < section.size(); ++i) {
            const ReportPiece &p = section[i];
            switch (p.kind) {
            case ReportPiece::Text: out += p.text; break;
            case ReportPiece::Field:
                out += formatReportValue(values && indexes[i] >= 0 ? values->value(indexes[i]) : QVariant(), p.format)
                           .toHtmlEscaped();
                break;
            case ReportPiece::Formula: out += formatReportValue(formula(p.text), p.format).toHtmlEscaped(); break;
            case ReportPiece::Parameter: out += formatReportValue(parameter(p.text), p.format).toHtmlEscaped(); break;
            case ReportPiece::Page: out += kPageToken; break;
            case ReportPiece::Pages: out += kPagesToken; break;
            case ReportPiece::Date: out += today().toString(QStringLiteral("dd/MM/yyyy")); break;
            case ReportPiece::Time: out += now().toString(QStringLiteral("HH:mm")); break;
            case ReportPiece::Title: out += m_t.title.toHtmlEscaped(); break;
            case ReportPiece::Sum:
                out += formatReportValue(scope ? scope->sums.value(p.text.toLower()).value() : QVariant(), p.format)
                           .toHtmlEscaped();
                break;
            case ReportPiece::Count: out += QString::number(scope ? scope->count : 0); break;
            }
        }
        m_lastSize[&section] = out.size() + 16;
        return out;
    }

private:
    QVariant formula(const QString &name) const
    {
        for (auto it = m_formulas.cbegin(); it != m_formulas.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
        return {};
    }
    QVariant parameter(const QString &name) const
    {
        for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
        return {};
    }

    const ReportTemplate &m_t;
    const QMap<QString, QString> &m_formulas;
    const QMap<QString, QVariant> &m_parameters;
    QHash<const ReportSection *, QList<int>> m_columnsOf;
    QHash<const ReportSection *, qsizetype> m_lastSize;
};

// Every field named by a section, to check them against the query's columns.
void collectFields(const ReportSection &s, QStringList *out)
{
    for (const ReportPiece &p : s)
        if ((p.kind == ReportPiece::Field || p.kind == ReportPiece::Sum) && !out->contains(p.text, Qt::CaseInsensitive))
            *out << p.text;
}

QString pageBand(const QString &html, int page, int pages)
{
    return QString(html).replace(kPageToken, QString::number(page)).replace(kPagesToken, QString::number(pages));
}

} // namespace

void setReportSink(std::function<void(const ReportOutput &)> s) { sink() = std::move(s); }

// --- ReportDocument ------------------------------------------------------------------------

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

} // namespace

// The height of a page band showing the widest page numbers the report can show, laid out on
// the device; kept for the process, by the band's HTML, font and page (reports opened again, and
// the band is then laid out only when a page is drawn).
qreal ReportPages::bandHeight(std::unique_ptr<Band> &band, const QString &html, QPagedPaintDevice *device)
{
    if (html.isEmpty()) return -1;
    static std::mutex mutex;
    static QHash<QString, qreal> known;
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|")
                            .arg(m_document.font.toString())
                            .arg(device->logicalDpiX())
                            .arg(m_resolution)
                            .arg(m_area.width())
                            .arg(html.size()) +
                        html;
    {
        std::lock_guard lock(mutex);
        if (const auto it = known.constFind(key); it != known.cend()) return *it;
    }
    band = std::make_unique<Band>(html, device, m_document.font, m_area.width());
    const qreal h = band->forPage(9999, 9999)->size().height();
    std::lock_guard lock(mutex);
    constexpr qsizetype kKept = 256;
    if (known.size() >= kKept) known.clear();
    known.insert(key, h);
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

namespace {

// Whether the file a printing writes to refused a write: a checked file (its bytes gathered so
// far passed on first), or a file whose write failed.
bool outputFailed(QIODevice *output)
{
    if (auto *checked = dynamic_cast<CheckedOutput *>(output)) return checked->failed();
    if (auto *file = qobject_cast<QFileDevice *>(output)) return file->error() != QFileDevice::NoError;
    return false;
}

} // namespace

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

int ReportDocument::paint(QPagedPaintDevice *device, const ReportProgress &progress, QIODevice *output) const
{
    ReportPages pages(*this, device);
    if (!pages.ok()) return 0;
    return pages.print(device, 1, std::numeric_limits<int>::max(), progress, output);
}

QStringList ReportDocument::pageTexts(QPagedPaintDevice *device) const
{
    ReportPages pages(*this, device);
    if (!pages.ok() || !pages.layout().finish()) return {};
    QStringList out;
    for (int i = 0; i < pages.layout().pageCount(); ++i) out << pages.layout().pageText(i);
    return out;
}

namespace {
// A PDF writer over the device, for the page layout and resolution given.
void setUpPdfWriter(QPdfWriter &writer, const QPageLayout &layout, int resolution, const QString &title)
{
    writer.setResolution(resolution);
    writer.setPageLayout(layout);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("KOVA 2004"));
}
} // namespace

int ReportDocument::writePdf(QIODevice *out) const
{
    QPdfWriter writer(out);
    setUpPdfWriter(writer, pageLayout, 300, title);
    return paint(&writer, {}, out);
}

bool ReportDocument::writePdf(const QString &path, int *pages) const
{
    return writePdfFile(path, [this](QIODevice *f) { return writePdf(f); }, pages);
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

// --- Report --------------------------------------------------------------------------------

Report::Report(const QSqlDatabase &db) : m_db(db) {}

bool Report::open(const QString &templatePath)
{
    m_open = ReportTemplate::load(templatePath, &m_template);
    m_selection.clear();
    m_formulas.clear();
    m_parameters.clear();
    if (m_open)
        for (const auto &f : m_template.formulas) m_formulas.insert(f.first, f.second);
    return m_open;
}

bool Report::select(const QString &column, const QVariant &value)
{
    if (withIdentifiers(QStringLiteral("{0}"), {column}).isEmpty()) return false;
    m_selection.append({column, value});
    return true;
}

bool Report::setFormula(const QString &name, const QString &value)
{
    for (const auto &f : m_template.formulas) {
        if (f.first.compare(name, Qt::CaseInsensitive) == 0) {
            m_formulas.insert(f.first, value);
            return true;
        }
    }
    return reportError(20515, QStringLiteral("O relatório '%1' não tem a fórmula '%2'.").arg(m_template.name, name));
}

bool Report::setParameter(const QString &name, const QVariant &value)
{
    for (const QString &p : m_template.parameters) {
        if (p.compare(name, Qt::CaseInsensitive) == 0) {
            m_parameters.insert(p, value);
            return true;
        }
    }
    return reportError(20553, QStringLiteral("O relatório '%1' não tem o parâmetro '%2'.").arg(m_template.name, name));
}

bool Report::startReading(QSqlQuery &q)
{
    const ReportTemplate &t = m_template;
    if (!m_open) {
        reportError(20507, QStringLiteral("Nenhum modelo de relatório aberto."));
        return false;
    }
    for (const QString &p : t.parameters) {
        if (!m_parameters.contains(p)) {
            reportError(20553, QStringLiteral("Parâmetro '%1' não informado para o relatório '%2'.").arg(p, t.name));
            return false;
        }
    }

    // The template's query, filtered by the selection and ordered; every value is bound.
    QString sql = QStringLiteral("SELECT * FROM (") + t.source + QStringLiteral(") AS kova_relatorio");
    QStringList where;
    for (int i = 0; i < m_selection.size(); ++i)
        where << withIdentifiers(QStringLiteral("{0} = :kova_selecao%1").arg(i), {m_selection[i].first});
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!t.order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + t.order.join(QStringLiteral(", "));

    q = QSqlQuery(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        Db::setFailure(q.lastError(), q.driver());
        return false;
    }
    static const QRegularExpression named(QStringLiteral("(?<![A-Za-z0-9_:]):([A-Za-z_][A-Za-z0-9_]*)"));
    auto it = named.globalMatch(t.source);
    QStringList bound;
    while (it.hasNext()) {
        const QString n = it.next().captured(1);
        if (bound.contains(n)) continue;
        bound << n;
        QVariant v;
        bool found = false;
        for (auto f = m_formulas.cbegin(); !found && f != m_formulas.cend(); ++f)
            if (f.key().compare(n, Qt::CaseInsensitive) == 0) v = f.value(), found = true;
        for (auto p = m_parameters.cbegin(); !found && p != m_parameters.cend(); ++p)
            if (p.key().compare(n, Qt::CaseInsensitive) == 0) v = p.value(), found = true;
        if (!found) {
            reportError(20515, QStringLiteral("A consulta do relatório '%1' usa ':%2', que não é fórmula nem parâmetro.")
                                   .arg(t.name, n));
            return false;
        }
        q.bindValue(u':' + n, v);
    }
    for (int i = 0; i < m_selection.size(); ++i)
        q.bindValue(QStringLiteral(":kova_selecao%1").arg(i), m_selection[i].second);
    if (!q.exec()) {
        Db::setFailure(q.lastError(), q.driver());
        return false;
    }

    return true;
}

// The rows of a report read into its bands, a few at a time when asked: the report header with
// the first row, group headers and footers as the groups' values change, a detail band a row,
// and the report footer after the last.
class ReportFill {
public:
    enum class Step { More, Done, Failed };

    ReportFill(const ReportTemplate &t, const QMap<QString, QString> &formulas, const QMap<QString, QVariant> &parameters,
               QSqlQuery &query)
        : m_t(t), m_q(query), m_filler(t, formulas, parameters)
    {
    }

    // Checks the query's columns against the template and fills the document's settings and
    // page bands; false (Err() filled) when a field is missing.
    bool begin(ReportDocument *doc)
    {
        m_doc = doc;
        const QSqlRecord rec = m_q.record();
        m_width = rec.count();
        for (int i = 0; i < rec.count(); ++i) m_filler.columns.insert(rec.fieldName(i).toLower(), i);
        QStringList fields;
        collectFields(m_t.reportHeader, &fields);
        collectFields(m_t.detail, &fields);
        collectFields(m_t.reportFooter, &fields);
        for (const ReportGroup &g : m_t.groups) {
            fields << g.column;
            collectFields(g.header, &fields);
            collectFields(g.footer, &fields);
        }
        for (const QString &f : fields) {
            if (!m_filler.columns.contains(f.toLower()))
                return reportError(20515,
                                   QStringLiteral("O relatório '%1' usa o campo '%2', que a consulta não traz.").arg(m_t.name, f));
        }
        m_summed = m_t.summedColumns();
        m_levels = int(m_t.groups.size());
        m_scopes = QList<Scope>(m_levels + 1); // one per group level, the last the whole report
        for (Scope &s : m_scopes) s.reset(m_summed);
        for (const ReportGroup &g : m_t.groups) m_groupIndex << m_filler.columns.value(g.column.toLower());
        for (auto sIt = m_scopes[0].sums.cbegin(); sIt != m_scopes[0].sums.cend(); ++sIt)
            m_sumIndex << m_filler.columns.value(sIt.key());

        doc->name = m_t.name;
        doc->title = m_t.title;
        doc->pageLayout = QPageLayout(QPageSize(m_t.pageSize), m_t.orientation, m_t.marginsMm, QPageLayout::Millimeter);
        doc->font = QFont(m_t.fontFamily);
        doc->font.setPointSizeF(m_t.fontSize);
        m_filler.scope = &m_scopes[m_levels];
        doc->pageHeaderHtml = m_filler.resolve(m_t.pageHeader);
        doc->pageFooterHtml = m_filler.resolve(m_t.pageFooter);
        return true;
    }

    // Reads up to `rows` rows (stopping early once `until` has passed, when given), adding their
    // bands to the document; the bands added are also appended to `added` when given.
    Step step(int rows, const QElapsedTimer *clock = nullptr, qint64 untilMs = 0, QStringList *added = nullptr)
    {
        QStringList &body = m_doc->bodyBands;
        const qsizetype from = body.size();
        const auto give = [&] {
            if (added)
                for (qsizetype i = from; i < body.size(); ++i) *added << body[i];
        };
        for (int n = 0; n < rows; ++n) {
            if (clock && n > 0 && (n & 31) == 0 && clock->elapsed() >= untilMs) break;
            if (!m_q.next()) {
                if (m_q.lastError().isValid()) {
                    Db::setFailure(m_q.lastError(), m_q.driver());
                    return Step::Failed;
                }
                end();
                give();
                return Step::Done;
            }
            if (!row()) return Step::Failed;
        }
        give();
        return Step::More;
    }

private:
    bool row()
    {
        QStringList &body = m_doc->bodyBands;
        m_current.clear();
        for (int i = 0; i < m_width; ++i) m_current << m_q.value(i);
        m_keys.clear();
        for (int idx : m_groupIndex) m_keys << m_current.value(idx).toString();
        int changed = 0;
        if (m_any) {
            changed = m_levels;
            for (int l = 0; l < m_levels; ++l)
                if (m_keys[l] != m_previousKeys[l]) {
                    changed = l;
                    break;
                }
            // Footers of the groups that ended with the previous row, with its values.
            m_filler.values = &m_previous;
            for (int l = m_levels - 1; l >= changed; --l) {
                m_filler.scope = &m_scopes[l];
                body << m_filler.resolve(m_t.groups[l].footer);
            }
        } else {
            m_filler.values = &m_current;
            m_filler.scope = &m_scopes[m_levels];
            body << m_filler.resolve(m_t.reportHeader);
        }
        m_filler.values = &m_current;
        for (int l = changed; l < m_levels; ++l) {
            m_scopes[l].reset(m_summed);
            m_filler.scope = &m_scopes[l];
            body << m_filler.resolve(m_t.groups[l].header);
        }
        m_filler.scope = &m_scopes[m_levels];
        body << m_filler.resolve(m_t.detail);
        for (Scope &s : m_scopes) {
            ++s.count;
            qsizetype k = 0;
            for (auto sIt = s.sums.begin(); sIt != s.sums.end(); ++sIt, ++k) {
                sIt->add(m_current.value(m_sumIndex[k]));
                // A total that leaves the range of the amounts is never printed: the report says
                // which one cannot be made.
                if (sIt->overflow) return reportError(6, m_t.sumOutOfRangeText());
            }
        }
        ++m_doc->rows;
        m_previous.swap(m_current);
        m_previousKeys.swap(m_keys);
        m_any = true;
        return true;
    }

    void end()
    {
        QStringList &body = m_doc->bodyBands;
        if (m_any) {
            m_filler.values = &m_previous;
            for (int l = m_levels - 1; l >= 0; --l) {
                m_filler.scope = &m_scopes[l];
                body << m_filler.resolve(m_t.groups[l].footer);
            }
        } else {
            m_filler.values = nullptr;
            m_filler.scope = &m_scopes[m_levels];
            body << m_filler.resolve(m_t.reportHeader);
        }
        m_filler.scope = &m_scopes[m_levels];
        body << m_filler.resolve(m_t.reportFooter);
    }

    const ReportTemplate &m_t;
    QSqlQuery &m_q;
    Filler m_filler;
    ReportDocument *m_doc = nullptr;
    int m_width = 0, m_levels = 0;
    QStringList m_summed;
    QList<Scope> m_scopes;
    QList<int> m_groupIndex, m_sumIndex;
    QList<QVariant> m_current, m_previous;
    QStringList m_keys, m_previousKeys;
    bool m_any = false;
};

std::optional<ReportDocument> Report::fill()
{
    QSqlQuery q;
    if (!startReading(q)) return std::nullopt;
    ReportDocument doc;
    ReportFill f(m_template, m_formulas, m_parameters, q);
    if (!f.begin(&doc)) return std::nullopt;
    ReportFill::Step step;
    while ((step = f.step(std::numeric_limits<int>::max())) == ReportFill::Step::More) {
    }
    if (step == ReportFill::Step::Failed) return std::nullopt;
    return doc;
}

QString fileNameFromTitle(const QString &title)
{
    QString name;
    name.reserve(title.size());
    for (const QChar c : title)
        name += c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c) ? QChar(u'-') : c;
    qsizetype begin = 0, end = name.size();
    while (begin < end && (name[begin].isSpace() || name[begin] == u'.')) ++begin;
    while (end > begin && (name[end - 1].isSpace() || name[end - 1] == u'.')) --end;
    return name.mid(begin, end - begin);
}

bool Report::run()
{
    if (sink() || m_destination == ReportDestination::Printer) {
        auto doc = fill();
        if (!doc) return false;
        ReportOutput out;
        out.destination = m_destination;
        out.copies = m_copies;
        out.document = &*doc;
        out.formulas = m_formulas;
        out.parameters = m_parameters;
        if (sink()) {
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
        return printWithProgress(pages, &printer, QApplication::activeWindow()) != PrintResult::Failed;
    }

    std::unique_ptr<ReportPreview> preview = this->preview(QApplication::activeWindow());
    if (!preview) {
        m_reading.reset();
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
    m_reading.reset();
    return ok;
}

struct Report::Reading {
    QSqlQuery query;
    ReportDocument document;
    std::unique_ptr<ReportFill> fill;
};

Report::~Report() = default;

std::unique_ptr<ReportPreview> Report::preview(QWidget *parent)
{
    // The preview shows the first pages while the rest of the rows are read, a slice at a time
    // from its event loop.
    m_reading = std::make_unique<Reading>();
    Reading &r = *m_reading;
    if (!startReading(r.query)) return nullptr;
    r.fill = std::make_unique<ReportFill>(m_template, m_formulas, m_parameters, r.query);
    if (!r.fill->begin(&r.document)) return nullptr;
    constexpr int kFirstRows = 400; // the rows of the first pages of a long report
    const ReportFill::Step first = r.fill->step(kFirstRows);
    if (first == ReportFill::Step::Failed) return nullptr;
    ReportFeed feed;
    if (first == ReportFill::Step::More) {
        feed = [fill = r.fill.get()](QStringList *added, bool *finished) {
            constexpr qint64 kSliceMs = 12; // reading between two of the window's events
            QElapsedTimer clock;
            clock.start();
            const ReportFill::Step step = fill->step(std::numeric_limits<int>::max(), &clock, kSliceMs, added);
            *finished = step == ReportFill::Step::Done;
            return step != ReportFill::Step::Failed;
        };
    }
    return std::make_unique<ReportPreview>(r.document, m_copies, parent, std::move(feed));
}

} // namespace kova
