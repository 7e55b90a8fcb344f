/*
 * Shows a fixed-size dialog listing the annexes due in the bimester, with their obligation
 * wording, under the organ and bimester labels; when gBimestre is empty, a message replaces the
 * labels. The constructor loads the period, fills the list, chooses which labels show, then sizes
 * the window to the content and centres it. Ok closes the dialog and refreshes the main window's
 * title.
 */
#include "frmAnexosdoBim.h"

#include "Database.h"
#include "Desktop.h"
#include "Principal.h"
#include "Rotinas.h"
#include "Startup.h"
#include "State.h"
#include "Ui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kova {

QString tituloPrincipal()
{
    // cmdOk_Click reapplies this title once the dialog closes.
    return QStringLiteral("KOVA Coleta 2004 - R") + QString::number(kRevisao) + QStringLiteral(" - ") + gDescricaoOrgao +
           QStringLiteral(" - ") + FormataPeriodo(gBimReferencia);
}

frmAnexosdoBim::frmAnexosdoBim(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAnexosdoBim"));
    setWindowTitle(QStringLiteral("Anexos Obrigatórios no Bimestre"));
    auto *layout = new QVBoxLayout(this);
    lblorgao = criaControle<QLabel>(this, QStringLiteral("lblorgao"));
    lblbimestre = criaControle<QLabel>(this, QStringLiteral("lblbimestre"));
    lblmensagem = criaControle<QLabel>(this, QStringLiteral("lblmensagem"));
    lblorgao->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lblmensagem->setWordWrap(true);
    grd = criaControle<QTableWidget>(this, QStringLiteral("grd"));
    listaSoDeLeitura(grd);
    grd->verticalHeader()->setVisible(false);
    grd->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(lblorgao);
    layout->addWidget(lblbimestre);
    layout->addWidget(lblmensagem);
    layout->addWidget(grd, 0, Qt::AlignLeft);
    auto *botoes = new QHBoxLayout;
    auto *ok = criaBotao(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    ok->setDefault(true);
    botoes->addStretch();
    botoes->addWidget(ok);
    layout->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, &frmAnexosdoBim::cmdOk_Click);

    // This runs before the labels read gBimestre and gBimReferencia.
    CarregaPeriodo();
    PreencheLista();
    if (!gBimestre.isEmpty()) {
        lblorgao->setText(gDescricaoOrgao.trimmed());
        // toInt drops leading zeros, e.g. "03" shows as "3º", and the year is the first four
        // characters of gBimReferencia.
        lblbimestre->setText(QString::number(gBimestre.toInt()) + QStringLiteral("º bimestre do ano ") +
                             gBimReferencia.left(4));
        lblmensagem->hide();
    } else {
        lblmensagem->setText(QStringLiteral("     ") + kSemMovimentoAberto);
        lblorgao->hide();
        lblbimestre->hide();
    }
    // Sizing comes after the labels are shown or hidden, since hidden labels change the layout's
    // height.
    ajustaTamanho();
    CentralizaForm(this);
}

void frmAnexosdoBim::ajustaTamanho()
{
    // The list is as tall as its rows (a title that wraps gets the lines it needs), so that every
    // due annex shows without scrolling; the window fits the free area of the screen, and only
    // there the list scrolls.
    grd->resizeRowsToContents();
    int lista = grd->horizontalHeader()->sizeHint().height() + 2 * grd->frameWidth();
    for (int r = 0; r < grd->rowCount(); ++r) lista += grd->rowHeight(r);
    const int colunas = grd->columnWidth(0) + grd->columnWidth(1) + 2 * grd->frameWidth();
    const QMargins margens = layout()->contentsMargins();
    const auto tamanho = [&](int larguraLista, int alturaLista) {
        grd->setFixedSize(larguraLista, alturaLista);
        layout()->activate();
        // The window is never narrower than both fixed column widths plus 40 pixels, even when the
        // list is hidden; heightForWidth lets the word-wrapped message get its lines.
        const int largura = std::max(twips(6500 + 2800) + 40, larguraLista + margens.left() + margens.right());
        return QSize(largura, hasHeightForWidth() ? heightForWidth(largura) : sizeHint().height());
    };
    QSize janela = tamanho(colunas, lista);
    // E.g. a window 900 pixels tall where only 700 fit gives excesso 200: the list loses 200
    // pixels and widens by a scrollbar's width so the bar does not cover the columns. A hidden
    // list cannot absorb the excess, so then the size is kept.
    const int excesso = janela.height() - janelaNaTelaDeTrabalho(janela).height();
    if (excesso > 0 && grd->isVisibleTo(this))
        janela = tamanho(colunas + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grd), lista - excesso);
    setFixedSize(janela);
}

void frmAnexosdoBim::PreencheLista()
{
    CarregaAnexosObrigatorios();
    grd->clear();
    grd->setColumnCount(2);
    grd->setRowCount(0);
    grd->setHorizontalHeaderLabels({QStringLiteral("Anexo"), QStringLiteral("Obrigatoriedade")});
    const std::optional<QList<AnexoDevido>> devidos = AnexosDevidos();
    // On failure the error is shown and the loop runs over an empty list, so the grid ends up
    // hidden.
    if (!devidos) MostraErro(kErroCarregarLista);
    // Annexes in these slots get the conditional wording.
    static const QList<int> seOcorreu = {9, 13, 14, 16, 20, 21, 23, 25};
    for (const AnexoDevido &a : devidos.value_or(QList<AnexoDevido>())) {
        const int r = grd->rowCount();
        grd->insertRow(r);
        grd->setItem(r, 0, new QTableWidgetItem(a.descricao));
        grd->setItem(r, 1, new QTableWidgetItem(seOcorreu.contains(a.slot) ? QStringLiteral("Obrigatório (se ocorreu no período)")
                                                                          : QStringLiteral("Obrigatório")));
    }
    // An empty list is hidden rather than shown as a bare header.
    grd->setVisible(grd->rowCount() > 0);
    grd->setColumnWidth(0, twips(6500));
    grd->setColumnWidth(1, twips(2800));
}

void frmAnexosdoBim::cmdOk_Click()
{
    accept();
    // The title is updated only when a main window exists.
    if (JanelaPrincipal *p = janelaPrincipal()) p->widget()->setWindowTitle(tituloPrincipal());
}

} // namespace kova
