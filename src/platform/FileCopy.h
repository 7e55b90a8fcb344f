#pragma once
// File copy with a progress window and an overwrite question, the stand-in for the shell's copy.
#include <QString>

namespace kova {

// Done: every file copied; Skipped: the user kept at least one existing file (No to the
// overwrite question); Cancelled: the user stopped the copy; Failed: an error was shown.
enum class CopyResult { Done, Skipped, Cancelled, Failed };

// Copies the files matching source (a path whose file name may hold the wildcards * and ?;
// folders never match) into the destination folder, which must exist (a missing folder, such
// as a drive without its diskette, is a failed copy). Each file is written under a temporary
// name, flushed and renamed. An existing file is replaced only after a Yes to the overwrite
// question (No skips it, Cancel stops); something that is no regular file in a file's place (a
// link, a pipe, a device, a folder) is refused before any question, naming it and saying what to
// do (`refusalAdvice`, or to remove or rename it). The files are copied in the order of their
// names, `copiedLast` (when it is among them) after all the others. Each file's name is synced in
// the folder, and a folder that is a file system of its own is flushed whole, before the copy is
// done. A failure stops the copy and is shown to the user once the progress window is closed;
// nothing is thrown.
CopyResult copyFilesWithProgress(const QString &source, const QString &destinationFolder,
                                 const QString &refusalAdvice = QString(), const QString &copiedLast = QString());
// Copies one regular file of at most maxBytes to `to`, replacing any file there without a
// question, under the same progress window (the window stays responsive and the user may stop
// the copy). Failed: *failure tells why, naming the file, and nothing is shown.
CopyResult copyFileWithProgress(const QString &from, const QString &to, qint64 maxBytes, QString *failure);

} // namespace kova
