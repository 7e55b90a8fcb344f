#include "RegularFile.h"

#include "Failure.h"
#include "SystemErrors.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova {

namespace {

void fail(qint64 number, const QString &text, const QString &path)
{
    Err().set(QString::fromLatin1(kFailureSource), number, text.arg(QDir::toNativeSeparators(path)));
}

// A size in the unit that tells it: megabytes, or kilobytes below one megabyte (rounded up, so
// that a file one byte over a bound never reads as the bound).
QString sizeText(qint64 bytes, bool roundUp)
{
    const qint64 unit = bytes >= 1024 * 1024 ? 1024 * 1024 : 1024;
    const qint64 count = roundUp ? bytes / unit + (bytes % unit != 0) : bytes / unit;
    return QString::number(count) + (unit == 1024 ? QStringLiteral(" KB") : QStringLiteral(" MB"));
}

bool refuseType(const struct stat &st, qint64 maxBytes, const QString &path)
{
    if (!S_ISREG(st.st_mode)) {
        fail(75, QStringLiteral("O arquivo '%1' não é um arquivo comum (é uma pasta, um dispositivo ou um canal) e não "
                                "pode ser lido."),
             path);
        return true;
    }
    if (st.st_size > maxBytes) {
        // One multi-argument arg: a path holding "%2" stays as it is.
        Err().set(QString::fromLatin1(kFailureSource), 7,
                  QStringLiteral("O arquivo '%1' tem %2, mais que os %3 que podem ser lidos.")
                      .arg(QDir::toNativeSeparators(path), sizeText(st.st_size, true), sizeText(maxBytes, false)));
        return true;
    }
    return false;
}

void failOpen(int error, const QString &path)
{
    qWarning("open %s: %s", qUtf8Printable(path), std::strerror(error));
    if (error == ENOENT || error == ENOTDIR)
        fail(53, QStringLiteral("Arquivo não encontrado: '%1'."), path);
    else if (error == EACCES || error == EPERM)
        fail(75, QStringLiteral("Sem permissão para ler o arquivo '%1'."), path);
    else
        fail(75, QStringLiteral("Não foi possível abrir o arquivo '%1'."), path);
}

// Opens a regular file for reading without waiting, after checking its type before and after
// the opening: the descriptor, or -1 with Err() filled. *st holds what was opened.
int openChecked(const QString &path, qint64 maxBytes, struct stat *st)
{
    const QByteArray name = QFile::encodeName(path);
    // The type first, so that nothing but a regular file is ever opened...
    struct stat before {};
    if (::stat(name.constData(), &before) != 0) {
        failOpen(errno, path);
        return -1;
    }
    if (refuseType(before, maxBytes, path)) return -1;
    // ... and again on what was opened (the name may have been given to a pipe in between): an
    // opening that does not wait returns at once, whatever the name now stands for.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        failOpen(errno, path);
        return -1;
    }
    if (::fstat(fd, st) != 0) {
        const int error = errno;
        ::close(fd);
        qWarning("fstat %s: %s", qUtf8Printable(path), std::strerror(error));
        fail(57, QStringLiteral("Erro de leitura do arquivo: '%1'."), path);
        return -1;
    }
    if (refuseType(*st, maxBytes, path)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool openRegularFile(const QString &path, QFile *file, qint64 maxBytes)
{
    struct stat st {};
    const int fd = openChecked(path, maxBytes, &st);
    if (fd < 0) return false;
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(75, QStringLiteral("Não foi possível abrir o arquivo '%1'."), path);
        return false;
    }
    return true;
}

bool noneOrRegularFile(const QString &path, qint64 maxBytes)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;
        failOpen(errno, path);
        return false;
    }
    return !refuseType(st, maxBytes, path);
}

namespace {
const QString kNotRegularToWrite = QStringLiteral("O arquivo '%1' não é um arquivo comum e não pode ser gravado.");
const QString kLinkToWrite =
    QStringLiteral("O arquivo '%1' é um link simbólico e não pode ser gravado: o programa não grava através de links.");

// The refusal of what stands where a file is to be written, with what to do about it.
void refuseToWrite(const QString &text, const QString &path, const QString &advice)
{
    fail(75, text + u' ' + (advice.isEmpty() ? QString::fromUtf8(kRemoveOrRename) : advice), path);
}
} // namespace

bool noneOrOwnRegularFile(const QString &path, qint64 maxBytes)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;
        failOpen(errno, path);
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        fail(75, QStringLiteral("O arquivo '%1' é um link simbólico e não pode ser usado: o programa não lê nem grava "
                                "através de links. Remova ou renomeie esse arquivo e abra o programa novamente."),
             path);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        fail(75, QStringLiteral("O arquivo '%1' não é um arquivo comum (é uma pasta, um dispositivo ou um canal) e não "
                                "pode ser lido. Remova ou renomeie esse arquivo e abra o programa novamente."),
             path);
        return false;
    }
    return !refuseType(st, maxBytes, path);
}

bool noneOrRegularFileToReplace(const QString &path, const QString &advice)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;
        Err().set(QString::fromLatin1(kFailureSource), 75, systemErrorText(errno, path));
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    refuseToWrite(S_ISLNK(st.st_mode) ? kLinkToWrite : kNotRegularToWrite, path, advice);
    return false;
}

bool openRegularFileToAppend(const QString &path, QFile *file)
{
    // Opened without waiting (a pipe without a reader fails at once) and not through a final link,
    // then looked at: only a regular file is written.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW |
                                                                     O_NOCTTY | O_CLOEXEC,
                          0644);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            refuseToWrite(kLinkToWrite, path, QString());
        else if (error == ENXIO)
            refuseToWrite(kNotRegularToWrite, path, QString());
        else
            Err().set(QString::fromLatin1(kFailureSource), 75, systemErrorText(error, path));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        refuseToWrite(kNotRegularToWrite, path, QString());
        return false;
    }
    if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        Err().set(QString::fromLatin1(kFailureSource), 75, fileErrorText(*file));
        return false;
    }
    return true;
}

bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    bytes->clear();
    struct stat st {};
    const int fd = openChecked(path, maxBytes, &st);
    if (fd < 0) return false;
    bool ok = true;
    int error = 0;
    // The size the file has, and not a byte more: a file that grows while it is read is not
    // taken as it was.
    bytes->resize(qsizetype(st.st_size) + 1);
    qint64 read = 0;
    while (ok && read < bytes->size()) {
        const ssize_t n = ::read(fd, bytes->data() + read, size_t(bytes->size() - read));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            ok = false;
        }
        if (n <= 0) break;
        read += n;
    }
    ok = ok && read == st.st_size;
    bytes->resize(qsizetype(std::min<qint64>(read, st.st_size)));
    ::close(fd);
    if (!ok) {
        qWarning("read %s: %s", qUtf8Printable(path), error ? std::strerror(error) : "not the bytes its size says");
        bytes->clear();
        fail(57, QStringLiteral("Erro de leitura do arquivo: '%1'."), path);
    }
    return ok;
}

} // namespace kova
