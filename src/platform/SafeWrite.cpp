#include "SafeWrite.h"

#include <QSaveFile>

namespace kova {

bool writeAll(QIODevice &out, const char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 n = out.write(data + done, size - done);
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

bool commitChecked(QSaveFile &out)
{
    // The last bytes may still sit in the buffer: a full disk shows only when they are written.
    // On failure the temporary file is dropped by the QSaveFile, whose error still says why.
    if (!out.flush() || out.error() != QFileDevice::NoError) return false;
    return out.commit();
}

} // namespace kova
