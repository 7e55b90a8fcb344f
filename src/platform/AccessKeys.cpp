#include "AccessKeys.h"
#include "KeysKept.h"
#include "Messages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>
#include <functional>

namespace kova {

namespace {

// The window whose captions count: the child window of the main window that holds the widget,
// or its top-level window.
QWidget *scopeOf(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(p)) return sub->widget() ? sub->widget() : sub;
        if (p->isWindow()) return p;
    }
    return w;
}

bool usable(const QWidget *w) { return w && w->isVisible() && w->isEnabled(); }

// The position of each widget of the scope in its window's focus order.
QHash<QWidget *, int> focusOrder(QWidget *scope)
{
    QHash<QWidget *, int> order;
    QWidget *start = scope->window();
    QWidget *w = start;
    int i = 0;
    do {
        if (w == scope || scope->isAncestorOf(w)) order.insert(w, i++);
        w = w->nextInFocusChain();
    } while (w && w != start && !order.contains(w));
    return order;
}

} // namespace

QList<AccessKeyHolder> accessKeyHolders(QWidget *focus, const QKeySequence &key)
{
    QList<AccessKeyHolder> out;
    if (!focus) return out;
    QWidget *scope = scopeOf(focus);
    for (QWidget *w : scope->findChildren<QWidget *>()) {
        if (!usable(w)) continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (QKeySequence::mnemonic(b->text()) == key) out.append({b, -1, true});
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            QWidget *buddy = l->buddy();
            if (usable(buddy) && QKeySequence::mnemonic(l->text()) == key)
                out.append({buddy, -1, qobject_cast<QAbstractButton *>(buddy) != nullptr});
        } else if (auto *t = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i) && t->isTabVisible(i) && QKeySequence::mnemonic(t->tabText(i)) == key)
                    out.append({t, i, false});
        }
    }
    const QHash<QWidget *, int> order = focusOrder(scope);
    std::stable_sort(out.begin(), out.end(), [&](const AccessKeyHolder &a, const AccessKeyHolder &b) {
        const int oa = order.value(a.target, INT_MAX), ob = order.value(b.target, INT_MAX);
        return oa != ob ? oa < ob : a.tab < b.tab;
    });
    // A label and the button it names are one holder.
    out.erase(std::unique(out.begin(), out.end(),
                          [](const AccessKeyHolder &a, const AccessKeyHolder &b) {
                              return a.target == b.target && a.tab == b.tab;
                          }),
              out.end());
    return out;
}

QList<QKeySequence> accessKeysOf(QWidget *focus)
{
    QList<QKeySequence> keys;
    if (!focus) return keys;
    auto add = [&](const QString &text) {
        const QKeySequence k = QKeySequence::mnemonic(text);
        if (!k.isEmpty() && !keys.contains(k)) keys.append(k);
    };
    for (QWidget *w : scopeOf(focus)->findChildren<QWidget *>()) {
        if (!usable(w)) continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w)) add(b->text());
        else if (auto *l = qobject_cast<QLabel *>(w); l && usable(l->buddy())) add(l->text());
        else if (auto *t = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < t->count(); ++i) add(t->tabText(i));
    }
    return keys;
}

namespace {

class AccessKeyFilter : public QObject {
protected:
    bool eventFilter(QObject *object, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto *k = static_cast<QKeyEvent *>(e);
            // The key that acted goes nowhere else: neither its press, which follows the action,
            // nor its release. A window opened by the action (a message, a file dialog) may take
            // the release in its own loop, or lose it: the press that comes after is still the
            // key's (it carries Alt) and would type its letter into a box that the action left
            // the focus in, while a press of the letter alone is the user's next key.
            if (m_sending) return false;
            if (menuBarKey(object, k)) return true;
            if (e->type() == QEvent::KeyPress) {
                if (m_swallowPress && k->key() == m_swallowPress && (k->modifiers() & Qt::AltModifier)) {
                    m_swallowPress = 0;
                    return true;
                }
                if (escapeAfterMenu(k)) return true;
                noteMenuEscape(object, k);
                return menuMnemonic(object, k) || pageFromInside(object, k) || typesNothing(object, k);
            }
            if (m_swallow && k->key() == m_swallow) {
                if (!k->isAutoRepeat()) m_swallow = 0;
                return true;
            }
            return false;
        }
        case QEvent::ShortcutOverride: {
            if (m_sending) return false;
            auto *k = static_cast<QKeyEvent *>(e);
            // The Escape that leaves the menu bar is no one's shortcut either.
            if (isPlainEscape(k) && m_escapedFrom && QApplication::focusWidget() == m_escapedFrom.data() &&
                !QApplication::activePopupWidget()) {
                k->accept();
                return true;
            }
            return accessKey(k);
        }
        case QEvent::MouseButtonPress:
            m_escapedFrom = nullptr;
            m_altAlone = false;
            return false;
        case QEvent::WindowDeactivate: m_altAlone = false; return false;
        case QEvent::FocusOut:
            m_altAlone = false;
            menuBarLeft(object, static_cast<QFocusEvent *>(e));
            noteTakenByButton(object, static_cast<QFocusEvent *>(e));
            [[fallthrough]];
        case QEvent::FocusIn: return menuFocus(object, static_cast<QFocusEvent *>(e));
        default: return false;
        }
    }

private:
    bool accessKey(QKeyEvent *k)
    {
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
        // An open menu or list has the keys: Alt with a letter goes on in the menus, never to a
        // control of the window behind them. So has the menu bar while it holds them.
        if (QApplication::activePopupWidget()) return false;
        QWidget *focus = QApplication::focusWidget();
        if (!focus || qobject_cast<QMenuBar *>(focus)) return false;
        const QList<AccessKeyHolder> holders = accessKeyHolders(focus, QKeySequence(int(Qt::ALT) | k->key()));
        if (holders.isEmpty()) return false; // the main menu's, or nobody's
        k->accept();
        m_swallow = m_swallowPress = k->key();
        if (holders.size() == 1) {
            act(holders.front());
            return true;
        }
        // Shared: the presses of a run reach the holders in turn, the first press the first of
        // them in the focus order, whatever control had the keys: so the same keys reach the same
        // control from anywhere in the window (twice "Alt+N" and Space save where the first holder
        // of N is a box). A press continues the run while the focus is where the previous press of
        // the key put it (a refusal on leaving a box, answered, leaves it there too).
        QWidget *scope = scopeOf(focus);
        const bool continues = m_run.scope == scope && m_run.key == k->key() && m_run.reached == focus &&
                               (m_run.tab < 0 || currentTab(focus) == m_run.tab);
        const int next = continues ? int((m_run.index + 1) % holders.size()) : 0;
        const AccessKeyHolder &h = holders.at(next);
        moveTo(h);
        m_run = {scope, k->key(), next, QApplication::focusWidget(), h.tab};
        return true;
    }

    static int currentTab(QWidget *w)
    {
        auto *bar = qobject_cast<QTabBar *>(w);
        return bar ? bar->currentIndex() : -1;
    }

    static void moveTo(const AccessKeyHolder &h)
    {
        if (auto *bar = qobject_cast<QTabBar *>(h.target); bar && h.tab >= 0) bar->setCurrentIndex(h.tab);
        if (h.target->focusPolicy() != Qt::NoFocus) h.target->setFocus(Qt::ShortcutFocusReason);
    }

    // A button is pressed only when the focus could leave the control it was in: leaving it
    // refused with a box (an amount out of range, a number that fails its check) keeps the user
    // there, and the button's action (a save) does not run behind the refusal, as a click with
    // the mouse would not.
    static void act(const AccessKeyHolder &h)
    {
        // A button that acts on the window, not on what was typed (help, the close and its own
        // question), is pressed leaving the keys where they are.
        auto *button = qobject_cast<QAbstractButton *>(h.target);
        if (button && h.presses && button->property(kPressedWithoutKeys).toBool()) {
            if (button->isEnabled()) button->click();
            return;
        }
        const int boxes = boxesShown();
        moveTo(h);
        auto *b = qobject_cast<QAbstractButton *>(h.target);
        if (b && h.presses && b->isEnabled() && boxesShown() == boxes) b->click();
    }

    // In an open menu a letter counts only the items that can be chosen: the one enabled item
    // with that letter is chosen at once (a disabled one beside it does not make the user press
    // the letter again); several enabled ones are gone through in turn, none chosen.
    static bool menuMnemonic(QObject *object, QKeyEvent *k)
    {
        auto *menu = qobject_cast<QMenu *>(object);
        if (!menu || (k->modifiers() & ~(Qt::AltModifier | Qt::ShiftModifier | Qt::KeypadModifier)) || k->text().size() != 1)
            return false;
        const QKeySequence key = QKeySequence::mnemonic(QStringLiteral("&") + k->text());
        if (key.isEmpty()) return false;
        QList<QAction *> all, enabled;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible() || QKeySequence::mnemonic(a->text()) != key) continue;
            all.append(a);
            if (a->isEnabled()) enabled.append(a);
        }
        if (enabled.isEmpty() || enabled.size() == all.size()) return false; // the menu's own way
        if (enabled.size() == 1) {
            menu->setActiveAction(enabled.front());
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &enter);
            return true;
        }
        const qsizetype at = enabled.indexOf(menu->activeAction());
        menu->setActiveAction(enabled.at((at + 1) % enabled.size()));
        return true;
    }

    // Ctrl+Tab and Ctrl+Shift+Tab inside a tab widget change its page from any control, as they
    // do from a box (a combo box would take them as a search, a grid or its cell's editor as a
    // move to the next cell). The page is changed here rather than by the tab widget's own key
    // handling: inside the main window the child-window area takes every Ctrl+Tab it sees to
    // change windows. Outside a tab widget they change the child window here. Either way the
    // control with the keys keeps them, and its typing, for the way back (KeysKept.h).
    // Alt or Meta with a character that no access key, menu or page took types nothing: not
    // into a box or a cell's editor, nor does it open an editor over a cell or search a list.
    static bool typesNothing(QObject *object, const QKeyEvent *k)
    {
        if (!(k->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) || k->text().isEmpty() || !k->text().at(0).isPrint())
            return false;
        return qobject_cast<QLineEdit *>(object) || qobject_cast<QAbstractSpinBox *>(object) ||
               qobject_cast<QTextEdit *>(object) || qobject_cast<QPlainTextEdit *>(object) ||
               qobject_cast<QComboBox *>(object) || qobject_cast<QAbstractItemView *>(object);
    }

    static bool pageFromInside(QObject *object, QKeyEvent *k)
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
                        // The page left keeps its control's keys and typing for the way back.
                        keepKeysAcross(tabs->currentWidget(), tabs->widget(page), [tabs, page] { tabs->setCurrentIndex(page); });
                        break;
                    }
                }
                if (!QApplication::focusWidget() || !QApplication::focusWidget()->isVisible()) tabs->setFocus();
                return true;
            }
        // Elsewhere in a child window of the main window: the next child window, keeping the keys
        // of both (the child-window area's own switch would leave a box and commit an editor).
        for (QWidget *p = w; p; p = p->parentWidget())
            if (auto *sub = qobject_cast<QMdiSubWindow *>(p)) return switchChildWindow(sub->mdiArea(), back);
        return false;
    }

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
    // again) gives the keys back to the control that had them, its edit as it was. Alt with a
    // letter opens that menu and leaves the bar without the keys, as before.
    bool menuBarKey(QObject *object, const QKeyEvent *k)
    {
        const bool alone = !(k->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier));
        if (k->type() == QEvent::KeyPress) {
            if (k->key() != Qt::Key_Alt) m_altAlone = false;
            else if (!k->isAutoRepeat()) m_altAlone = alone;
            if (k->key() != Qt::Key_F10 || k->modifiers() != Qt::NoModifier || QApplication::activePopupWidget()) return false;
            QMenuBar *bar = menuBarOf(object);
            if (!bar) return false;
            if (QApplication::focusWidget() == bar) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(bar, &escape);
            } else {
                giveKeysToMenuBar(bar);
            }
            return true;
        }
        if (k->key() != Qt::Key_Alt || !std::exchange(m_altAlone, false) || !alone || QApplication::activePopupWidget())
            return false;
        QMenuBar *bar = menuBarOf(object);
        // The bar that holds the keys takes a lone Alt as its own: it gives them back.
        if (bar && QApplication::focusWidget() != bar) giveKeysToMenuBar(bar);
        return false;
    }

    // The bar's own way of taking the keys (a lone Alt), which the program's style keeps off
    // otherwise (menuBarHoldsKeys): the control that has them hears that they were lent.
    void giveKeysToMenuBar(QMenuBar *bar)
    {
        m_beforeBar = QApplication::focusWidget();
        barWithKeys() = bar;
        m_sending = true;
        // The bar hears of Alt through its window, and sees it pressed and released itself.
        QKeyEvent altOverride(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(bar->window(), &altOverride);
        QKeyEvent altPressed(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(bar, &altPressed);
        QKeyEvent altReleased(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &altReleased);
        m_sending = false;
        if (QApplication::focusWidget() != bar) barWithKeys() = nullptr;
    }

    // The bar gives the keys back (Esc, F10, a menu item chosen, a click elsewhere): from then on
    // it takes them no more. Left with the window made inactive, the window keeps them for the
    // control that had them before the bar.
    void menuBarLeft(QObject *object, const QFocusEvent *f)
    {
        if (!barWithKeys() || object != barWithKeys() || f->reason() == Qt::PopupFocusReason) return;
        barWithKeys() = nullptr;
        QPointer<QWidget> before = m_beforeBar;
        if (f->reason() == Qt::ActiveWindowFocusReason && before)
            QMetaObject::invokeMethod(
                qApp, [before] { if (before && before->isVisible() && !before->window()->isActiveWindow()) before->setFocus(Qt::MenuBarFocusReason); },
                Qt::QueuedConnection);
    }

public:
    static QPointer<QMenuBar> &barWithKeys()
    {
        static QPointer<QMenuBar> bar;
        return bar;
    }

private:
    // A menu opened over a control takes the keys, not the focus: the control hears nothing of
    // the menu coming and going, and has the keys back as it left them when the menu closes. (A
    // box told that it was left would be reformatted and recomputed, and told that it was
    // entered again would select its whole text, which the next key would replace.)
    bool menuFocus(QObject *object, QFocusEvent *f)
    {
        auto *w = qobject_cast<QWidget *>(object);
        if (!w || qobject_cast<QMenuBar *>(w)) return false;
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

    static bool isPlainEscape(const QKeyEvent *k)
    {
        return k->key() == Qt::Key_Escape && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    }

    // A menu of the menu bar closed with Esc: where the bar stays lit after its menu closes, the
    // second Esc only leaves the bar, and the habit is to press it. Here the bar never holds the
    // keys, so that Esc would reach the control the menu opened over and abandon its typing (a
    // cell's editor, the row). The next key press, when it is Esc and the same control still
    // has the keys, is taken as the bar's; any other key, a click or another control with the
    // keys ends the wait, and the next Esc is the control's again.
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

    // A button of the same window takes the keys from a control (the focus widget is the button
    // by the time the control hears it lost them).
    // A button of a child window of the main window that took them gives them back once it has
    // done its work (a save and its message, a question answered by staying), unless the work
    // put them elsewhere: what is typed next goes where the user was typing.
    void noteTakenByButton(QObject *object, const QFocusEvent *f)
    {
        if (keysOnlyLent(*f)) return;
        auto *w = qobject_cast<QWidget *>(object);
        auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        if (!w || !button || w == button || qobject_cast<QAbstractButton *>(w) || scopeOf(w) != scopeOf(button)) return;
        m_takenFrom = w;
        m_takenFromView = nullptr;
        for (QWidget *p = w->parentWidget(); p && !m_takenFromView; p = p->parentWidget())
            if (auto *view = qobject_cast<QAbstractItemView *>(p)) m_takenFromView = view;
        QWidget *window = scopeOf(button);
        if (!qobject_cast<QMdiSubWindow *>(window->parentWidget()) || button->property(kGivesKeysBack).toBool()) return;
        // Connected now, after the window's own handlers of the click: it runs once they are done.
        button->setProperty(kGivesKeysBack, true);
        connect(button, &QAbstractButton::clicked, this, [this, button = QPointer<QAbstractButton>(button)] {
            if (!button || !button->isVisible() || button->window()->focusWidget() != button) return;
            // After a box the window is active again a moment later: the keys go back then.
            if (button->window()->isActiveWindow()) giveKeysBack(scopeOf(button));
            else new WhenActive(button->window(), [this, button] {
                if (button && button->isVisible() && button->window()->focusWidget() == button) giveKeysBack(scopeOf(button));
            });
        });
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
    static constexpr char kGivesKeysBack[] = "kovaGivesKeysBack";

public:
    // The keys given back in `window` to the control a button of it took them from (or to that
    // control's grid, when it was a cell's editor that closed since).
    bool giveKeysBack(QWidget *window) const
    {
        // Only while a button of the window holds its keys: the one that asked.
        if (!window || !qobject_cast<QAbstractButton *>(window->focusWidget())) return false;
        const auto usableIn = [window](QWidget *w) {
            return w && window->isAncestorOf(w) && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
        };
        QWidget *to = usableIn(m_takenFrom) ? m_takenFrom.data() : usableIn(m_takenFromView) ? m_takenFromView.data() : nullptr;
        if (!to) return false;
        to->setFocus(Qt::OtherFocusReason);
        // A box (or the cell's box that its grid opens again) is entered again with its caret at
        // its end, as the user left it.
        if (auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget()); box && (box == to || to->isAncestorOf(box))) {
            box->deselect();
            box->end(false);
        }
        return true;
    }

private:
    QPointer<QWidget> m_takenFrom;     // the control a button took the keys from
    QPointer<QWidget> m_takenFromView; // the grid of that control, when it was a cell's editor
    // The presses of a shared key so far: the window, the key, the holder the last one reached
    // and the control that has had the keys since.
    struct Run {
        QPointer<QWidget> scope;
        int key = 0;
        int index = -1;
        QPointer<QWidget> reached;
        int tab = -1;
    } m_run;
    QPointer<QWidget> m_heldByMenu; // the control a menu took the keys of
    QPointer<QWidget> m_beforeBar;  // the control that had the keys before the menu bar
    bool m_altAlone = false;        // Alt pressed, and no other key nor click since
    bool m_sending = false;         // the bar's own Alt being sent to it
    QPointer<QWidget> m_escapedFrom; // the control whose menu of the bar was closed with Esc
    int m_swallow = 0;      // the key whose release is still to come
    int m_swallowPress = 0; // the key whose press is still to come
};

QPointer<AccessKeyFilter> &accessKeyFilter()
{
    static QPointer<AccessKeyFilter> filter;
    return filter;
}

} // namespace

bool menuBarHoldsKeys(const QWidget *bar) { return bar && bar == AccessKeyFilter::barWithKeys().data(); }

bool giveKeysBack(QWidget *window)
{
    const AccessKeyFilter *filter = accessKeyFilter();
    return filter && filter->giveKeysBack(window);
}

namespace {

void installFilter()
{
    QPointer<AccessKeyFilter> &filter = accessKeyFilter();
    if (!qApp) return;
    if (!filter) {
        filter = new AccessKeyFilter;
        filter->setParent(qApp);
    }
    // The filter installed last sees the keys first: installed again, it comes before the
    // filters added since (the child-window area's, which takes every Ctrl+Tab to change windows).
    qApp->removeEventFilter(filter);
    qApp->installEventFilter(filter);
}

} // namespace

void installAccessKeys()
{
    installKeysKept();
    installFilter();
}

} // namespace kova
