#include "frmAnexo03.h"

#include "Ajuda.h"
#include "AnnexWindow.h"
#include "Desktop.h"
#include "GridAnnex.h"
#include "Messages.h"
#include "Receita.h"
#include "Rotinas.h"
#include "State.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

namespace {
const QString kErroAbertura = QStringLiteral("Erro ao carregar formulário.");
const QString kErroCarga = QStringLiteral("Erro na exibição dos Dados");
const QString kErroCelula = QStringLiteral("Erro ao tentar Atualizar Dados.");
const QString kErroLinha = QStringLiteral("Erro na Atualização");
} // namespace

frmAnexo03::frmAnexo03(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAnexo03"));
    setWindowTitle(QStringLiteral("Anexo III - Demonstrativo da Receita Corrente Líquida"));
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("abrirMaximizada", true);
    auto *layout = new QVBoxLayout(this);
    montaCabecalho(layout, this, {}, QStringLiteral("em R$"));
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setEvents(this);
    layout->addWidget(m_grid, 1);
    const BotoesAnexo b = montaBotoes(layout, this, QString(), QString());
    cmdAjuda = b.ajuda;
    cmdFechar = b.fechar;
    connect(cmdAjuda, &QPushButton::clicked, this, [] { MostraAjuda(300); });
    connect(cmdFechar, &QPushButton::clicked, this, [this] { fechaJanela(this); });
    resize(1000, 560);

    const bool municipal = receita::esferaDoOrgao(gCodigoOrgao) == receita::Esfera::Municipal;
    m_dados = std::make_unique<anexo03::Dados>(gBimReferencia, municipal);
    m_primeiroBimestre = EhPrimeiroBimestre(gBimReferencia);
    Form_Load();
}

frmAnexo03::~frmAnexo03()
{
    if (m_grid && m_grid->events() == this) m_grid->setEvents(nullptr);
}

void frmAnexo03::Form_Load()
{
    FormataGridEX(this);
    if (!Formatagrid()) {
        MostraErro(kErroAbertura);
        return;
    }
    Preenche_Cabecalho_Meses_Anteriores();
    PreencheGrid();
    m_grid->setFocus();
}

bool frmAnexo03::Formatagrid()
{
    m_grid->addStyle(textos::EstiloCinza, corBGR(0xE0E0E0));
    m_grid->clearColumns();
    const auto coluna = [](const QString &caption, int width, GridFormat format, GridEditKind edit, const QString &style) {
        DataGridColumn c;
        c.caption = caption;
        c.widthTwips = width;
        c.format = format;
        c.editKind = edit;
        c.style = style;
        if (format == GridFormat::Standard) {
            c.maxLength = 20;
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.defaultValue = QVariant::fromValue(Money());
        }
        return c;
    };
    m_grid->addColumn(coluna(QStringLiteral("Campo"), 800, GridFormat::Text, GridEditKind::None, textos::EstiloCinza));
    m_grid->addColumn(coluna(QStringLiteral("Especificação"), 4000, GridFormat::Text, GridEditKind::None, textos::EstiloCinza));
    for (int c = PrimeiroMes; c <= UltimoMes; ++c)
        m_grid->addColumn(coluna(QStringLiteral("MES"), 1500, GridFormat::Standard, GridEditKind::Text, QString()));
    m_grid->addColumn(coluna(QStringLiteral("Tot. Últ. 12 meses"), 1500, GridFormat::Standard, GridEditKind::None, textos::EstiloCinza));
    m_grid->addColumn(coluna(QStringLiteral("Prev. Atualizada"), 1500, GridFormat::Standard, GridEditKind::Text, QString()));
    DataGridColumn grupo = coluna(QStringLiteral("grupo"), 1000, GridFormat::Integer, GridEditKind::None, QString());
    grupo.hidden = true;
    m_grid->addColumn(grupo);
    m_grid->setAllowAddNew(false);
    m_grid->setAllowDelete(false);
    m_grid->setFrozenColumns(2);
    return true;
}

void frmAnexo03::Preenche_Cabecalho_Meses_Anteriores()
{
    const QStringList c = m_dados->cabecalhos();
    for (int i = 0; i < c.size(); ++i) m_grid->setColumnCaption(PrimeiroMes + i, c[i]);
}

bool frmAnexo03::importaPA()
{
    if (m_dados->importaPA()) return true;
    MostraErro(kErroCarga);
    return false;
}

bool frmAnexo03::PreencheGrid()
{
    WaitCursor hourglass;
    if (!m_dados->carrega()) {
        MostraErro(kErroCarga);
        mostraLinhas();
        return false;
    }
    mostraLinhas();
    return true;
}

void frmAnexo03::mostraLinhas()
{
    const QVector<anexo03::Linha> &linhas = m_dados->linhas;
    if (m_grid->rowCount() != linhas.size()) {
        QVector<DataGrid::Row> rows;
        rows.reserve(linhas.size());
        for (const anexo03::Linha &l : linhas) {
            DataGrid::Row r(Grupo + 1);
            r[Campo] = l.campo;
            r[Especificacao] = l.descricao;
            for (int m = 0; m < anexo03::kMeses; ++m) r[PrimeiroMes + m] = QVariant::fromValue(l.meses[std::size_t(m)]);
            r[Total] = QVariant::fromValue(l.total);
            r[Previsao] = QVariant::fromValue(l.previsao);
            r[Grupo] = qlonglong(l.grupo ? 1 : 0);
            rows << r;
        }
        m_grid->setRows(std::move(rows));
        return;
    }
    // The rows follow the stored figures; a row in edit has them in its cache while its buffer
    // keeps what the user typed.
    for (int i = 0; i < linhas.size(); ++i) {
        const anexo03::Linha &l = linhas[i];
        for (int m = 0; m < anexo03::kMeses; ++m) m_grid->setCachedValue(i, PrimeiroMes + m, QVariant::fromValue(l.meses[std::size_t(m)]));
        m_grid->setCachedValue(i, Total, QVariant::fromValue(l.total));
        m_grid->setCachedValue(i, Previsao, QVariant::fromValue(l.previsao));
    }
}

int frmAnexo03::colunaDados(int col)
{
    if (col >= PrimeiroMes && col <= UltimoMes) return col - PrimeiroMes;
    if (col == Previsao) return anexo03::kColPrevisao;
    return -1;
}

bool frmAnexo03::beforeEdit(DataGrid &, int row, int col)
{
    if (row < 0 || row >= m_dados->linhas.size() || m_dados->linhas[row].grupo) return false;
    if (colunaDados(col) < 0) return false;
    // After the first bimester only the bimester's two months and the forecast are typed.
    if (!m_primeiroBimestre && col < UltimoMes - 1) return false;
    return true;
}

bool frmAnexo03::beforeCellUpdate(DataGrid &, int, int col, const QVariant &, QString &text)
{
    if (colunaDados(col) < 0) return true;
    // A pasted text that the key filter would not have let through is refused; a cleared cell
    // is stored as 0.
    if (!text.trimmed().isEmpty() && !valorDigitavel(text)) {
        MostraMensagem(textos::ValorInvalido);
        return false;
    }
    text = text.trimmed().isEmpty() ? Money().format() : FormataValor(text);
    return true;
}

void frmAnexo03::afterCellUpdate(DataGrid &, int row, int col)
{
    if (colunaDados(col) < 0) return;
    gravaetotaliza(row, col);
}

bool frmAnexo03::gravaetotaliza(int row, int col)
{
    const int coluna = colunaDados(col);
    if (coluna < 0 || row < 0 || row >= m_dados->linhas.size()) return false;
    const Money antes = m_dados->linhas[row].valor(coluna);
    bool ok = false;
    {
        WaitCursor hourglass;
        ok = m_dados->gravaCelula(row, coluna, m_grid->money(row, col));
    }
    if (!ok) {
        MostraErro(kErroCelula);
        // The cell shows the stored figure again.
        m_grid->setValue(row, col, QVariant::fromValue(antes));
    } else {
        m_grid->setValue(row, Total, QVariant::fromValue(m_dados->linhas[row].total));
    }
    mostraLinhas();
    return ok;
}

bool frmAnexo03::updateRow(DataGrid &, int row)
{
    bool ok = false;
    {
        WaitCursor hourglass;
        ok = m_dados->gravaTotais(row);
    }
    if (!ok) MostraErro(kErroLinha);
    else m_grid->setValue(row, Total, QVariant::fromValue(m_dados->linhas[row].total));
    // The row's cells are stored already: the grid keeps them.
    return true;
}

void frmAnexo03::afterRowStored(DataGrid &, int)
{
    mostraLinhas();
    m_grid->refresh();
}

int frmAnexo03::keyFilter(DataGrid &, int, int col, int keyCode)
{
    if (keyCode == 8) return keyCode;
    const int k = BloqueiaApostrofo(keyCode);
    if (k == 0) return 0;
    return col >= PrimeiroMes && col <= Previsao ? ValidaTeclaDecimal(k) : k;
}

QString frmAnexo03::rowStyle(const DataGrid &, int row)
{
    return row >= 0 && row < m_dados->linhas.size() && m_dados->linhas[row].grupo ? textos::EstiloCinza : QString();
}

} // namespace kova
