/*
 * Makes icons on first use: a QIcon engine keeps a function, calls it once the first time the icon
 * is painted, measured, asked for a pixmap or given one, and from then on passes every call to the
 * icon it made. The program's proxy style hands out its base style's standard icons as such
 * deferred icons. It also answers the menu bar's Alt-navigation hint from menuBarHasKeys, and
 * draws the bar's selected item as sunken while the bar holds the keys.
 */
#include "IconeAdiado.h"
#include "Keys.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

namespace kova {

namespace {
class MotorAdiado : public QIconEngine {
public:
    explicit MotorAdiado(std::function<QIcon()> fazer) : m_fazer(std::move(fazer)) {}
    // The copy takes the pending function as well, so a clone not yet used makes its own icon on
    // its own first use.
    QIconEngine *clone() const override { return new MotorAdiado(*this); }
    QString key() const override { return QStringLiteral("kova.adiado"); }
    void paint(QPainter *p, const QRect &r, QIcon::Mode modo, QIcon::State estado) override
    {
        icone().paint(p, r, Qt::AlignCenter, modo, estado);
    }
    QPixmap pixmap(const QSize &tamanho, QIcon::Mode modo, QIcon::State estado) override
    {
        return icone().pixmap(tamanho, modo, estado);
    }
    QPixmap scaledPixmap(const QSize &tamanho, QIcon::Mode modo, QIcon::State estado, qreal escala) override
    {
        return icone().pixmap(tamanho, escala, modo, estado);
    }
    QSize actualSize(const QSize &tamanho, QIcon::Mode modo, QIcon::State estado) override
    {
        return icone().actualSize(tamanho, modo, estado);
    }
    QList<QSize> availableSizes(QIcon::Mode modo, QIcon::State estado) override { return icone().availableSizes(modo, estado); }
    bool isNull() override { return icone().isNull(); }
    QString iconName() override { return icone().name(); }
    void addPixmap(const QPixmap &p, QIcon::Mode modo, QIcon::State estado) override
    {
        // The icon is made first: adding to m_icone before that would be lost when the later make
        // overwrites it.
        icone();
        m_icone.addPixmap(p, modo, estado);
    }
    void addFile(const QString &arquivo, const QSize &tamanho, QIcon::Mode modo, QIcon::State estado) override
    {
        icone();
        m_icone.addFile(arquivo, tamanho, modo, estado);
    }

private:
    const QIcon &icone()
    {
        if (m_fazer) {
            m_icone = m_fazer();
            // Cleared so the function runs at most once; a null icon it returns stays null and is
            // not made again.
            m_fazer = nullptr;
        }
        return m_icone;
    }
    std::function<QIcon()> m_fazer;
    QIcon m_icone;
};
} // namespace

QIcon iconeAdiado(std::function<QIcon()> fazer) { return QIcon(new MotorAdiado(std::move(fazer))); }

EstiloDoPrograma::EstiloDoPrograma(const QString &base) : QProxyStyle(base) {}

QIcon EstiloDoPrograma::standardIcon(StandardPixmap icone, const QStyleOption *opcao, const QWidget *widget) const
{
    // The direction is all the base style reads of the option and the widget for its icons.
    const Qt::LayoutDirection direcao =
        opcao ? opcao->direction : widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
    // A guarded pointer: if the base style is gone by the time the icon is made, the icon is a
    // null QIcon and the dead style is not called.
    const QPointer<QStyle> base = baseStyle();
    return iconeAdiado([base, icone, direcao] {
        if (!base) return QIcon();
        // A fresh option carrying only the direction, since the caller's option and widget may no
        // longer exist when the icon is made.
        QStyleOption o;
        o.direction = direcao;
        return base->standardIcon(icone, &o);
    });
}

int EstiloDoPrograma::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                QStyleHintReturn *returnData) const
{
    if (hint == SH_MenuBar_AltKeyNavigation) return menuBarHasKeys(widget) ? 1 : 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void EstiloDoPrograma::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    // Some desktop styles light a menu of the bar only while it is open: the one the keys are
    // on is drawn as open, so that the user sees where they are.
    if (element == CE_MenuBarItem && option && (option->state & State_Selected) && menuBarHasKeys(widget)) {
        // An option that is not a menu item falls through to the plain drawing below.
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            QStyleOptionMenuItem lit = *item;
            lit.state |= State_Sunken;
            QProxyStyle::drawControl(element, &lit, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

} // namespace kova
