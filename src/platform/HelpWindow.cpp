#include "HelpWindow.h"
#include "Desktop.h"
#include "Failure.h"
#include "Messages.h"
#include "RegularFile.h"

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

#include <optional>
#include <utility>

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

// A topic or a picture of the help is read only as a regular file of at most this size: a pipe
// would hold the program in its opening, a device be read without end.
constexpr qint64 kHelpFileBytes = qint64(16) * 1024 * 1024;

// Tells that a page of the help cannot be read, as the help menu tells its failures.
void tellHelpFailure()
{
    msgBox(QString::number(Err().number) + QStringLiteral(" - ") + Err().description, QStringLiteral("Erro"),
           MsgIcon::Critical);
}

// The help's file that a page or a picture names: a local file, or a name the help folder holds.
QString helpFileOf(const QUrl &name, const QString &folder)
{
    QString file;
    if (name.isLocalFile())
        file = name.toLocalFile();
    else if (name.scheme().isEmpty())
        file = name.path();
    if (!file.isEmpty() && QFileInfo(file).isRelative()) file = QDir(folder).filePath(file);
    return file;
}

// The help's pages and pictures read through the regular-file reader: the browser and its
// document would otherwise open and read whatever stands in a file's place. A page is read once
// for its display: the bytes that told it readable are the bytes shown.
class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser(QWidget *parent, const QString &folder) : QTextBrowser(parent), m_folder(folder) {}
    void setFolder(const QString &folder) { m_folder = folder; }

    // Shows the page of a file whose bytes the caller has read.
    void showRead(const QString &file, const QByteArray &bytes)
    {
        const QUrl url = QUrl::fromLocalFile(file);
        m_read = Read{helpFileOf(url, m_folder), bytes};
        setSource(url);
        m_read.reset();
    }

    QVariant loadResource(int type, const QUrl &name) override
    {
        const QString file = helpFileOf(name, m_folder);
        if (file.isEmpty()) return QTextBrowser::loadResource(type, name);
        QByteArray bytes;
        if (m_read && m_read->file == file) {
            bytes = std::exchange(m_read->bytes, {});
            m_read.reset();
        } else if (!readRegularFile(file, kHelpFileBytes, &bytes)) {
            qWarning("help: %s", qUtf8Printable(Err().description));
        }
        // Never an invalid value: the document would then read the file itself.
        return QVariant(bytes);
    }

protected:
    // A link to a page that cannot be read is told, and the page shown stays; the bytes read
    // are those the page is shown from.
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override
    {
        const QUrl page = name.adjusted(QUrl::RemoveFragment);
        const QString file = helpFileOf(page, m_folder);
        if (!file.isEmpty() && !page.isEmpty() && !(m_read && m_read->file == file)) {
            QByteArray bytes;
            if (!readRegularFile(file, kHelpFileBytes, &bytes)) {
                tellHelpFailure();
                return;
            }
            m_read = Read{file, bytes};
        }
        QTextBrowser::doSetSource(name, type);
        // The page shown again, or a page not loaded: nothing read is kept for a later one.
        m_read.reset();
    }

private:
    struct Read {
        QString file;
        QByteArray bytes;
    };
    QString m_folder;
    std::optional<Read> m_read; // the page just read, for the load that shows it
};

struct HelpState {
    QString folder;
    QString lastPage;
    bool recordOnly = false;
    QPointer<QWidget> window;
    QPointer<HelpBrowser> browser;
};
HelpState &help()
{
    static HelpState s;
    return s;
}

bool showPage(const QString &page)
{
    HelpState &h = help();
    h.lastPage = page;
    if (h.recordOnly) return true;
    // A page that cannot be read is told before any window shows.
    QByteArray bytes;
    if (!readRegularFile(QDir(h.folder).filePath(page), kHelpFileBytes, &bytes)) {
        tellHelpFailure();
        return false;
    }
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
        h.browser = new HelpBrowser(h.window, h.folder);
        h.browser->setOpenExternalLinks(true);
        layout->addWidget(h.browser);
        // Centred on the screen of the window the user works in, as large as a page reads
        // well and never past the screen's free area (a small screen, a panel); where the
        // window it replaces stood.
        h.window->setGeometry(onde);
        h.window->winId();
        h.window->windowHandle()->setTransientParent(dono);
    }
    h.browser->setFolder(h.folder);
    h.browser->setSearchPaths({h.folder});
    h.browser->showRead(QDir(h.folder).filePath(page), bytes);
    h.window->show();
    h.window->raise();
    h.window->activateWindow();
    return true;
}
} // namespace

void HelpSystem::setHelpFolder(const QString &folder) { help().folder = folder; }
QString HelpSystem::helpFolder() { return help().folder; }

bool HelpSystem::showTopic(int contextId)
{
    // An id without a topic shows the contents; a topic that is there is read as any page.
    const QString page = QString::number(contextId) + QStringLiteral(".html");
    if (QFileInfo::exists(QDir(help().folder).filePath(page))) return showPage(page);
    return showContents();
}

bool HelpSystem::showContents() { return showPage(QStringLiteral("index.html")); }
QString HelpSystem::lastPage() { return help().lastPage; }
void HelpSystem::setRecordOnly(bool on) { help().recordOnly = on; }

void HelpSystem::closeWindow()
{
    if (help().window) help().window->close();
}

} // namespace kova
