#pragma once
// Every message box of the program goes through this service. Tests install a MessageRecorder,
// which keeps every text shown and answers questions from a script.
#include "Environment.h"

#include <memory>
#include <QList>
#include <QString>
#include <deque>

class QMessageBox;
class QDialog;

namespace kova {

enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgAnswer show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                           MsgAnswer defaultAnswer) = 0;
};

// Shows a box through the installed service (by default a real message box).
MsgAnswer msgBox(const QString &text, const QString &title = QString::fromLatin1(kProgramTitle),
                 MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok,
                 MsgAnswer defaultAnswer = MsgAnswer::Ok);

// How many boxes have been shown so far, through any service: tells a caller whether what it
// set going showed one (a refusal on leaving a box, say). A box still held (below) counts.
int boxesShown();

// Held by a handler of a focus change (a box left, a cell's editor committed as the keys move
// on): a box that asks nothing, asked for while it lives, is shown once the event loop runs
// again, after the change and what caused it (a key, a click, a menu) have been handled. A
// box's own event loop inside the change would run under a half-done move and under that key's
// or menu's handling. Boxes keep their order: one asked for while others wait waits too, and a
// question shows the waiting ones first.
class BoxesAfterFocusChange {
public:
    BoxesAfterFocusChange();
    ~BoxesAfterFocusChange();
    BoxesAfterFocusChange(const BoxesAfterFocusChange &) = delete;
    BoxesAfterFocusChange &operator=(const BoxesAfterFocusChange &) = delete;
};

// Yes/No question with the question icon; true when answered Yes.
bool askYesNo(const QString &text, const QString &title = QString::fromLatin1(kProgramTitle),
              MsgAnswer defaultAnswer = MsgAnswer::Yes);

// Sets up a real box as the program shows it: text, title, icon, buttons, default, and a width
// that shows the title whole.
void configureMessageBox(QMessageBox &box, const QString &text, const QString &title, MsgIcon icon,
                         MsgButtons buttons, MsgAnswer defaultAnswer);

// A box set up as above, not shown: for callers that show it themselves.
std::unique_ptr<QDialog> newMessageBox(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                                       MsgAnswer defaultAnswer);

// Replaces the service; nullptr restores the real boxes. Returns the previous one.
MessageService *setMessageService(MessageService *service);
// The service of the real boxes, whatever service is installed: for a service that looks at a box
// and then shows it for real.
MessageService &realMessageService();

struct ShownMessage {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    MsgAnswer answer = MsgAnswer::Ok;
};

// Test double: records every box and answers questions from a queue. A question with no
// scripted answer is answered Cancel (or No where there is no Cancel) and counted as unexpected.
class MessageRecorder : public MessageService {
public:
    MessageRecorder();
    ~MessageRecorder() override;
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    void answer(MsgAnswer a) { m_answers.push_back(a); }
    void answerYes() { answer(MsgAnswer::Yes); }
    void answerNo() { answer(MsgAnswer::No); }

    const QList<ShownMessage> &shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    bool contains(const QString &fragment) const;
    int unexpectedQuestions() const { return m_unexpected; }
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear() { m_shown.clear(); m_answers.clear(); m_unexpected = 0; }

    MsgAnswer show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                   MsgAnswer defaultAnswer) override;

private:
    MessageService *m_previous = nullptr;
    std::deque<MsgAnswer> m_answers;
    QList<ShownMessage> m_shown;
    int m_unexpected = 0;
};

} // namespace kova
