#include "ReportPreview.h"

#include "Desktop.h"
#include "Failure.h"
#include "Messages.h"
#include "RegularFile.h"
#include "ReportDocument.h"
#include "ReportLayout.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleValidator>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kova {

namespace {

// The events handled between two slices of the layout while printing waits for it (milliseconds).
constexpr int kLayoutTick = 15;
// Work that takes longer than this shows its progress (milliseconds).
constexpr int kProgressDelay = 500;
// How often a printing's progress shows the page being printed (milliseconds).
constexpr int kProgressTick = 100;
// The zooms of the zoom box, and the step of zooming in and out.
constexpr double kZooms[] = {12.5, 25, 50, 75, 100, 125, 150, 200, 400, 800};
constexpr qreal kZoomStep = 1.25;
constexpr qreal kMinZoom = 0.1, kMaxZoom = 10;
// Grey room around the page (screen pixels).
constexpr int kRoom = 12;

QString percentText(qreal zoom)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(zoom * 100, 'f', std::fmod(zoom * 1000, 10) ? 1 : 0) +
           u'%';
}

// The print dialog's own check of the output file, run as it is accepted, opens the name typed
// for appending: a pipe there holds the program until something reads it, a link that points
// nowhere has a file made where it points. The name is looked at first, without opening it
// (where the dialog opens it, and where the printer takes it, from the home folder): a folder, a
// device, a pipe or a link is refused, naming it, with the dialog still open. The dialog's button
// box tells of the click before it tells of the acceptance, which the refusal holds back.
void refuseUnsafeOutputFile(QPrintDialog &dialog)
{
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    auto *box = dialog.findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
    if (!name || !box) return;
    QObject::connect(box, &QDialogButtonBox::clicked, &dialog, [&dialog, name, box](QAbstractButton *button) {
        const QString typed = name->text();
        if (box->buttonRole(button) != QDialogButtonBox::AcceptRole || !name->isEnabled() || typed.isEmpty()) return;
        const QStringList paths = QDir::isRelativePath(typed)
                                      ? QStringList{QDir::current().absoluteFilePath(typed), QDir::home().absoluteFilePath(typed)}
                                      : QStringList{typed};
        for (const QString &path : paths) {
            if (noneOrRegularFileToReplace(path, QStringLiteral("Escolha outro nome para o arquivo."))) continue;
            box->blockSignals(true);
            msgBox(Err().description, dialog.windowTitle(), MsgIcon::Warning);
            QMetaObject::invokeMethod(box, [box] { box->blockSignals(false); }, Qt::QueuedConnection);
            name->setFocus();
            name->selectAll();
            return;
        }
    });
}

} // namespace

// The page shown, painted once for its page and zoom and kept as a picture until either changes.
// It is the preview's own page, whatever paper the printer is given later.
class ReportPageView : public QWidget {
public:
    ReportPageView(ReportPreview *preview, const QPageLayout &page, int resolution)
        : QWidget(preview), m_preview(preview), m_layout(page), m_resolution(resolution)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }
    void setPages(ReportPages *pages) { m_pages = pages; }
    // The page's size on the screen at zoom 1.
    QSizeF pageSizeAt100() const
    {
        const QSizeF mm = m_layout.fullRect(QPageLayout::Millimeter).size();
        return {mm.width() / 25.4 * logicalDpiX(), mm.height() / 25.4 * logicalDpiY()};
    }
    void show(int page, qreal zoom)
    {
        if (page == m_page && zoom == m_zoom) return;
        m_page = page;
        m_zoom = zoom;
        const QSizeF s = pageSizeAt100() * zoom;
        resize(int(std::ceil(s.width())) + 2 * kRoom, int(std::ceil(s.height())) + 2 * kRoom);
        invalidate();
    }
    void invalidate()
    {
        m_picture = QPixmap();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const QRect page(kRoom, kRoom, width() - 2 * kRoom, height() - 2 * kRoom);
        p.fillRect(page.translated(3, 3), QColor(0, 0, 0, 60));
        if (!m_pages || m_page < 0) {
            p.fillRect(page, Qt::white);
            p.drawText(page, Qt::AlignCenter, QStringLiteral("Paginando o relatório..."));
            return;
        }
        if (m_picture.isNull()) {
            const qreal ratio = devicePixelRatioF();
            m_picture = QPixmap(page.size() * ratio);
            m_picture.setDevicePixelRatio(ratio);
            m_picture.fill(Qt::white);
            QPainter q(&m_picture);
            q.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
            // Device pixels of the page to screen pixels; the page's origin is its printable area.
            const qreal scale = m_zoom * logicalDpiX() / m_resolution;
            q.scale(scale, scale);
            const QRect full = m_layout.fullRectPixels(m_resolution);
            const QRect area = m_layout.paintRectPixels(m_resolution);
            q.translate(area.topLeft() - full.topLeft());
            m_pages->drawPage(&q, m_page);
            q.end();
            m_painted = true;
        }
        p.drawPixmap(page.topLeft(), m_picture);
        if (m_painted) {
            m_painted = false;
            QMetaObject::invokeMethod(m_preview, [preview = m_preview, page = m_page] { emit preview->pagePainted(page + 1); },
                                      Qt::QueuedConnection);
        }
    }

private:
    ReportPreview *m_preview;
    const QPageLayout m_layout;
    const int m_resolution;
    ReportPages *m_pages = nullptr;
    int m_page = -1;
    qreal m_zoom = 0;
    QPixmap m_picture;
    bool m_painted = false;
};

PrintResult printWithProgress(ReportPages &pages, QPrinter *printer, QWidget *parent, int first, int last)
{
    // What a failure shows is this printing's own.
    Err().clear();
    QProgressDialog progress(QStringLiteral("Paginando o relatório..."), QStringLiteral("&Cancelar"), 0, 0, parent);
    progress.setObjectName(QStringLiteral("printProgress"));
    const QString title = pages.document().title.isEmpty() ? QStringLiteral("Impressão") : pages.document().title;
    progress.setWindowTitle(title);
    // The title names the report: the box is wide enough for the window frame to show it whole
    // (beside the frame's buttons), up to most of a small screen.
    progress.setMinimumWidth(std::min(progress.fontMetrics().horizontalAdvance(title) + 160, 760));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressDelay);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    ReportLayout &layout = pages.layout();
    while (!layout.advance()) {
        if (layout.isCancelled()) return PrintResult::Cancelled;
        progress.setMaximum(layout.batchCount());
        progress.setValue(layout.batchesPlaced());
        QCoreApplication::processEvents(QEventLoop::AllEvents, kLayoutTick);
        if (progress.wasCanceled()) return PrintResult::Cancelled;
    }
    // The page being printed is shown a few times a second (a page takes a few milliseconds,
    // and showing it more often would cost more than printing it); "Cancelar" is heard at every
    // page.
    QElapsedTimer shown;
    const auto tell = [&](int done, int total) {
        if (!shown.isValid() || shown.elapsed() >= kProgressTick || done >= total) {
            shown.start();
            progress.setMaximum(total);
            progress.setLabelText(QStringLiteral("Imprimindo a página %1 de %2...").arg(std::min(done + 1, total)).arg(total));
            progress.setValue(done);
        }
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    int printed = 0;
    // A PDF file is written as the program writes its files: whole, its writes checked, or not at
    // all (a file of that name then stays as it was). It is on the printer's paper.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        writePdfFile(printer->outputFileName(), [&](QIODevice *f) { return pages.printPdf(f, first, last, tell, printer->pageLayout()); },
                     &printed);
    else
        printed = pages.print(printer, first, last, tell);
    if (printed > 0) return PrintResult::Printed;
    if (!Err().pending() && progress.wasCanceled()) return PrintResult::Cancelled;
    if (!Err().pending())
        Err().set(QString::fromLatin1(kFailureSource), 20545,
                  QStringLiteral("Não foi possível imprimir o relatório '%1'.")
                      .arg(pages.document().title.isEmpty() ? pages.document().name : pages.document().title));
    return PrintResult::Failed;
}

ReportPreview::ReportPreview(const ReportDocument &document, int copies, QWidget *parent, ReportFeed feed)
    : QDialog(parent), m_document(document), m_feed(std::move(feed)), m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("reportPreview"));
    setWindowTitle(document.title);
    // A page to read, not a fixed dialog: it keeps its maximise button.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    m_printer.setPageLayout(document.pageLayout);
    m_printer.setCopyCount(std::max(1, copies));
    // "Imprimir para arquivo (PDF)" proposes the report's title.
    m_printer.setDocName(fileNameFromTitle(document.title));

    const auto button = [this](const char *name, const QString &caption, const QString &tip) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setToolTip(tip);
        return b;
    };
    m_first = button("firstPage", QStringLiteral("&Primeira"), QStringLiteral("Primeira página (Home)"));
    m_previous = button("previousPage", QStringLiteral("&Anterior"), QStringLiteral("Página anterior (PgUp)"));
    m_pageBox = new QLineEdit(this);
    m_pageBox->setObjectName(QStringLiteral("pageNumber"));
    m_pageBox->setValidator(new QIntValidator(1, 999999, m_pageBox));
    m_pageBox->setAlignment(Qt::AlignRight);
    m_pageBox->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("999999")) + 16);
    auto *pageLabel = new QLabel(QStringLiteral("Pá&gina:"), this);
    pageLabel->setBuddy(m_pageBox);
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("pageCount"));
    m_next = button("nextPage", QStringLiteral("Pró&xima"), QStringLiteral("Próxima página (PgDn)"));
    m_last = button("lastPage", QStringLiteral("Úl&tima"), QStringLiteral("Última página (End)"));
    m_zoomOut = button("zoomOut", QStringLiteral("Red&uzir"), QStringLiteral("Reduzir (Ctrl+-)"));
    m_zoomIn = button("zoomIn", QStringLiteral("A&mpliar"), QStringLiteral("Ampliar (Ctrl++)"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoomFactor"));
    m_zoomBox->setEditable(true);
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    for (double z : kZooms) m_zoomBox->addItem(percentText(z / 100));
    {
        // Wide enough for every zoom it shows, not only for those of its list.
        const QFontMetrics fm = m_zoomBox->fontMetrics();
        int text = 0;
        for (const QString &t : {percentText(kMaxZoom), percentText(8.888), percentText(0.888)})
            text = std::max(text, fm.horizontalAdvance(t));
        QStyleOptionComboBox option;
        option.initFrom(m_zoomBox);
        option.editable = true;
        const QSize size(text + 2 * fm.horizontalAdvance(u' '), fm.height());
        m_zoomBox->setMinimumWidth(m_zoomBox->style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, m_zoomBox).width());
    }
    auto *zoomLabel = new QLabel(QStringLiteral("&Zoom:"), this);
    zoomLabel->setBuddy(m_zoomBox);
    m_fitWidth = button("fitWidth", QStringLiteral("Ajustar à &largura"), QStringLiteral("A página na largura da janela"));
    m_fitPage = button("fitPage", QStringLiteral("Página i&nteira"), QStringLiteral("A página inteira na janela"));
    m_fitWidth->setCheckable(true);
    m_fitPage->setCheckable(true);
    m_print = button("print", QStringLiteral("&Imprimir..."), QStringLiteral("Imprimir o relatório (Ctrl+P)"));
    m_close = button("close", QStringLiteral("&Fechar"), QStringLiteral("Fechar a visualização (Esc)"));

    // Paging and the output above the page, the zoom and the layout's progress below it.
    auto *bar = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{m_first, m_previous, pageLabel, m_pageBox, m_pageCount, m_next, m_last})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(m_print);
    bar->addWidget(m_close);

    // The preview's page is the report's: the print dialog may give the printer another paper.
    m_view = new ReportPageView(this, m_printer.pageLayout(), m_printer.logicalDpiY());
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("pageArea"));
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setFocusPolicy(Qt::StrongFocus);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("layoutStatus"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("layoutProgress"));
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(200);
    m_cancel = button("cancelLayout", QStringLiteral("&Cancelar"), QStringLiteral("Parar a paginação do relatório"));
    m_status->setMinimumWidth(80);
    m_progress->setMinimumWidth(60);
    auto *status = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{m_zoomOut, m_zoomIn, zoomLabel, m_zoomBox, m_fitWidth, m_fitPage})
        status->addWidget(w);
    status->addSpacing(12);
    status->addWidget(m_status, 1);
    status->addWidget(m_progress);
    status->addWidget(m_cancel);

    auto *root = new QVBoxLayout(this);
    root->addLayout(bar);
    root->addWidget(m_scroll, 1);
    root->addLayout(status);

    // The order of Tab: as they stand, above the page, the page, below it.
    QWidget *order[] = {m_first, m_previous, m_pageBox, m_next, m_last, m_print, m_close, m_scroll,
                        m_zoomOut, m_zoomIn, m_zoomBox, m_fitWidth, m_fitPage, m_cancel};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(m_first, &QPushButton::clicked, this, &ReportPreview::firstPage);
    connect(m_previous, &QPushButton::clicked, this, &ReportPreview::previousPage);
    connect(m_next, &QPushButton::clicked, this, &ReportPreview::nextPage);
    connect(m_last, &QPushButton::clicked, this, &ReportPreview::lastPage);
    connect(m_zoomIn, &QPushButton::clicked, this, &ReportPreview::zoomIn);
    connect(m_zoomOut, &QPushButton::clicked, this, &ReportPreview::zoomOut);
    connect(m_fitWidth, &QPushButton::clicked, this, &ReportPreview::fitWidth);
    connect(m_fitPage, &QPushButton::clicked, this, &ReportPreview::fitPage);
    connect(m_print, &QPushButton::clicked, this, &ReportPreview::print);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cancel, &QPushButton::clicked, this, &ReportPreview::cancelLayout);
    connect(m_pageBox, &QLineEdit::returnPressed, this, &ReportPreview::pageTyped);
    connect(m_zoomBox->lineEdit(), &QLineEdit::returnPressed, this, &ReportPreview::zoomTyped);
    connect(m_zoomBox, &QComboBox::activated, this, &ReportPreview::zoomTyped);

    const auto key = [this](const QKeySequence &k, void (ReportPreview::*slot)()) {
        auto *s = new QShortcut(k, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    key(QKeySequence(Qt::Key_PageDown), &ReportPreview::nextPage);
    key(QKeySequence(Qt::Key_PageUp), &ReportPreview::previousPage);
    key(QKeySequence(Qt::Key_Home), &ReportPreview::firstPage);
    key(QKeySequence(Qt::Key_End), &ReportPreview::lastPage);
    key(QKeySequence(Qt::CTRL | Qt::Key_Home), &ReportPreview::firstPage);
    key(QKeySequence(Qt::CTRL | Qt::Key_End), &ReportPreview::lastPage);
    key(QKeySequence::Print, &ReportPreview::print);
    key(QKeySequence::ZoomIn, &ReportPreview::zoomIn);
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), &ReportPreview::zoomIn);
    key(QKeySequence::ZoomOut, &ReportPreview::zoomOut);

    setGeometry(janelaNaTelaDeTrabalho(QSize(1000, 720)));

    // The layout starts at once and runs while the window is open: between every two of the
    // window's events, a slice of the rows read and the pages placed.
    m_pages = std::make_unique<ReportPages>(document, &m_printer, !m_feed);
    if (m_pages->ok()) {
        m_view->setPages(m_pages.get());
        m_timer = new QTimer(this);
        m_timer->setInterval(0);
        connect(m_timer, &QTimer::timeout, this, &ReportPreview::advanceLayout);
        m_timer->start();
    } else {
        m_status->setText(Err().description);
        m_cancelled = true;
    }
    m_view->show(-1, m_zoom);
    updateControls();
    m_scroll->setFocus();
    // The first page may be laid out before the window is shown.
    QTimer::singleShot(0, this, &ReportPreview::advanceLayout);
}

ReportPreview::~ReportPreview()
{
    if (m_pages && m_pages->ok()) m_pages->layout().cancel();
}

int ReportPreview::pageCount() const { return m_pages && m_pages->ok() ? m_pages->layout().completePages() : 0; }

bool ReportPreview::isLaidOut() const { return m_pages && m_pages->ok() && m_pages->layout().isFinished(); }

void ReportPreview::advanceLayout()
{
    if (!m_pages || !m_pages->ok() || m_cancelled) return;
    ReportLayout &layout = m_pages->layout();
    if (!layout.isComplete() && m_feed) {
        QStringList added;
        bool done = false;
        if (!m_feed(&added, &done)) {
            // The report cannot be read to its end: no partial report stays on the screen.
            m_failed = true;
            m_cancelled = true;
            layout.cancel();
            if (m_timer) m_timer->stop();
            reject();
            return;
        }
        m_pages->append(added, done);
    }
    const bool finished = layout.advance();
    if (m_page < 0 && layout.completePages() > 0) showPage(1);
    // (A printing may have finished the layout: what follows is done once, here.)
    if (finished && !m_laidOut) {
        m_laidOut = true;
        if (m_timer) m_timer->stop();
        // The pages shown so far did not know the number of pages.
        m_view->invalidate();
        if (m_toLast) showPage(layout.pageCount());
        emit layoutFinished(layout.pageCount());
    }
    updateControls();
}

void ReportPreview::updateControls()
{
    const int pages = pageCount();
    const bool finished = isLaidOut();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    m_pageCount->setText(finished || m_cancelled ? QStringLiteral("de %1").arg(br.toString(pages)) : QStringLiteral("de ..."));
    // A box shows the page and the zoom, unless the user is typing in it.
    if (!m_pageBox->hasFocus() || !m_pageBox->isModified() || m_pageBox->text().isEmpty())
        m_pageBox->setText(m_page >= 0 ? QString::number(m_page + 1) : QString());
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < pages);
    m_last->setEnabled(m_page + 1 < pages || (!finished && !m_cancelled));
    m_print->setEnabled(!m_cancelled);
    const bool running = m_pages && m_pages->ok() && !finished && !m_cancelled;
    m_progress->setVisible(running);
    m_cancel->setVisible(running);
    if (running) {
        // Until every row is read the number of batches is not known.
        m_progress->setMaximum(m_pages->layout().isComplete() ? m_pages->layout().batchCount() : 0);
        m_progress->setValue(m_pages->layout().batchesPlaced());
        m_status->setText(QStringLiteral("Paginando: %1 páginas...").arg(br.toString(pages)));
    } else if (m_cancelled && m_pages && m_pages->ok()) {
        m_status->setText(QStringLiteral("Paginação cancelada: só as primeiras %1 páginas podem ser vistas.").arg(br.toString(pages)));
    } else if (finished) {
        m_status->setText(m_note);
    }
    m_fitWidth->setChecked(m_fit == Fit::Width);
    m_fitPage->setChecked(m_fit == Fit::Page);
    if (!m_zoomBox->lineEdit()->hasFocus() || !m_zoomBox->lineEdit()->isModified()) m_zoomBox->setEditText(percentText(m_zoom));
}

void ReportPreview::showPage(int page)
{
    const int pages = pageCount();
    if (pages == 0) return;
    page = std::clamp(page, 1, pages);
    if (page - 1 != m_page) {
        m_page = page - 1;
        applyZoom();
        m_scroll->verticalScrollBar()->setValue(0);
        // What was typed in the page box and not taken gives way to the page shown.
        m_pageBox->setText(QString::number(page));
    }
    updateControls();
}

void ReportPreview::firstPage()
{
    m_toLast = false;
    showPage(1);
}

void ReportPreview::previousPage()
{
    m_toLast = false;
    showPage(m_page);
}

void ReportPreview::nextPage()
{
    m_toLast = false;
    showPage(m_page + 2);
}

void ReportPreview::lastPage()
{
    // While the layout runs the last page is not known yet: it is shown once it is.
    m_toLast = !isLaidOut() && !m_cancelled;
    showPage(pageCount());
}

void ReportPreview::pageTyped()
{
    bool ok = false;
    const int page = m_pageBox->text().toInt(&ok);
    if (ok) showPage(page);
    m_pageBox->setText(m_page >= 0 ? QString::number(m_page + 1) : QString());
    m_pageBox->selectAll();
}

void ReportPreview::setZoom(qreal zoom, Fit fit)
{
    m_fit = fit;
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    applyZoom();
    updateControls();
}

void ReportPreview::applyZoom()
{
    const QSizeF page = m_view->pageSizeAt100();
    const QSize room = m_scroll->viewport()->size() - QSize(2 * kRoom, 2 * kRoom);
    const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (m_fit == Fit::Width && page.width() > 0) m_zoom = std::clamp(qreal(room.width() - bar) / page.width(), kMinZoom, kMaxZoom);
    if (m_fit == Fit::Page && page.width() > 0 && page.height() > 0)
        m_zoom = std::clamp(std::min(qreal(room.width()) / page.width(), qreal(room.height()) / page.height()), kMinZoom, kMaxZoom);
    // The zoom box shows the zoom, whatever was typed in it and not taken.
    if (m_zoomBox->currentText() != percentText(m_zoom)) m_zoomBox->setEditText(percentText(m_zoom));
    m_view->show(m_page, m_zoom);
}

void ReportPreview::zoomIn() { setZoom(m_zoom * kZoomStep, Fit::None); }
void ReportPreview::zoomOut() { setZoom(m_zoom / kZoomStep, Fit::None); }
void ReportPreview::fitWidth() { setZoom(m_zoom, Fit::Width); }
void ReportPreview::fitPage() { setZoom(m_zoom, Fit::Page); }

void ReportPreview::zoomTyped()
{
    QString text = m_zoomBox->currentText();
    text.remove(u'%');
    bool ok = false;
    const double percent = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(text.trimmed(), &ok);
    if (ok && percent > 0) setZoom(percent / 100, Fit::None);
    else updateControls();
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_fit != Fit::None) {
        applyZoom();
        updateControls();
    }
}

void ReportPreview::cancelLayout()
{
    if (!m_pages || !m_pages->ok() || isLaidOut()) return;
    m_pages->layout().cancel();
    m_cancelled = true;
    m_toLast = false;
    if (m_timer) m_timer->stop();
    if (m_page < 0 && pageCount() > 0) showPage(1);
    updateControls();
    m_scroll->setFocus();
}

void ReportPreview::print()
{
    if (m_cancelled || !m_pages || !m_pages->ok()) return;
    {
        // The dialog is gone before the pages print: its file box watches the folders it has
        // shown, and would read the folder again at every page the file written there grows.
        QPrintDialog dialog(&m_printer, this);
        dialog.setWindowTitle(QStringLiteral("Imprimir"));
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, m_page >= 0);
        dialog.setMinMax(1, isLaidOut() ? pageCount() : 999999);
        refuseUnsafeOutputFile(dialog);
        if (runModal(dialog) != QDialog::Accepted) return;
    }
    int first = 1, last = std::numeric_limits<int>::max();
    ReportPages *pages = m_pages.get();
    if (m_printer.printRange() == QPrinter::CurrentPage && m_page >= 0) {
        // The page on the screen as it is shown, on another paper made to fit it.
        first = last = m_page + 1;
    } else {
        if (m_printer.printRange() == QPrinter::PageRange && m_printer.fromPage() > 0) {
            first = m_printer.fromPage();
            last = std::max(first, m_printer.toPage());
        }
        // Another paper or resolution chosen in the dialog has pages of its own, laid out once
        // every row is read and kept for the next printing on it; the preview's stay as they are.
        if (!m_pages->fits(&m_printer)) {
            while (!m_pages->layout().isComplete() && !m_failed) advanceLayout();
            if (m_failed) return;
            if (!m_otherPages || !m_otherPages->fits(&m_printer)) {
                m_otherPages = std::make_unique<ReportPages>(m_document, &m_printer);
                if (!m_otherPages->ok()) {
                    m_otherPages.reset();
                    msgBox(Err().description, windowTitle(), MsgIcon::Critical);
                    return;
                }
            }
            pages = m_otherPages.get();
        }
    }
    const PrintResult result = printWithProgress(*pages, &m_printer, this, first, last);
    if (result == PrintResult::Failed) msgBox(Err().description, windowTitle(), MsgIcon::Critical);
    m_note = result == PrintResult::Cancelled ? QStringLiteral("Impressão cancelada.") : QString();
    // The printing may have finished the preview's layout.
    advanceLayout();
    updateControls();
}

} // namespace kova
