/*
 * A modal lookup dialog that lists the code and description pairs of a query table for a reference
 * bimester in a two-column read-only grid and hands back the row chosen. The constructor builds
 * the grid and buttons, formats the columns, fills them from linhasConsulta and widens the window
 * to fit. OK, a double click or Enter on the default button take the current row into codigo,
 * descricao and selecionado and accept the dialog. Clicking a column header sorts by that column.
 * ConsultaGeral runs the dialog and returns those three fields; selecionado stays empty unless a
 * row was chosen.
 */
#include "frmConsultaGeral.h"

#include "ListaConsulta.h"
#include "Desktop.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kova {

namespace {
// Cells sort as people read them: accents and letter case aside, numbers by their value.
class ItemConsulta : public QTableWidgetItem {
public:
    explicit ItemConsulta(const QString &texto) : QTableWidgetItem(texto) {}
    // The collator is built once for all items; numeric mode puts "2" before "10", where plain
    // text order would reverse them, and letter case is ignored.
    bool operator<(const QTableWidgetItem &outro) const override
    {
        static const QCollator collator = [] {
            QCollator c{QLocale(QLocale::Portuguese, QLocale::Brazil)};
            c.setNumericMode(true);
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }();
        return collator.compare(text(), outro.text()) < 0;
    }
};
} // namespace

frmConsultaGeral::frmConsultaGeral(TabelaConsulta tabela, const QString &bimReferencia, QWidget *parent)
    : QDialog(parent), m_tabela(tabela), m_bimReferencia(bimReferencia)
{
    setObjectName(QStringLiteral("frmConsultaGeral"));
    setWindowTitle(QStringLiteral("Consulta"));
    auto *layout = new QVBoxLayout(this);
    GridConsulta = criaControle<ComBuscaDigitada<QTableWidget>>(this, QStringLiteral("GridConsulta"));
    listaSoDeLeitura(GridConsulta);
    GridConsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridConsulta->setSelectionMode(QAbstractItemView::SingleSelection);
    GridConsulta->verticalHeader()->setVisible(true);
    GridConsulta->verticalHeader()->setDefaultSectionSize(20);
    GridConsulta->horizontalHeader()->setSectionsClickable(true);
    layout->addWidget(GridConsulta);
    auto *botoes = new QHBoxLayout;
    cmdOk = criaBotao(this, QStringLiteral("cmdOk"), QStringLiteral("&OK"));
    cmdFechar = criaBotao(this, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    cmdOk->setDefault(true);
    botoes->addStretch();
    botoes->addWidget(cmdOk);
    botoes->addWidget(cmdFechar);
    layout->addLayout(botoes);
    resize(twips(1000 + 7000) + 80, 360);

    connect(cmdOk, &QPushButton::clicked, this, &frmConsultaGeral::cmdOk_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmConsultaGeral::cmdFechar_Click);
    connect(GridConsulta, &QTableWidget::cellDoubleClicked, this, [this] { cmdOk_Click(); });
    connect(GridConsulta->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmConsultaGeral::ordenaColuna);

    // Cleared before anything else, so a dialog closed with Fechar or the window's close returns
    // an empty choice.
    selecionado.clear();
    FormataGridEX(this);
    Formatagrid();
    PreencheGrid();
    // The widths are the least: a long description (a legal basis) is shown whole.
    GridConsulta->resizeColumnToContents(1);
    // The description column grows to its longest text but never shrinks below its 7000-twip
    // design width.
    GridConsulta->setColumnWidth(1, std::max(twips(7000), GridConsulta->columnWidth(1)));
    alargaParaAsColunas(this, GridConsulta);
    CentralizaForm(this);
}

void frmConsultaGeral::Formatagrid()
{
    GridConsulta->clear();
    GridConsulta->setColumnCount(2);
    GridConsulta->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição")});
    GridConsulta->setColumnWidth(0, twips(1000));
    GridConsulta->setColumnWidth(1, twips(7000));
    GridConsulta->setRowCount(0);
}

void frmConsultaGeral::PreencheGrid()
{
    WaitCursor ampulheta;
    // An unset result means the read failed: the error is shown and the grid stays empty. An empty
    // list is no error, just a grid with no rows.
    const std::optional<QList<QPair<QString, QString>>> linhas = linhasConsulta(dbOrgao(), m_tabela, m_bimReferencia);
    if (!linhas) {
        MostraErro(QStringLiteral("Erro na Exibição dos Dados"));
        return;
    }
    for (const auto &[codigoLido, descricaoLida] : *linhas) {
        const int r = GridConsulta->rowCount();
        GridConsulta->insertRow(r);
        GridConsulta->setItem(r, 0, new ItemConsulta(codigoLido));
        GridConsulta->setItem(r, 1, new ItemConsulta(descricaoLida));
    }
    // The first row is made current, so OK works at once without a click.
    if (GridConsulta->rowCount() > 0) GridConsulta->setCurrentCell(0, 0);
}

void frmConsultaGeral::cmdOk_Click()
{
    const int r = GridConsulta->currentRow();
    // With no current row (an empty grid) OK does nothing and the dialog stays open.
    if (r < 0 || r >= GridConsulta->rowCount()) return;
    codigo = GridConsulta->item(r, 0)->text();
    descricao = GridConsulta->item(r, 1)->text();
    // A code "12" with description "Saúde" gives "12-Saúde".
    selecionado = codigo + u'-' + descricao;
    accept();
}

void frmConsultaGeral::cmdFechar_Click() { reject(); }

void frmConsultaGeral::ordenaColuna(int coluna)
{
    if (coluna < 0 || coluna >= GridConsulta->columnCount()) return;
    // Only a second click on the column already sorted ascending turns it descending; any other
    // click sorts ascending. Clicking column 1 three times gives ascending, descending, ascending;
    // a click on another column starts it ascending again.
    const bool ascendente = coluna == m_colunaOrdem && m_ordem == Qt::AscendingOrder;
    m_colunaOrdem = coluna;
    m_ordem = ascendente ? Qt::DescendingOrder : Qt::AscendingOrder;
    GridConsulta->sortItems(coluna, m_ordem);
    GridConsulta->horizontalHeader()->setSortIndicatorShown(true);
    GridConsulta->horizontalHeader()->setSortIndicator(coluna, m_ordem);
}

EscolhaConsulta ConsultaGeral(TabelaConsulta tabela, const QString &titulo, const QString &bimReferencia, QWidget *parent)
{
    frmConsultaGeral janela(tabela, bimReferencia, parent);
    if (!titulo.isEmpty()) janela.setWindowTitle(titulo);
    runModal(janela);
    // The fields are read after runModal returns, while the dialog is still in scope.
    return {janela.selecionado, janela.codigo, janela.descricao};
}

} // namespace kova
