#pragma once
// Annex XXII-A, the summary of the budget execution report, apart from its window: every figure
// of the summary gathered from the statements of the bimester (annexes I, II, III, IV, V, VI,
// VII, IX, X, XI and XII, one query per statement), the typed balances of previous years, the
// deficit or surplus and the results against their targets, and the save of the balances with
// the report's staging row. The database and the period are always passed in.
//
// The sheet's lines are the summary's lines in the order shown (below); its columns are those of
// each section, from 0. The staging row names each figure by a number (section, then cell):
// `celulasTemp` maps each to its line and column.
#include "Demonstrativo.h"
#include "Money.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <optional>

namespace kova::anexo22a {

inline constexpr int kColunas = 4;
// Budget balance: columns "No Bimestre" (0) and "Até o Bimestre" (1).
inline constexpr int kNoBimestre = 0, kAteOBimestre = 1;
// Results and the minimums: target or amount (0), then (b) or the minimum (1), then the share (2).
inline constexpr int kMeta = 0, kApurado = 1, kPercentual = 2;

// Revenue.
inline constexpr int kPrevisaoInicial = 1, kPrevisaoAtualizada = 2, kReceitasRealizadas = 3, kSaldoAnteriores = 4,
                     kDeficit = 5;
// Expense.
inline constexpr int kDotacaoInicial = 6, kDotacaoAtualizada = 7, kEmpenhadas = 8, kLiquidadas = 9, kSuperavit = 10;
// Expense by function.
inline constexpr int kFuncaoEmpenhadas = 11, kFuncaoLiquidadas = 12;
// Net current revenue (column 1), the own pension scheme (III), (IV) and (III - IV).
inline constexpr int kRcl = 13, kReceitasPrevidencia = 14, kDespesasPrevidencia = 15, kResultadoPrevidencia = 16;
// Nominal and primary results: target (a), result (b), b/a.
inline constexpr int kNominal = 17, kPrimario = 18;
// Unpaid commitments: value rows 1 to 11 (processed total, powers 1 to 4, non-processed total,
// powers 1 to 4, both totals), columns entered, cancelled, paid, balance.
inline constexpr int kPrimeiroRestos = 19, kRestos = 11;
// Education: value (0), minimum to apply (1, shown, not staged), applied (2).
inline constexpr int kMde = 30, kMde60 = 31, kFundef60 = 32;
// Credit operations and capital expense: amount up to the bimester (0), balance to realise (1).
inline constexpr int kOperacoesCredito = 33, kDespesaCapital = 34;
// Actuarial projection: (III), (IV), (III - IV) in the reference year and the 10th, 20th and
// 35th years after it.
inline constexpr int kProjecaoReceitas = 35, kProjecaoDespesas = 36, kProjecaoResultado = 37;
// Asset sales and the application of their resources: realised (0), balance (1).
inline constexpr int kAlienacao = 38, kAplicacao = 39;
// Own health expense: value (0), minimum to apply (1), applied (2).
inline constexpr int kSaude = 40;

// The value row r (1 to 11) of the unpaid commitments.
constexpr int linhaRestos(int r) { return kPrimeiroRestos + r - 1; }

// The minimum to apply of an education line (kMde, kMde60, kFundef60) as the window shows it,
// in per cent (25,00 is 25 %); the staging row has no column for it, so the report takes it
// from here. 0 for any other line.
Money minimoEducacao(int campo);

// A figure of the staging row: its column's number (11 ... 123, "7" and "10" followed by the
// cell) and where the sheet holds it.
struct CelulaTemp {
    int numero;
    int campo;
    int coluna;
};
// The 106 staging figures in the order of the staging row.
const QVector<CelulaTemp> &celulasTemp();

// Deficit or surplus in each column (realised revenue plus the balance of previous years
// against the committed expense), then each result's share of its target (0 without a target).
const QVector<demonstrativo::Derivacao> &derivacoes();

// Every figure of the bimester for the body: the other statements', the stored balances (or
// zero) and the minimum percentages, with the derivations computed. nullopt (Err() filled) when
// a query fails.
std::optional<demonstrativo::Folha> figuras(const QSqlDatabase &db, const QString &bimReferencia, const QString &codigoOrgao);

// A staged figure that the annexes give differently now: its staging column, the annex it is
// gathered from (1 to 12, by number), the amount stored and the amount gathered now.
struct Divergencia {
    int numero;
    int anexo;
    Money gravado;
    Money atual;
};
// The figures gathered from the other annexes now (figuras) against the bimester's staging row,
// in the row's order; the balances and targets that the user types, and the targets' shares,
// are not compared. A missing staging row reads as zeros. nullopt (Err() filled) when a query
// fails.
std::optional<QVector<Divergencia>> divergencias(const QSqlDatabase &db, const QString &bimReferencia,
                                                 const QString &codigoOrgao);

// Replaces the bimester's balance row (the balances of previous years, line 4) and staging row
// (every staged figure) with the sheet's, in one transaction; on failure it is rolled back, the
// bimester keeps both rows, and Err() tells why.
bool grava(const QSqlDatabase &db, const QString &bimReferencia, const demonstrativo::Folha &folha);

} // namespace kova::anexo22a
