#pragma once
// The keys kept where the user left them across a change that hides the control holding them
// without the user moving them: another child window of the main window made active
// (Ctrl+Tab, Ctrl+Shift+Tab, a menu item of a window already open), another page of a tab
// widget shown (Ctrl+Tab, Ctrl+Shift+Tab). Like a window brought up over the control, the
// change takes the keys, not the control: a box is not left (not reformatted, its totals not
// computed), a cell's editor is not committed, and coming back gives the keys to the same
// control with its text, caret and selection as they were.
#include <functional>

class QFocusEvent;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace kova {

// Runs `change`, which hides `from` (a child window, a page) with the control that has the keys
// and shows `to`. The controls of `from` hear nothing of the focus leaving them, and the one
// that had the keys is kept for `from`. When `to` was left the same way, its kept control has the
// keys back (hearing nothing of that either); else the focus goes where the change puts it.
void keepKeysAcross(QWidget *from, QWidget *to, const std::function<void()> &change);
// While a change of keepKeysAcross runs (a handler of the page shown asks whether the row in
// edit on the page left is left too).
bool keysKeptAcrossChange();

// A focus change that only lends the keys away (FocusOut) or gives them back (FocusIn): another
// window made active or taken from (a box, a dialog, another program), a popup (a menu, a list)
// opened or closed over the control, the menu bar given the keys (F10, a lone Alt). The control keeps its state across it: a box is neither
// left nor entered again, a cell's editor is not committed, the text keeps its caret.
bool keysOnlyLent(const QFocusEvent &event);

// Installs the application-wide filter that gives the keys back to a window or page shown
// again, and that brings back the child window active before the one that closes.
void installKeysKept();

// Activates the next child window of the area (the previous one with `back`), keeping the keys
// of both. False when the area has no other window.
bool switchChildWindow(QMdiArea *area, bool back);
// Activates a child window of the area, keeping the keys of the one that was active.
void activateChildWindow(QMdiArea *area, QMdiSubWindow *window);

} // namespace kova
