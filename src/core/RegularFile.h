#pragma once
// Reading a file that the user chose: only a regular file, of a bounded size, opened so that
// nothing can make the program wait or read without end (a pipe without a writer, a device, a
// link to either).
#include <QByteArray>
#include <QString>

class QFile;

namespace kova {

// Reads the whole of a regular file of at most maxBytes bytes into *bytes. Anything else (a
// folder, a device, a pipe, a socket, or a link to one) is refused without being read: the type is
// looked at before the file is opened and again on what was opened, which is opened without
// waiting. A file larger than maxBytes, or one that does not give the bytes its size says, is
// refused too. false, with Err() filled in the program's words, when the file was not read.
bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes);
// Opens a regular file for reading into *file (not yet open), with the same checks and of any
// size, for a reader that takes only part of it. false, with Err() filled, when it was not opened.
bool openRegularFile(const QString &path, QFile *file);
// Opens (creating it when missing) a regular file to add to its end into *file (not yet open):
// a pipe, a device or a link is refused without waiting. false, with Err() filled in the
// program's words, when it was not opened.
bool openRegularFileToAppend(const QString &path, QFile *file);

} // namespace kova
