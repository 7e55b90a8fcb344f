/*
 * Helpers shared by the annex windows: checking a typed amount, building the bold headings and the
 * right-aligned button row, giving a locked box the locked look, and closing a window along with
 * its MDI frame. The save-on-close question and podeFecharDigitado both read the window's
 * kFechamentoObrigatorio property, which removes Cancel and forces the close.
 */
#include "AnnexWindow.h"

#include "Keys.h"

#include "Money.h"
#include "Principal.h"
#include "Ui.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace kova {

bool valorDigitavel(const QString &text)
{
    const QString t = text.trimmed();
    for (const QChar c : t)
        if (!(c.isDigit() || c == u',' || c == u'.')) return false;
    // Any sign, including a minus, already failed the loop, so only digits and separators reach
    // here. For "1.234,567" the comma is at 5, and 9-5-1 = 3 decimals is refused.
    if (t.count(u',') > 1) return false;
    const qsizetype comma = t.indexOf(u',');
    if (comma >= 0 && t.size() - comma - 1 > 2) return false;
    // Money::parse makes the final decision, for example on an amount out of range.
    return Money::parse(t).has_value();
}

void montaCabecalho(QBoxLayout *layout, QWidget *janela, const QStringList &headings, const QString &unitLine)
{
    for (const QString &h : headings) {
        auto *l = new QLabel(h, janela);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        layout->addWidget(l);
    }
    if (!unitLine.isEmpty()) {
        auto *unit = new QLabel(unitLine, janela);
        unit->setAlignment(Qt::AlignRight);
        layout->addWidget(unit);
    }
}

BotoesAnexo montaBotoes(QBoxLayout *layout, QWidget *janela, const QString &nomePrimeiro, const QString &textoPrimeiro)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    BotoesAnexo b;
    // With an empty name, primeiro stays nullptr and callers must not use it.
    if (!nomePrimeiro.isEmpty()) {
        b.primeiro = criaBotao(janela, nomePrimeiro, textoPrimeiro);
        row->addWidget(b.primeiro);
    }
    b.ajuda = criaBotao(janela, QStringLiteral("cmdAjuda"), QStringLiteral("&Ajuda"));
    b.fechar = criaBotao(janela, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    // Help and the close act on the window, not on what is being typed: their access keys leave
    // the keys in the box or cell, which the close's question "Cancelar" leaves as they were.
    pressWithoutTakingKeys(*b.ajuda);
    pressWithoutTakingKeys(*b.fechar);
    row->addWidget(b.ajuda);
    row->addWidget(b.fechar);
    layout->addLayout(row);
    return b;
}

void trancaCaixa(QLineEdit *caixa, bool trancada)
{
    caixa->setEnabled(!trancada);
    QPalette p = caixa->palette();
    // The disabled base takes the menu's window colour while the disabled text keeps the active
    // text colour, so the text does not grey out.
    p.setColor(QPalette::Disabled, QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
    p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
    caixa->setPalette(p);
}

void fechaJanela(QWidget *janela)
{
    // Closing the frame keeps an empty MDI frame from staying open.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(janela->parentWidget())) frame->close();
    else janela->close();
}

bool fechamentoObrigatorio(const QWidget *janela) { return janela->property(kFechamentoObrigatorio).toBool(); }

MsgAnswer perguntaGravarAoFechar(const QWidget *janela)
{
    return msgBox(janela->windowTitle().trimmed() + QStringLiteral("\n\nDeseja gravar as alterações ?"),
                  QString::fromLatin1(kProgramTitle), MsgIcon::Question,
                  fechamentoObrigatorio(janela) ? MsgButtons::YesNo : MsgButtons::YesNoCancel, MsgAnswer::Yes);
}

bool podeFecharDigitado(const QWidget *janela, const std::function<bool()> &grava)
{
    const MsgAnswer a = perguntaGravarAoFechar(janela);
    // grava runs only on Yes. If the save fails the window stays open, unless the close is
    // obligatory.
    return (a == MsgAnswer::No || (a == MsgAnswer::Yes && grava())) || fechamentoObrigatorio(janela);
}

} // namespace kova
