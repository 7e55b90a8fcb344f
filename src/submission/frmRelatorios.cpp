#include "frmRelatorios.h"

#include "ControlesRelatorio.h"
#include "Database.h"
#include "Desktop.h"
#include "Relatorios.h"
#include "ReportEngine.h"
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
    const auto relatorio = relatorioDoTitulo(windowTitle());
    if (!relatorio) return false; // a caption outside the table selects nothing
    if (!r.open(arquivoOrgao(modeloDoRelatorio(*relatorio, TipoMenuOrgao())))) {
        MostraErro(QStringLiteral("Erro ao Gerar Relatório."));
        return false;
    }
    if (!relatorio->tabela.isEmpty()) r.select(QStringLiteral("BimReferencia"), m_chave);

    // A failed preparation leaves the work table as it was and runs no report.
    bool preparado = true;
    switch (relatorio->preparo) {
    case PreparoRelatorio::Anexo03:
        preparado = PreparaAnexo03(dbOrgao(), gCodigoOrgao, m_chave);
        break;
    case PreparoRelatorio::Anexo22b:
        preparado = PreparaAnexo22b(dbOrgao(), m_chave);
        break;
    case PreparoRelatorio::Nenhum:
        break;
    }
    if (!preparado) {
        MostraFalhaDescricao(MsgIcon::Critical);
        return false;
    }

    bool ok = true;
    if (relatorio->preparo == PreparoRelatorio::Anexo03) {
        const QStringList meses = mesesAnexo03(m_chave);
        for (int k = 1; ok && k <= 12; ++k)
            ok = r.setFormula(QStringLiteral("for_m%1").arg(k), meses[k - 1].left(2) + u'/' + meses[k - 1].mid(2));
    }
    if (ok && r.reportTemplate().declaresFormula(QStringLiteral("for_bimreferencia")))
        ok = r.setFormula(QStringLiteral("for_bimreferencia"), m_chave);
    if (!ok) MostraErro(QStringLiteral("Erro ao Gerar Relatório."));
    return ok;
}

void frmRelatorios::cmdOk_Click()
{
    const auto chave = m_controles->periodo();
    if (!chave) return;
    m_chave = *chave;
    WaitCursor espera;
    Report r(dbOrgao());
    if (!SelecionaRelatorio(r)) return;
    if (!m_controles->preparaSaida(r, m_chave) || !r.run()) {
        MostraErro(QStringLiteral("Erro ao Gerar Relatório."));
    }
}

} // namespace kova
