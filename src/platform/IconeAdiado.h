#pragma once
// Icons made only when first painted or measured, and the program's style, which asks the
// desktop's style for the menu bar's extension icon that way and keeps the keys out of the menu
// bar.
#include <QIcon>
#include <QProxyStyle>
#include <functional>

namespace kova {

// An icon that runs `fazer` the first time it is painted, measured or asked for a pixmap, and is
// from then on the icon made. (Painting an icon, or reading one from a file, before the first
// window appears delays the start.)
QIcon iconeAdiado(std::function<QIcon()> fazer);

// The desktop's style (`base`, the name of the style the application chose) whose standard icons
// are made only when first used. Qt makes some for every menu bar (the extension button, shown
// only when the menus do not fit) and every child window (its menu's icons), reading them from
// image files and probing every image reader it has, each loaded as a library, before the first
// window appears.
//
// The menu bar never holds the keys: Alt with a letter opens its menu, and closing the menu
// (Esc, a click elsewhere) gives the keys back to the control they came from, its cell editor
// and text as they were. (A bar that took the keys on Alt, and kept them after Esc, would make
// the control lose them: a cell's editor closes when its grid loses the focus, and the keys
// then went to the bar, whose letters open menus.) Alt pressed alone does nothing.
class EstiloDoPrograma : public QProxyStyle {
public:
    explicit EstiloDoPrograma(const QString &base);
    QIcon standardIcon(StandardPixmap icone, const QStyleOption *opcao, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const override;
};

} // namespace kova
