#pragma once
// Icons made only when first painted or measured, and the program's style, which asks the
// desktop's style for the menu bar's extension icon that way.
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
class EstiloDoPrograma : public QProxyStyle {
public:
    explicit EstiloDoPrograma(const QString &base);
    QIcon standardIcon(StandardPixmap icone, const QStyleOption *opcao, const QWidget *widget) const override;
};

} // namespace kova
