#pragma once
// Annex XII, revenue from taxes and expense on health, apart from its windows: the state layout
// (body "G001") and the municipal layout (every other body) as data, the statement's sheet as
// stored in tabAnexo12Movimento with the yearly schedule of tabAnexo12EvolucaoMovimento, every
// total and percentage it derives, the check of the state layout, the minimum schedule, and the
// figures other statements read. The database and the period are always passed in.
//
// Sheet lines are the rows (Campo) of the body's layout; columns 0 to 2 are previsao (a),
// ateoBimestre (b) and porcentagem (c). Totals that are shown but never stored have lines of
// their own (kTotalReceita...); the schedule is held as the lines 2000 to 2004, column 0 the
// percentage applied in that year and column 1 the minimum to apply.
#include "Demonstrativo.h"
#include "StatementSheet.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace kova::anexo12 {

inline constexpr int kColunas = 3;
inline constexpr int kPrevisao = 0, kAteOBimestre = 1, kPorcentagem = 2;

// Shown, never stored (columns a, b, c as the rows).
inline constexpr int kTotalReceita = 101;   // "TOTAL" of the revenue: lbltotalrec_a/b/c
inline constexpr int kTotalIV = 102;        // "TOTAL(IV)": lbldescomSaude_a/b/c
inline constexpr int kPropriaV = 103;       // (V): lbltotaldespropia (b), lblporcentpropia (c)
inline constexpr int kLimite = 104;         // V/I: lbllimite (c)
inline constexpr int kTotalSubfuncao = 105; // "TOTAL" by sub-function: lbltotal_c (a), lbltotal_e (b), lblpercent_e (c)

// The schedule: lines 2000 to 2004 (the collection year), columns applied and minimum.
inline constexpr int kPrimeiroAno = 2000, kUltimoAno = 2004;
inline constexpr int kAplicado = 0, kMinimo = 1;

enum class Esfera { Estadual, Municipal };

// "G001" (the state government): the state layout; every other body the municipal one.
Esfera esferaDoOrgao(const QString &codigoOrgao);

struct Leiaute {
    Esfera esfera;
    int ultimaLinha;   // the last row with boxes: 43 or 45
    int totalProprio;  // "DESPESAS PRÓPRIAS COM SAÚDE" by sub-function, stored as row 44 or 46
    int primeiraSemPrevisao, ultimaSemPrevisao; // the rows without column a: 22-29 or 23-30
    int meta;          // target of the minimum schedule: 12 or 15
    bool temPrevisao(int campo) const { return campo < primeiraSemPrevisao || campo > ultimaSemPrevisao; }
};

const Leiaute &leiaute(Esfera esfera);

// The statement as stored: the rows with boxes and the total row, column a empty on the rows
// that have none; with its derivations in their order of computation and, in the state layout,
// the liquidated amounts that may not exceed the appropriation.
const StatementSheet &statement(Esfera esfera);
// The yearly schedule as stored: lines 1 (applied) and 2 (minimum to apply), columns the years
// 2000 to 2004.
const StatementSheet &evolucao();

inline const QString kMensagemLimite = QStringLiteral("Valor no Bimestre não pode ser superior ao Atualizado.");

// The bimester's rows and schedule in one sheet (found: whether it has statement rows), without
// any derivation; nullopt (Err() filled) when a query fails.
std::optional<demonstrativo::Folha> carrega(const QSqlDatabase &db, const QString &bimReferencia, Esfera esfera,
                                            bool *achou = nullptr);
// Replaces the bimester's rows of both tables with the sheet, in one transaction; on failure
// nothing changes and Err() tells why.
bool grava(const QSqlDatabase &db, const QString &bimReferencia, Esfera esfera, const demonstrativo::Folha &folha);

// The minimum schedule from the percentage applied in 2000: the texts of the minimum to apply
// in 2000 to 2004. Up to 7 the fixed steps of the layout; above, the applied percentage grown
// by 20 % a year up to the target, and the target in the collection year.
QStringList cronograma(Money aplicado2000, Esfera esfera);

// The body's own health expense (the stored total row, 44 or 46) and the percentage applied,
// V/I of the statement (lbllimite) computed from the stored rows, as the summary statements
// read them; zeros without rows.
struct DespesaPropria {
    Money valor;
    Money aplicado;
};
std::optional<DespesaPropria> despesaPropria(const QSqlDatabase &db, const QString &bimReferencia, Esfera esfera);
// The minimum percentage to apply in the collection year (schedule row 2, column 2004).
std::optional<Money> minimoAAplicar(const QSqlDatabase &db, const QString &bimReferencia);

} // namespace kova::anexo12
