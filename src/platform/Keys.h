#pragma once
// Where the keys go, and when they come back.
//
// The keys go where the user sends them: Tab, a click, an access key. The control they leave is
// left (a box formatted and checked, a cell's editor committed) and the one they reach is
// entered (a box selects its text).
//
// Anything else only lends them, and gives them back as they were once it is done:
// - a menu or a list opened over the control; the menu bar, given them by F10 or by Alt pressed
//   and released alone (Esc, or F10 again, gives them back; the Esc pressed next after a menu of
//   the bar was closed with Esc is the bar's, never the control's);
// - a box or dialog over the window, another program;
// - another child window or page made active (Ctrl+Tab, Ctrl+Shift+Tab, a menu item): each one
//   keeps the control that had its keys, which has them back when it is active again; a child
//   window that closes gives them to the one that was active before it;
// - a button of a child window pressed: once its work is done and the window stays (a save and
//   its message, a question answered by staying) the control it took them from has them back, a
//   box with its caret at its end. A button that acts on the window, not on what is typed (help,
//   the close), is pressed by its access key without taking them at all.
// The control hears that its keys were lent (keysLent) and keeps its edit: a box is neither left
// nor entered again, a cell's editor stays open, and only the control that has the keys shows a
// caret. Keys of a box or dialog closed by a key never reach the control under it; keys typed
// after it closed that still reach it go on to that control. A control that handles the keys
// leaving or reaching it opens no box meanwhile: it holds BoxesAfterFocusChange (Messages.h),
// and a box asked for then is shown once the move has been handled.
#include <functional>

class QAbstractButton;
class QFocusEvent;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace kova {

// True for a focus change that only lends the keys away (FocusOut) or gives them back (FocusIn).
bool keysLent(const QFocusEvent &event);

// Runs `change`, which hides `from` (a child window, a page) with the control that has the keys
// and shows `to`: the keys are lent across it. The control of `from` that had them keeps them
// for the way back; `to`'s, when it was left that way, has them back.
void lendKeysAcross(QWidget *from, QWidget *to, const std::function<void()> &change);
// True while a change of lendKeysAcross runs (the page shown asks whether the page left is left).
bool lendingKeys();

// Makes a child window of the area active, the keys lent across.
void activateChildWindow(QMdiArea *area, QMdiSubWindow *window);

// Marks a button that its access key presses without taking the keys (help, the close).
void pressWithoutTakingKeys(QAbstractButton &button);
bool pressedWithoutTakingKeys(const QAbstractButton &button);

// True while the menu bar has the keys: the program's style lets the bar go through its menus by
// the keys then only.
bool menuBarHasKeys(const QWidget *bar);

// A box or dialog that closes by a key (every modal run and every message box): its keys, the
// Enter that answered it included, reach no control under it, repeats and release included; keys
// typed after it closed that the desktop still sends to it go to the control that has the keys
// now. Holds from now on, while it exists, until a key reaches another window after it closed;
// `deleteWhenDone` deletes it then (a box kept hidden for those keys).
void routeKeysAfterClose(QWidget &modal, bool deleteWhenDone = false);

// Installs the application-wide filter (the program's start and the test runs, by
// installAccessKeys); called again (once the main window's child-window area exists) it sees the
// keys before the filters added since.
void installKeys();

} // namespace kova
