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
    // White bold text through the palette and the font: a style sheet would build a style of its
    // own for this label at every start.
    QPalette cores = versao->palette();
    cores.setColor(QPalette::WindowText, Qt::white);
    versao->setPalette(cores);
    QFont negrito = versao->font();
    negrito.setBold(true);
    versao->setFont(negrito);
    layout->addWidget(versao);
    CentralizaForm(this);
}

void Splash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    g.setColorAt(1, QColor(0x0b, 0x24, 0x3b));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect().adjusted(0, 40, 0, -120), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("KOVA Coleta"));
    f.setPointSize(12);
    f.setBold(false);
    p.setFont(f);
    p.drawText(rect().adjusted(0, 100, 0, -80), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Coleta de dados dos órgãos supervisionados"));
}

} // namespace kova
