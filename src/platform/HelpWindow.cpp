#include "HelpWindow.h"
#include "Desktop.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <QWidget>

namespace kova {

namespace {
// The help window closes with Escape, as a dialog does; the text's own keys come first (Escape
// is none of them, so it reaches the window).
class HelpFrame : public QWidget {
public:
    HelpFrame() : QWidget(nullptr, Qt::Window) {}

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }
};

struct HelpState {
    QString folder;
    QString lastPage;
    bool recordOnly = false;
    QPointer<QWidget> window;
    QPointer<QTextBrowser> browser;
};
HelpState &help()
{
    static HelpState s;
    return s;
}

void showPage(const QString &page)
{
    HelpState &h = help();
    h.lastPage = page;
    if (h.recordOnly) return;
    // Opened from a modal dialog (a report window, an import), the help belongs to that dialog:
    // any other window the dialog blocks, and the help could be neither read behind it nor
    // scrolled. A window's owner and blocking are settled when it is first shown (shown again at
    // once, the desktop may leave it unmapped), so a help window of another owner gives way to a
    // new one in its place.
    const QWidget *modal = QApplication::activeModalWidget();
    QWindow *dono = modal ? modal->window()->windowHandle() : nullptr;
    QRect onde = janelaNaTelaDeTrabalho(QSize(720, 640));
    if (h.window && h.window->windowHandle() && h.window->windowHandle()->transientParent() != dono) {
        if (h.window->isVisible()) onde = h.window->geometry();
        QWidget *velha = h.window;
        velha->hide();
        velha->deleteLater();
        h.window = nullptr;
    }
    if (!h.window) {
        h.window = new HelpFrame;
        h.window->setAttribute(Qt::WA_DeleteOnClose);
        h.window->setObjectName(QStringLiteral("HelpWindow"));
        h.window->setWindowTitle(QStringLiteral("Ajuda do KOVA 2004"));
        auto *layout = new QVBoxLayout(h.window);
        layout->setContentsMargins(0, 0, 0, 0);
        h.browser = new QTextBrowser(h.window);
        h.browser->setOpenExternalLinks(true);
        layout->addWidget(h.browser);
        // Centred on the screen of the window the user works in, as large as a page reads
        // well and never past the screen's free area (a small screen, a panel); where the
        // window it replaces stood.
        h.window->setGeometry(onde);
        h.window->winId();
        h.window->windowHandle()->setTransientParent(dono);
    }
    h.browser->setSearchPaths({h.folder});
    h.browser->setSource(QUrl::fromLocalFile(QDir(h.folder).filePath(page)));
    h.window->show();
    h.window->raise();
    h.window->activateWindow();
}
} // namespace

void HelpSystem::setHelpFolder(const QString &folder) { help().folder = folder; }
QString HelpSystem::helpFolder() { return help().folder; }

void HelpSystem::showTopic(int contextId)
{
    const QString page = QString::number(contextId) + QStringLiteral(".html");
    if (QFileInfo(QDir(help().folder).filePath(page)).isFile())
        showPage(page);
    else
        showContents();
}

void HelpSystem::showContents() { showPage(QStringLiteral("index.html")); }
QString HelpSystem::lastPage() { return help().lastPage; }
void HelpSystem::setRecordOnly(bool on) { help().recordOnly = on; }

void HelpSystem::closeWindow()
{
    if (help().window) help().window->close();
}

} // namespace kova
