#pragma once
// Annex V, nominal result: the statement's sheet (its table, the derived lines and the
// carry-over of the balances into a new bimester) and the target typed in the first bimester.
#include "StatementSheet.h"

#include <optional>

namespace kova::anexo05 {

inline constexpr int kColunas = 3; // a (31 December), b (previous bimester), c (current bimester)
inline constexpr int kColA = 0, kColB = 1, kColC = 2;
inline constexpr int kDividaFiscal = 9;
inline constexpr int kResultado = 10; // columns b (c - b) and c (c - a)
inline constexpr int kMeta = 11;      // column c only

// 2 := 3 + 4 - 5 (never below 0), 6 := 1 - 2, 9 := 6 - 7 + 8, then the nominal result of line 9.
const QVector<demonstrativo::Derivacao> &derivacoes();
// The statement as stored in tabAnexo05Movimento, lines 1 to 11. The previous bimester's
// closing balance opens the new one; the balance of 31 December carries over as it is.
const StatementSheet &statement();
// The target typed in the first bimester of the period's year, which holds for the year;
// nothing in the first bimester itself or when it has none. ok false (Err()) on failure.
std::optional<Money> metaDoAno(const QSqlDatabase &db, const QString &bimReferencia, bool *ok);

} // namespace kova::anexo05
