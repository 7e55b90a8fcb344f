#include "frmAnexosdoBim.h"

#include "Database.h"
#include "Principal.h"
#include "Rotinas.h"
#include "Startup.h"
#include "State.h"
#include "Ui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kova {

QString tituloPrincipal()
{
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
    grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd->verticalHeader()->setVisible(false);
    grd->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(lblorgao);
    layout->addWidget(lblbimestre);
    layout->addWidget(lblmensagem);
    // The list takes the window's height; without one (nothing due, or the list could not be
    // made) the labels stay at the top instead of spreading over it.
    layout->addWidget(grd, 1);
    layout->addStretch();
    auto *botoes = new QHBoxLayout;
    auto *ok = criaBotao(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    ok->setDefault(true);
    botoes->addStretch();
    botoes->addWidget(ok);
    layout->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, &frmAnexosdoBim::cmdOk_Click);

    CarregaPeriodo();
    PreencheLista();
    if (!gBimestre.isEmpty()) {
        lblorgao->setText(gDescricaoOrgao.trimmed());
        lblbimestre->setText(QString::number(gBimestre.toInt()) + QStringLiteral("º bimestre do ano ") +
                             gBimReferencia.left(4));
        lblmensagem->hide();
    } else {
        lblmensagem->setText(QStringLiteral("     ") + kSemMovimentoAberto);
        lblorgao->hide();
        lblbimestre->hide();
    }
    resize(twips(6500 + 2800) + 40, 460);
    CentralizaForm(this);
}

void frmAnexosdoBim::PreencheLista()
{
    CarregaAnexosObrigatorios();
    grd->clear();
    grd->setColumnCount(2);
    grd->setRowCount(0);
    grd->setHorizontalHeaderLabels({QStringLiteral("Anexo"), QStringLiteral("Obrigatoriedade")});
    const std::optional<QList<AnexoDevido>> devidos = AnexosDevidos();
    if (!devidos) MostraErro(kErroCarregarLista);
    static const QList<int> seOcorreu = {9, 13, 14, 16, 20, 21, 23, 25};
    for (const AnexoDevido &a : devidos.value_or(QList<AnexoDevido>())) {
        const int r = grd->rowCount();
        grd->insertRow(r);
        grd->setItem(r, 0, new QTableWidgetItem(a.descricao));
        grd->setItem(r, 1, new QTableWidgetItem(seOcorreu.contains(a.slot) ? QStringLiteral("Obrigatório (se ocorreu no período)")
                                                                          : QStringLiteral("Obrigatório")));
    }
    grd->setVisible(grd->rowCount() > 0);
    grd->setColumnWidth(0, twips(6500));
    grd->setColumnWidth(1, twips(2800));
}

void frmAnexosdoBim::cmdOk_Click()
{
    accept();
    if (JanelaPrincipal *p = janelaPrincipal()) p->widget()->setWindowTitle(tituloPrincipal());
}

} // namespace kova
