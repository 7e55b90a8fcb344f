#pragma once
// Annex XVIII, credit operations: its line numbers, its sheet (one column, AteQuadrimestre), the
// caption of the column by kind of body and what the statement of the legal limits reads of it.
#include "StatementSheet.h"

namespace kova::anexo18 {

inline constexpr int kLinhas = 10;
inline constexpr int kOperacoes = 1;            // (V) = external + internal
inline constexpr int kAntecipacao = 4;          // (VI)
inline constexpr int kTotal = 5;                // (V + VI)
inline constexpr int kRcl = 6;
inline constexpr int kPercentualOperacoes = 7;  // 1 / 6 x 100 when 6 > 0, else 0
inline constexpr int kPercentualAntecipacao = 8; // 4 / 6 x 100 when 6 > 0, else 0
inline constexpr int kLimiteOperacoes = 9;      // 6 x 0,16
inline constexpr int kLimiteAntecipacao = 10;   // 6 x 0,07

// "RECEITA REALIZADA ATÉ O SEMESTRE" for TipoMenu C, "... ATÉ O QUADRIMESTRE" for every other.
QString legendaColuna(const QString &tipoMenu);

// The statement in tabAnexo18Movimento, lines 1 to 10: 1, 5, 7, 8, 9, 10.
const StatementSheet &statement();

// What the statement of the legal limits reads, in one query: lines 1, 4 and 6 to 10. A line
// without a stored row is absent from campos(). nullopt (Err()) on failure.
std::optional<demonstrativo::Folha> figuras(const QSqlDatabase &db, const QString &bimReferencia);

} // namespace kova::anexo18
