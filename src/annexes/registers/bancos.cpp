/*
 * Builds the bank picker as a dialog: two filter boxes and a query button above a read-only list
 * where one row is selected at a time, with Ok and close buttons below. The constructor lays out
 * the widgets, routes Enter through eventFilter, and fills the list with no filter. Each query
 * replaces m_bancos and the grid rows together, so a grid row index is always an index into
 * m_bancos. cmdOk_Click copies the current row into the public fields before accepting, and
 * EscolheBanco reads codigo once the modal run ends.
 */
#include "bancos.h"

#include "Desktop.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kova {

bancos::bancos(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("bancos"));
    setWindowTitle(QStringLiteral("Bancos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *filtros = new QGridLayout;
    txtBanco = criaControle<QLineEdit>(this, QStringLiteral("txtBanco"));
    txtBanco->setMaxLength(100);
    txtCodigo = criaControle<QLineEdit>(this, QStringLiteral("txtCodigo"));
    // A bank code has at most three characters.
    txtCodigo->setMaxLength(3);
    txtCodigo->setMaximumWidth(80);
    filtros->addWidget(criaRotulo(this, QStringLiteral("Banco:"), txtBanco), 0, 0);
    filtros->addWidget(txtBanco, 0, 1);
    filtros->addWidget(criaRotulo(this, QStringLiteral("Código:"), txtCodigo), 0, 2);
    filtros->addWidget(txtCodigo, 0, 3);
    cmdConsultar = criaBotao(this, QStringLiteral("cmdConsultar"), QStringLiteral("&Consultar"));
    filtros->addWidget(cmdConsultar, 0, 4);
    filtros->setColumnStretch(1, 1);
    layout->addLayout(filtros);
    layout->addWidget(new QLabel(QStringLiteral("Para filtrar as informações pressione ENTER ou o botão CONSULTAR"), this));

    GridBancos = criaControle<QTableWidget>(this, QStringLiteral("GridBancos"));
    listaSoDeLeitura(GridBancos);
    GridBancos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridBancos->setSelectionMode(QAbstractItemView::SingleSelection);
    GridBancos->verticalHeader()->setDefaultSectionSize(20);
    layout->addWidget(GridBancos, 1);

    auto *botoes = new QHBoxLayout;
    cmdOk = criaBotao(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    cmdFechar = criaBotao(this, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    botoes->addStretch();
    botoes->addWidget(cmdOk);
    botoes->addWidget(cmdFechar);
    layout->addLayout(botoes);
    // Enter in a filter box runs the query; no button takes it as the default.
    for (QPushButton *b : {cmdConsultar, cmdOk, cmdFechar}) b->setAutoDefault(false);
    // The dialog watches the keys of both boxes and of the list, so eventFilter can turn Enter
    // into a query or a choice.
    txtBanco->installEventFilter(this);
    txtCodigo->installEventFilter(this);
    GridBancos->installEventFilter(this);

    connect(cmdConsultar, &QPushButton::clicked, this, &bancos::cmdConsultar_Click);
    connect(cmdOk, &QPushButton::clicked, this, &bancos::cmdOk_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &bancos::cmdFechar_Click);
    // A double click acts on the current row, as Ok does.
    connect(GridBancos, &QTableWidget::cellDoubleClicked, this, [this] { cmdOk_Click(); });

    // The width is the two column widths set in Formatagrid (1000 and 7600 twips) plus 80 for the
    // margins; the height is fixed at 420.
    setFixedSize(twips(1000 + 7600) + 80, 420);
    FormataGridEX(this);
    // Formatagrid must run before PreencheGrid, because it sets up the two columns that the rows
    // fill; the first fill uses empty filters.
    Formatagrid();
    PreencheGrid();
    CentralizaForm(this);
}

void bancos::Formatagrid()
{
    // clear() also drops the header labels, so they are set again here.
    GridBancos->clear();
    GridBancos->setColumnCount(2);
    GridBancos->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Banco")});
    GridBancos->setColumnWidth(0, twips(1000));
    GridBancos->setColumnWidth(1, twips(7600));
    GridBancos->setRowCount(0);
    m_bancos.clear();
}

bool bancos::PreencheGrid(const QString &filtroCodigo, const QString &filtroBanco)
{
    WaitCursor ampulheta;
    const std::optional<QList<anexo26::Banco>> lista = anexo26::consultaBancos(dbOrgao(), filtroCodigo, filtroBanco);
    // The old rows and list are emptied before the result is checked, so a failed query leaves an
    // empty list and not the previous result.
    GridBancos->setRowCount(0);
    m_bancos.clear();
    if (!lista) {
        MostraErro(QStringLiteral("Erro na Exibição dos Dados"));
        return false;
    }
    m_bancos = *lista;
    GridBancos->setRowCount(int(m_bancos.size()));
    for (int r = 0; r < m_bancos.size(); ++r) {
        auto *c = new QTableWidgetItem(m_bancos[r].codigo);
        c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridBancos->setItem(r, 0, c);
        GridBancos->setItem(r, 1, new QTableWidgetItem(m_bancos[r].nome));
    }
    // Making the first row current lets Ok or Enter take it straight after a query.
    if (!m_bancos.isEmpty()) GridBancos->setCurrentCell(0, 0);
    return true;
}

void bancos::cmdConsultar_Click()
{
    // A search that finds nothing says so, rather than leaving an empty list without a word.
    if (PreencheGrid(txtCodigo->text(), txtBanco->text()) && m_bancos.isEmpty())
        MostraMensagem(QStringLiteral("Nenhum banco encontrado com o filtro informado."));
}

void bancos::cmdOk_Click()
{
    // With no current row (-1), for example after a query that found nothing, the dialog stays
    // open and nothing is chosen.
    const int r = GridBancos->currentRow();
    if (r < 0 || r >= m_bancos.size()) return;
    codigo = m_bancos[r].codigo;
    selecionado = m_bancos[r].descricao();
    accept();
}

void bancos::cmdFechar_Click() { reject(); }

bool bancos::eventFilter(QObject *o, QEvent *e)
{
    if ((o == txtBanco || o == txtCodigo || o == GridBancos) && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Enter in the list chooses its current bank, as a double click does.
            if (o == GridBancos) cmdOk_Click();
            else cmdConsultar_Click();
            // Returning true consumes Enter, so no other handler sees it.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

QString EscolheBanco(QWidget *parent)
{
    // The dialog lives on the stack, and codigo stays empty unless cmdOk_Click ran, because only
    // that method sets it.
    bancos janela(parent);
    runModal(janela);
    return janela.codigo;
}

} // namespace kova
