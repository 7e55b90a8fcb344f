#include "Desktop.h"
#include "Environment.h"
#include "FileCopy.h"
#include "Failure.h"
#include "Keys.h"
#include "Messages.h"
#include "RegularFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <cerrno>
#include <deque>
#include <memory>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kova {

namespace {
// A taker that removes a lock whose holder is gone holds the ".rmlock" guard for a moment; one
// older than this was left by a taker that died holding it.
constexpr qint64 kGuardLeftBehindMs = 5000;
// A program taking a lock writes its file at once: an empty or unreadable lock file older than
// this was left by a holder that died while writing it.
constexpr qint64 kUnreadableLeftBehindMs = 5000;
// How long a start waits while other takers sort out a lock left behind.
constexpr int kWaitForTakersMs = 2000;
// A lock file holds five short lines: anything larger is none of a program's.
constexpr qint64 kLockFileBytes = 64 * 1024;

qint64 ageMs(const QDateTime &since) { return qAbs(since.msecsTo(QDateTime::currentDateTime())); }

// The fourth line of a lock file: the holder's machine identity (empty in locks of old Qt
// versions).
QByteArray machineIdOf(const QString &file)
{
    QFile f;
    if (!openRegularFile(file, &f, kLockFileBytes)) return {};
    for (int i = 0; i < 3; ++i) f.readLine(kLockFileBytes);
    return f.readLine(kLockFileBytes).trimmed();
}

// True when a live program keeps the file locked: its holder on this machine, or on another
// one whose folder carries locks across machines.
bool keptLocked(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // gives back the lock when it was taken
    return locked;
}
} // namespace

FolderLock::FolderLock(const QString &folder, const QString &fileName)
    : m_folder(folder), m_file(QDir(folder).filePath(fileName)), m_lock(m_file)
{
    // A long-held lock: never stale by its age alone (an age says nothing of a live holder).
    m_lock.setStaleLockTime(0);
    if (!QFileInfo(folder).isDir()) {
        m_error = QStringLiteral("A pasta '%1' não foi encontrada.").arg(QDir::toNativeSeparators(folder));
        return;
    }
    acquire();
}

FolderLock::Holder FolderLock::readHolder() const
{
    Holder h;
    const QFileInfo info(m_file);
    h.exists = info.exists();
    if (!h.exists) return h;
    h.isFile = info.isFile();
    h.since = info.lastModified();
    h.readable = h.isFile && m_lock.getLockInfo(&h.pid, &h.host, &h.program);
    if (h.readable) h.machineId = machineIdOf(m_file);
    return h;
}

bool FolderLock::onAnotherMachine(const Holder &holder) const
{
    // The machine identity decides where the file has it, as QLockFile decides.
    const QByteArray ours = QSysInfo::machineUniqueId();
    if (!holder.machineId.isEmpty() && !ours.isEmpty()) return holder.machineId != ours;
    return !holder.host.isEmpty() && holder.host != QSysInfo::machineHostName();
}

void FolderLock::acquire()
{
    const QString guard = m_file + QStringLiteral(".rmlock");
    QDeadlineTimer deadline(kWaitForTakersMs);
    m_holder = {};
    for (;;) {
        // QLockFile reads a lock file that is there, and the guard's, as it finds them: a pipe would
        // hold it in the opening, a device or a huge file be read without end, and a link be
        // followed to a file that is not the lock.
        if (!noneOrOwnRegularFile(m_file, kLockFileBytes) || !noneOrOwnRegularFile(guard, kLockFileBytes)) {
            m_state = State::Failed;
            m_error = Err().description;
            return;
        }
        // Takes the lock, or a lock left by a process of this machine that no longer runs.
        if (m_lock.tryLock(0)) {
            m_state = State::Acquired;
            m_holder = {};
            return;
        }
        if (m_lock.error() != QLockFile::LockFailedError) {
            m_state = State::Failed;
            m_error = QStringLiteral("Não é possível gravar o arquivo '%1'.").arg(QDir::toNativeSeparators(m_file));
            return;
        }
        const QFileInfo guardInfo(guard);
        if (!guardInfo.exists()) {
            // No taker is removing a lock left behind right now: the file names its holder.
            const Holder h = readHolder();
            if (h.exists && !h.isFile) {
                m_state = State::Failed;
                m_error = QStringLiteral("Não é possível criar o arquivo '%1'.").arg(QDir::toNativeSeparators(m_file));
                return;
            }
            if (h.readable) {
                m_holder = h;
                m_state = onAnotherMachine(h) && !keptLocked(m_file) ? State::HeldOnAnotherMachine : State::HeldByAnother;
                return;
            }
            if (!h.exists) continue; // given back meanwhile
            if (ageMs(h.since) > kUnreadableLeftBehindMs && removeUnderGuard(h)) continue;
            m_holder = h;
        } else if (ageMs(guardInfo.lastModified()) > kGuardLeftBehindMs) {
            // A taker died holding the guard: QLockFile removes it when its process is gone.
            QLockFile stale(guard);
            if (stale.tryLock(0)) stale.unlock();
        }
        if (deadline.hasExpired()) {
            m_state = State::HeldByAnother;
            return;
        }
        QThread::msleep(5);
    }
}

// Removes the lock file under the guard that QLockFile's takers use, when it is still the one
// expected and no live holder keeps it locked.
bool FolderLock::removeUnderGuard(const Holder &expected)
{
    QLockFile guard(m_file + QStringLiteral(".rmlock"));
    if (!guard.tryLock(0)) return false;
    const Holder now = readHolder();
    if (!now.exists) return true;
    return now == expected && m_lock.removeStaleLockFile();
}

bool FolderLock::takeOver()
{
    if (m_state != State::HeldOnAnotherMachine) return acquired();
    const Holder expected = m_holder;
    QDeadlineTimer deadline(kWaitForTakersMs);
    // Another taker looking at the file keeps it locked for a moment: tried again until then.
    while (!removeUnderGuard(expected) && readHolder() == expected && !deadline.hasExpired()) QThread::msleep(5);
    acquire();
    return acquired();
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

// Tells that no application opened a file or an address: to `avisa` when given, else in a box.
void contaQueNenhumAbriu(const QString &texto, const std::function<void(const QString &)> &avisa)
{
    if (avisa)
        avisa(texto);
    else
        msgBox(texto, QString::fromLatin1(kProgramTitle), MsgIcon::Warning);
}

// What the user is told when no application opened a document: the file and the folder it is in,
// so that it can be opened by other means.
QString textoSemAplicativo(const QString &path)
{
    const QFileInfo documento(path);
    return QStringLiteral("Nenhum aplicativo pôde abrir o documento '%1'.\n\nO documento está na pasta '%2': abra-o por outro "
                          "meio, com um programa que leia arquivos desse tipo.")
        .arg(documento.fileName(), QDir::toNativeSeparators(documento.absolutePath()));
}

// Opens a file or an address with the desktop's application. Where the desktop's opener
// (xdg-open) is there, it runs in the background and, when it finds no application for the file
// or the address, the user is told so with the texts given (its complaint would otherwise reach
// only the standard error). Elsewhere Qt's own opener decides.
bool abreNaArea(const QUrl &url, const QString &falhou, const std::function<void(const QString &)> &avisa = {})
{
    const auto diz = [falhou, avisa] { contaQueNenhumAbriu(falhou, avisa); };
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

// A new private folder in the temporary folder for one read-only copy, kept (with the copy, which
// the application that opens it reads) until the program ends; nullptr when it cannot be made.
QTemporaryDir *privateFolder()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> folders;
    auto dir = std::make_unique<QTemporaryDir>(
        QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath(QStringLiteral("kova-docs-XXXXXX")));
    if (!dir->isValid()) return nullptr;
    folders.push_back(std::move(dir));
    return folders.back().get();
}

DocumentOpening desktopOpen(const QString &path, bool readOnly, const std::function<void(const QString &)> &noApplication)
{
    QString target = path;
    if (readOnly) {
        // Open a read-only copy so that the original cannot be changed. A long copy keeps the
        // window responsive under its progress window, and the user may stop it.
        // The copy goes into a folder of this program's own, made fresh for it (mode 0700, a
        // name nobody could have chosen before): nothing another user put in the temporary
        // folder (a link in place of a shared folder or of the copy) is followed or changed.
        QTemporaryDir *dir = privateFolder();
        if (!dir) {
            Err().set(QString::fromLatin1(kFailureSource), 75,
                      QStringLiteral("Não foi possível criar uma pasta temporária em '%1'.")
                          .arg(QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::TempLocation))));
            return DocumentOpening::Failed;
        }
        target = dir->filePath(QFileInfo(path).fileName());
        QString failure;
        switch (copyFileWithProgress(path, target, kDocumentBytes, &failure)) {
        case CopyResult::Done: break;
        case CopyResult::Cancelled: return DocumentOpening::Cancelled;
        default: Err().set(QString::fromLatin1(kFailureSource), 75, failure); return DocumentOpening::Failed;
        }
        QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    if (abreNaArea(QUrl::fromLocalFile(target), textoSemAplicativo(path), noApplication)) return DocumentOpening::Opened;
    contaQueNenhumAbriu(textoSemAplicativo(path), noApplication);
    return DocumentOpening::NoApplication;
}
} // namespace

DocumentOpening openDocument(const QString &path, bool readOnly, const std::function<void(const QString &)> &noApplication)
{
    // Only a regular file is handed on, of a size a document has when its copy is read.
    QFile file;
    if (!openRegularFile(path, &file, readOnly ? kDocumentBytes : kAnySize)) return DocumentOpening::Failed;
    file.close();
    if (!openerFn()) return desktopOpen(path, readOnly, noApplication);
    if (openerFn()(path, readOnly)) return DocumentOpening::Opened;
    contaQueNenhumAbriu(textoSemAplicativo(path), noApplication);
    return DocumentOpening::NoApplication;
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

QRect janelaNaTelaDeTrabalho(QSize desejado)
{
    const QWidget *ativa = QApplication::activeWindow();
    const QScreen *tela = ativa && ativa->screen() ? ativa->screen() : QGuiApplication::primaryScreen();
    QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 800, 600);
    // Room for the frame and title bar that the desktop adds around the window.
    area.adjust(8, 32, -8, -8);
    QRect janela(QPoint(), desejado.boundedTo(area.size()));
    janela.moveCenter(area.center());
    return janela;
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

namespace {
class EscapeCloses : public QObject {
public:
    EscapeCloses(QWidget &window, QAbstractButton &button) : QObject(&window), m_button(&button) {}

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || object != parent() || !m_button) return false;
        auto *k = static_cast<QKeyEvent *>(event);
        if (!k->matches(QKeySequence::Cancel)) return false;
        m_button->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_button;
};

} // namespace

void closeOnEscape(QWidget &window, QAbstractButton &closeButton)
{
    window.installEventFilter(new EscapeCloses(window, closeButton));
}

int runModal(QDialog &dialog)
{
    dialogFrame(dialog);
    routeKeysAfterClose(dialog);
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
