#include "CheckedOutput.h"

#include "SafeWrite.h"
#include "SystemErrors.h"

#include <QFileDevice>
#include <cerrno>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace kova {

namespace {

// The bytes gathered before they are passed on: a few writes a page of a report.
constexpr qsizetype kPiece = 64 * 1024;

// Writes every byte to the file; 0, or the system's error number of the write that failed. The
// file's own buffer is passed by: a write it takes in part comes back short without an error,
// and the error of the next write (ENOSPC once the disk is full) is the reason.
int writeEvery(QFileDevice &file, const char *data, qint64 size)
{
#ifdef Q_OS_UNIX
    const int fd = file.handle();
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno ? errno : EIO;
        if (n == 0) return EIO;
        done += n;
    }
    return 0;
#else
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.write(data + done, size - done);
        if (n <= 0) return EIO;
        done += n;
    }
    return file.flush() ? 0 : EIO;
#endif
}

} // namespace

CheckedOutput::CheckedOutput(QFileDevice &file) : m_file(file) { open(QIODevice::WriteOnly); }

CheckedOutput::~CheckedOutput() = default;

qint64 CheckedOutput::writeData(const char *data, qint64 size)
{
    if (!m_reason.isEmpty()) return -1;
    m_pending.append(data, size);
    if (m_pending.size() >= kPiece && !pass()) return -1;
    return size;
}

bool CheckedOutput::pass()
{
    if (!m_reason.isEmpty()) return false;
    if (m_pending.isEmpty()) return true;
    const int error = markWrite(WriteStep::Write, m_file.fileName()) ? writeEvery(m_file, m_pending.constData(), m_pending.size())
                                                                      : refusalError();
    m_pending.clear();
    if (error == 0) return true;
    m_reason = systemErrorText(error, m_file.fileName());
    return false;
}

bool CheckedOutput::failed() { return !pass(); }

} // namespace kova
