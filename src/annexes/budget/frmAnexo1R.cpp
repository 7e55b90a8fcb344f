#include "frmAnexo1R.h"

#include "Receita.h"
#include "Rotinas.h"
#include "State.h"

namespace kova {

namespace {

using receita::Linha;

QVariant dinheiro(Money m) { return QVariant::fromValue(m); }

// The values must follow the column order: code, movement flag (1 or 0), description, four
// amounts, group and base.
DataGrid::Row paraLinhaDaGrade(const Linha &l)
{
    return {l.codigo, qlonglong(l.movimento ? 1 : 0), l.descricao, dinheiro(l.inicial), dinheiro(l.atualizada),
            dinheiro(l.bimestre), dinheiro(l.exercicio), l.grupo, dinheiro(l.base)};
}

Money dinheiroEm(const DataGrid &g, int row, int col) { return Money::fromVariant(g.cachedValue(row, col)); }

bool movimento(const DataGrid &g, int row) { return g.cachedValue(row, frmAnexo1R::Indice).toLongLong() != 0; }

// The lines as the grid's cache holds them.
QVector<Linha> linhasDaGrade(const DataGrid &g)
{
    // Sized to the grid first, so each row fills its own entry.
    QVector<Linha> ls(g.rowCount());
    for (int r = 0; r < g.rowCount(); ++r) {
        Linha &l = ls[r];
        l.codigo = g.cachedValue(r, frmAnexo1R::Codigo).toString();
        l.movimento = movimento(g, r);
        l.grupo = g.cachedValue(r, frmAnexo1R::Grupo).toString();
        l.inicial = dinheiroEm(g, r, frmAnexo1R::Inicial);
        l.atualizada = dinheiroEm(g, r, frmAnexo1R::Atualizada);
        l.bimestre = dinheiroEm(g, r, frmAnexo1R::NoBimestre);
        l.exercicio = dinheiroEm(g, r, frmAnexo1R::AteBimestre);
        l.base = dinheiroEm(g, r, frmAnexo1R::Base);
    }
    return ls;
}

// somavalor over the grid's cache: aggregate lines and every year-to-date follow the lines.
void somaNaGrade(DataGrid &g)
{
    QVector<Linha> ls = linhasDaGrade(g);
    // The copy before summing shows which cells somavalor changed.
    const QVector<Linha> antes = ls;
    receita::somavalor(ls);
    for (int r = 0; r < ls.size(); ++r) {
        // Only the four amounts are written back; the code, group and base stay as they are.
        const std::pair<int, Money Linha::*> cols[] = {{frmAnexo1R::Inicial, &Linha::inicial},
                                                       {frmAnexo1R::Atualizada, &Linha::atualizada},
                                                       {frmAnexo1R::NoBimestre, &Linha::bimestre},
                                                       {frmAnexo1R::AteBimestre, &Linha::exercicio}};
        for (const auto &[col, campo] : cols)
            if (ls[r].*campo != antes[r].*campo) g.setCachedValue(r, col, dinheiro(ls[r].*campo));
    }
}

} // namespace

GridAnnexSpec frmAnexo1R::definicao()
{
    const auto valor = [](const QString &caption, const QString &field) {
        return GridAnnexColumn::valor(caption, 1500, 20, field).padrao(QVariant::fromValue(Money())).vazioZero();
    };
    GridAnnexSpec s;
    s.gridName = QStringLiteral("GridServicos");
    s.table = QStringLiteral("tabReceitaMovimento");
    s.columns = {
        GridAnnexColumn::texto(QStringLiteral("Codigo"), 1200, 15, QStringLiteral("Codigo_tabReceitaCodigo"))
            .somenteLeitura().chave().estilo(textos::EstiloCinza),
        GridAnnexColumn::inteiro(QStringLiteral("indice"), 0, 15, QString()).somenteLeitura().oculta(),
        GridAnnexColumn::texto(QStringLiteral("Descricao"), 4000, 100, QString())
            .somenteLeitura()
            .estilo(textos::EstiloCinza)
            .ocupaEspacoLivre(),
        valor(QStringLiteral("Inicial"), QStringLiteral("ValorPrevistoInicial")),
        valor(QStringLiteral("Atualizada"), QStringLiteral("ValorPrevistoAtualizado")),
        valor(QStringLiteral("No Bimestre"), QStringLiteral("ValorRealizadoBimestre")),
        valor(QStringLiteral("Até o Bimestre"), QStringLiteral("ValorRealizadoExercicio")).somenteLeitura(),
        GridAnnexColumn::texto(QStringLiteral("grupo"), 0, 15, QString()).somenteLeitura().oculta(),
        GridAnnexColumn::valor(QStringLiteral("base"), 0, 20, QString()).somenteLeitura().oculta(),
    };
    s.captionColumn = Descricao;
    s.allowAdd = false;
    s.allowDelete = false;
    // A movement line without a row in the bimester gets one when it is first written.
    s.store = StorePolicy::Upsert;
    s.texts.formatar = QStringLiteral("Erro ao Formatar Grid.");
    s.beforeOpen = [] { return receita::importadados(gBimReferencia); };
    s.read = [](GridAnnex &a) {
        // A failed load returns false and leaves the grid as it was.
        auto linhas = receita::carregaLinhas(gBimReferencia, receita::esferaDoOrgao(gCodigoOrgao));
        if (!linhas) return false;
        // Summed before display so aggregate rows show their totals.
        receita::somavalor(*linhas);
        QVector<DataGrid::Row> rows;
        rows.reserve(linhas->size());
        for (const Linha &l : std::as_const(*linhas)) rows << paraLinhaDaGrade(l);
        a.grid()->setRows(std::move(rows));
        return true;
    };
    // Aggregate lines are never typed; "Inicial" only in bimester 01.
    s.canEdit = [](GridAnnex &a, int row, int col) {
        // Aggregate rows can't be edited in any column.
        if (!movimento(*a.grid(), row)) return false;
        return col != Inicial || EhPrimeiroBimestre(gBimReferencia);
    };
    // Deductions are stored negative; year to date is the bimester plus the earlier bimesters.
    s.computeOn = {Inicial, Atualizada, NoBimestre};
    s.compute = [](GridRow &r) {
        const QString codigo = r.value(Codigo).toString();
        for (int c : {Inicial, Atualizada, NoBimestre}) r.setMoney(c, receita::aplicaSinal(codigo, r.money(c)));
        // For example, 30 in the bimester and a base of 120 from earlier bimesters give 150 year
        // to date.
        r.setMoney(AteBimestre, r.money(NoBimestre) + r.money(Base));
    };
    // After each stored row, the aggregate rows are re-summed from the cache without reading the
    // table again.
    s.afterStored = [](GridAnnex &a, int) { somaNaGrade(*a.grid()); };
    s.rowStyle = [](const GridAnnex &a, int row) {
        // Rows past the end of the grid get no style.
        return row < a.grid()->rowCount() && !movimento(*a.grid(), row) ? textos::EstiloCinza : QString();
    };
    return s;
}

frmAnexo1R::frmAnexo1R(QWidget *parent)
    : GridAnnexWindow({QStringLiteral("frmAnexo1R"), QStringLiteral("Anexo I - Receita"), 101, {}, QString()}, definicao(),
                      parent)
{
}

} // namespace kova
