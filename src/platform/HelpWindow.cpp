#include "HelpWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace kova {

namespace {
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
    if (!h.window) {
        h.window = new QWidget(nullptr, Qt::Window);
        h.window->setAttribute(Qt::WA_DeleteOnClose);
        h.window->setObjectName(QStringLiteral("HelpWindow"));
        h.window->setWindowTitle(QStringLiteral("Ajuda do KOVA 2004"));
        auto *layout = new QVBoxLayout(h.window);
        layout->setContentsMargins(0, 0, 0, 0);
        h.browser = new QTextBrowser(h.window);
        h.browser->setOpenExternalLinks(true);
        layout->addWidget(h.browser);
        h.window->setGeometry(256, 256, 512, 512);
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
