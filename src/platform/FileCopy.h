#pragma once
// File copy with a progress window and an overwrite question, the stand-in for the shell's copy.
#include <QString>

namespace kova {

enum class CopyResult { Done, Cancelled, Failed };

// Copies the files matching source (a path whose file name may hold the wildcards * and ?;
// folders never match) into the destination folder, or onto the destination file when source
// names one file and destination is not a folder. Each file is written under a temporary name,
// flushed and renamed. An existing file is replaced only after a Yes to the overwrite question
// (No skips it, Cancel stops). Errors are shown to the user; nothing is thrown.
CopyResult copyFilesWithProgress(const QString &source, const QString &destination);

} // namespace kova
