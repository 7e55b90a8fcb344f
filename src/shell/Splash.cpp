#include "Splash.h"

#include "Rotinas.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace kova {

Splash::Splash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("Splash"));
    setFixedSize(460, 260);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    auto *versao = new QLabel(QStringLiteral("VERSÃO 5.0   2004"), this);
    versao->setObjectName(QStringLiteral("lblVersao"));
    versao->setAlignment(Qt::AlignRight);
    // White text through the palette: a style sheet would build a style of its own for this
    // label at every start.
    QPalette cores = versao->palette();
    cores.setColor(QPalette::WindowText, Qt::white);
    versao->setPalette(cores);
    layout->addWidget(versao);
    CentralizaForm(this);
}

namespace {
// A line of text in the window's own font, enlarged `escala` times and centred at the height `y`.
// Enlarged by the painter, the splash loads no typeface or size other than the one the login
// window uses (each one more would cost the start its loading and its layout tables).
void desenhaTitulo(QPainter &p, const QString &texto, qreal escala, qreal y)
{
    p.save();
    p.translate(p.device()->width() / 2.0, y);
    p.scale(escala, escala);
    const QRectF linha(-p.device()->width() / 2.0 / escala, -p.fontMetrics().height() / 2.0, p.device()->width() / escala,
                       p.fontMetrics().height());
    p.drawText(linha, Qt::AlignCenter, texto);
    p.restore();
}
} // namespace

void Splash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    g.setColorAt(1, QColor(0x0b, 0x24, 0x3b));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    desenhaTitulo(p, QStringLiteral("KOVA Coleta"), 3.0, 75);
    desenhaTitulo(p, QStringLiteral("Coleta de dados dos órgãos supervisionados"), 1.3, 125);
}

} // namespace kova
