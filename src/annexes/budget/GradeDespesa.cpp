/*
 * Builds the declaration of the expense grid from a Grade and supplies the row helpers the expense
 * windows call: accumulating the year's amounts, placing a picked code, the delete question, the
 * duplicate-code check and reading a row's six amounts. The columns follow the Coluna order (code,
 * description, six amounts, then one hidden key column per code part), and the select names its
 * fields in that same order, so each read value lands in its column by position. On insert, a hook
 * cuts the code into the hidden part columns, which then key the row.
 */
#include "GradeDespesa.h"

#include "Database.h"

#include "State.h"

#include <QLineEdit>

namespace kova::despesa {

GridAnnexSpec grade(const Grade &g)
{
    // g.tabela must point to a table; it is dereferenced with no check.
    const TabelaCodificada &t = *g.tabela;
    GridAnnexSpec s;
    s.gridName = QStringLiteral("GridDespesas");
    s.table = t.tabela;
    s.columns = {
        GridAnnexColumn::texto(QStringLiteral("Codigo"), 1500, t.tamanhoCodigo(), QString())
            .novaLinha().botao().estilo(textos::EstiloCinza),
        GridAnnexColumn::texto(QStringLiteral("Descricao"), 4000, 100, QString())
            .somenteLeitura()
            .estilo(textos::EstiloCinza)
            .ocupaEspacoLivre(),
    };
    // The field names follow DotInicial to LiqExercicio, so i indexes the titles, the fields and
    // the column DotInicial + i alike.
    static const char *const campos[] = {"ValorDotInicial",   "ValorDotAtualizada", "ValorEmpBimestre",
                                         "ValorEmpExercicio", "ValorLiqBimestre",   "ValorLiqExercicio"};
    for (int i = 0; i < 6; ++i) {
        GridAnnexColumn c = GridAnnexColumn::valor(g.titulos.value(i), 1500, 20, QString::fromLatin1(campos[i])).vazioZero();
        if (g.zeroNosValores) c = std::move(c).padrao(QVariant::fromValue(Money()));
        // The year's commitment and settlement are not typed; in this file acumula is what sets
        // them from the bimester amount plus the earlier bimesters.
        if (DotInicial + i == EmpExercicio || DotInicial + i == LiqExercicio) c = std::move(c).somenteLeitura();
        s.columns << c;
    }
    s.captionColumn = Descricao;
    for (const ParteCodigo &p : t.partes)
        s.columns << GridAnnexColumn::texto(p.campo, 0, p.tamanho, p.campo).somenteLeitura().oculta().chave();

    // The described part joins its catalogue: a line whose part is missing there is not shown.
    const ParteCodigo &descrita = t.partes[t.parteDescricao];
    QStringList partes;
    for (const ParteCodigo &p : t.partes) partes << QStringLiteral("m.") + nomeSql(p.campo);
    // The first field is the whole code joined from its parts (m.a || m.b || ...); the parts
    // follow the six amounts, matching the hidden columns at Partes onward.
    s.select = QStringLiteral("SELECT ") + t.codigoSql(QStringLiteral("m.")) +
               QStringLiteral(", c.descricao, m.ValorDotInicial, m.ValorDotAtualizada, m.ValorEmpBimestre, "
                              "m.ValorEmpExercicio, m.ValorLiqBimestre, m.ValorLiqExercicio, ") +
               partes.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + nomeSql(t.tabela) +
               QStringLiteral(" m INNER JOIN ") + nomeSql(t.tabelaDescricao) + QStringLiteral(" c ON m.") +
               nomeSql(descrita.campo) + QStringLiteral(" = c.Codigo WHERE m.BimReferencia = ? ORDER BY ") +
               t.codigoSql(QStringLiteral("m."));
    s.nullsAsZero = true;
    // The hook keeps only a pointer to the table, so the table must outlive the returned spec.
    const TabelaCodificada *tp = &t;
    s.beforeInsert = [tp](GridRow &r) {
        const QStringList cortes = tp->corta(r.value(Codigo).toString());
        for (int i = 0; i < cortes.size(); ++i) r.set(Partes + i, cortes[i]);
    };
    s.deleteQuestionFor = perguntaExclusao;
    s.deleteTitle = TituloExcluir;
    return s;
}

void acumula(GridRow &r, const TabelaCodificada &t, Acumula qual)
{
    // A failed query leaves the row as it was. Example: bimester commitment 100 plus 250 from
    // earlier bimesters sets the year's commitment to 350.
    const auto a = calculaacumulado(t, gBimReferencia, r.value(Codigo).toString());
    if (!a) return;
    if (int(qual) & int(Acumula::Empenho)) r.setMoney(EmpExercicio, r.money(EmpBimestre) + a->empenhado);
    if (int(qual) & int(Acumula::Liquidacao)) r.setMoney(LiqExercicio, r.money(LiqBimestre) + a->liquidado);
}

void colocaCodigo(GridAnnex &a, GridRow &r, const QString &codigo, const std::function<void()> &aoMudar)
{
    // Only a new row takes a picked code; a stored row keeps its code, which is its key.
    if (codigo.isEmpty() || !r.isNew()) return;
    DataGrid &g = *a.grid();
    // With the code cell's line editor open, writing there and committing runs the same path as
    // typing the code.
    if (auto *editor = qobject_cast<QLineEdit *>(g.cellEditor()); editor && g.currentColumn() == Codigo) {
        editor->setText(codigo);
        g.commitCellEditor();
    } else {
        r.set(Codigo, codigo);
        aoMudar();
    }
    // The typing goes on in the grid, not where the closed picker left the focus.
    g.setFocus();
}

QString perguntaExclusao(const GridAnnex &a, int row)
{
    return QStringLiteral("Deseja realmente excluir o Elemento Despesa: ") + a.grid()->value(row, Codigo).toString() +
           QStringLiteral(" ?");
}

QString codigoRepetido(const TabelaCodificada &t, const GridRow &r, const QString &nomeCodigo)
{
    // Stored rows give "", so only a new row can be refused here.
    if (!r.isNew()) return QString();
    const QString codigo = r.value(Codigo).toString().trimmed();
    bool ok = true;
    // No line with ok still true means the code is free (""); ok false turns the query's error
    // into the message; a found line falls through to the duplicate message.
    if (!leLinha(t, gBimReferencia, codigo, &ok)) return ok ? QString() : Err().description;
    return QStringLiteral("O %1 %2 já foi informado neste bimestre.\n\n Pressione 'Esc' para cancelar!").arg(nomeCodigo, codigo);
}

ValoresDespesa valores(const GridRow &r)
{
    return {r.money(DotInicial),   r.money(DotAtualizada), r.money(EmpBimestre),
            r.money(EmpExercicio), r.money(LiqBimestre),   r.money(LiqExercicio)};
}

} // namespace kova::despesa
