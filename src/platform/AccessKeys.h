#pragma once
// Access keys (Alt with the underlined letter of a caption) the same way in every window.
//
// The window of the focus is the scope: a dialog, or the active child window of the main window,
// whose keys come before the main menu's. Within it, the visible and enabled controls whose
// caption gives the key are its holders: buttons, the buddies of labels and the pages of tab
// bars. One holder acts as a click does (a button takes the focus, so the box being left is
// checked, and is pressed unless leaving that box was refused with a message; a label's buddy
// takes the focus; a page is shown). Several holders share the key: its presses move the focus to
// each of them in turn, in the window's focus order, the first press of a run to the first of
// them wherever the focus was (a run goes on while the focus stays where its last press put it),
// and never press a button nor change a box's text. A button marked with kPressedWithoutKeys
// (help, a close that asks about what was typed) is pressed without taking the keys. Ctrl+Tab
// also changes the page of a tab widget from any control inside it, and elsewhere the child
// window of the main window, the control with the keys keeping them and its typing for the way
// back (KeysKept.h). In an open menu a letter counts only the
// enabled items, and while a menu or a list is open no window's access key acts behind it. A
// menu takes the keys of the control it opens over, never its focus: the control is told nothing
// of the menu, and when the menu closes it has the keys back as it left them (a cell's editor
// with its text, a box unformatted, its cursor where it was). After a menu of the menu bar closed
// with Esc, an Esc pressed next with the same control is the bar's and goes nowhere.
#include <QKeySequence>
#include <QList>

class QWidget;

namespace kova {

// The property (true) of a button whose access key presses it leaving the keys where they are.
inline constexpr char kPressedWithoutKeys[] = "pressedWithoutKeys";

struct AccessKeyHolder {
    QWidget *target = nullptr; // what takes the focus (a label's buddy, a button, a tab bar)
    int tab = -1;              // the page of a tab bar, or -1
    bool presses = false;      // a button that a key held by it alone presses
};

// The holders of the key (Alt+letter) in the scope of `focus` (a dialog, or the active child
// window that holds it), in the window's focus order.
QList<AccessKeyHolder> accessKeyHolders(QWidget *focus, const QKeySequence &key);
// Every key given by a caption in the scope of `focus`, once each.
QList<QKeySequence> accessKeysOf(QWidget *focus);

// The control that had the keys in `window` before a button of it took them (a click, an access
// key), given them back: a question the button asked was answered by staying (the close
// question's Cancel). A cell's editor that closed on the way gives them to its grid. False when
// there is none (the keys were not taken by a button, or the control is gone).
bool giveKeysBack(QWidget *window);

// True while the menu bar holds the keys (given them by F10 or a lone Alt): the program's style
// lets the bar go through its menus by the keys then only.
bool menuBarHoldsKeys(const QWidget *bar);

// Installs the application-wide filter (the program's start and the test runs); called again
// (the main window, after its child-window area exists) it moves the filter before the others.
void installAccessKeys();

} // namespace kova
