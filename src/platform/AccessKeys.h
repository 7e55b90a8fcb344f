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
// and never press a button nor change a box's text. A button marked pressWithoutTakingKeys (help,
// a close that asks about what was typed) is pressed without taking the keys (Keys.h). In an open
// menu a letter counts only the enabled items, and while a menu or a list is open no window's
// access key acts behind it; Alt or Meta with a character that nothing took types nothing.
#include <QKeySequence>
#include <QList>

class QWidget;

namespace kova {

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

// Installs the application-wide filters of the access keys and of the keys (Keys.h): the
// program's start and the test runs; called again (the main window, once its child-window area
// exists) it moves them before the filters added since.
void installAccessKeys();

} // namespace kova
