#pragma once
// The program's words for why the system refused a file operation. The usual reasons (a disk
// that failed, no permission, a disk or folder protected against writing, a full disk, a user's
// disk quota used up, a missing file or folder) are told in Portuguese; any other in general
// words with its number. The system's own text, in the system's language, goes to the
// developer's log (the program's warnings on the standard error).
#include <QString>

class QFileDevice;

namespace kova {

// The reason for the system error number (errno); `file` names the file in the log.
QString systemErrorText(int error, const QString &file = QString());
// The reason for the last failure of the file (its errorString, which is the system's text of the
// error number where the system refused the operation).
QString fileErrorText(const QFileDevice &file);

} // namespace kova
