/*
 * A fixed-size dialog around the shared report controls. "&Ok" reads the period, keeps it in
 * m_chave and builds a Report on the body's database. SelecionaRelatorio then chooses the annex
 * from the window caption and prepares the report with a context that includes m_chave. The
 * controls' output choice is applied, and the report is run.
 */
#include "frmRelatorios.h"

#include "ControlesRelatorio.h"
#include "Database.h"
#include "Desktop.h"
#include "Relatorios.h"
#include "Report.h"
#include "Rotinas.h"
#include "State.h"

#include <QPushButton>

namespace kova {

frmRelatorios::frmRelatorios(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRelatorios"));
    setWindowTitle(QStringLiteral("Relatório"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_controles = new ControlesRelatorio(this);
    connect(m_controles->cmdOk, &QPushButton::clicked, this, &frmRelatorios::cmdOk_Click);
    connect(m_controles->cmdFechar, &QPushButton::clicked, this, &QDialog::reject);
    CentralizaForm(this);
}

bool frmRelatorios::SelecionaRelatorio(Report &r)
{
    // A caption with no matching annex returns false without showing any message.
    const auto relatorio = relatorioDoTitulo(windowTitle());
    if (!relatorio) return false; // a caption outside the table selects nothing
    const ContextoRelatorio contexto{dbOrgao(), gCodigoOrgao, gDescricaoOrgao, m_chave};
    switch (montaRelatorioAnexo(r, *relatorio, arquivoOrgao(modeloDoRelatorio(*relatorio, TipoMenuOrgao())), contexto)) {
    case FalhaRelatorio::Nenhuma:
        return true;
    // A failed preparation of the work table shows its own described failure, not the generic one,
    // and prints nothing.
    case FalhaRelatorio::Preparo:
        MostraFalhaDescricao(MsgIcon::Critical);
        return false;
    case FalhaRelatorio::Modelo:
        break;
    }
    MostraErro(QStringLiteral("Erro ao Gerar Relatório."));
    return false;
}

void frmRelatorios::cmdOk_Click()
{
    const auto chave = m_controles->periodo();
    if (!chave) return;
    // This must be set before SelecionaRelatorio, because the context built there reads m_chave.
    // An invalid period returns above and leaves the previous key in place.
    m_chave = *chave;
    WaitCursor espera;
    Report r(dbOrgao());
    if (!SelecionaRelatorio(r)) return;
    m_controles->defineSaida(r);
    if (!r.run()) MostraErro(QStringLiteral("Erro ao Gerar Relatório."));
}

} // namespace kova
