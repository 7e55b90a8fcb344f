#pragma once
// Annex XV, personnel expense: the statement's line numbers, which every reader of
// tabAnexo15Movimento uses, its sheet (lines, derivations, the limits of the body's kind), the
// captions by kind of body and period, and line 14, the percentage: stored as its number in the
// money scale like the amounts (37,74 % is the amount 37,74), shown and printed with "%", and read
// back by the one routine lePercentual, which also reads the text "37,74%" of earlier versions.
#include "Money.h"
#include "StatementSheet.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kova::anexo15 {

inline constexpr int kLinhas = 25;
inline constexpr int kDespesaLiquida = 1;   // (I) = 2 + 3 - 4
inline constexpr int kPessoalAtivo = 2;
inline constexpr int kInativos = 3;
inline constexpr int kNaoComputadas = 4;    // 5 + ... + 10
inline constexpr int kPrimeiraDeducao = 5;
inline constexpr int kUltimaDeducao = 10;
inline constexpr int kTerceirizacao = 11;   // (II)
inline constexpr int kDespesaTotal = 12;    // total net personnel expense (I + II)
inline constexpr int kRcl = 13;             // net current revenue (III)
inline constexpr int kPercentual = 14;      // (I + II) / (III), stored as the number 12,34
inline constexpr int kLimiteLegal = 15;
inline constexpr int kLimitePrudencial = 16;
inline constexpr int kPrimeiroRetorno = 17; // the return-path panel, a to i (17 to 25)
inline constexpr int kUltimoRetorno = 25;

// The legal and prudential percentages of a kind of body (TipoMenu), in hundredths of a percent
// (5400 is 54 %); nothing for a kind without limits.
struct Limites {
    int legal;
    int prudencial;
};
std::optional<Limites> limitesDoTipo(const QString &tipoMenu);
// Captions of lines 15 and 16 for the kind; a kind without limits keeps the initial captions.
QString legendaLimiteLegal(const QString &tipoMenu);
QString legendaLimitePrudencial(const QString &tipoMenu);
// The twelve months that the amounts cover, by kind and period ("Mai/2003 a Abr/2004").
QString legendaPeriodo(const QString &tipoMenu, const QString &bimReferencia);

// Line 14 as shown and printed: the percentage with two decimals followed by "%".
using demonstrativo::textoPercentual;
// The percentage of a stored line 14: a number in the money scale (what is stored), or the text
// "12,34%" that earlier versions stored, or an amount without the sign. Nothing for a missing or
// unreadable value.
std::optional<Money> lePercentual(const QVariant &gravado);
// The bimester's line 14 stored as text by an earlier version rewritten as its number, in the
// table of the schema given ("main" of the export database, which copies the body's rows), so that
// the court's file carries a number; an unreadable text becomes 0, as the window reads it.
bool percentualComoNumero(const QSqlDatabase &db, const QString &esquema, const QString &bimReferencia);

// The statement of a kind of body as stored in tabAnexo15Movimento (column Ult12Mes), lines 1 to
// 25: 4 := 5 + ... + 10, 1 := 2 + 3 - 4, 12 := 1 + 11, 14 := 12 / 13 x 100 (0 with a net current
// revenue of 0), and for a kind with limits 15 and 16 := 13 x its percentages. The save also
// writes the captions of lines 15 and 16 into tabAnexo15Campos, in its transaction.
StatementSheet statement(const QString &tipoMenu);

// What the statement of the legal limits reads of a bimester, in one query: lines 12 (total),
// 14 (its percentage), 15 and 16 (the limits) and 17 and 18 (the first two values of the
// return path). A line without a stored row is absent from the sheet's campos(). nullopt (Err()
// filled) when the query fails.
std::optional<demonstrativo::Folha> figuras(const QSqlDatabase &db, const QString &bimReferencia);

} // namespace kova::anexo15
