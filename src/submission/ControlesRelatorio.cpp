/*
 * Builds the controls that both report windows share and keeps them working together. The
 * constructor creates the period box, the copies box, the two destination buttons and the three
 * command buttons, and lays them out as framed groups next to a column of buttons. It then
 * installs itself as an event filter on the window and on both boxes. The filter keeps the window
 * as wide as its title and selects a box's text whenever the box gets the focus. To run a report,
 * a caller checks the typed period with periodo() and then sets the report's destination with
 * defineSaida().
 */
#include "ControlesRelatorio.h"

#include "Ajuda.h"
#include "Desktop.h"
#include "InputMask.h"
#include "KeyFilters.h"
#include "Relatorios.h"
#include "Report.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace kova {

namespace {
constexpr int kAjudaRelatorios = 555;
}

ControlesRelatorio::ControlesRelatorio(QWidget *janela, QGroupBox *extra) : QObject(janela)
{
    txtBimReferencia = criaControle<QLineEdit>(janela, QStringLiteral("txtBimReferencia"));
    // The box holds two digits, a slash and four digits (the bimester and the year), and starts
    // from the current period in screen form.
    applyInputMask(txtBimReferencia, QStringLiteral("##/####"));
    txtBimReferencia->setText(BimParaTela(gBimReferencia));
    txtCopias = criaControle<QLineEdit>(janela, QStringLiteral("txtCopias"));
    txtCopias->setText(QStringLiteral("1"));
    txtCopias->setAlignment(Qt::AlignRight);
    // With at most three digits and a digits-only key filter, the box allows 0 to 999 copies. An
    // empty box reads as 0 in defineSaida, because toInt of empty text gives 0.
    txtCopias->setMaxLength(3);
    instalaFiltroTecla(txtCopias, FiltroTecla::Numero);
    // Both boxes send their events through eventFilter, so that each one selects its text when it
    // gets the focus.
    for (QLineEdit *caixa : {txtBimReferencia, txtCopias}) {
        caixa->setFixedWidth(90);
        caixa->installEventFilter(this);
    }
    opttela = criaControle<QRadioButton>(janela, QStringLiteral("opttela"), QStringLiteral("&Tela"));
    optimpressora = criaControle<QRadioButton>(janela, QStringLiteral("optimpressora"), QStringLiteral("&Impressora"));
    // "&Tela" starts checked, so a report goes to the preview unless "&Impressora" is picked.
    opttela->setChecked(true);
    cmdOk = criaBotao(janela, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    cmdFechar = criaBotao(janela, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    cmdAjuda = criaBotao(janela, QStringLiteral("cmdAjuda"), QStringLiteral("&Ajuda"));
    cmdOk->setDefault(true);
    cmdOk->setAutoDefault(true);
    connect(cmdAjuda, &QPushButton::clicked, this, [] { MostraAjuda(kAjudaRelatorios); });
    // Enter in a box runs the report: a dialog does it through its default button, a child
    // window of the main window through this.
    // Escape closes it, as it does a dialog.
    if (!qobject_cast<QDialog *>(janela)) {
        for (QLineEdit *caixa : {txtBimReferencia, txtCopias})
            connect(caixa, &QLineEdit::returnPressed, cmdOk, &QPushButton::click);
        closeOnEscape(*janela, *cmdFechar);
    }

    // Each group box is a child of the window, with one or two widgets in a row followed by a
    // stretch that keeps them at its left edge.
    const auto moldura = [janela](const QString &titulo, QWidget *a, QWidget *b = nullptr) {
        auto *g = new QGroupBox(titulo, janela);
        auto *l = new QHBoxLayout(g);
        l->addWidget(a);
        if (b) l->addWidget(b);
        l->addStretch();
        return g;
    };
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(moldura(QStringLiteral("&Bim. de Referência:"), txtBimReferencia));
    esquerda->addWidget(moldura(QStringLiteral("Número de &Cópias:"), txtCopias));
    esquerda->addWidget(moldura(QStringLiteral("Gerar relatório na:"), opttela, optimpressora));
    if (extra) esquerda->addWidget(extra);
    auto *botoes = new QVBoxLayout;
    botoes->addWidget(cmdOk);
    botoes->addWidget(cmdFechar);
    botoes->addWidget(cmdAjuda);
    botoes->addStretch();
    auto *raiz = new QVBoxLayout(janela);
    auto *principal = new QHBoxLayout;
    principal->addLayout(esquerda);
    principal->addLayout(botoes);
    raiz->addLayout(principal);
    // The window is as wide as its title bar needs to show the caption the menu gives it.
    m_largura = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    raiz->addItem(m_largura);
    // With a fixed size, the window always takes the layout's size hint and cannot be resized. The
    // spacer's width therefore sets the smallest width the window can have.
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    janela->installEventFilter(this);
    // Runs once now, because the title may already be set before any WindowTitleChange arrives.
    ajustaLargura(janela);
}

void ControlesRelatorio::ajustaLargura(QWidget *janela)
{
    // The spacer is as wide as the title needs, minus the layout's left and right margins, and
    // never below zero. For example, a title that needs 400 px with margins of 9 px on each side
    // gives a spacer of 382 px.
    const QMargins m = janela->layout()->contentsMargins();
    m_largura->changeSize(std::max(0, larguraDoTitulo(*janela, janela->windowTitle()) - m.left() - m.right()), 0,
                          QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Without the invalidate, the fixed-size layout would keep its old hint and the window would
    // not take the new width.
    janela->layout()->invalidate();
}

bool ControlesRelatorio::eventFilter(QObject *o, QEvent *e)
{
    // The title check applies only to the window, which is this object's parent; the same filter
    // also sees the two boxes.
    if (e->type() == QEvent::WindowTitleChange && o == parent()) ajustaLargura(static_cast<QWidget *>(o));
    if (e->type() == QEvent::FocusIn) {
        auto *caixa = qobject_cast<QLineEdit *>(o);
        // Selecting the text is put off to the event loop, so it runs after the box has finished
        // its own focus handling. Because the box is the context object, the call is dropped if
        // the box is destroyed first.
        if (caixa) QTimer::singleShot(0, caixa, [caixa] { SelecionaTexto(caixa); });
    }
    // The event is never consumed, so the window and the boxes still handle it as usual.
    return QObject::eventFilter(o, e);
}

std::optional<QString> ControlesRelatorio::periodo()
{
    // Only the digits of the masked text reach periodoDigitado, which gives no key unless the
    // digits form a valid bimester and year.
    const auto chave = periodoDigitado(SoNumeros(maskedText(txtBimReferencia)));
    if (!chave) {
        msgBox(QStringLiteral("Informe o Bimestre Referência!"));
        txtBimReferencia->setFocus();
    }
    return chave;
}

void ControlesRelatorio::defineSaida(Report &r) const
{
    if (optimpressora->isChecked()) {
        r.setDestination(ReportDestination::Printer);
        // The copy count is read only for the printer; the preview has no copies.
        r.setCopies(txtCopias->text().trimmed().toInt());
    } else {
        r.setDestination(ReportDestination::Preview);
    }
}

} // namespace kova
