#include "frmAnexo03.h"

#include "Demonstrativo.h"
#include "DataGrid.h"
#include "Desktop.h"
#include "Receita.h"
#include "Rotinas.h"
#include "State.h"

#include <QFontMetrics>
#include <QString>
#include <QTimer>

namespace kova {

namespace {

using anexo03::Dados;
using Coluna = frmAnexo03::Coluna;

const QString kErroCarga = QStringLiteral("Erro na exibição dos Dados");
const QString kErroCelula = QStringLiteral("Erro ao tentar Atualizar Dados.");
const QString kErroLinha = QStringLiteral("Erro na Atualização");

// Grid column -> month 0..11 or the forecast; -1 for none.
int colunaDados(int col)
{
    if (col >= Coluna::PrimeiroMes && col <= Coluna::UltimoMes) return col - Coluna::PrimeiroMes;
    if (col == Coluna::Previsao) return anexo03::kColPrevisao;
    return -1;
}

bool grupo(const Dados &d, int row) { return row >= 0 && row < d.linhas.size() && d.linhas[row].grupo; }

// The stored rows into the grid's cache (every row but the one in edit keeps its buffer).
void mostraLinhas(DataGrid &g, const Dados &d)
{
    const QVector<anexo03::Linha> &linhas = d.linhas;
    if (g.rowCount() != linhas.size()) {
        QVector<DataGrid::Row> rows;
        rows.reserve(linhas.size());
        for (const anexo03::Linha &l : linhas) {
            DataGrid::Row r(Coluna::Grupo + 1);
            r[Coluna::Campo] = l.campo;
            r[Coluna::Especificacao] = l.descricao;
            for (int m = 0; m < anexo03::kMeses; ++m) r[Coluna::PrimeiroMes + m] = QVariant::fromValue(l.meses[std::size_t(m)]);
            r[Coluna::Total] = QVariant::fromValue(l.total);
            r[Coluna::Previsao] = QVariant::fromValue(l.previsao);
            r[Coluna::Grupo] = qlonglong(l.grupo ? 1 : 0);
            rows << r;
        }
        g.setRows(std::move(rows));
        return;
    }
    // The rows follow the stored figures; a row in edit has them in its cache while its buffer
    // keeps what the user typed.
    for (int i = 0; i < linhas.size(); ++i) {
        const anexo03::Linha &l = linhas[i];
        for (int m = 0; m < anexo03::kMeses; ++m)
            g.setCachedValue(i, Coluna::PrimeiroMes + m, QVariant::fromValue(l.meses[std::size_t(m)]));
        g.setCachedValue(i, Coluna::Total, QVariant::fromValue(l.total));
        g.setCachedValue(i, Coluna::Previsao, QVariant::fromValue(l.previsao));
    }
}

// A typed cell stored at once, with the group lines of its part and line 3.
bool gravaetotaliza(DataGrid &g, Dados &d, int row, int col)
{
    const int coluna = colunaDados(col);
    if (coluna < 0 || row < 0 || row >= d.linhas.size()) return false;
    const Money antes = d.linhas[row].valor(coluna);
    bool ok = false;
    {
        WaitCursor hourglass;
        ok = d.gravaCelula(row, coluna, g.money(row, col));
    }
    if (!ok) {
        MostraErro(kErroCelula);
        // The cell shows the stored figure again.
        g.setValue(row, col, QVariant::fromValue(antes));
    } else {
        g.setValue(row, Coluna::Total, QVariant::fromValue(d.linhas[row].total));
    }
    mostraLinhas(g, d);
    return ok;
}

} // namespace

GridAnnexSpec frmAnexo03::definicao(const std::shared_ptr<Dados> &d)
{
    const auto valor = [](const QString &caption) {
        return GridAnnexColumn::valor(caption, 1500, 20, QString()).padrao(QVariant::fromValue(Money())).vazioZero();
    };
    GridAnnexSpec s;
    s.gridName = QStringLiteral("grid");
    s.columns = {
        GridAnnexColumn::texto(QStringLiteral("Campo"), 800, 0, QString()).somenteLeitura().estilo(textos::EstiloCinza),
        GridAnnexColumn::texto(QStringLiteral("Especificação"), 4000, 0, QString()).somenteLeitura().estilo(textos::EstiloCinza),
    };
    for (const QString &mes : d->cabecalhos()) s.columns << valor(mes);
    s.columns << valor(QStringLiteral("Tot. Últ. 12 meses")).somenteLeitura().estilo(textos::EstiloCinza)
              << valor(QStringLiteral("Prev. Atualizada"))
              << GridAnnexColumn::inteiro(QStringLiteral("grupo"), 1000, 0, QString()).somenteLeitura().oculta();
    s.captionColumn = Especificacao;
    s.allowAdd = false;
    s.allowDelete = false;
    s.frozenColumns = 2;
    s.texts.exibicao = kErroCarga;

    s.read = [d](GridAnnex &a) {
        const bool ok = d->carrega();
        mostraLinhas(*a.grid(), *d);
        // Figures out of range show "Valor Inválido." where they are, and are not stored: the
        // user is told which line, over the window once it shows them.
        if (const std::optional<int> fora = d->linhaForaDaFaixa(); ok && fora)
            QTimer::singleShot(0, a.grid(), [texto = demonstrativo::textoForaDaFaixa(d->linhas[*fora].descricao.simplified())] {
                MostraMensagem(texto);
            });
        return ok;
    };
    const bool primeiroBimestre = EhPrimeiroBimestre(d->bimReferencia());
    s.canEdit = [d, primeiroBimestre](GridAnnex &, int row, int col) {
        if (row < 0 || row >= d->linhas.size() || grupo(*d, row) || colunaDados(col) < 0) return false;
        // After the first bimester only the bimester's two months and the forecast are typed.
        return primeiroBimestre || col >= UltimoMes - 1;
    };
    s.cellChanged = [d](GridAnnex &a, GridRow &r, int col) {
        if (colunaDados(col) >= 0) gravaetotaliza(*a.grid(), *d, r.row(), col);
    };
    s.store = StorePolicy::Custom;
    s.cellsStoredAtOnce = true;
    s.storeRow = [d](GridAnnex &, GridRow &r) {
        bool ok = false;
        {
            WaitCursor hourglass;
            ok = d->gravaTotais(r.row());
        }
        if (!ok) MostraErro(kErroLinha);
        else r.setMoney(Total, d->linhas[r.row()].total);
        // The row's cells are stored already: the grid keeps them.
        return true;
    };
    s.afterStored = [d](GridAnnex &a, int) {
        mostraLinhas(*a.grid(), *d);
        a.grid()->refresh();
    };
    s.rowStyle = [d](const GridAnnex &, int row) { return grupo(*d, row) ? textos::EstiloCinza : QString(); };
    return s;
}

frmAnexo03::frmAnexo03(QWidget *parent)
    : GridAnnexWindow({QStringLiteral("frmAnexo03"), QStringLiteral("Anexo III - Demonstrativo da Receita Corrente Líquida"), 300,
                       {}, QStringLiteral("em R$")},
                      definicao(std::make_shared<Dados>(gBimReferencia, receita::esferaDoOrgao(gCodigoOrgao) ==
                                                                            receita::Esfera::Municipal)),
                      parent)
{
    // A state's figures read whole in the grid's font: billions in a month, tens of billions in
    // the twelve months' total.
    DataGrid *g = grid();
    const int largura = QFontMetrics(g->font()).horizontalAdvance(QStringLiteral("00.000.000.000,00")) + 10;
    for (int c = PrimeiroMes; c <= Previsao; ++c) g->ensureColumnWidth(c, largura);
}

} // namespace kova
