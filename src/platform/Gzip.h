#pragma once
// gzip container on zlib (CRC-32 and length inside, readable by gzip -t / gzip -dc). The output
// is written under a temporary name, flushed, synced to the disk and renamed, so a failed run leaves an existing
// file of that name untouched.
#include <QString>
#include <functional>

namespace kova {

// Progress of a compression: bytes read of the source so far, and its size.
using GzipProgress = std::function<void(qint64 done, qint64 total)>;

// Compresses the source file into target. The header carries the source's file name (or the
// name given, for a source kept under a temporary name) and no time stamp, so the same input
// always gives the same bytes. The work of a thread the system refuses (Threads.h) is done on the
// calling thread, to the same bytes. false with Err() filled on failure.
bool gzipFile(const QString &source, const QString &target, const GzipProgress &progress = {},
              const QString &nameInHeader = QString());
// Decompresses a gzip file (every member) into target, checking CRC-32 and length.
bool gunzipFile(const QString &source, const QString &target);
// Whether the gzip file is whole (CRC-32 and length checked) and holds exactly the bytes of the
// other file. Nothing is written.
bool gzipHolds(const QString &gzip, const QString &file);

} // namespace kova
