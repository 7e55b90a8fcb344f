#include "Desktop.h"
#include "Environment.h"
#include "Messages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <deque>

namespace kova {

FolderLock::FolderLock(const QString &folder, const QString &fileName)
    : m_folder(folder), m_lock(std::make_unique<QLockFile>(QDir(folder).filePath(fileName)))
{
    const QString arquivo = QDir::toNativeSeparators(m_lock->fileName());
    // Never stale by age; a lock whose process is gone is stale and taken over.
    m_lock->setStaleLockTime(0);
    m_acquired = m_lock->tryLock(0);
    if (m_acquired) return;
    if (m_lock->error() != QLockFile::LockFailedError) {
        m_error = QStringLiteral("Não é possível gravar o arquivo '%1'.").arg(arquivo);
        return;
    }
    // Who holds it, as its file says, and since when.
    qint64 pid = 0;
    QString app;
    const bool info = m_lock->getLockInfo(&pid, &m_holderHost, &app);
    m_heldSince = QFileInfo(m_lock->fileName()).lastModified();
    // Held by a live program on this machine: the lock file says so. (A lock of a process that
    // is gone, or of another program, Qt takes over by itself.)
    if (info && (m_holderHost.isEmpty() || m_holderHost == QSysInfo::machineHostName())) {
        m_heldByAnother = true;
        return;
    }
    // Empty, unreadable or written on another machine: taken over, unless a live holder keeps
    // its file locked (then it cannot be removed).
    if (!m_lock->removeStaleLockFile() && QFileInfo(m_lock->fileName()).isFile()) {
        m_heldByAnother = true;
        return;
    }
    m_holderHost.clear();
    m_heldSince = {};
    m_acquired = m_lock->tryLock(0);
    if (!m_acquired) m_error = QStringLiteral("Não é possível criar o arquivo '%1'.").arg(arquivo);
}

FolderLock::~FolderLock()
{
    if (m_acquired) m_lock->unlock();
}

LaunchResult launchUpdater(const QString &folder, QString *error)
{
    const QString path = QDir(folder).filePath(QStringLiteral("update"));
    if (!QFileInfo(path).isFile()) return LaunchResult::NotFound;
    if (!QProcess::startDetached(path, {}, folder)) {
        if (error) *error = QStringLiteral("Não foi possível iniciar '%1'.").arg(QDir::toNativeSeparators(path));
        return LaunchResult::Failed;
    }
    return LaunchResult::Started;
}

namespace {
std::function<bool(const QString &, bool)> &openerFn()
{
    static std::function<bool(const QString &, bool)> f;
    return f;
}

// Opens a file or an address with the desktop's application. Where the desktop's opener
// (xdg-open) is there, it runs in the background and, when it finds no application for the file
// or the address, the user is told so with the texts given (its complaint would otherwise reach
// only the standard error). Elsewhere Qt's own opener decides.
bool abreNaArea(const QUrl &url, const QString &falhou, const std::function<void(const QString &)> &avisa = {})
{
    const auto diz = [falhou, avisa] {
        if (avisa)
            avisa(falhou);
        else
            msgBox(falhou, QString::fromLatin1(kProgramTitle), MsgIcon::Warning);
    };
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) {
        auto *p = new QProcess(qApp);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(p, &QProcess::finished, p, [p, diz](int codigo, QProcess::ExitStatus estado) {
            p->deleteLater();
            // 2 to 4 are the opener's own failures (file missing, no tool, no application); any
            // other end is the application's, which the user saw.
            if (estado != QProcess::NormalExit || codigo < 2 || codigo > 4) return;
            diz();
        });
        QObject::connect(p, &QProcess::errorOccurred, p, [p, diz](QProcess::ProcessError erro) {
            if (erro != QProcess::FailedToStart) return;
            p->deleteLater();
            diz();
        });
        p->start(xdgOpen, {url.isLocalFile() ? url.toLocalFile() : url.toString()});
        return true;
    }
#endif
    return QDesktopServices::openUrl(url);
}

bool desktopOpen(const QString &path, bool readOnly, const std::function<void(const QString &)> &noApplication)
{
    QString target = path;
    if (readOnly) {
        // Open a read-only copy so that the original cannot be changed.
        const QString dir = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                .filePath(QStringLiteral("kova-docs"));
        QDir().mkpath(dir);
        target = QDir(dir).filePath(QFileInfo(path).fileName());
        if (QFile::exists(target)) {
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(target);
        }
        if (!QFile::copy(path, target)) return false;
        QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return abreNaArea(QUrl::fromLocalFile(target),
                      QStringLiteral("Nenhum aplicativo pôde abrir o documento '%1'.").arg(QDir::toNativeSeparators(path)),
                      noApplication);
}
} // namespace

bool openDocument(const QString &path, bool readOnly, const std::function<void(const QString &)> &noApplication)
{
    if (openerFn()) return openerFn()(path, readOnly);
    return desktopOpen(path, readOnly, noApplication);
}

void setDocumentOpener(std::function<bool(const QString &, bool)> opener) { openerFn() = std::move(opener); }

namespace {
std::function<bool(const QUrl &)> &urlOpenerFn()
{
    static std::function<bool(const QUrl &)> f;
    return f;
}
} // namespace

bool openExternalUrl(const QUrl &url)
{
    if (urlOpenerFn()) return urlOpenerFn()(url);
    return abreNaArea(url, QStringLiteral("Nenhum aplicativo pôde abrir o endereço '%1'.").arg(url.toString()));
}

void setUrlOpener(std::function<bool(const QUrl &)> opener) { urlOpenerFn() = std::move(opener); }

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

void installPortugueseTranslations(QApplication &app)
{
    // Qt's own texts of the widgets, dialogs and printing are all in qtbase; "qt_pt_BR" only
    // names qtbase again with the modules this program does not use.
    auto *t = new QTranslator(&app);
    if (t->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(t);
    else
        delete t;
}

namespace {
class QuitOncePainted : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            // Queued: the paint ends and reaches the screen before the loop ends. The loop ends
            // without closing the windows (no exit question).
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            deleteLater();
        }
        return false;
    }
};
} // namespace

void quitOncePainted(QWidget *widget) { widget->installEventFilter(new QuitOncePainted(widget)); }

namespace {
struct ModalState {
    bool testMode = false;
    std::deque<std::function<void(QDialog &)>> scripts;
    int unscripted = 0;
};
ModalState &modal()
{
    static ModalState s;
    return s;
}
} // namespace

int larguraDoTitulo(const QWidget &janela, const QString &titulo)
{
    // The desktop draws the title in a face of its own, usually larger than the window's.
    QFont negrito = janela.font();
    negrito.setBold(true);
    return QFontMetrics(negrito).horizontalAdvance(titulo) * 5 / 4 + 130;
}

void dialogFrame(QWidget &dialog)
{
    const Qt::WindowFlags antes = dialog.windowFlags();
    if (antes.testFlag(Qt::WindowMaximizeButtonHint)) return;
    const bool semFechar = antes.testFlag(Qt::CustomizeWindowHint) && !antes.testFlag(Qt::WindowCloseButtonHint);
    Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (!semFechar) f |= Qt::WindowCloseButtonHint;
    f |= antes & (Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    if (f == antes) return;
    const bool visivel = dialog.isVisible();
    dialog.setWindowFlags(f); // keeps the parent; hides a shown window
    if (visivel) dialog.show();
}

int runModal(QDialog &dialog)
{
    dialogFrame(dialog);
    ModalState &m = modal();
    if (!m.testMode) return dialog.exec();
    dialog.setModal(true);
    dialog.show();
    if (m.scripts.empty()) {
        ++m.unscripted;
        dialog.reject();
        return dialog.result();
    }
    auto script = std::move(m.scripts.front());
    m.scripts.pop_front();
    script(dialog);
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

void queueModalScript(std::function<void(QDialog &)> script) { modal().scripts.push_back(std::move(script)); }
void clearModalScripts()
{
    modal().scripts.clear();
    modal().unscripted = 0;
}
bool modalScriptsActive() { return modal().testMode; }
int unscriptedModalRuns() { return modal().unscripted; }
void setModalTestMode(bool on) { modal().testMode = on; }

} // namespace kova
