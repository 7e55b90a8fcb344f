/*
 * Shows every message box through a replaceable service: the real QMessageBox one by default, or a
 * MessageRecorder while one lives. msgBox counts each request, then either hands it to the service
 * or, while a BoxesAfterFocusChange lives or boxes already wait, queues it in g_held if it asks
 * nothing. When the last holder ends, showHeldBoxes is posted once to the event loop and drains
 * the queue in order. configureMessageBox sets up every real box, both those BoxService shows and
 * those newMessageBox returns.
 */
#include "Messages.h"
#include "Desktop.h"
#include "Keys.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <vector>

namespace kova {

namespace {
QMessageBox::StandardButton padrao(MsgAnswer a)
{
    switch (a) {
    case MsgAnswer::Ok: return QMessageBox::Ok;
    case MsgAnswer::Cancel: return QMessageBox::Cancel;
    case MsgAnswer::Yes: return QMessageBox::Yes;
    case MsgAnswer::No: return QMessageBox::No;
    case MsgAnswer::Retry: return QMessageBox::Retry;
    }
    // Reached only for a value outside the enum.
    return QMessageBox::Ok;
}
} // namespace

std::unique_ptr<QDialog> newMessageBox(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                                       MsgAnswer defaultAnswer)
{
    auto box = std::make_unique<QMessageBox>();
    configureMessageBox(*box, text, title, icon, buttons, defaultAnswer);
    return box;
}

void configureMessageBox(QMessageBox &box, const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                         MsgAnswer defaultAnswer)
{
    box.setText(text);
    box.setWindowTitle(title);
    dialogFrame(box);
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    QMessageBox::StandardButtons b;
    switch (buttons) {
    case MsgButtons::Ok: b = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: b = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: b = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MsgButtons::RetryCancel: b = QMessageBox::Retry | QMessageBox::Cancel; break;
    }
    box.setStandardButtons(b);
    // The default is set only when the chosen buttons include it: YesNo with the default Ok leaves
    // the box's own default.
    if (b.testFlag(padrao(defaultAnswer))) box.setDefaultButton(padrao(defaultAnswer));
    // The title bar shows the title whole ("Mensagem do Sistema" over a short text): the box is
    // at least as wide as the title in a bold face, with room for the frame's icon and buttons.
    const int largura = larguraDoTitulo(box, title);
    // The spacer takes a new last row spanning every column, so it widens the box without moving
    // its items; a layout that is not a grid gets no minimum width.
    if (auto *grade = qobject_cast<QGridLayout *>(box.layout()))
        grade->addItem(new QSpacerItem(largura, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grade->rowCount(), 0, 1,
                       grade->columnCount());
}

namespace {

class BoxService : public MessageService {
public:
    MsgAnswer show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                   MsgAnswer defaultAnswer) override
    {
        // Over a window, the box is kept hidden a moment after it closes: keys typed after the
        // answer that the desktop still sends to it go to that window.
        QWidget *owner = QApplication::activeWindow();
        auto *shown = new QMessageBox(owner);
        // With an owner, the box is left to its parent after exec; with none, this unique_ptr
        // deletes it when show returns.
        const std::unique_ptr<QMessageBox> unowned(owner ? nullptr : shown);
        QMessageBox &box = *shown;
        configureMessageBox(box, text, title, icon, buttons, defaultAnswer);
        routeKeysAfterClose(box, owner != nullptr);
        // A box while a wait cursor is up must still show the arrow.
        const bool overridden = QApplication::overrideCursor() != nullptr;
        // The arrow is pushed on top of the wait cursor and popped after exec, so the wait cursor
        // is back afterwards.
        if (overridden) QApplication::setOverrideCursor(Qt::ArrowCursor);
        const int r = box.exec();
        if (overridden) QApplication::restoreOverrideCursor();
        switch (r) {
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        case QMessageBox::Cancel: return MsgAnswer::Cancel;
        case QMessageBox::Retry: return MsgAnswer::Retry;
        // An Ok button lands here too, giving Ok; a YesNo box closed with neither button reads as
        // No.
        default: return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
        }
    }
};

MessageService *g_service = nullptr;
int g_boxesShown = 0;

struct HeldBox {
    QString text;
    QString title;
    MsgIcon icon;
};
// Counts the living BoxesAfterFocusChange objects, so nested holders post only when the outermost
// ends.
int g_focusChanges = 0;       // focus changes being handled
std::vector<HeldBox> g_held;  // boxes asked for meanwhile, in order
// Keeps a single queued showHeldBoxes pending however many holders end.
bool g_showPosted = false;

MessageService &service() { return g_service ? *g_service : realMessageService(); }

void showHeldBoxes()
{
    // Cleared first, so a holder ending while these boxes show can post again.
    g_showPosted = false;
    while (!g_held.empty()) {
        // Copied and erased before show, since the box's own event loop may queue more boxes; the
        // loop then shows those too.
        const HeldBox b = g_held.front();
        g_held.erase(g_held.begin());
        // Goes straight to the service, not msgBox, so a held box is never held again or counted
        // twice.
        service().show(b.text, b.title, b.icon, MsgButtons::Ok, MsgAnswer::Ok);
    }
}

} // namespace

BoxesAfterFocusChange::BoxesAfterFocusChange() { ++g_focusChanges; }

BoxesAfterFocusChange::~BoxesAfterFocusChange()
{
    // Only the outermost holder posts, and only when boxes wait; with no application object
    // nothing is posted and they stay held.
    if (--g_focusChanges > 0 || g_held.empty() || g_showPosted || !qApp) return;
    g_showPosted = true;
    QMetaObject::invokeMethod(qApp, &showHeldBoxes, Qt::QueuedConnection);
}

MessageService &realMessageService()
{
    static BoxService s;
    return s;
}

MessageService *setMessageService(MessageService *service)
{
    MessageService *prev = g_service;
    g_service = service;
    return prev;
}

MsgAnswer msgBox(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                 MsgAnswer defaultAnswer)
{
    ++g_boxesShown;
    // An Ok-only box waits both during a change and behind boxes already waiting, to keep the
    // order; it answers Ok at once and has already been counted.
    if (buttons == MsgButtons::Ok && (g_focusChanges > 0 || !g_held.empty())) {
        g_held.push_back({text, title, icon});
        return MsgAnswer::Ok;
    }
    // Outside a change a question first shows the waiting boxes; during one it shows at once while
    // they wait.
    if (g_focusChanges == 0) showHeldBoxes();
    return service().show(text, title, icon, buttons, defaultAnswer);
}

int boxesShown() { return g_boxesShown; }

bool askYesNo(const QString &text, const QString &title, MsgAnswer defaultAnswer)
{
    return msgBox(text, title, MsgIcon::Question, MsgButtons::YesNo, defaultAnswer) == MsgAnswer::Yes;
}

// Installs itself and keeps the previous service, restored on destruction, so recorders must end
// in reverse order of creation.
MessageRecorder::MessageRecorder() : m_previous(setMessageService(this)) {}

MessageRecorder::~MessageRecorder() { setMessageService(m_previous); }

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const auto &m : m_shown) out << m.text;
    return out;
}

bool MessageRecorder::contains(const QString &fragment) const
{
    for (const auto &m : m_shown)
        if (m.text.contains(fragment)) return true;
    return false;
}

MsgAnswer MessageRecorder::show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                                MsgAnswer defaultAnswer)
{
    MsgAnswer a = MsgAnswer::Ok;
    // Boxes that ask nothing take no scripted answer; a question takes the oldest one in the
    // queue.
    if (buttons != MsgButtons::Ok) {
        if (!m_answers.empty()) {
            a = m_answers.front();
            m_answers.pop_front();
        } else {
            ++m_unexpected;
            a = (buttons == MsgButtons::YesNo) ? MsgAnswer::No : MsgAnswer::Cancel;
        }
    }
    m_shown.append({text, title, icon, buttons, a});
    return a;
}

} // namespace kova
