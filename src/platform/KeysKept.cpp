#include "KeysKept.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <utility>
#include <vector>

namespace kova {

namespace {

bool inside(const QWidget *area, const QWidget *w) { return area && w && (w == area || area->isAncestorOf(w)); }

// The control that had the keys when each child window or page was hidden by a change.
std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> &keptControls()
{
    static std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> kept;
    std::erase_if(kept, [](const auto &k) { return !k.first || !k.second; });
    return kept;
}

QWidget *takeKept(QWidget *area)
{
    auto &kept = keptControls();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->first == area) {
            QWidget *control = it->second;
            kept.erase(it);
            return inside(area, control) ? control : nullptr;
        }
    return nullptr;
}

// Keeps the focus changes of the areas from their controls while a change runs: a control that
// loses the keys hears that they were only lent (it keeps its edit, and hides its caret), and
// none hears that it has them; the one that has them at the end is told so afterwards.
class FocusHold : public QObject {
public:
    FocusHold(QWidget *from, QWidget *to) : m_from(from), m_to(to) { qApp->installEventFilter(this); }
    ~FocusHold() override { qApp->removeEventFilter(this); }
    void holdTo(bool on) { m_holdTo = on; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return false;
        auto *w = qobject_cast<QWidget *>(object);
        if (!inside(m_from, w) && !(m_holdTo && inside(m_to, w))) return false;
        if (event->type() == QEvent::FocusIn) return true;
        if (keysOnlyLent(*static_cast<QFocusEvent *>(event))) return false;
        QFocusEvent lent(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(w, &lent);
        return true;
    }

private:
    QPointer<QWidget> m_from;
    QPointer<QWidget> m_to;
    bool m_holdTo = false;
};

int g_changes = 0;

bool usable(const QWidget *w) { return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus; }

// Tells a control it has the keys back, as after a box over its window: it takes them as they
// were (no select-all, no entry into the box again).
void lendBack(QWidget *control)
{
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(control, &in);
}

// A window or page left with its keys kept and shown again by anything else than a change of
// keepKeysAcross (the window over it closed, its title clicked): the control that had the keys
// has them back as they were, wherever the area would put the focus. A control the user chose
// (a click, Tab, an access key) has them instead.
class KeysBack : public QObject {
public:
    KeysBack() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // A child window that closes hides its contents first, while its frame still shows.
        if (event->type() == QEvent::Hide && !event->spontaneous()) {
            auto *contents = qobject_cast<QWidget *>(object);
            auto *window = contents ? qobject_cast<QMdiSubWindow *>(contents->parentWidget()) : nullptr;
            if (window && window->widget() == contents && contents->isHidden() && window->isVisible()) windowClosing(window);
            return false;
        }
        if (event->type() != QEvent::FocusIn || g_changes > 0) return false;
        auto *w = qobject_cast<QWidget *>(object);
        QWidget *area = nullptr;
        for (const auto &k : keptControls())
            if (inside(k.first, w)) area = k.first;
        if (!area) return false;
        QPointer<QWidget> control = takeKept(area);
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason: return false;
        default: break;
        }
        if (!usable(control)) return false;
        // The area moves the focus more than once while it is shown again: its controls hear
        // none of it, and once it is done the kept control has the keys.
        auto *hold = new FocusHold(area, nullptr);
        hold->setParent(this);
        QMetaObject::invokeMethod(
            this,
            [hold, control, area = QPointer<QWidget>(area)] {
                delete hold;
                if (!usable(control) || !area || !area->isVisible()) return;
                if (QApplication::focusWidget() != control) {
                    FocusHold again(area, nullptr);
                    control->setFocus(Qt::OtherFocusReason);
                }
                lendBack(control);
            },
            Qt::QueuedConnection);
        return true;
    }

    // The child window with the keys closing: the window that was active before it
    // comes back, in the order the user went through them, with its keys where they were
    // (rather than the next one in the focus chain).
    static void windowClosing(QMdiSubWindow *closing)
    {
        QMdiArea *area = closing ? closing->mdiArea() : nullptr;
        if (!area || !inside(closing, QApplication::focusWidget())) return;
        const QList<QMdiSubWindow *> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = history.crbegin(); it != history.crend(); ++it)
            if (*it != closing && (*it)->isVisible()) {
                QMdiSubWindow *before = *it;
                keepKeysAcross(closing, before, [area, before] { area->setActiveSubWindow(before); });
                return;
            }
    }
};

void keep(QWidget *area, QWidget *control)
{
    auto &kept = keptControls();
    std::erase_if(kept, [area](const auto &k) { return k.first == area; });
    kept.emplace_back(area, control);
}

} // namespace

void installKeysKept()
{
    static QPointer<KeysBack> back;
    if (!back && qApp) {
        back = new KeysBack;
        back->setParent(qApp);
    }
}

void keepKeysAcross(QWidget *from, QWidget *to, const std::function<void()> &change)
{
    QWidget *focus = QApplication::focusWidget();
    if (!from || !inside(from, focus)) {
        change();
        return;
    }
    keep(from, focus);
    QPointer<QWidget> back = takeKept(to);
    {
        FocusHold hold(from, to);
        hold.holdTo(back != nullptr);
        ++g_changes;
        change();
        --g_changes;
        if (usable(back)) back->setFocus(Qt::OtherFocusReason);
    }
    if (usable(back) && QApplication::focusWidget() == back) {
        lendBack(back);
        return;
    }
    // Nothing to give the keys back to: the control the change gave them to hears of it.
    if (back && QApplication::focusWidget() && inside(to, QApplication::focusWidget())) {
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &in);
    }
}

bool keysKeptAcrossChange() { return g_changes > 0; }

bool keysOnlyLent(const QFocusEvent &event)
{
    return event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason ||
           event.reason() == Qt::MenuBarFocusReason;
}

void activateChildWindow(QMdiArea *area, QMdiSubWindow *window)
{
    QMdiSubWindow *now = area ? area->activeSubWindow() : nullptr;
    if (!area || !window || now == window) {
        if (area && window) area->setActiveSubWindow(window);
        return;
    }
    keepKeysAcross(now, window, [area, window] { area->setActiveSubWindow(window); });
}

bool switchChildWindow(QMdiArea *area, bool back)
{
    if (!area) return false;
    const QList<QMdiSubWindow *> windows = area->subWindowList(area->activationOrder());
    QList<QMdiSubWindow *> shown;
    for (QMdiSubWindow *w : windows)
        if (w->isVisible() || w->isMinimized()) shown << w;
    if (shown.size() < 2) return false;
    const qsizetype here = shown.indexOf(area->activeSubWindow());
    const qsizetype next = here < 0 ? 0 : (here + (back ? shown.size() - 1 : 1)) % shown.size();
    activateChildWindow(area, shown[next]);
    return true;
}

} // namespace kova
