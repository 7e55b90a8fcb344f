#pragma once
// Annex XVII, guarantees and counter-guarantees: its line numbers, its sheet in the quadrimester
// layout (four columns: the previous year and up to the 1st, 2nd and 3rd quadrimester) or the
// semester layout (three columns, AteQuadri3 never written), the column whose net current
// revenue comes from annex III, and what the statement of the legal limits reads of it.
#include "StatementSheet.h"

#include <optional>

namespace kova::anexo17 {

inline constexpr int kLinhas = 17;
inline constexpr int kColunasQuadrimestre = 4;
inline constexpr int kColunasSemestre = 3;
inline constexpr int kTotalGarantias = 7;      // (I + II)
inline constexpr int kRcl = 8;
inline constexpr int kPercentual = 9;          // 7 / 8 x 100 when 8 > 0, else 0
inline constexpr int kLimite = 10;             // 8 x 0,22
inline constexpr int kTotalContragarantias = 17;
// TipoCampo of a line in tabAnexo17Campos: 1 the guarantees (1 to 10), 2 the counter-guarantees.
int tipoCampo(int campo);

// The statement in tabAnexo17Movimento with the given number of columns (4 or 3), lines 1 to 17:
// 1, 4, 11, 14, then 7 and 17, then 10, then 9, in each column.
StatementSheet statement(int colunas);

// The column whose line 8 takes annex III's net current revenue in the period: the closing
// bimester of each quadrimester (02, 04, 06: columns b, c, d) in the quadrimester layout, of
// the first semester (03: column b) in the semester layout; nothing in any other period.
std::optional<int> colunaDaRcl(bool quadrimestral, const QString &bimReferencia);

// What the statement of the legal limits reads, in one query: lines 7, 9 and 10 in the four
// columns. A line without a stored row is absent from campos(). nullopt (Err()) on failure.
std::optional<demonstrativo::Folha> figuras(const QSqlDatabase &db, const QString &bimReferencia);

} // namespace kova::anexo17
