#pragma once
// What may stand where the program looks for one of its own files, and a watch that makes a read
// that would hang or run without end fail the test instead of blocking the run.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kova::test {

enum class TipoDeArquivo {
    Canal,  // a pipe without a writer (mkfifo)
    Zero,   // a link to a device that gives zeros without end
    Pasta,  // a folder
    Enorme  // a regular file of 3 GB with nothing written (sparse)
};

inline const char *nomeDoTipo(TipoDeArquivo t)
{
    switch (t) {
    case TipoDeArquivo::Canal: return "a pipe";
    case TipoDeArquivo::Zero: return "a link to a zero device";
    case TipoDeArquivo::Pasta: return "a folder";
    case TipoDeArquivo::Enorme: return "a 3 GB sparse file";
    }
    return "";
}

inline constexpr qint64 kTamanhoEnorme = qint64(3) * 1024 * 1024 * 1024;

// A device that gives zeros, for the links: made in `pasta` where the system lets the test make
// one (a program that wrongly replaced what a link names replaces this one, never /dev/zero);
// else /dev/zero itself, which a user who may not make devices may not replace either.
inline QString dispositivoZero(const QString &pasta)
{
    const QString no = QDir(pasta).filePath(QStringLiteral("dispositivo-zero"));
    const QByteArray nome = QFile::encodeName(no);
    struct stat st {};
    if (::stat(nome.constData(), &st) == 0 && S_ISCHR(st.st_mode)) return no;
    if (::mknod(nome.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0) {
        const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
        char c = 1;
        const bool daZeros = fd >= 0 && ::read(fd, &c, 1) == 1 && c == 0;
        if (fd >= 0) ::close(fd);
        if (daZeros) return no;
        ::unlink(nome.constData());
    }
    return QStringLiteral("/dev/zero");
}

// Whether the zero device is still the device it was (nothing was written in its place).
inline bool dispositivoIntacto(const QString &dispositivo)
{
    struct stat st {};
    return ::stat(QFile::encodeName(dispositivo).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

// Puts the kind of file at the path, in place of what was there. The device for links is made
// beside the installation (`pastaDoDispositivo`).
inline bool poeArquivo(const QString &caminho, TipoDeArquivo tipo, const QString &pastaDoDispositivo)
{
    const QByteArray nome = QFile::encodeName(caminho);
    if (QFileInfo(caminho).isDir() && !QFileInfo(caminho).isSymLink())
        QDir(caminho).removeRecursively();
    else
        ::unlink(nome.constData());
    if (!QDir().mkpath(QFileInfo(caminho).absolutePath())) return false;
    switch (tipo) {
    case TipoDeArquivo::Canal: return ::mkfifo(nome.constData(), 0644) == 0;
    case TipoDeArquivo::Zero:
        return ::symlink(QFile::encodeName(dispositivoZero(pastaDoDispositivo)).constData(), nome.constData()) == 0;
    case TipoDeArquivo::Pasta: return QDir().mkdir(caminho);
    case TipoDeArquivo::Enorme: {
        QFile f(caminho);
        return f.open(QIODevice::WriteOnly) && f.resize(kTamanhoEnorme);
    }
    }
    return false;
}

// Bytes the process has read and written so far, by its system calls.
inline qint64 bytesLidosEGravados()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return 0;
    qint64 total = 0;
    for (const QByteArray &linha : io.readAll().split('\n'))
        if (linha.startsWith("rchar:") || linha.startsWith("wchar:")) total += linha.mid(6).trimmed().toLongLong();
    return total;
}

// Watches the test for the time it lives. A pipe among `canais` that someone opens for reading
// (and would wait on) is opened for writing and closed at once, so that the opening returns and
// finds nothing: the watch tells it was opened. A read that runs without end (more bytes read or
// written by the process than the case may take) or a wait the pipes cannot end (past the
// deadline) ends the test program at once with a failure naming the case: nothing else can stop
// a read that never returns.
class VigiaDeArquivos {
public:
    VigiaDeArquivos(const QString &caso, const QStringList &canais,
                    std::chrono::seconds prazo = std::chrono::seconds(45), qint64 limiteDeBytes = qint64(512) << 20)
    {
        std::vector<QByteArray> nomes;
        for (const QString &c : canais) nomes.push_back(QFile::encodeName(c));
        const QByteArray rotulo = caso.toUtf8();
        const qint64 inicio = bytesLidosEGravados();
        m_linha = std::thread([this, nomes, rotulo, inicio, prazo, limiteDeBytes] {
            const auto limite = std::chrono::steady_clock::now() + prazo;
            std::unique_lock trava(m_mutex);
            while (!m_sinal.wait_for(trava, std::chrono::milliseconds(20), [this] { return m_fim; })) {
                for (const QByteArray &n : nomes) {
                    struct stat st {};
                    if (::lstat(n.constData(), &st) != 0 || !S_ISFIFO(st.st_mode)) continue;
                    const int fd = ::open(n.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd < 0) continue;
                    m_abriuCanal = true;
                    ::close(fd);
                }
                const qint64 lidos = bytesLidosEGravados() - inicio;
                const bool passou = std::chrono::steady_clock::now() > limite;
                if (!passou && lidos <= limiteDeBytes) continue;
                std::fprintf(stderr, "FAIL!  : %s: %s\n", rotulo.constData(),
                             passou ? "still running past its deadline (a read that waits without end)"
                                    : "read or wrote more bytes than it may (a read without end)");
                std::fflush(stderr);
                std::_Exit(1);
            }
        });
    }
    ~VigiaDeArquivos()
    {
        {
            const std::lock_guard trava(m_mutex);
            m_fim = true;
        }
        m_sinal.notify_all();
        m_linha.join();
    }
    VigiaDeArquivos(const VigiaDeArquivos &) = delete;
    VigiaDeArquivos &operator=(const VigiaDeArquivos &) = delete;
    // Someone opened a watched pipe (and would have waited on it).
    bool abriuCanal() const { return m_abriuCanal; }

private:
    std::thread m_linha;
    std::mutex m_mutex;
    std::condition_variable m_sinal;
    bool m_fim = false;
    std::atomic<bool> m_abriuCanal = false;
};

} // namespace kova::test
