/*
 * Interposes the C library's file calls in this executable. Each extern "C" wrapper forwards to
 * the next definition that dlsym(RTLD_NEXT) finds. While an observer is set by chamadas::observa,
 * each wrapper also describes what changed under the watched root as a ChamadaSistema. A wrapper
 * reads what it needs before the real call (whether a name existed, which inode a name had),
 * reports only after the call succeeded, and restores errno so callers see the real call's result.
 * Reports are serialized by a recursive mutex, and a thread-local depth counter stops calls made
 * during a report from being reported. stat is rewritten separately for two chosen folders.
 */
#include "ChamadasSistema.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kova::test {

namespace {

// Recursive because reporta holds it while the observer runs. An observer that calls observa on
// the same thread would otherwise deadlock.
std::recursive_mutex g_mutex;
QString g_raiz;
chamadas::Observador g_observador = nullptr;
// Starts true, so syncs happen until observa is called; observa's default argument then turns them
// off.
bool g_fazSincronias = true;
void (*g_renomeacoes)(const char *) = nullptr;
// Folders (canonical) that stat sees otherwise: a file system of its own, one it cannot look at.
QByteArray g_proprio, g_recusado;
// The errno that stat returns for the refused folder.
int g_erroRecusado = 0;
// Calls made while one is being reported (the reading of a synced file) are not reported.
thread_local int t_dentro = 0;

// A depth marker: observando() is false while any instance lives on this thread, which includes
// the whole time the observer runs.
struct Dentro {
    Dentro() { ++t_dentro; }
    ~Dentro() { --t_dentro; }
};

template <class F> F real(const char *nome)
{
    // RTLD_NEXT skips this executable's own definitions, so the pointer reaches the library's real
    // function rather than the wrapper. It is null when no later object defines the name.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nome));
}

// Reporting needs an observer, and no report already in progress on this thread.
bool observando() { return g_observador && t_dentro == 0; }

// The path of what a descriptor names (its folder for a name relative to it).
QByteArray caminhoDoDescritor(int fd)
{
    char alvo[PATH_MAX];
    // readlink does not terminate the buffer, hence the size minus one and the explicit length. An
    // unreadable link gives an empty path.
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), alvo, sizeof alvo - 1);
    return n > 0 ? QByteArray(alvo, n) : QByteArray();
}

// The whole path of a name given relative to a folder's descriptor (or to the current folder).
QByteArray inteiro(int dirfd, const char *nome)
{
    if (!nome) return {};
    // An absolute name ignores dirfd, as the *at calls do.
    if (nome[0] == '/') return nome;
    if (dirfd == AT_FDCWD) {
        char atual[PATH_MAX];
        // If getcwd fails, the name is returned as given.
        return ::getcwd(atual, sizeof atual) ? QByteArray(atual) + '/' + nome : QByteArray(nome);
    }
    return caminhoDoDescritor(dirfd) + '/' + nome;
}

// The path under the root ("" for the root itself); nullopt outside it. The name itself is not
// followed: only its folder is made canonical.
std::optional<QString> relativo(const QByteArray &caminho)
{
    if (caminho.isEmpty() || g_raiz.isEmpty()) return std::nullopt;
    QByteArray limpo = caminho;
    while (limpo.size() > 1 && limpo.endsWith('/')) limpo.chop(1);
    const qsizetype barra = limpo.lastIndexOf('/');
    // barra 0 means a name directly under "/". With no slash at all (-1) the folder also falls
    // back to "/" and the whole text becomes the name.
    const QByteArray pasta = barra <= 0 ? QByteArray("/") : limpo.left(barra);
    const QByteArray nome = limpo.mid(barra + 1);
    char canonica[PATH_MAX];
    // Only the folder is resolved, so a name that is a symlink, or that no longer exists after a
    // remove or a rename, is still placed. A folder that cannot be resolved gives nullopt.
    if (!::realpath(pasta.constData(), canonica)) return std::nullopt;
    QString cheio = QFile::decodeName(canonica);
    // A name of "." stands for the folder itself. Example with root /t: "/t/db/." resolves folder
    // /t/db, keeps no name and gives "db"; "/t/x.db" gives "x.db".
    if (nome != "." && !nome.isEmpty()) cheio += u'/' + QFile::decodeName(nome);
    // The root maps to an empty string, which reporta still keeps, because only nullopt is
    // dropped.
    if (cheio == g_raiz) return QString();
    // The slash in the prefix keeps a sibling such as /t2 from matching root /t.
    if (!cheio.startsWith(g_raiz + u'/')) return std::nullopt;
    return cheio.mid(g_raiz.size() + 1);
}

// lstat, so a symlink is identified by its own inode, not by its target's.
bool identidade(const QByteArray &caminho, struct stat *st) { return ::lstat(caminho.constData(), st) == 0; }

void reporta(ChamadaSistema::Tipo tipo, const std::optional<QString> &de, const std::optional<QString> &para,
             const struct stat *st, QByteArray conteudo = {})
{
    // Dropped only when neither side lies under the root. A rename from outside into the root is
    // reported with an empty de.
    if (!de && !para) return;
    ChamadaSistema c{tipo, de.value_or(QString()), para.value_or(QString()), 0, 0, std::move(conteudo)};
    if (st) {
        c.dispositivo = quint64(st->st_dev);
        c.inode = quint64(st->st_ino);
    }
    const std::lock_guard<std::recursive_mutex> trava(g_mutex);
    const Dentro dentro;
    if (g_observador) g_observador(c);
}

// The bytes the file of the descriptor holds, read through a descriptor of its own.
QByteArray conteudoDe(int fd)
{
    using Open = int (*)(const char *, int, ...);
    // The real open64 is called directly, so this read never passes through the wrapper. Reopening
    // through /proc gives a file offset of its own, and the caller's position is left as it was.
    static const Open abre = real<Open>("open64");
    const int leitor = abre(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), O_RDONLY | O_CLOEXEC);
    if (leitor < 0) return {};
    QByteArray bytes;
    char pedaco[1 << 16];
    for (;;) {
        const ssize_t n = ::read(leitor, pedaco, sizeof pedaco);
        // Interrupted reads are retried. End of file or any other error stops with what was read
        // so far.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(pedaco, n);
    }
    ::close(leitor);
    return bytes;
}

// An opening that may create: reported when it did.
int abertura(const char *simbolo, int dirfd, const char *nome, int flags, mode_t modo)
{
    using OpenAt = int (*)(int, const char *, int, ...);
    static const OpenAt openat64Real = real<OpenAt>("openat64");
    // O_TMPFILE shares bits with O_DIRECTORY, so the whole mask must match; a single bit is not
    // enough.
    const bool semNome = (flags & O_TMPFILE) == O_TMPFILE;
    const bool cria = (flags & O_CREAT) || semNome;
    Q_UNUSED(simbolo);
    // Openings that cannot create, and any made while not observing, go straight through with no
    // path work.
    if (!cria || !observando()) return openat64Real(dirfd, nome, flags, modo);
    const QByteArray caminho = inteiro(dirfd, nome);
    struct stat antes {};
    // Existence is checked before the call: O_CREAT on an existing file only opens it and is not
    // reported as a creation.
    const bool existia = !semNome && identidade(caminho, &antes);
    const int fd = openat64Real(dirfd, nome, flags, modo);
    if (fd < 0) return fd;
    // errno is saved because fstat and the report may change it, and the caller must see the value
    // the real call left.
    const int erro = errno;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        if (semNome)
            reporta(ChamadaSistema::Tipo::CriaSemNome, std::nullopt, relativo(caminho + "/."), &st);
        else if (!existia)
            reporta(ChamadaSistema::Tipo::Cria, std::nullopt, relativo(caminho), &st);
    }
    errno = erro;
    return fd;
}

mode_t modoDe(int flags, va_list args)
{
    // The mode argument is passed only with O_CREAT or O_TMPFILE; mode_t is promoted through the
    // variadic call, hence va_arg as int.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}

int renomeia(int de, const char *velho, int para, const char *novo, unsigned int flags)
{
    using RenameAt2 = int (*)(int, const char *, int, const char *, unsigned int);
    static const RenameAt2 renameat2Real = real<RenameAt2>("renameat2");
    if (!observando()) return renameat2Real(de, velho, para, novo, flags);
    const QByteArray origem = inteiro(de, velho), destino = inteiro(para, novo);
    struct stat st {};
    // The source's identity is read before the rename, while its name still leads to it. A source
    // that cannot be seen is renamed without a report.
    const bool visto = identidade(origem, &st);
    const int r = renameat2Real(de, velho, para, novo, flags);
    if (r == 0 && visto) {
        const int erro = errno;
        reporta(ChamadaSistema::Tipo::Renomeia, relativo(origem), relativo(destino), &st);
        errno = erro;
    }
    return r;
}

int liga(int de, const char *velho, int para, const char *novo, int flags)
{
    using LinkAt = int (*)(int, const char *, int, const char *, int);
    static const LinkAt linkatReal = real<LinkAt>("linkat");
    const int r = linkatReal(de, velho, para, novo, flags);
    if (r == 0 && observando()) {
        const int erro = errno;
        const QByteArray destino = inteiro(para, novo);
        struct stat st {};
        // The destination is looked up after the link, since only then does it name the linked
        // file.
        if (identidade(destino, &st)) reporta(ChamadaSistema::Tipo::Liga, std::nullopt, relativo(destino), &st);
        errno = erro;
    }
    return r;
}

int removeNome(int dirfd, const char *nome, int flags)
{
    using UnlinkAt = int (*)(int, const char *, int);
    static const UnlinkAt unlinkatReal = real<UnlinkAt>("unlinkat");
    if (!observando()) return unlinkatReal(dirfd, nome, flags);
    const QByteArray caminho = inteiro(dirfd, nome);
    struct stat st {};
    // As with a rename, the identity must be read before the name disappears.
    const bool visto = identidade(caminho, &st);
    const int r = unlinkatReal(dirfd, nome, flags);
    if (r == 0 && visto) {
        const int erro = errno;
        reporta((flags & AT_REMOVEDIR) ? ChamadaSistema::Tipo::RemovePasta : ChamadaSistema::Tipo::Remove,
                relativo(caminho), std::nullopt, &st);
        errno = erro;
    }
    return r;
}

int criaPasta(int dirfd, const char *nome, mode_t modo)
{
    using MkdirAt = int (*)(int, const char *, mode_t);
    static const MkdirAt mkdiratReal = real<MkdirAt>("mkdirat");
    const int r = mkdiratReal(dirfd, nome, modo);
    if (r == 0 && observando()) {
        const int erro = errno;
        const QByteArray caminho = inteiro(dirfd, nome);
        struct stat st {};
        // The folder is read after creation, so the report carries the new folder's own inode.
        if (identidade(caminho, &st)) reporta(ChamadaSistema::Tipo::CriaPasta, std::nullopt, relativo(caminho), &st);
        errno = erro;
    }
    return r;
}

int sincroniza(const char *simbolo, int fd)
{
    using Sync = int (*)(int);
    if (observando()) {
        struct stat st {};
        if (::fstat(fd, &st) == 0) {
            const QByteArray caminho = caminhoDoDescritor(fd);
            // syncfs reports the file system at the descriptor's own path, whatever kind of file
            // it names.
            if (qstrcmp(simbolo, "syncfs") == 0) {
                reporta(ChamadaSistema::Tipo::SincronizaTudo, std::nullopt, relativo(caminho + "/."), &st);
            } else if (S_ISDIR(st.st_mode)) {
                reporta(ChamadaSistema::Tipo::SincronizaPasta, std::nullopt, relativo(caminho + "/."), &st);
            } else if (S_ISREG(st.st_mode)) {
                // A file without a name reads "/folder/#inode (deleted)": its folder tells where it is.
                const std::optional<QString> onde = relativo(caminho);
                // The bytes are read before the report, through the real open64, so the report
                // carries what the file held at the moment of the sync.
                if (onde) reporta(ChamadaSistema::Tipo::SincronizaArquivo, std::nullopt, onde, &st, conteudoDe(fd));
            }
        }
    }
    // With an observer set and syncs turned off, the sync is skipped and reported as success.
    // Without an observer the real sync always runs.
    if (!g_fazSincronias && g_observador) return 0;
    // The real function is looked up by the symbol's name on each call.
    return real<Sync>(simbolo)(fd);
}

} // namespace

namespace chamadas {

void observa(const QString &raiz, Observador observador, bool fazSincronias)
{
    const std::lock_guard<std::recursive_mutex> trava(g_mutex);
    g_raiz = raiz;
    // An empty root clears the observer, and every wrapper then passes straight through.
    g_observador = raiz.isEmpty() ? nullptr : observador;
    g_fazSincronias = fazSincronias;
}

void observaRenomeacoes(void (*antes)(const char *para)) { g_renomeacoes = antes; }

namespace {
QByteArray canonico(const QString &pasta)
{
    char canonica[PATH_MAX];
    // An empty folder, or one that cannot be resolved, gives an empty path, which turns its stat
    // override off.
    return !pasta.isEmpty() && ::realpath(QFile::encodeName(pasta).constData(), canonica) ? QByteArray(canonica) : QByteArray();
}
} // namespace

void sistemaProprio(const QString &pasta) { g_proprio = canonico(pasta); }

void estadoRecusado(const QString &pasta, int erro)
{
    g_recusado = canonico(pasta);
    g_erroRecusado = erro;
}

} // namespace chamadas

} // namespace kova::test

using namespace kova::test;

extern "C" {

int open(const char *nome, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t modo = modoDe(flags, args);
    va_end(args);
    return abertura("open", AT_FDCWD, nome, flags, modo);
}

int open64(const char *nome, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t modo = modoDe(flags, args);
    va_end(args);
    return abertura("open64", AT_FDCWD, nome, flags, modo);
}

int openat(int dirfd, const char *nome, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t modo = modoDe(flags, args);
    va_end(args);
    return abertura("openat", dirfd, nome, flags, modo);
}

int openat64(int dirfd, const char *nome, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t modo = modoDe(flags, args);
    va_end(args);
    return abertura("openat64", dirfd, nome, flags, modo);
}

// A kill at the rename of another watcher (tests/support/Gravacoes) happens before it.
int rename(const char *de, const char *para)
{
    // Only plain rename calls this hook, not renameat or renameat2. It runs before the real
    // rename, whether or not the rename then succeeds.
    if (g_renomeacoes) g_renomeacoes(para);
    return renomeia(AT_FDCWD, de, AT_FDCWD, para, 0);
}
int renameat(int a, const char *de, int b, const char *para) { return renomeia(a, de, b, para, 0); }
int renameat2(int a, const char *de, int b, const char *para, unsigned int flags) { return renomeia(a, de, b, para, flags); }
int link(const char *de, const char *para) { return liga(AT_FDCWD, de, AT_FDCWD, para, 0); }
int linkat(int a, const char *de, int b, const char *para, int flags) { return liga(a, de, b, para, flags); }
int unlink(const char *nome) { return removeNome(AT_FDCWD, nome, 0); }
int unlinkat(int dirfd, const char *nome, int flags) { return removeNome(dirfd, nome, flags); }
int rmdir(const char *nome) { return removeNome(AT_FDCWD, nome, AT_REMOVEDIR); }
int mkdir(const char *nome, mode_t modo) { return criaPasta(AT_FDCWD, nome, modo); }
int mkdirat(int dirfd, const char *nome, mode_t modo) { return criaPasta(dirfd, nome, modo); }
int stat(const char *nome, struct stat *st)
{
    using Stat = int (*)(const char *, struct stat *);
    static const Stat statReal = real<Stat>("stat");
    const int r = statReal(nome, st);
    // Failed stats, and the case with neither folder set, return before any realpath work.
    if (r != 0 || (g_proprio.isEmpty() && g_recusado.isEmpty())) return r;
    char canonica[PATH_MAX];
    // Matching uses the canonical path, so any link or relative path that leads to the folder
    // matches. Only the folder itself is affected, not the files in it.
    if (!::realpath(nome, canonica)) return r;
    if (g_recusado == canonica) {
        // Gives -1 with the chosen errno even though the real stat succeeded.
        errno = g_erroRecusado;
        return -1;
    }
    // Complementing st_dev gives a device number that differs from the real one, so the folder
    // looks like the root of another file system.
    if (g_proprio == canonica) st->st_dev = ~st->st_dev; // a device of its own
    return r;
}
// fsync and fdatasync take the same path; only syncfs is told apart, by its symbol name.
int fsync(int fd) { return sincroniza("fsync", fd); }
int fdatasync(int fd) { return sincroniza("fdatasync", fd); }
int syncfs(int fd) { return sincroniza("syncfs", fd); }

} // extern "C"
