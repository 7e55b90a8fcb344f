#pragma once
// gzip container on zlib (CRC-32 and length inside, readable by gzip -t / gzip -dc). The output
// is written under a temporary name, flushed, synced to the disk and renamed, so a failed run leaves an existing
// file of that name untouched.
#include <QString>
#include <functional>
#include <thread>

namespace kova {

// Progress of a compression: bytes read of the source so far, and its size.
using GzipProgress = std::function<void(qint64 done, qint64 total)>;

// Compresses the source file into target. The header carries the source's file name (or the
// name given, for a source kept under a temporary name) and no time stamp, so the same input
// always gives the same bytes. false with Err() filled on failure.
bool gzipFile(const QString &source, const QString &target, const GzipProgress &progress = {},
              const QString &nameInHeader = QString());
// How the compression starts its worker threads (empty: std::thread). Tests give one that fails
// as std::thread does when the system has no thread to give (std::system_error); the compression
// then does the work of that thread on its own, to the same bytes.
using WorkerStarter = std::function<std::thread(std::function<void()> work)>;
void setWorkerStarter(WorkerStarter starter);
// Decompresses a gzip file (every member) into target, checking CRC-32 and length.
bool gunzipFile(const QString &source, const QString &target);
// Whether the gzip file is whole (CRC-32 and length checked) and holds exactly the bytes of the
// other file. Nothing is written.
bool gzipHolds(const QString &gzip, const QString &file);

} // namespace kova
