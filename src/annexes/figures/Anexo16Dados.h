#pragma once
// Annex XVI, consolidated net debt: its line numbers, its sheet in the quadrimester layout (four
// columns: the previous year and up to the 1st, 2nd and 3rd quadrimester) or the semester
// layout (three columns, SaldoAte3Quad never written), and what the statement of the legal
// limits reads of it.
#include "StatementSheet.h"

namespace kova::anexo16 {

inline constexpr int kLinhas = 25;
inline constexpr int kColunasQuadrimestre = 4;
inline constexpr int kColunasSemestre = 3;
inline constexpr int kDividaConsolidada = 1; // DC (I)
inline constexpr int kDeducoes = 13;         // (II), never below 0
inline constexpr int kObrigacoes = 17;       // obligations outside the DC
inline constexpr int kDcl = 21;              // DC - deductions
inline constexpr int kRcl = 22;              // typed per column
inline constexpr int kPercentualDc = 23;     // DC / RCL x 100
inline constexpr int kPercentualDcl = 24;    // DCL / RCL x 100
inline constexpr int kLimite = 25;           // RCL x 1,2 (x 2 for the state government)

// The state government's debt limit is twice its net current revenue.
bool limiteDoEstado(const QString &codigoOrgao);

// The statement in tabAnexo16Movimento with the given number of columns (4 or 3), lines 1 to 25,
// every derived line recomputed in each column: 8, 6, 1, 13, 17, 21, 23, 24, 25.
StatementSheet statement(int colunas, bool estado);

// What the statement of the legal limits reads, in one query: lines 21, 24 and 25 in the four
// columns. A line without a stored row is absent from campos(). nullopt (Err()) on failure.
std::optional<demonstrativo::Folha> figuras(const QSqlDatabase &db, const QString &bimReferencia);

} // namespace kova::anexo16
