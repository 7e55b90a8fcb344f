#pragma once
// Annex XI, revenue and expense on the maintenance and development of teaching, apart from its
// window: the two layouts (municipal bodies, whose code begins with "P", and every other body),
// the statement's sheet as stored in tabAnexo11Movimento, every total, percentage and limit it
// derives, the figures that other statements read, and the rebuilding of a municipal bimester
// from annexes I and II. The database and the period are always passed in.
//
// Sheet lines are the rows (Campo) of the body's layout; columns 0 to 4 are Inicial,
// Atualizada, NoBimestre, ateoBimestre and Percentual. The figures that are shown but never
// stored have lines of their own above the stored ones (kGanhoXI...).
#include "Demonstrativo.h"
#include "StatementSheet.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <optional>

namespace kova::anexo11 {

inline constexpr int kColunas = 5;
inline constexpr int kInicial = 0, kAtualizada = 1, kNoBimestre = 2, kAteOBimestre = 3, kPercentual = 4;
// The sub-function boxes l to p are the five columns in order.
inline constexpr int kSubfuncoes = 8;
inline constexpr int kDespesas = 11; // D1 to D11
inline constexpr int kDeducoes = 5;  // the boxes txt36 to txt40

// Figures shown, never stored (column ateoBimestre unless said otherwise).
inline constexpr int kGanhoXI = 101;      // PERDA/GANHO NAS TRANSFERÊNCIAS DO FUNDEF (XI)
inline constexpr int kDespesasXII = 102;  // (XII) = VI + VIII + XI
inline constexpr int kDespesasXVI = 103;  // (XVI) = (VI + VII + VIII + XI) - XV
// The limit table, a line per test: the amount measured (ateoBimestre) and its percentage
// (Percentual), lblCalc_3 to lblCalc_6.
inline constexpr int kLimite25 = 104;            // XVI over I
inline constexpr int kLimite60Mde = 105;         // (VI + VIII + XI) less its deductions, over a quarter of I
inline constexpr int kLimite60Fundef = 106;      // IX over VIII
inline constexpr int kDespesaSobreReceita = 107; // X over V
// "TOTAL DAS DESPESAS" of the sub-function table, columns 0 to 4 (l to p).
inline constexpr int kTotalSubfuncoes = 108;
// TOTAL (XV) as shown; the stored row keeps it in Percentual.
inline constexpr int kDeducoesXV = 109;

enum class Esfera { Municipal, Estadual };

// "P" (a municipal government) as the first letter of the body code: municipal; else state.
Esfera esferaDoOrgao(const QString &codigoOrgao);

struct Leiaute {
    Esfera esfera;
    QString catalogo;       // tabAnexo11MunCampos or tabAnexo11Campos
    int ultimaReceita;      // revenue grid rows 1 to 24 or 1 to 30
    int primeiraDespesa;    // D1: row 25 or 31
    int primeiraDeducao;    // txt36: row 36 or 42
    int totalXV;            // TOTAL (XV): row 41 or 47, its amount in Percentual
    int primeiraSubfuncao;  // sub-function row 1: row 42 or 48
    int ultima;             // 49 or 55
    int totalReceitas;      // TOTAL DAS RECEITAS (V): R24 or R29
    int ultimaComPercentual; // revenue rows 1 to 24 or 1 to 29 get the percentage column
    int transferenciaII;    // Transferências Multigovernamentais do FUNDEF (II): R17 or R22
    int formacaoIV;         // Parcela destinada à formação do FUNDEF (IV): R11 or R17

    // Row of D<k> (1 to 11), of the deduction box txt<36 + i> (i 0 to 4) and of sub-function
    // row k (1 to 8).
    int despesa(int k) const { return primeiraDespesa + k - 1; }
    int deducao(int i) const { return primeiraDeducao + i; }
    int subfuncao(int k) const { return primeiraSubfuncao + k - 1; }
};

const Leiaute &leiaute(Esfera esfera);

// The statement as stored: every row 1 to 49 (or 55), TOTAL (XV) with an empty ateoBimestre,
// Percentual a plain number; with its derivations in their order of computation.
const StatementSheet &statement(Esfera esfera);

// Amounts of a percentage (100 x part / whole, or of `vezes` times the part) and of a ratio
// (part / whole), rounded to two decimals, exact whenever the result fits the range; nothing
// when the whole is zero.
std::optional<Money> percentual(Money parte, Money todo, qint64 vezes = 1);
std::optional<Money> razao(Money parte, Money todo);
// An amount rounded to two decimals (half away from zero).
Money arredonda(Money valor);

// The bimester's stored rows with every derived figure computed (nullopt, Err() filled, when
// the query fails).
std::optional<demonstrativo::Folha> figuras(const QSqlDatabase &db, const QString &bimReferencia, Esfera esfera);

// What the summary statements read of annex XI: the year-to-date figures of the bimester.
struct Totais {
    Money receitaImpostos;   // (I)
    Money totalReceitas;     // (V)
    Money totalDespesas;     // (X)
    Money ganhoXI;           // (XI)
    Money deducoesXV;        // (XV)
    Money despesasXVI;       // (XVI), measured against 25 % of (I)
    Money minimo60Mde;       // the amount of the first 60 % line
    Money magisterioIX;      // (IX), measured against (VIII)
    Money limite25;          // lblCalc_3: 100 x XVI / I
    Money limite60Mde;       // lblCalc_4
    Money limite60Fundef;    // lblCalc_5: 100 x IX / VIII
    Money despesaSobreReceita; // lblCalc_6: 100 x X / V
};
std::optional<Totais> totais(const QSqlDatabase &db, const QString &bimReferencia, Esfera esfera);

// A row of the layout's catalogue (tabAnexo11MunCampos or tabAnexo11Campos).
struct LinhaCatalogo {
    int campo;
    bool grupo; // takes values; false: a total row
    QString descricao;
};
// The catalogue's rows from `de` to `ate`, in row order; nullopt (Err() filled) when the query
// fails.
std::optional<QVector<LinhaCatalogo>> catalogo(const QSqlDatabase &db, const Leiaute &leiaute, int de, int ate);

// The NoBimestre of each row summed over the earlier bimesters of the same year (rows without
// any are absent). false (Err() filled) when the query fails.
bool somaAnterior(const QSqlDatabase &db, const QString &bimReferencia, QMap<int, Money> *somas);

// Municipal layout: rebuilds the bimester's rows 1 to 22 (annex I revenue, with factors, and
// their totals) and 42 to 49 (annex II, function 12, by sub-function), and creates the rows 23
// to 41 that the bimester has not yet (the expense rows with the initial dotation, the
// deduction rows with the year-to-date amount of the latest earlier bimester of the year that
// has them), in one transaction. false (Err() filled, nothing changed) on failure.
bool importaAnexos1e2(const QSqlDatabase &db, const QString &bimReferencia);

} // namespace kova::anexo11
