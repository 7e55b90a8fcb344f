#include "AccessKeys.h"
#include "Keys.h"
#include "Messages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTextEdit>
#include <algorithm>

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
            if (e->type() == QEvent::KeyPress) {
                if (m_swallowPress && k->key() == m_swallowPress && (k->modifiers() & Qt::AltModifier)) {
                    m_swallowPress = 0;
                    return true;
                }
                return menuMnemonic(object, k) || typesNothing(object, k);
            }
            if (m_swallow && k->key() == m_swallow) {
                if (!k->isAutoRepeat()) m_swallow = 0;
                return true;
            }
            return false;
        }
        case QEvent::ShortcutOverride: return accessKey(static_cast<QKeyEvent *>(e));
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
        if (button && h.presses && pressedWithoutTakingKeys(*button)) {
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

private:
    // The presses of a shared key so far: the window, the key, the holder the last one reached
    // and the control that has had the keys since.
    struct Run {
        QPointer<QWidget> scope;
        int key = 0;
        int index = -1;
        QPointer<QWidget> reached;
        int tab = -1;
    } m_run;
    int m_swallow = 0;      // the key whose release is still to come
    int m_swallowPress = 0; // the key whose press is still to come
};

QPointer<AccessKeyFilter> &accessKeyFilter()
{
    static QPointer<AccessKeyFilter> filter;
    return filter;
}

void installFilter()
{
    QPointer<AccessKeyFilter> &filter = accessKeyFilter();
    if (!qApp) return;
    if (!filter) {
        filter = new AccessKeyFilter;
        filter->setParent(qApp);
    }
    // The filter installed last sees the keys first: installed again, it comes before the
    // filters added since.
    qApp->removeEventFilter(filter);
    qApp->installEventFilter(filter);
}

} // namespace

void installAccessKeys()
{
    installFilter();
    // The keys' own filter sees every key before the access keys take theirs (a lone Alt is
    // told from Alt with a letter).
    installKeys();
}

} // namespace kova
