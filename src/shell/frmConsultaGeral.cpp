/*
 * Shows one lookup table in a two-column grid of code and description, and returns the row the
 * user picks. A table's SQL name, whether it is filtered by bimester, and its code and description
 * column names come from the kConsultas list through consulta(). The constructor formats the grid,
 * fills it, and then widens the window to fit. OK or a double-click records the current row in
 * codigo, descricao and selecionado. ConsultaGeral opens the window modally and hands those three
 * strings back.
 */
#include "frmConsultaGeral.h"

#include "ListaConsulta.h"
#include "Database.h"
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
// One lookup table: the enum value callers pass, the table's SQL name, whether rows are filtered
// by BimReferencia, and the names of its code and description columns. The column names default to
// "Codigo" and "Descricao"; only Bancos overrides them.
struct Consulta {
    TabelaConsulta tabela;
    const char *nome;
    bool porBimestre;
    const char *codigo = "Codigo";
    const char *descricao = "Descricao";
};

// Only the three tabAnexo27 cargo, nivel-funcional and lotacao tables are kept per bimester, so
// only they are filtered by the reference bimester.
constexpr Consulta kConsultas[] = {
    {TabelaConsulta::Anexo13Modalidade, "tabAnexo13Modalidade", false},
    {TabelaConsulta::Anexo13BaseLegal, "tabAnexo13BaseLegal", false},
    {TabelaConsulta::Anexo20Adm, "tabAnexo20Adm", false},
    {TabelaConsulta::Anexo25BaseLegal, "tabAnexo25BaseLegal", false},
    {TabelaConsulta::Anexo27Cargo, "tabAnexo27Cargo", true},
    {TabelaConsulta::Anexo27NivelFuncional, "tabAnexo27NivelFuncional", true},
    {TabelaConsulta::Anexo27Lotacao, "tabAnexo27Lotacao", true},
    {TabelaConsulta::Anexo27FormaIngresso, "tabAnexo27FormaIngresso", false},
    {TabelaConsulta::Anexo27FormaAfastamento, "tabAnexo27FormaAfastamento", false},
    {TabelaConsulta::Anexo27GrauInstrucao, "tabAnexo27GrauInstrucao", false},
    {TabelaConsulta::Anexo27TipoCargo, "tabAnexo27TipoCargo", false},
    {TabelaConsulta::Bancos, "Bancos", false, "CodFebraban", "Banco"},
};

// Linear search of kConsultas. An enum value missing from the list gets the first entry, so the
// window then shows tabAnexo13Modalidade rather than failing.
const Consulta &consulta(TabelaConsulta t)
{
    for (const Consulta &c : kConsultas)
        if (c.tabela == t) return c;
    return kConsultas[0];
}

// Cells sort as people read them: accents and letter case aside, numbers by their value.
class ItemConsulta : public QTableWidgetItem {
public:
    explicit ItemConsulta(const QString &texto) : QTableWidgetItem(texto) {}
    bool operator<(const QTableWidgetItem &outro) const override
    {
        // Built once, on the first comparison, and shared by every item. Numeric mode sorts "9"
        // before "10", where a plain text comparison would put "10" first.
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

// Helpers for callers outside this window, all answered from the same kConsultas entry.
QString nomeTabelaConsulta(TabelaConsulta tabela) { return QString::fromLatin1(consulta(tabela).nome); }
bool tabelaPorBimestre(TabelaConsulta tabela) { return consulta(tabela).porBimestre; }
std::pair<QString, QString> colunasTabelaConsulta(TabelaConsulta tabela)
{
    const Consulta &c = consulta(tabela);
    return {QString::fromLatin1(c.codigo), QString::fromLatin1(c.descricao)};
}

// An empty bimReferencia turns the bimester filter off, even for tables kept per bimester.
frmConsultaGeral::frmConsultaGeral(TabelaConsulta tabela, const QString &bimReferencia, QWidget *parent)
    : QDialog(parent), m_tabela(tabela), m_bimReferencia(bimReferencia)
{
    setObjectName(QStringLiteral("frmConsultaGeral"));
    setWindowTitle(QStringLiteral("Consulta"));
    auto *layout = new QVBoxLayout(this);
    // The code and description columns are read-only. A row is selected as a whole, and only one
    // at a time.
    GridConsulta = criaControle<ComBuscaDigitada<QTableWidget>>(this, QStringLiteral("GridConsulta"));
    GridConsulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
    // The starting width is the two default column widths (1000 and 7000 twips) plus a fixed
    // margin; the column sizing below may widen it.
    resize(twips(1000 + 7000) + 80, 360);

    connect(cmdOk, &QPushButton::clicked, this, &frmConsultaGeral::cmdOk_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmConsultaGeral::cmdFechar_Click);
    // A double-click chooses the row just as OK does.
    connect(GridConsulta, &QTableWidget::cellDoubleClicked, this, [this] { cmdOk_Click(); });
    connect(GridConsulta->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmConsultaGeral::ordenaColuna);

    // Cleared first, so closing without a choice returns an empty selecionado.
    selecionado.clear();
    FormataGridEX(this);
    Formatagrid();
    PreencheGrid();
    // The widths are the least: a long description (a legal basis) is shown whole.
    GridConsulta->resizeColumnToContents(1);
    // Fitted to the longest description, but never narrower than the default 7000 twips.
    GridConsulta->setColumnWidth(1, std::max(twips(7000), GridConsulta->columnWidth(1)));
    alargaParaAsColunas(this, GridConsulta);
    CentralizaForm(this);
}

void frmConsultaGeral::Formatagrid()
{
    // clear() removes the headers as well as the items, so the labels are set again afterwards.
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
    const Consulta &c = consulta(m_tabela);
    // Tables not kept per bimester ignore m_bimReferencia. For example, Anexo27Cargo with an empty
    // reference lists every row.
    const bool filtra = c.porBimestre && !m_bimReferencia.isEmpty();
    const QString sql = withIdentifiers(filtra ? QStringLiteral("SELECT * FROM {0} WHERE BimReferencia = ?")
                                               : QStringLiteral("SELECT * FROM {0}"),
                                        {QString::fromLatin1(c.nome)});
    // The grid takes the query's first two columns, whatever their names, as code and description.
    SqlQuery q(dbOrgao(), sql);
    const bool ok = filtra ? q.exec({m_bimReferencia}) : q.exec();
    if (!ok) {
        MostraErro(QStringLiteral("Erro na Exibição dos Dados"));
        return;
    }
    while (q.next()) {
        const int r = GridConsulta->rowCount();
        GridConsulta->insertRow(r);
        GridConsulta->setItem(r, 0, new ItemConsulta(q.text(0)));
        GridConsulta->setItem(r, 1, new ItemConsulta(q.text(1)));
    }
    // Selecting the first row lets Enter or OK pick it straight away.
    if (GridConsulta->rowCount() > 0) GridConsulta->setCurrentCell(0, 0);
}

// Does nothing when no row is current, which is always the case for an empty table, so the dialog
// stays open.
void frmConsultaGeral::cmdOk_Click()
{
    const int r = GridConsulta->currentRow();
    if (r < 0 || r >= GridConsulta->rowCount()) return;
    codigo = GridConsulta->item(r, 0)->text();
    descricao = GridConsulta->item(r, 1)->text();
    // For example, code "001" and description "Banco" give "001-Banco".
    selecionado = codigo + u'-' + descricao;
    accept();
}

void frmConsultaGeral::cmdFechar_Click() { reject(); }

// A second click on a column sorted ascending sorts it descending. Any other click, including a
// third on the same column, sorts ascending.
void frmConsultaGeral::ordenaColuna(int coluna)
{
    if (coluna < 0 || coluna >= GridConsulta->columnCount()) return;
    const bool ascendente = coluna == m_colunaOrdem && m_ordem == Qt::AscendingOrder;
    m_colunaOrdem = coluna;
    m_ordem = ascendente ? Qt::DescendingOrder : Qt::AscendingOrder;
    GridConsulta->sortItems(coluna, m_ordem);
    GridConsulta->horizontalHeader()->setSortIndicatorShown(true);
    GridConsulta->horizontalHeader()->setSortIndicator(coluna, m_ordem);
}

EscolhaConsulta ConsultaGeral(TabelaConsulta tabela, const QString &titulo, const QString &bimReferencia, QWidget *parent)
{
    // The window lives on the stack, so its fields are read after runModal returns and before it
    // is destroyed.
    frmConsultaGeral janela(tabela, bimReferencia, parent);
    if (!titulo.isEmpty()) janela.setWindowTitle(titulo);
    runModal(janela);
    return {janela.selecionado, janela.codigo, janela.descricao};
}

} // namespace kova
