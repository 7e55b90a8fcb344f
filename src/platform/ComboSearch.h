#pragma once
// The keys of a combo box's shown text. A list whose items begin with a code ("1-Executivo",
// "3 - Despesas Correntes") is searched by the code and by the text after it: "E" and "1" both
// find "1-Executivo". Letter case and accents do not count. Keys typed in quick succession (within
// the application's keyboard input interval) search for the whole typed text; the same key
// pressed again goes on to the next item that begins with it. The search works on the closed
// combo box (the item is chosen, as a click on it does) and in its open list (the item becomes
// current; Enter chooses it).
//
// The shared combo loading, the controls the windows create and the grids' combo editors all
// install it; a combo box created elsewhere calls enableShownTextSearch itself.
#include <QString>

class QComboBox;

namespace kova {

// Installs the search on the combo box and on its list; again on the same box does nothing.
void enableShownTextSearch(QComboBox *combo);

// The item that `typed` finds, looking from `from` on (wrapping round); -1 when none does.
int findByShownText(const QComboBox *combo, const QString &typed, int from);

} // namespace kova
