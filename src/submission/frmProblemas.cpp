/*
 * Keeps a list of problems and a three-column grid (the annex or annexes, the description and how
 * to solve it) in step. Each problem is appended to both, so grid row r always shows
 * m_problemas[r]. Printing stores that list with GravaProblemas in the body's database, then opens
 * "problemas.rpt" on the same database with the reference period and the body's description as
 * formulas, and shows it as a preview.
 */
#include "frmProblemas.h"

#include "Database.h"
#include "Desktop.h"
#include "Report.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kova {

frmProblemas::frmProblemas(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProblemas"));
    setWindowTitle(QStringLiteral("Inconsistências na geração de disquete"));
    m_grid = criaControle<QTableWidget>(this, QStringLiteral("grid"), 0, 3);
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Problema no(s) Anexo(s)"), QStringLiteral("Descrição do Problema"), QStringLiteral("Como resolvê-lo")});
    // setHorizontalHeaderLabels has just created the three header items, so they exist to be
    // coloured. The bound 3 matches the column count given to criaControle.
    for (int c = 0; c < 3; ++c) m_grid->horizontalHeaderItem(c)->setBackground(QColor(0xFF, 0xFF, 0x80));
    m_grid->setColumnWidth(0, twips(2500));
    m_grid->setColumnWidth(1, twips(5000));
    m_grid->setColumnWidth(2, twips(3400));
    m_grid->verticalHeader()->hide();
    listaSoDeLeitura(m_grid);
    m_grid->setWordWrap(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto *imprimir = criaBotao(this, QStringLiteral("cmdOk"), QStringLiteral("&Imprimir"));
    auto *fechar = criaBotao(this, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    imprimir->setDefault(true);
    connect(imprimir, &QPushButton::clicked, this, [this] { ImprimeProblemas(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(imprimir);
    botoes->addWidget(fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(botoes);
    // The width follows the three column widths above, plus 40 for the frame, so all three columns
    // show without a horizontal scroll.
    resize(twips(2500 + 5000 + 3400) + 40, 420);
    CentralizaForm(this);
}

// Rows go at the end in the order they are added, and a repeated problem becomes a second row.
// m_problemas grows in the same order, which is what ImprimeProblemas stores and prints.
void frmProblemas::AdicionaProblema(const Problema &p)
{
    m_problemas.append(p);
    const int r = m_grid->rowCount();
    m_grid->insertRow(r);
    m_grid->setItem(r, 0, new QTableWidgetItem(p.anexo));
    m_grid->setItem(r, 1, new QTableWidgetItem(p.descricao));
    m_grid->setItem(r, 2, new QTableWidgetItem(p.solucao));
}

void frmProblemas::AdicionaProblemas(const ListaProblemas &problemas)
{
    // Repaints stay off while a batch is added. Row heights are fitted to the wrapped text once,
    // after the last row. An empty list adds nothing.
    m_grid->setUpdatesEnabled(false);
    for (const Problema &p : problemas) AdicionaProblema(p);
    m_grid->setUpdatesEnabled(true);
    m_grid->resizeRowsToContents();
}

// Steps run in order: store, open the template, set both formulas, run. The first step that fails
// skips the rest, shows the same single error and returns false.
bool frmProblemas::ImprimeProblemas()
{
    WaitCursor espera;
    bool ok = GravaProblemas(dbOrgao(), m_problemas);
    if (ok) {
        Report relatorio(dbOrgao());
        // The chained && stops at the first false, so a template that does not open sets no
        // formula.
        ok = relatorio.open(arquivoOrgao(QStringLiteral("problemas.rpt"))) &&
             relatorio.setFormula(QStringLiteral("for_periodo"), FormataPeriodo(gBimReferencia)) &&
             relatorio.setFormula(QStringLiteral("for_orgao"), gDescricaoOrgao);
        if (ok) {
            relatorio.setDestination(ReportDestination::Preview);
            ok = relatorio.run();
        }
    }
    if (!ok) MostraErro(QStringLiteral("Erro ao Imprimir Problemas."));
    return ok;
}

} // namespace kova
