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
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <cerrno>
#include <deque>
#include <dlfcn.h>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <sys/file.h>
#include <sys/vfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace kova {

namespace {

// The name of a running process's program, empty when it cannot be read.
QString nomeDoPrograma(qint64 pid)
{
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    QString nome = QFileInfo(exe).fileName();
    if (nome.endsWith(QLatin1String(" (deleted)"))) nome.chop(10);
    return nome;
}

// What a lock file says of its holder.
struct Dono {
    qint64 pid = 0;
    QString programa, maquina;
    QByteArray idMaquina, idBoot;
};

std::optional<Dono> leDono(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QList<QByteArray> linhas = f.read(4096).split('\n');
    Dono d;
    bool ok = false;
    d.pid = linhas.value(0).toLongLong(&ok);
    if (!ok || d.pid <= 0) return std::nullopt;
    d.programa = QString::fromUtf8(linhas.value(1));
    d.maquina = QString::fromUtf8(linhas.value(2));
    d.idMaquina = linhas.value(3);
    d.idBoot = linhas.value(4);
    return d;
}

bool destaMaquina(const Dono &d) { return d.maquina.isEmpty() || d.maquina == QSysInfo::machineHostName(); }

// A holder on this machine that is no longer there: its process is gone, is another program, or
// ran before the machine last started.
bool donoAusente(const Dono &d)
{
    if (!destaMaquina(d)) return false;
    if (!d.idBoot.isEmpty() && (d.idMaquina.isEmpty() || d.idMaquina == QSysInfo::machineUniqueId()) &&
        d.idBoot != QSysInfo::bootUniqueId())
        return true;
    if (::kill(static_cast<pid_t>(d.pid), 0) != 0 && errno == ESRCH) return true;
    const QString nome = nomeDoPrograma(d.pid);
    return !d.programa.isEmpty() && !nome.isEmpty() && nome != d.programa;
}

// A folder that other machines share: what is written there reaches them only once flushed.
bool pastaDeRede(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x73757245: // CODA
    case 0x5346414F: // AFS
    case 0x01021997: // 9P
    case 0x65735546: // FUSE
    case 0x00C36400: // CEPH
        return true;
    default: return false;
    }
}

// Removes a lock file that nobody keeps locked; false when a live holder keeps it.
bool removeAbandonado(const QString &arquivo)
{
    const QByteArray nome = QFile::encodeName(arquivo);
    const int fd = ::open(nome.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(nome.constData()) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// Creates the lock file, locks it against other machines' programs and writes who holds it. A
// file on this machine's own disk is not flushed: the lock is the file's existence, and what it
// says is read only while its holder runs (after a crash an empty file is taken over).
int FolderLock::cria()
{
    const QByteArray nome = QFile::encodeName(m_file);
    m_fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0) return errno;
    ::flock(m_fd, LOCK_EX | LOCK_NB); // a file system without such locks still has the file
    const QByteArray dono = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                            nomeDoPrograma(QCoreApplication::applicationPid()).toUtf8() + '\n' +
                            QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                            QSysInfo::bootUniqueId() + '\n';
    qsizetype escrito = 0;
    while (escrito < dono.size()) {
        const ssize_t n = ::write(m_fd, dono.constData() + escrito, static_cast<size_t>(dono.size() - escrito));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        escrito += n;
    }
    if (escrito == dono.size() && (!pastaDeRede(m_fd) || ::fdatasync(m_fd) == 0)) return 0;
    ::unlink(nome.constData());
    ::close(m_fd);
    m_fd = -1;
    return EIO;
}

FolderLock::FolderLock(const QString &folder, const QString &fileName)
    : m_folder(folder), m_file(QDir(folder).filePath(fileName))
{
    const QString arquivo = QDir::toNativeSeparators(m_file);
    int erro = cria();
    if (erro == EEXIST) {
        // A holder of this machine that is gone leaves its lock to be taken over.
        const std::optional<Dono> dono = leDono(m_file);
        if (dono && donoAusente(*dono) && removeAbandonado(m_file)) erro = cria();
    }
    m_acquired = erro == 0;
    if (m_acquired) return;
    if (erro != EEXIST) {
        m_error = QStringLiteral("Não é possível gravar o arquivo '%1'.").arg(arquivo);
        return;
    }
    // Who holds it, as its file says, and since when.
    const std::optional<Dono> dono = leDono(m_file);
    if (dono) m_holderHost = dono->maquina;
    m_heldSince = QFileInfo(m_file).lastModified();
    // Held by a live program on this machine: the lock file says so.
    if (dono && destaMaquina(*dono)) {
        m_heldByAnother = true;
        return;
    }
    // Empty, unreadable or written on another machine: taken over, unless a live holder keeps
    // its file locked (then it cannot be removed).
    if (!removeAbandonado(m_file) && QFileInfo(m_file).isFile()) {
        m_heldByAnother = true;
        return;
    }
    m_holderHost.clear();
    m_heldSince = {};
    m_acquired = cria() == 0;
    if (!m_acquired) m_error = QStringLiteral("Não é possível criar o arquivo '%1'.").arg(arquivo);
}

FolderLock::~FolderLock()
{
    if (!m_acquired) return;
    ::unlink(QFile::encodeName(m_file).constData());
    ::close(m_fd);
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

namespace {
// Joined at the latest when the process ends (a start that ends before its first window).
struct LeituraDasFontes {
    std::thread thread;
    ~LeituraDasFontes()
    {
        if (thread.joinable()) thread.join();
    }
};

std::thread &leituraDasFontes()
{
    static LeituraDasFontes leitura;
    return leitura.thread;
}
} // namespace

void comecaLeituraDasFontes()
{
    using Leitura = int (*)();
    if (leituraDasFontes().joinable()) return;
    const auto le = reinterpret_cast<Leitura>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (!le) return;
    try {
        leituraDasFontes() = std::thread(le);
    } catch (const std::system_error &) {
        // No second thread: the first text measured reads the configuration itself.
    }
}

void esperaLeituraDasFontes()
{
    if (leituraDasFontes().joinable()) leituraDasFontes().join();
}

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
