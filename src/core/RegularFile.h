#pragma once
// Reading a file outside the body's database connection (one the user chose, or one of the
// program's own folders): only a regular file, of a bounded size, opened so that nothing can make
// the program wait or read without end (a pipe without a writer, a device, a link to either).
#include <QByteArray>
#include <QString>

#include <limits>

class QFile;

namespace kova {

// No bound on the size: for a reader that takes only part of the file.
inline constexpr qint64 kAnySize = std::numeric_limits<qint64>::max();

// Reads the whole of a regular file of at most maxBytes bytes into *bytes. Anything else (a
// folder, a device, a pipe, a socket, or a link to one) is refused without being read: the type is
// looked at before the file is opened and again on what was opened, which is opened without
// waiting. A file larger than maxBytes, or one that does not give the bytes its size says, is
// refused too. false, with Err() filled in the program's words, when the file was not read.
bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes);
// Opens a regular file of at most maxBytes bytes for reading into *file (not yet open), with the
// same checks, for a reader that reads it piece by piece. false, with Err() filled, when it was
// not opened.
bool openRegularFile(const QString &path, QFile *file, qint64 maxBytes = kAnySize);
// Whether the name is free of anything but a regular file of at most maxBytes bytes: true when
// nothing stands there or a regular file does; false, with Err() filled as above naming it, when
// a folder, a device, a pipe, a socket, a link to one or a larger file stands there. Looked at,
// not opened: for a file that another reader (SQLite, a lock) is about to open.
bool noneOrRegularFile(const QString &path, qint64 maxBytes = kAnySize);
// Whether a file the program owns by its name (a database's log, index or journal, a lock) may be
// opened by the reader that uses it: true when nothing or a regular file of at most maxBytes
// bytes stands there; false, with Err() filled naming it and saying to remove or rename it, when
// a symbolic link (never followed where the program owns the name), a folder, a device, a pipe,
// a socket or a larger file does. Looked at, not opened.
bool noneOrOwnRegularFile(const QString &path, qint64 maxBytes = kAnySize);
// What a refusal to write over something that is no regular file tells the user to do, unless the
// caller knows better (a diskette: remove the file or use another one).
inline constexpr const char *kRemoveOrRename = "Remova ou renomeie esse arquivo e tente novamente.";
// Whether a file may be written under the name by one renamed over it (QSaveFile): true when
// nothing or a regular file stands there; false, with Err() filled naming it and ending with what
// to do (`advice`, by default kRemoveOrRename), when a symbolic link (the writer would follow it
// and put its file in place of what it names), a folder, a device, a pipe or a socket does.
bool noneOrRegularFileToReplace(const QString &path, const QString &advice = QString());
// Opens (creating it when missing) a regular file to add to its end into *file (not yet open):
// a pipe, a device or a link is refused without waiting, naming it and saying what to do. false,
// with Err() filled in the program's words, when it was not opened.
bool openRegularFileToAppend(const QString &path, QFile *file);

} // namespace kova
