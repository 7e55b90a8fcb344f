#pragma once
// Writes that never take a short write for a whole one. Every write's count is checked (a disk
// that fills up takes fewer bytes than it was given, without an error), and a file written under
// a temporary name is flushed, synced to the disk and its errors checked before it replaces the
// file it stands for. A name is durable only once its folder is synced: every rename, link,
// removal or creation of a file the program reports as saved goes through syncFolder before the
// report, so that a power cut (which, unlike a kill, loses what the system had not yet written)
// never takes back a name the user was told about.
#include <QByteArray>
#include <QString>

class QIODevice;
class QRegularExpression;
class QSaveFile;

namespace kova {

// The points of a file's write where an interruption or a failure leaves something different
// behind: before each piece is written, before the finished file is synced to the disk, and before
// and after the rename that puts it in place. An observer (a test that stops the process at one of
// them, or fails the step) sees each with the file's path; its answer false makes a write or a sync
// fail as the system's call does when the disk refuses it (EIO, or the refusal error set below).
// The renames are only seen. A folder's sync (FolderSync, with the folder's path) fails the same
// way on a false answer.
enum class WriteStep { Write, Sync, BeforeRename, Renamed, FolderSync };
using WriteObserver = bool (*)(WriteStep step, const QString &file);
void setWriteObserver(WriteObserver observer);
WriteObserver writeObserver();
// Tells the observer; false when the step is to fail.
bool markWrite(WriteStep step, const QString &file);
// The system's error number a step the observer refused fails with: EIO unless another is set
// (ENOSPC: the disk is full); 0 sets EIO back.
void setRefusalError(int error);
int refusalError();

// Writes every byte; false when the device took fewer or failed.
bool writeAll(QIODevice &out, const char *data, qint64 size);
inline bool writeAll(QIODevice &out, const QByteArray &data) { return writeAll(out, data.constData(), data.size()); }

// Syncs the open file's data to the disk (fdatasync). false with the system's reason in `why`
// when the disk did not take it: the file must not replace anything then.
bool syncToDisk(int fd, const QString &file, QString *why = nullptr);

// Makes the names of a folder durable: what was created, renamed, linked or removed in it stays
// after a power cut once this returns true (the folder itself synced, opened O_RDONLY |
// O_DIRECTORY). false, with the system's reason in `why`, when the disk did not take it: the
// caller must not report the name as saved then.
bool syncFolder(const QString &folder, QString *why = nullptr);
// syncFolder of the folder that holds the file.
bool syncFolderOf(const QString &file, QString *why = nullptr);
// Where the folder is the root of a file system of its own (a diskette, a USB stick), syncs that
// whole file system (syncfs), its allocation tables with it; elsewhere nothing more is needed
// once the folder is synced. false, with the reason in `why`, when the disk did not take it, or
// when the folder or its parent cannot be looked at (which of the two it is cannot be told).
bool syncOwnFileSystem(const QString &folder, QString *why = nullptr);
// Removes a file, and makes its removal durable (its folder synced). true when the file is gone,
// or was not there; false with the reason in `why` when it could not be removed or its folder
// did not take the sync.
bool removeDurably(const QString &file, QString *why = nullptr);
// Creates a folder (its parent must exist) and makes its name durable (the parent synced). false,
// with the reason in `why`, when it could not be made or the parent did not take the sync.
bool createFolderDurably(const QString &folder, QString *why = nullptr);

// Flushes the buffered bytes, syncs them to the disk and checks both; only then renames the
// temporary file over the target, and syncs the target's folder so that the new name stays. On a
// failure before the rename the target stays as it was, the temporary file is dropped, and `why`
// (when given) tells the reason; a folder that refused its sync fails the commit with the new file
// in place, not known to be on the disk. (QSaveFile looks for a link only when it opens: one put
// in the file's place while it is written is replaced by the rename, never followed.)
bool commitChecked(QSaveFile &out, QString *why = nullptr);
// Opens a file for writing under a temporary name, held locked while it is written, so that
// removeAbandonedTemporaries leaves it alone. The temporary file is named beside the file (its name,
// a dot and six letters or digits) while it is written where the file system keeps no unnamed
// files (a diskette's), elsewhere only for the moment of the rename. Only a regular file (or
// none) is replaced: a symbolic link (QSaveFile would write to what it names), a folder, a device
// or a pipe in the file's place is refused, and `why` (when given) names it and says what to do.
bool openTemporary(QSaveFile &out, QString *why = nullptr);
// Removes the files of the folder whose whole names match `names` and that no process is writing
// any more (the temporary files of a process killed before it renamed them): a writer holds its
// temporary file locked until it is renamed, and a process that ended holds nothing. Nothing else
// of the folder is touched: a pipe, a device or a link by such a name is no temporary file of
// ours, and is never opened so that it could make the caller wait.
void removeAbandonedTemporaries(const QString &folder, const QRegularExpression &names);
// Gives up a file being written under a temporary name: the temporary file is removed at once and
// the file that was there stays.
void discardWriting(QSaveFile &out);

} // namespace kova
