#include "frmRelAnexo1R.h"

#include "ControlesRelatorio.h"
#include "Database.h"
#include "Desktop.h"
#include "Relatorios.h"
#include "Report.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kova {

frmRelAnexo1R::frmRelAnexo1R(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRelAnexo1R"));
    setWindowTitle(QStringLiteral("Relatório do Anexo I (Receita)"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *modelo = new QGroupBox(QStringLiteral("Modelo do Relatório:"), this);
    OptSintetico = criaControle<QRadioButton>(modelo, QStringLiteral("OptSintetico"), QStringLiteral("&Sintético (STN)"));
    OptAnalitico = criaControle<QRadioButton>(modelo, QStringLiteral("OptAnalitico"), QStringLiteral("&Analítico (VKT/QZ)"));
    OptSintetico->setChecked(true);
    auto *l = new QVBoxLayout(modelo);
    l->addWidget(OptSintetico);
    l->addWidget(OptAnalitico);
    m_controles = new ControlesRelatorio(this, modelo);
    connect(m_controles->cmdOk, &QPushButton::clicked, this, &frmRelAnexo1R::cmdOk_Click);
    // Inside the main window the frame is what closes; closing only this widget left an empty frame.
    connect(m_controles->cmdFechar, &QPushButton::clicked, this, [this] {
        if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget())) moldura->close();
        else close();
    });
    m_controles->txtBimReferencia->setFocus();
}

void frmRelAnexo1R::showEvent(QShowEvent *e)
{
    // A fixed window: inside the main window its frame has no maximise or minimise button and
    // stays at its own size even when another child window is maximised.
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        moldura->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        if (moldura->isMaximized()) moldura->showNormal();
        moldura->adjustSize();
    }
    QWidget::showEvent(e);
    CentralizaForm(this);
    m_controles->txtBimReferencia->setFocus();
}

void frmRelAnexo1R::cmdOk_Click()
{
    const auto chave = m_controles->periodo();
    if (!chave) return;
    WaitCursor espera;
    const bool sintetico = OptSintetico->isChecked();
    Report r(dbOrgao());
    const ContextoRelatorio contexto{dbOrgao(), gCodigoOrgao, gDescricaoOrgao, *chave};
    switch (montaRelatorioReceita(r, sintetico, arquivoOrgao(modeloReceita(sintetico)), contexto)) {
    case FalhaRelatorio::Preparo: // the work table could not be refilled: nothing is printed
        MostraFalhaDescricao(MsgIcon::Critical);
        return;
    case FalhaRelatorio::Modelo:
        MostraErro(QStringLiteral("Erro ao Gerar Relatório."));
        return;
    case FalhaRelatorio::Nenhuma:
        break;
    }
    m_controles->defineSaida(r);
    if (!r.run()) MostraErro(QStringLiteral("Erro ao Gerar Relatório."));
}

} // namespace kova
