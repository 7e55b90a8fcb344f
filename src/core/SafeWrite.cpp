#include "SafeWrite.h"
#include "Failure.h"
#include "RegularFile.h"
#include "SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kova {

namespace {
WriteObserver g_observer = nullptr;
int g_refusalError = EIO;
} // namespace

void setWriteObserver(WriteObserver observer) { g_observer = observer; }
WriteObserver writeObserver() { return g_observer; }
void setRefusalError(int error) { g_refusalError = error ? error : EIO; }
int refusalError() { return g_refusalError; }

bool markWrite(WriteStep step, const QString &file) { return !g_observer || g_observer(step, file); }

bool writeAll(QIODevice &out, const char *data, qint64 size)
{
    if (g_observer)
        if (const auto *f = qobject_cast<const QFileDevice *>(&out); f && !g_observer(WriteStep::Write, f->fileName()))
            return false;
    qint64 done = 0;
    while (done < size) {
        const qint64 n = out.write(data + done, size - done);
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

bool syncToDisk(int fd, const QString &file, QString *why)
{
    int error = 0;
    if (!markWrite(WriteStep::Sync, file))
        error = refusalError();
#ifdef Q_OS_UNIX
    else if (::fdatasync(fd) != 0)
        error = errno;
#else
    Q_UNUSED(fd);
#endif
    if (error == 0) return true;
    if (why) *why = systemErrorText(error, file);
    return false;
}

bool syncFolder(const QString &folder, QString *why)
{
    int error = 0;
    if (!markWrite(WriteStep::FolderSync, folder)) {
        error = refusalError();
    } else {
#ifdef Q_OS_UNIX
        const QString path = folder.isEmpty() ? QStringLiteral(".") : folder;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = errno;
        } else {
            // A file system that cannot sync a folder on its own (EINVAL) keeps its names with
            // the file's data, or has nothing more to flush.
            if (::fsync(fd) != 0 && errno != EINVAL) error = errno;
            ::close(fd);
        }
#endif
    }
    if (error == 0) return true;
    if (why) *why = systemErrorText(error, folder);
    return false;
}

bool syncFolderOf(const QString &file, QString *why) { return syncFolder(QFileInfo(file).absolutePath(), why); }

bool syncOwnFileSystem(const QString &folder, QString *why)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(folder);
    struct stat here {}, parent {};
    int error = 0;
    if (::stat(name.constData(), &here) != 0 || ::stat((name + "/..").constData(), &parent) != 0) {
        // Whether the folder is a file system of its own cannot be told: its names are not known
        // to be on the disk.
        error = errno;
    } else if (here.st_dev == parent.st_dev && here.st_ino != parent.st_ino) {
        return true; // not the root of a file system of its own (another device, or its own parent)
    } else if (!markWrite(WriteStep::FolderSync, folder)) {
        error = refusalError();
    } else {
        const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            error = errno;
        else {
            if (::syncfs(fd) != 0) error = errno;
            ::close(fd);
        }
    }
    if (error == 0) return true;
    if (why) *why = systemErrorText(error, folder);
    return false;
#else
    Q_UNUSED(folder);
    Q_UNUSED(why);
    return true;
#endif
}

bool removeDurably(const QString &file, QString *why)
{
    const QByteArray name = QFile::encodeName(file);
    if (::unlink(name.constData()) != 0 && errno != ENOENT) {
        if (why) *why = systemErrorText(errno, file);
        return false;
    }
    return syncFolderOf(file, why);
}

bool createFolderDurably(const QString &folder, QString *why)
{
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0) {
        if (why) *why = systemErrorText(errno, folder);
        return false;
    }
    return syncFolderOf(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), why);
}

bool openTemporary(QSaveFile &out, QString *why)
{
    // QSaveFile follows a link and renames its file over what the link names (a device node
    // too): only a regular file, or nothing, is replaced.
    if (!noneOrRegularFileToReplace(out.fileName())) {
        if (why) *why = Err().description;
        return false;
    }
    if (!out.open(QIODevice::WriteOnly)) {
        if (why) *why = fileErrorText(out);
        return false;
    }
#ifdef Q_OS_UNIX
    // Advisory: only the clean-up of abandoned temporary files asks. Where the file system keeps
    // no locks the file is written all the same.
    ::flock(out.handle(), LOCK_EX | LOCK_NB);
#endif
    return true;
}

void removeAbandonedTemporaries(const QString &folder, const QRegularExpression &names)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!names.match(name).hasMatch()) continue;
        const QString path = dir.filePath(name);
#ifdef Q_OS_UNIX
        // A file a live writer holds is in use: only one nobody holds is abandoned. Only a regular
        // file is one of ours, opened without waiting (a pipe by that name is left as it is).
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            continue;
        }
        const bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (abandoned) QFile::remove(path);
        ::close(fd);
#else
        QFile::remove(path);
#endif
    }
}

void discardWriting(QSaveFile &out)
{
    if (!out.isOpen()) return;
    out.cancelWriting();
    out.commit(); // refused after the cancel: closes and removes the temporary file at once
}

bool commitChecked(QSaveFile &out, QString *why)
{
    // The last bytes may still sit in the buffer: a full disk shows only when they are written.
    // The sync is ours: QSaveFile::commit syncs too but does not look at the result, and a disk
    // (a bad diskette) that refused the sync has not stored the file.
    QString reason;
    bool ok = out.flush() && out.error() == QFileDevice::NoError;
    if (!ok) reason = fileErrorText(out);
    ok = ok && syncToDisk(out.handle(), out.fileName(), &reason);
    if (!ok) {
        discardWriting(out);
        if (why) *why = reason;
        return false;
    }
    markWrite(WriteStep::BeforeRename, out.fileName());
    if (!out.commit()) { // the temporary file was removed
        if (why) *why = fileErrorText(out);
        return false;
    }
    markWrite(WriteStep::Renamed, out.fileName());
    return syncFolderOf(out.fileName(), why);
}

} // namespace kova
