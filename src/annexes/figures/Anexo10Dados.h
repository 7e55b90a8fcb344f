#pragma once
// Annex X, sale of assets and the application of its resources: the lines with their box
// names, the recomputation, the check of the liquidated expense against the dotation and the
// sums of annex I.
#include "Demonstrativo.h"
#include "StatementSheet.h"

#include <QString>
#include <QVector>

namespace kova::anexo10 {

inline constexpr int kColunas = 3; // first column (ACE), second column (BDF), balance
inline constexpr int kColPrimeira = 0, kColSegunda = 1, kColSaldo = 2;
inline constexpr int kLinhas = 8;
// The revenue and expense "TOTAL" rows have no line: computed under these numbers, shown in
// labels, never stored.
inline constexpr int kTotalReceitas = 109; // labTotal_A, labTotal_B, labTotal_Saldo1
inline constexpr int kTotalDespesas = 110; // labTotal_C, labTotal_D, labTotal_Saldo2

struct Linha {
    int campo;
    int tipo; // 1 revenue, 2 expense, 3 balance
    QString rotulo;
    bool digitada[kColunas];
};
const QVector<Linha> &linhas();
// "txt" + type + "ace" + line, "txt" + type + "bdf" + line, "txtsaldo" + line.
QString nomeCaixa(int campo, int coluna);

// Totals of lines 3 + 4 and 6 + 7, lines 1, 2 and 5 repeating them, each balance first - second,
// and line 8: f := revenue total - expense total (second column), balance := e + f.
const QVector<demonstrativo::Derivacao> &derivacoes();
// Lines 6 and 7: the liquidated expense may not exceed the dotation.
const QVector<demonstrativo::Limite> &limites();

// Lines 3, 4 (revenue codes beginning "221" and "222": updated forecast and realised in the
// year) and 6 (expense of group 6: updated dotation and liquidated in the year).
QList<int> linhasReceita(const QString &codigo);
bool importaAnexo1(const QSqlDatabase &db, const QString &bimReferencia, demonstrativo::Folha &folha);
// The statement as stored in tabAnexo10Movimento: lines 1 to 8; the two totals are computed,
// never stored.
const StatementSheet &statement();

} // namespace kova::anexo10
