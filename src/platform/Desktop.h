#pragma once
// Small desktop services: single instance, updater launch, opening documents, the hourglass,
// Portuguese Qt dialogs, and the seam through which modal dialogs run.
#include <QDateTime>
#include <QLockFile>
#include <QRect>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QAbstractButton;
class QApplication;

namespace kova {

// A lock file in a folder, held for the object's life (a QLockFile: the file names the holder's
// process, program, machine, machine identity and boot identity, one a line, as earlier versions
// of the program wrote it too). Exactly one program holds it, whatever the race between programs
// that start together: a lock is removed only under the lock file's ".rmlock" guard, and only
// when its holder is gone:
// - a process of this machine that no longer runs (or is now another program, or ran before the
//   machine last started): taken over at once;
// - an empty or unreadable file (a holder that died while writing it, as a power cut leaves it):
//   taken over once it is a few seconds old (a program that is taking the lock writes its file
//   at once);
// - a file written on another machine: a live holder there cannot be told from a gone one where
//   the folder does not carry file locks across machines (a network folder mounted without
//   locks), so it is taken over only through takeOver(), once the user says that program no
//   longer runs. One that its holder keeps locked is held by another, without a question.
class FolderLock {
public:
    FolderLock(const QString &folder, const QString &fileName);
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    bool acquired() const { return m_state == State::Acquired; }
    // Another live program holds the lock, or one on another machine that may be gone.
    bool heldByAnother() const { return m_state == State::HeldByAnother || m_state == State::HeldOnAnotherMachine; }
    // Written on another machine whose program may be gone: takeOver() takes it, when the user says so.
    bool heldOnAnotherMachine() const { return m_state == State::HeldOnAnotherMachine; }
    // Takes over the lock written on another machine, unless it changed meanwhile (another
    // holder took it): true when this object holds the lock then.
    bool takeOver();
    // Why the lock could not be made (a folder that is missing, or where nothing can be
    // written), when it could not.
    QString errorText() const { return m_error; }
    // The holder's machine (empty when its lock file does not say) and when it took the lock.
    QString holderHost() const { return m_holder.host; }
    QDateTime heldSince() const { return m_holder.since; }
    QString folder() const { return m_folder; }

private:
    enum class State { Acquired, HeldByAnother, HeldOnAnotherMachine, Failed };
    // What the lock file says of its holder.
    struct Holder {
        bool exists = false;
        bool isFile = false;
        bool readable = false; // a process number, as QLockFile reads it
        qint64 pid = 0;
        QString host, program;
        QByteArray machineId;
        QDateTime since;
        bool operator==(const Holder &) const = default;
    };
    Holder readHolder() const;
    bool onAnotherMachine(const Holder &holder) const;
    void acquire();
    bool removeUnderGuard(const Holder &expected);
    QString m_folder;
    QString m_file;
    QLockFile m_lock;
    State m_state = State::Failed;
    QString m_error;
    Holder m_holder;
};

// The single-instance lock of a program folder.
class SingleInstance : public FolderLock {
public:
    explicit SingleInstance(const QString &folder) : FolderLock(folder, QStringLiteral("kova.lock")) {}
};

enum class LaunchResult { NotFound, Started, Failed };
// Starts "update" of the folder, detached. NotFound when the file is not there.
LaunchResult launchUpdater(const QString &folder, QString *error = nullptr);

// The largest document whose read-only copy is made (the manual, the import layouts).
inline constexpr qint64 kDocumentBytes = qint64(256) * 1024 * 1024;
enum class DocumentOpening {
    Opened,        // handed to the desktop's application
    Failed,        // not opened: Err() says why, naming the file
    Cancelled,     // the user stopped the copy
    NoApplication  // no application opened it: the user was told (or `noApplication`)
};
// Opens a document with the desktop's application. Only a regular file is handed on (a folder,
// a device, a pipe or a link to one is refused, without waiting). With readOnly the document is
// opened from a read-only copy of a document of at most kDocumentBytes, made under a progress
// window that keeps the program responsive and that the user may stop. When no application opens
// it (known at once, or once the desktop's opener has looked), one message says so, naming the
// document and the folder it is in so that it can be opened by other means; `noApplication`,
// when given, is told that text instead. Tests replace the opener (the copy is the desktop
// opener's).
DocumentOpening openDocument(const QString &path, bool readOnly,
                             const std::function<void(const QString &why)> &noApplication = {});
void setDocumentOpener(std::function<bool(const QString &path, bool readOnly)> opener);

// Opens an address in the desktop's browser (a message says so when there is none). Tests
// replace the opener.
bool openExternalUrl(const class QUrl &url);
void setUrlOpener(std::function<bool(const QUrl &)> opener);

// The hourglass for the guard's life.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Loads Qt's own Brazilian Portuguese texts (dialog buttons) into the application.
void installPortugueseTranslations(QApplication &app);

// Ends the event loop once the widget has been painted for the first time (for timing the start
// as a whole process: KOVA_EXIT_AT_LOGIN).
void quitOncePainted(QWidget *widget);

// The width a window needs for its title bar to show the title whole: the title in a bold face a
// quarter larger than the window's (as desktops draw titles), with room for the frame's icon and
// buttons.
int larguraDoTitulo(const QWidget &janela, const QString &titulo);

// Where a window of the wanted size opens: centred on the free area of the screen the user works
// in (that of the active window), no larger than that area, with room for the frame and title bar
// the desktop adds, so that the title bar is never above the screen.
QRect janelaNaTelaDeTrabalho(QSize desejado);

// Gives a dialog the frame of a fixed dialog: a title bar with the close button only (no minimise,
// maximise or help button); a dialog declared without a close button keeps none, and a resizable
// one that asks for its maximise button (the print preview) is left as it is. Every modal run and
// every message box gets it.
void dialogFrame(QWidget &dialog);

// A child window of the main window that is a dialog in all but its frame (a report's window, the
// migration): Escape that no control of it takes presses its closing button, as Escape closes a
// dialog (a button disabled while the window works closes nothing).
void closeOnEscape(QWidget &window, QAbstractButton &closeButton);

// Runs a dialog modally. Tests queue scripts: each modal run takes the next script, which gets
// the shown dialog and acts on it; a dialog still open after its script is rejected. A modal run
// with no script queued is rejected at once and counted.
int runModal(QDialog &dialog);
void queueModalScript(std::function<void(QDialog &)> script);
void clearModalScripts();
bool modalScriptsActive();
int unscriptedModalRuns();
// Test mode on: every modal run goes through the scripts (none queued: rejected).
void setModalTestMode(bool on);

} // namespace kova
