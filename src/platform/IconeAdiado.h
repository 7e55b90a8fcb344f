#pragma once
// Icons made only when first painted or measured, and the program's style, which asks the
// desktop's style for the menu bar's extension icon that way and lets the menu bar hold the keys
// only when it was given them.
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
// The menu bar holds the keys only when given them by F10 or a lone Alt (Keys.h): Alt with a
// letter opens its menu, and closing the menu (Esc, a click elsewhere) gives the keys back to the
// control they came from, its cell editor and text as they were. (A bar that kept the keys after
// Esc would take the letters typed next for its menus.) The menu the keys are on is drawn lit, as
// an open one is.
class EstiloDoPrograma : public QProxyStyle {
public:
    explicit EstiloDoPrograma(const QString &base);
    QIcon standardIcon(StandardPixmap icone, const QStyleOption *opcao, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

} // namespace kova
