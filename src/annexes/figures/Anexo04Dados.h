#pragma once
// Annex IV, revenues and expenses of the own pension scheme: the statement's sheet (its table,
// lines, the order in which the derived lines are computed, the checks of the revenue lines
// against their updated forecast) and the carry-over of the initial column.
#include "Demonstrativo.h"
#include "StatementSheet.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace kova::anexo04 {

inline constexpr int kColunas = 5; // a to e
inline constexpr int kColA = 0, kColB = 1, kColC = 2, kColD = 3, kColE = 4;
// The totals (I) and (II) have no line of their own: they are computed under these numbers
// and shown, never stored.
inline constexpr int kTotalReceitas = 101;
inline constexpr int kTotalDespesas = 102;
inline constexpr int kResultado = 39;
// Balance lines "Caixa", "Bancos Conta Movimento", "Aplicações Financeiras", "Investimentos"
// (three columns each).
inline constexpr int kPrimeiroSaldo = 40;
inline constexpr int kSaldos = 4;
inline constexpr int kColunasSaldo = 3;

struct Linha {
    int campo;
    int pagina; // 0 to 3 (the balance page is 4)
    QString rotulo;
    bool derivada;
};

// Lines 1 to 38 in order.
const QVector<Linha> &linhas();
QStringList rotulosSaldo();
// The derived lines in their order of computation (3, 8, 2, 15, 1, 20, 23, 28, 32, 27, 36, 26),
// then total (I), total (II) and the result (I - II), each in the five columns.
const QVector<demonstrativo::Derivacao> &derivacoes();
// Lines 14, 16, 17 and 18: column c, then column d, may not exceed column b.
const QVector<demonstrativo::Limite> &limites();
// The statement as stored in tabAnexo04Movimento: lines 1 to 38, the result (39) and the
// balances (40 to 43); the totals (I) and (II) are computed, never stored.
const StatementSheet &statement();

// The initial column (a) of the previous bimester's lines 1 to 39 into the sheet; achou tells
// whether it has rows (never for the first bimester). false when the query fails.
bool inicialAnterior(const QSqlDatabase &db, const QString &bimReferencia, demonstrativo::Folha *folha, bool *achou);

} // namespace kova::anexo04
