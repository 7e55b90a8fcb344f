#include "frmRelAnexo1R.h"

#include "ControlesRelatorio.h"
#include "Database.h"
#include "Desktop.h"
#include "Relatorios.h"
#include "ReportEngine.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QGroupBox>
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
    connect(m_controles->cmdFechar, &QPushButton::clicked, this, &QWidget::close);
    CentralizaForm(this);
}

void frmRelAnexo1R::cmdOk_Click()
{
    const auto chave = m_controles->periodo();
    if (!chave) return;
    WaitCursor espera;
    // The work table is refilled for both models; when that fails nothing is printed.
    if (!PreparaReceitaSTN(dbOrgao(), *chave)) {
        MostraFalhaDescricao(MsgIcon::Critical);
        return;
    }
    const bool sintetico = OptSintetico->isChecked();
    Report r(dbOrgao());
    SubtotaisReceita s;
    bool ok = r.open(arquivoOrgao(sintetico ? QStringLiteral("Anexo1R_PadraoSTN.rpt") : QStringLiteral("Anexo1R.rpt"))) &&
              (sintetico || r.select(QStringLiteral("BimReferencia"), *chave)) && m_controles->preparaSaida(r, *chave) &&
              CalculaSubtotaisReceita(dbOrgao(), *chave, &s);
    const QList<QPair<const char *, Money>> subtotais = {
        {"for_SubTotal_ValorPrevistoInicial", s.previstoInicial},
        {"for_SubTotal_ValorPrevistoAtualizado", s.previstoAtualizado},
        {"for_SubTotal_ValorRealizadoBimestre", s.realizadoBimestre},
        {"for_SubTotal_ValorRealizadoExercicio", s.realizadoExercicio},
        {"for_SubTotal_SaldoaRealizar", s.saldoARealizar},
    };
    for (const auto &f : subtotais)
        if (ok) ok = r.setFormula(QString::fromLatin1(f.first), f.second.format(2, true));
    if (!ok || !r.run()) MostraErro(QStringLiteral("Erro ao Gerar Relatório."));
}

} // namespace kova
