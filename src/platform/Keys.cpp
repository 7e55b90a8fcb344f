#include "Keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QVariant>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace kova {

namespace {

constexpr char kWithoutTakingKeys[] = "kovaPressedWithoutTakingKeys";
constexpr char kGivesKeysBack[] = "kovaGivesKeysBack";
constexpr char kKeysRouted[] = "kovaKeysRoutedAfterClose";

bool inside(const QWidget *area, const QWidget *w) { return area && w && (w == area || area->isAncestorOf(w)); }

bool usable(const QWidget *w) { return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus; }

// The window whose controls a button serves: the child window of the main window that holds
// it, or its top-level window.
QWidget *scopeOf(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(p)) return sub->widget() ? sub->widget() : sub;
        if (p->isWindow()) return p;
    }
    return w;
}

bool isPlainEscape(const QKeyEvent *k)
{
    return k->key() == Qt::Key_Escape && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A box or dialog closed by a key, and the keys around it (routeKeysAfterClose).
class ClosedByKey {
public:
    ClosedByKey(QWidget &window, bool owns) : m_window(&window), m_owns(owns) { window.setProperty(kKeysRouted, true); }
    bool done() const { return m_done; }

    // True takes the key from the control it was sent to.
    bool key(QObject *object, const QKeyEvent *k)
    {
        if (m_done || m_forwarding) return false;
        auto *w = qobject_cast<QWidget *>(object);
        if (!w) return false; // the window system's window: its widget hears it next
        // A key with Alt, Ctrl or the logo key is a command (an access key, a shortcut): the key
        // handling of the program's windows has it, here as anywhere.
        if (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return false;
        const bool press = k->type() == QEvent::KeyPress;
        const bool insideIt = inside(m_window, w);
        if (m_window && m_window->isVisible()) {
            if (insideIt && !k->isAutoRepeat()) {
                if (press) m_held.insert(k->key());
                else m_held.remove(k->key());
            }
            return false;
        }
        if (m_held.contains(k->key())) {
            // Pressed while the window was up: its repeats and release are the window's. (A new
            // press of it is the user's: its release went where it was not seen.)
            if (!press || k->isAutoRepeat()) {
                if (!press && !k->isAutoRepeat()) m_held.remove(k->key());
                finishWhenDone();
                return true;
            }
            m_held.remove(k->key());
        }
        if (!insideIt) {
            if (press) m_routed = true; // the desktop sends the keys elsewhere now
            finishWhenDone();
            return false;
        }
        forward(k);
        return true;
    }

    void finishWhenDone()
    {
        if (m_held.isEmpty() && (m_routed || !m_window)) finish();
    }

    void finish()
    {
        if (m_done) return;
        m_done = true;
        if (m_window) m_window->setProperty(kKeysRouted, QVariant());
        if (m_owns && m_window) m_window->deleteLater();
    }

    bool owns() const { return m_owns; }
    QWidget *window() const { return m_window; }

private:
    void forward(const QKeyEvent *k)
    {
        QWidget *to = QApplication::focusWidget();
        if (!to || inside(m_window, to)) {
            QWidget *owner = m_window->parentWidget();
            to = owner ? owner->window()->focusWidget() : nullptr;
        }
        if (!to || !to->isVisible()) return;
        QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(), k->nativeModifiers(),
                       k->text(), k->isAutoRepeat(), k->count());
        m_forwarding = true;
        QCoreApplication::sendEvent(to, &copy);
        m_forwarding = false;
    }

    QPointer<QWidget> m_window;
    bool m_owns;
    QSet<int> m_held;
    bool m_routed = false;
    bool m_forwarding = false;
    bool m_done = false;
};

class KeysFilter : public QObject {
public:
    static KeysFilter *instance()
    {
        static QPointer<KeysFilter> filter;
        if (!filter && qApp) {
            filter = new KeysFilter;
            filter->setParent(qApp);
        }
        return filter;
    }

    // --- Lending the keys across a change of window or page ---------------------------------

    void lendAcross(QWidget *from, QWidget *to, const std::function<void()> &change)
    {
        QWidget *focus = QApplication::focusWidget();
        if (!from || !inside(from, focus)) {
            change();
            return;
        }
        keep(from, focus);
        QPointer<QWidget> back = takeKept(to);
        {
            // The controls of both hear nothing of the focus arriving while the change runs; one
            // that loses it hears that it was lent.
            const Lending lending(*this, from, back ? to : nullptr);
            ++m_changes;
            change();
            --m_changes;
            if (usable(back)) back->setFocus(Qt::OtherFocusReason);
        }
        QWidget *now = QApplication::focusWidget();
        if (back && now && inside(to, now)) {
            // Given back as they were (back), or, its control gone, to the one the change chose,
            // which hears of it.
            QFocusEvent in(QEvent::FocusIn, now == back ? Qt::ActiveWindowFocusReason : Qt::OtherFocusReason);
            QCoreApplication::sendEvent(now, &in);
        }
    }

    bool lending() const { return m_changes > 0; }

    void activate(QMdiArea *area, QMdiSubWindow *window)
    {
        QMdiSubWindow *now = area ? area->activeSubWindow() : nullptr;
        if (!area || !window) return;
        if (now == window) {
            area->setActiveSubWindow(window);
            return;
        }
        lendAcross(now, window, [area, window] { area->setActiveSubWindow(window); });
    }

    // --- The menu bar -----------------------------------------------------------------------

    bool barHasKeys(const QWidget *bar) const { return bar && bar == m_barWithKeys.data(); }

    // --- Keys after a box or dialog closed ---------------------------------------------------

    void routeAfterClose(QWidget &window, bool owns)
    {
        if (window.property(kKeysRouted).toBool()) return;
        // One hidden box kept at a time: the one before is done with.
        if (owns)
            for (const auto &c : m_closed)
                if (c->owns()) c->finish();
        m_closed.push_back(std::make_unique<ClosedByKey>(window, owns));
        QObject::connect(&window, &QObject::destroyed, this, [this] {
            for (const auto &c : m_closed)
                if (!c->window()) c->finishWhenDone();
            forgetClosed();
        });
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            if (m_sending) return false;
            auto *k = static_cast<QKeyEvent *>(event);
            if (closedByKey(object, k) || menuBarKey(object, k)) return true;
            if (event->type() != QEvent::KeyPress) return false;
            if (escapeAfterMenu(k)) return true;
            noteMenuEscape(object, k);
            return ctrlTab(object, k);
        }
        case QEvent::ShortcutOverride: {
            // The Esc that leaves the menu bar is no one's shortcut either.
            auto *k = static_cast<QKeyEvent *>(event);
            if (m_sending || !isPlainEscape(k) || !m_escapedFrom || QApplication::focusWidget() != m_escapedFrom.data() ||
                QApplication::activePopupWidget())
                return false;
            k->accept();
            return true;
        }
        case QEvent::MouseButtonPress:
            m_escapedFrom = nullptr;
            m_altAlone = false;
            return false;
        case QEvent::WindowDeactivate: m_altAlone = false; return false;
        case QEvent::Hide: childWindowHidden(object, event); return false;
        case QEvent::FocusIn:
        case QEvent::FocusOut: return focusChange(object, static_cast<QFocusEvent *>(event));
        default: return false;
        }
    }

private:
    KeysFilter() = default;

    // --- Focus changes ------------------------------------------------------------------------

    bool focusChange(QObject *object, QFocusEvent *f)
    {
        auto *w = qobject_cast<QWidget *>(object);
        if (!w) return false;
        if (lent(w, f)) return true;
        if (f->type() == QEvent::FocusOut) {
            m_altAlone = false;
            menuBarLeft(w, f);
            noteTakenByButton(w, f);
            // The menu bar takes the keys as a window over this one does: a box keeps its
            // selection (the text selected on entry, that the next key replaces).
            if (f->reason() == Qt::MenuBarFocusReason) {
                QFocusEvent lentOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                QCoreApplication::sendEvent(w, &lentOut);
                return true;
            }
        }
        return heldByMenu(w, f) || givenBackLater(w, f);
    }

    // While keys are lent across a change: its areas' controls hear nothing of the focus
    // arriving, and one that loses it hears that it was lent (it keeps its edit and hides its
    // caret). True takes the event.
    bool lent(QWidget *w, QFocusEvent *f)
    {
        const auto held = [w](const Lending *l) { return inside(l->from, w) || inside(l->to, w); };
        if (std::none_of(m_lending.cbegin(), m_lending.cend(), held)) return false;
        if (f->type() == QEvent::FocusIn) return true;
        if (keysLent(*f)) return false;
        QFocusEvent lentOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(w, &lentOut);
        return true;
    }

    // A menu opened over a control takes the keys, not the focus: the control hears nothing of
    // the menu coming and going, and has the keys back as it left them when the menu closes. (A
    // box told that it was left would be reformatted and recomputed, and told that it was
    // entered again would select its whole text, which the next key would replace.) True takes
    // the event.
    bool heldByMenu(QWidget *w, const QFocusEvent *f)
    {
        if (qobject_cast<QMenuBar *>(w)) return false;
        if (f->reason() != Qt::PopupFocusReason) {
            if (w == m_heldByMenu) m_heldByMenu = nullptr;
            return false;
        }
        if (f->type() == QEvent::FocusOut) {
            // The first popup to open sends the focus widget its FocusOut; a menu's is kept from it.
            // So is the focus a menu takes itself: gone through with the arrows, and again each
            // time it opens after that.
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QWidget *now = QApplication::focusWidget();
            if (!menu || qobject_cast<QMenu *>(w->window())) return false;
            if (now != w && !(now && qobject_cast<QMenu *>(now->window()))) return false;
            m_heldByMenu = w;
            return true;
        }
        // The last popup to close sends the focus widget its FocusIn (a menu's own is the menu's).
        if (qobject_cast<QMenu *>(w->window())) return false;
        const bool held = w == m_heldByMenu;
        m_heldByMenu = nullptr;
        return held;
    }

    // A window or page whose keys were lent and that is shown again by anything else than a
    // change of lendAcross (the window over it closed, its title clicked): the control that had
    // the keys has them back as they were, wherever the area would put the focus, once it is
    // done moving it. A control the user chose (a click, Tab, an access key) has them instead.
    // True takes the event.
    bool givenBackLater(QWidget *w, const QFocusEvent *f)
    {
        if (f->type() != QEvent::FocusIn || lending()) return false;
        QWidget *area = nullptr;
        for (const auto &k : keptControls())
            if (inside(k.first, w)) area = k.first;
        if (!area) return false;
        QPointer<QWidget> control = takeKept(area);
        switch (f->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason: return false;
        default: break;
        }
        if (!usable(control)) return false;
        auto lending = std::make_shared<Lending>(*this, area, nullptr);
        QMetaObject::invokeMethod(
            this,
            [lending, control, area = QPointer<QWidget>(area)]() mutable {
                lending.reset();
                if (!usable(control) || !area || !area->isVisible()) return;
                if (QApplication::focusWidget() != control) {
                    const Lending again(*instance(), area, nullptr);
                    control->setFocus(Qt::OtherFocusReason);
                }
                QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
                QCoreApplication::sendEvent(control, &in);
            },
            Qt::QueuedConnection);
        return true;
    }

    // The child window with the keys closes (its contents are hidden first, while its frame still
    // shows): the window that was active before it comes back, in the order the user went
    // through them, with its keys where they were (rather than the next one of the focus chain).
    void childWindowHidden(QObject *object, const QEvent *event)
    {
        auto *contents = qobject_cast<QWidget *>(object);
        auto *closing = contents && !event->spontaneous() ? qobject_cast<QMdiSubWindow *>(contents->parentWidget()) : nullptr;
        if (!closing || closing->widget() != contents || !contents->isHidden() || !closing->isVisible()) return;
        QMdiArea *area = closing->mdiArea();
        if (!area || !inside(closing, QApplication::focusWidget())) return;
        const QList<QMdiSubWindow *> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = history.crbegin(); it != history.crend(); ++it)
            if (*it != closing && (*it)->isVisible()) {
                QMdiSubWindow *before = *it;
                lendAcross(closing, before, [area, before] { area->setActiveSubWindow(before); });
                return;
            }
    }

    // --- Buttons --------------------------------------------------------------------------------

    // A button of a child window of the main window that took the keys gives them back, once
    // it has done its work, to the control it took them from, unless the work put them elsewhere.
    void noteTakenByButton(QWidget *w, const QFocusEvent *f)
    {
        if (keysLent(*f)) return;
        auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        if (!button || w == button || qobject_cast<QAbstractButton *>(w) || scopeOf(w) != scopeOf(button)) return;
        m_takenFrom = w;
        m_takenFromView = nullptr;
        for (QWidget *p = w->parentWidget(); p && !m_takenFromView; p = p->parentWidget())
            if (auto *view = qobject_cast<QAbstractItemView *>(p)) m_takenFromView = view;
        if (!qobject_cast<QMdiSubWindow *>(scopeOf(button)->parentWidget()) || button->property(kGivesKeysBack).toBool()) return;
        // Connected now, after the window's own handlers of the click: it runs once they are done.
        button->setProperty(kGivesKeysBack, true);
        connect(button, &QAbstractButton::clicked, this, [this, button = QPointer<QAbstractButton>(button)] {
            if (!button || !button->isVisible() || button->window()->focusWidget() != button) return;
            if (button->window()->isActiveWindow()) {
                giveBack(button);
                return;
            }
            // After a box the window is active again a moment later: the keys go back then.
            new WhenActive(button->window(), [this, button] {
                if (button && button->isVisible() && button->window()->focusWidget() == button) giveBack(button);
            });
        });
    }

    // The keys given back in the button's window to the control it took them from (or to that
    // control's grid, when it was a cell's editor that closed since), a box with its caret at its
    // end.
    void giveBack(QAbstractButton *button) const
    {
        QWidget *window = scopeOf(button);
        const auto usableIn = [window](QWidget *w) { return w && window->isAncestorOf(w) && usable(w); };
        QWidget *to = usableIn(m_takenFrom) ? m_takenFrom.data() : usableIn(m_takenFromView) ? m_takenFromView.data() : nullptr;
        if (!to) return;
        to->setFocus(Qt::OtherFocusReason);
        // (The cell's box that a grid opens again on entry is one too.)
        if (auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget()); box && inside(to, box)) {
            box->deselect();
            box->end(false);
        }
    }

    // Runs a task once, after the window is next made active.
    class WhenActive : public QObject {
    public:
        WhenActive(QWidget *window, std::function<void()> task) : QObject(window), m_task(std::move(task))
        {
            window->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::WindowActivate) {
                QMetaObject::invokeMethod(parent(), m_task, Qt::QueuedConnection);
                deleteLater();
            }
            return false;
        }

    private:
        std::function<void()> m_task;
    };

    // --- Ctrl+Tab --------------------------------------------------------------------------------

    // Ctrl+Tab and Ctrl+Shift+Tab inside a tab widget change its page from any control, as they
    // do from a box (a combo box would take them as a search, a grid or its cell's editor as a
    // move to the next cell). The page is changed here rather than by the tab widget's own key
    // handling: inside the main window the child-window area takes every Ctrl+Tab it sees to
    // change windows. Outside a tab widget they change the child window here. Either way the
    // keys are lent across.
    bool ctrlTab(QObject *object, const QKeyEvent *k)
    {
        if (!(k->modifiers() & Qt::ControlModifier) || (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab))
            return false;
        auto *w = qobject_cast<QWidget *>(object);
        if (!w) return false;
        const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
        for (QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(p)) {
                const int n = tabs->count();
                for (int passo = 1; passo < n; ++passo) {
                    const int page = (tabs->currentIndex() + (back ? n - passo : passo)) % n;
                    if (tabs->isTabEnabled(page) && tabs->isTabVisible(page)) {
                        lendAcross(tabs->currentWidget(), tabs->widget(page), [tabs, page] { tabs->setCurrentIndex(page); });
                        break;
                    }
                }
                if (!QApplication::focusWidget() || !QApplication::focusWidget()->isVisible()) tabs->setFocus();
                return true;
            }
        for (QWidget *p = w; p; p = p->parentWidget())
            if (auto *sub = qobject_cast<QMdiSubWindow *>(p)) return nextChildWindow(sub->mdiArea(), back);
        return false;
    }

    // Activates the next child window of the area (the previous one with `back`) in the order
    // they were opened. False when the area has no other window.
    bool nextChildWindow(QMdiArea *area, bool back)
    {
        if (!area) return false;
        QList<QMdiSubWindow *> shown;
        for (QMdiSubWindow *w : area->subWindowList(QMdiArea::CreationOrder))
            if (w->isVisible() || w->isMinimized()) shown << w;
        if (shown.size() < 2) return false;
        const qsizetype here = shown.indexOf(area->activeSubWindow());
        const qsizetype next = here < 0 ? 0 : (here + (back ? shown.size() - 1 : 1)) % shown.size();
        activate(area, shown[next]);
        return true;
    }

    // --- The menu bar ----------------------------------------------------------------------------

    // The menu bar of the main window that holds `object`, when it shows menus.
    static QMenuBar *menuBarOf(QObject *object)
    {
        auto *w = qobject_cast<QWidget *>(object);
        auto *main = w ? qobject_cast<QMainWindow *>(w->window()) : nullptr;
        auto *bar = main ? qobject_cast<QMenuBar *>(main->menuWidget()) : nullptr;
        return bar && bar->isVisible() && !bar->actions().isEmpty() ? bar : nullptr;
    }

    // F10, and Alt pressed and released alone, give the keys to the menu bar of the main window:
    // its first menu lit, the arrows move along it, Enter or Down opens a menu, Esc (or F10
    // again) gives them back to the control that had them, its edit as it was. Alt with a letter
    // opens that menu and leaves the bar without the keys.
    bool menuBarKey(QObject *object, const QKeyEvent *k)
    {
        // The window system's window hears each key before its widget: the widget's turn counts.
        if (!object->isWidgetType()) return false;
        const bool alone = !(k->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier));
        if (k->type() == QEvent::KeyPress) {
            if (k->key() != Qt::Key_Alt) m_altAlone = false;
            else if (!k->isAutoRepeat()) m_altAlone = alone;
            if (QApplication::activePopupWidget()) return false;
            const bool f10 = k->key() == Qt::Key_F10 && k->modifiers() == Qt::NoModifier;
            QMenuBar *bar = menuBarOf(object);
            if (!bar || !(f10 || (isPlainEscape(k) && object == bar && barLit(bar)))) return false;
            if (barLit(bar)) leaveMenuBar(bar);
            else giveKeysToMenuBar(bar);
            return true;
        }
        if (k->key() != Qt::Key_Alt || !std::exchange(m_altAlone, false) || !alone || QApplication::activePopupWidget())
            return false;
        // The bar that has the keys takes a lone Alt as its own: it gives them back.
        QMenuBar *bar = menuBarOf(object);
        if (bar && !barLit(bar)) giveKeysToMenuBar(bar);
        return false;
    }

    // The bar has the keys and shows where they are.
    bool barLit(const QMenuBar *bar) const { return bar == m_barWithKeys.data() && bar->activeAction(); }

    // Esc, or F10 again: the bar gives the keys back to the control that had them; with none (no
    // child window open) it keeps none either, so that a letter typed next opens no menu.
    void leaveMenuBar(QMenuBar *bar)
    {
        const QPointer<QWidget> before = m_beforeBar;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        m_sending = true;
        QCoreApplication::sendEvent(bar, &escape);
        m_sending = false;
        if (!before && QApplication::focusWidget() == bar) bar->clearFocus();
        m_barWithKeys = nullptr;
    }

    // The bar's own way of taking the keys (a lone Alt), which the program's style keeps off
    // otherwise (menuBarHasKeys): the control that has them hears that they were lent.
    void giveKeysToMenuBar(QMenuBar *bar)
    {
        m_beforeBar = QApplication::focusWidget() == bar ? nullptr : QApplication::focusWidget();
        m_barWithKeys = bar;
        m_sending = true;
        // The bar hears of Alt through its window, and sees it pressed and released itself.
        QKeyEvent altOverride(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(bar->window(), &altOverride);
        QKeyEvent altPressed(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(bar, &altPressed);
        QKeyEvent altReleased(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &altReleased);
        m_sending = false;
        if (QApplication::focusWidget() != bar) m_barWithKeys = nullptr;
    }

    // The bar gives the keys back (Esc, F10, a menu item chosen, a click elsewhere): from then on
    // it takes them no more. Left with the window made inactive, the window keeps them for the
    // control that had them before the bar.
    void menuBarLeft(QWidget *w, const QFocusEvent *f)
    {
        if (!m_barWithKeys || w != m_barWithKeys || f->reason() == Qt::PopupFocusReason) return;
        m_barWithKeys = nullptr;
        QPointer<QWidget> before = m_beforeBar;
        if (f->reason() == Qt::ActiveWindowFocusReason && before)
            QMetaObject::invokeMethod(
                qApp,
                [before] {
                    if (before && before->isVisible() && !before->window()->isActiveWindow()) before->setFocus(Qt::MenuBarFocusReason);
                },
                Qt::QueuedConnection);
    }

    // A menu of the menu bar closed with Esc: where the bar stays lit after its menu closes, the
    // second Esc only leaves the bar, and the habit is to press it. Here a bar that the keys did
    // not reach by F10 or Alt never holds them, so that Esc would reach the control the menu
    // opened over and abandon its typing (a cell's editor, the row). The next key press, when it
    // is Esc and the same control still has the keys, is taken as the bar's; any other key, a
    // click or another control with the keys ends the wait, and the next Esc is the control's.
    void noteMenuEscape(QObject *object, const QKeyEvent *k)
    {
        auto *menu = qobject_cast<QMenu *>(object);
        if (!menu || !isPlainEscape(k) || menu != QApplication::activePopupWidget()) return;
        const QList<QObject *> owners = menu->menuAction()->associatedObjects();
        if (std::none_of(owners.cbegin(), owners.cend(), [](QObject *o) { return qobject_cast<QMenuBar *>(o) != nullptr; }))
            return;
        m_escapedFrom = m_heldByMenu;
    }

    // The key press after a menu of the bar closed with Esc; true takes it (the Esc that leaves
    // the bar).
    bool escapeAfterMenu(const QKeyEvent *k)
    {
        if (!m_escapedFrom || QApplication::activePopupWidget()) return false;
        const bool same = QApplication::focusWidget() == m_escapedFrom.data();
        m_escapedFrom = nullptr;
        return same && isPlainEscape(k);
    }

    // --- Keys after a box or dialog closed ------------------------------------------------------

    bool closedByKey(QObject *object, const QKeyEvent *k)
    {
        if (m_closed.empty()) return false;
        bool taken = false;
        // The newest first: the box closed last is the one the keys come from.
        for (auto it = m_closed.rbegin(); it != m_closed.rend() && !taken; ++it) taken = (*it)->key(object, k);
        forgetClosed();
        return taken;
    }

    void forgetClosed()
    {
        std::erase_if(m_closed, [](const auto &c) { return c->done(); });
    }

    // --- The controls whose keys were lent across a change --------------------------------------

    // Holds the focus changes of the areas of a change from their controls while it lives.
    struct Lending {
        Lending(KeysFilter &filter, QWidget *from, QWidget *to) : filter(&filter), from(from), to(to)
        {
            filter.m_lending.push_back(this);
        }
        ~Lending()
        {
            if (filter) std::erase(filter->m_lending, this);
        }
        Lending(const Lending &) = delete;
        Lending &operator=(const Lending &) = delete;
        QPointer<KeysFilter> filter;
        QPointer<QWidget> from;
        QPointer<QWidget> to;
    };

    // The control that had the keys when each child window or page was hidden by a change.
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> &keptControls()
    {
        std::erase_if(m_kept, [](const auto &k) { return !k.first || !k.second; });
        return m_kept;
    }

    void keep(QWidget *area, QWidget *control)
    {
        auto &kept = keptControls();
        std::erase_if(kept, [area](const auto &k) { return k.first == area; });
        kept.emplace_back(area, control);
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

    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> m_kept;
    std::vector<Lending *> m_lending;    // the areas whose focus changes are held
    int m_changes = 0;                   // changes of lendAcross running
    std::vector<std::unique_ptr<ClosedByKey>> m_closed;
    QPointer<QWidget> m_heldByMenu;      // the control a menu took the keys of
    QPointer<QWidget> m_escapedFrom;     // the control whose menu of the bar was closed with Esc
    QPointer<QWidget> m_takenFrom;       // the control a button took the keys from
    QPointer<QWidget> m_takenFromView;   // the grid of that control, when it was a cell's editor
    QPointer<QMenuBar> m_barWithKeys;    // the menu bar given the keys by F10 or Alt
    QPointer<QWidget> m_beforeBar;       // the control that had the keys before the menu bar
    bool m_altAlone = false;             // Alt pressed, and no other key nor click since
    bool m_sending = false;              // the bar's own Alt being sent to it
};

} // namespace

bool keysLent(const QFocusEvent &event)
{
    return event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason ||
           event.reason() == Qt::MenuBarFocusReason;
}

void lendKeysAcross(QWidget *from, QWidget *to, const std::function<void()> &change)
{
    if (KeysFilter *f = KeysFilter::instance()) f->lendAcross(from, to, change);
    else change();
}

bool lendingKeys()
{
    const KeysFilter *f = KeysFilter::instance();
    return f && f->lending();
}

void activateChildWindow(QMdiArea *area, QMdiSubWindow *window)
{
    if (KeysFilter *f = KeysFilter::instance()) f->activate(area, window);
}

void pressWithoutTakingKeys(QAbstractButton &button) { button.setProperty(kWithoutTakingKeys, true); }

bool pressedWithoutTakingKeys(const QAbstractButton &button) { return button.property(kWithoutTakingKeys).toBool(); }

bool menuBarHasKeys(const QWidget *bar)
{
    const KeysFilter *f = KeysFilter::instance();
    return f && f->barHasKeys(bar);
}

void routeKeysAfterClose(QWidget &modal, bool deleteWhenDone)
{
    if (KeysFilter *f = KeysFilter::instance()) f->routeAfterClose(modal, deleteWhenDone);
}

void installKeys()
{
    KeysFilter *filter = KeysFilter::instance();
    if (!filter) return;
    // The filter installed last sees the events first: installed again, it comes before the
    // filters added since (the child-window area's, which takes every Ctrl+Tab to change windows).
    qApp->removeEventFilter(filter);
    qApp->installEventFilter(filter);
}

} // namespace kova
