#pragma once
// Annex XIX, cash availability: its row numbers and its sheet (one column, Valor), whose
// derivations run in the statement's dependency order: the assets and the obligations, the
// sufficiency before the inscription, the pension scheme, then the result.
#include "StatementSheet.h"

namespace kova::anexo19 {

inline constexpr int kLinhas = 33;
inline constexpr int kAtivoDisponivel = 1;
inline constexpr int kCaixa = 3;
inline constexpr int kOutrasDisponibilidades = 9;    // hidden: kept as stored
inline constexpr int kInsuficiencia = 11;            // (I)
inline constexpr int kObrigacoes = 13;
inline constexpr int kDepositos = 14;
inline constexpr int kOutrasObrigacoesRelevantes = 19; // hidden: kept as stored
inline constexpr int kSuficiencia = 21;              // (II)
inline constexpr int kInscricao = 23;                // (III)
inline constexpr int kSuficienciaAposInscricao = 24; // (IV) = (II) - (III)
inline constexpr int kAtivoPrevidencia = 25;
inline constexpr int kInsuficienciaPrevidencia = 26;
inline constexpr int kDeficit = 28;
inline constexpr int kObrigacoesPrevidencia = 29;
inline constexpr int kSuficienciaPrevidencia = 30;
inline constexpr int kInscricaoPrevidencia = 32;     // (VII)
inline constexpr int kSuperavit = 33;

// The statement in tabAnexo19Movimento, rows 1 to 33, every derived row in dependency order:
// 4, 2, 1, 10; 15, 13, 20; the sufficiency step (21, 11); 12, 22, 24; the pension step (30, 26);
// 27, 31; the result (28, 33).
const StatementSheet &statement();

} // namespace kova::anexo19
