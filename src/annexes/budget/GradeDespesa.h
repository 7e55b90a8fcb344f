#pragma once
// The grid GridDespesas of annex I expense and annex II: the composed code (typed on the new-row
// line or placed by the window's picker), its description, the six amounts, and the code's parts
// in hidden key columns, which the insert fills from the code and the update and delete use.
#include "DespesaCodificada.h"
#include "GridAnnex.h"

#include <functional>

namespace kova::despesa {

// Columns of GridDespesas; the parts of the code follow the amounts, hidden.
enum Coluna { Codigo, Descricao, DotInicial, DotAtualizada, EmpBimestre, EmpExercicio, LiqBimestre, LiqExercicio, Partes };

struct Grade {
    const TabelaCodificada *tabela;
    QStringList titulos; // captions of the six amounts
    bool zeroNosValores; // amounts of a new row start at 0
};

// The common declaration: columns (a blank amount counts and is stored as 0), reading (the
// bimester's lines of codes whose described part is in its catalogue, ordered by code), nulls
// read as 0, the code's parts written on insert.
GridAnnexSpec grade(const Grade &g);

// The commitment and settlement of the earlier bimesters of the row's code, added to the
// bimester's amounts of the row into the year's: either or both.
enum class Acumula { Empenho = 1, Liquidacao = 2, Ambos = 3 };
void acumula(GridRow &r, const TabelaCodificada &t, Acumula qual);

// Places a code chosen in a picker into the row's code cell through the same path as typing it
// (so it runs the same look-ups): into the open cell editor, which is then committed, or, with
// no editor open, into the cell followed by `aoMudar`. An empty code leaves the row as it was.
void colocaCodigo(GridAnnex &a, GridRow &r, const QString &codigo, const std::function<void()> &aoMudar);

// "Deseja realmente excluir o Elemento Despesa: <code> ?", title "Excluir".
QString perguntaExclusao(const GridAnnex &a, int row);
inline const QString TituloExcluir = QStringLiteral("Excluir");

// The six amounts of a row.
ValoresDespesa valores(const GridRow &r);

// A new row whose code the bimester has already: the message that refuses it before the insert
// (the database would refuse it in its own words and the typed row would be lost); "" when the
// code is not there yet. `nomeCodigo` names the code in the message ("Elemento Despesa").
QString codigoRepetido(const TabelaCodificada &t, const GridRow &r, const QString &nomeCodigo);

} // namespace kova::despesa
