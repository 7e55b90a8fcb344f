#pragma once
// Reading a file that the user chose: only a regular file, of a bounded size, opened so that
// nothing can make the program wait or read without end (a pipe without a writer, a device, a
// link to either).
#include <QByteArray>
#include <QString>

namespace kova {

// Reads the whole of a regular file of at most maxBytes bytes into *bytes. Anything else (a
// folder, a device, a pipe, a socket, or a link to one) is refused without being read: the type is
// looked at before the file is opened and again on what was opened, which is opened without
// waiting. A file larger than maxBytes, or one that does not give the bytes its size says, is
// refused too. false, with Err() filled in the program's words, when the file was not read.
bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes);

} // namespace kova
