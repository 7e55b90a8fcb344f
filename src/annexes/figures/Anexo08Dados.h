#pragma once
// Annex VIII, credit-operation revenue against net capital expense: the lines, the
// recomputation, the checks of columns b and c against column a, and the sums of annex I.
#include "Demonstrativo.h"
#include "StatementSheet.h"

#include <QString>
#include <QVector>

namespace kova::anexo08 {

inline constexpr int kColunas = 4; // a to d
inline constexpr int kColA = 0, kColB = 1, kColC = 2, kColD = 3;
inline constexpr int kLinhas = 5;
// The difference (I - II) has no line: computed under this number, shown, never stored.
inline constexpr int kDiferenca = 106;

struct Linha {
    int campo;
    QString rotulo;
};
const QVector<Linha> &linhas();

// d := c - a on lines 1 to 4; line 5 := 2 - (3 + 4); the difference := 1 - 5.
const QVector<demonstrativo::Derivacao> &derivacoes();
// Lines 1 to 4 in order: column b, then column c, may not exceed column a.
const QVector<demonstrativo::Limite> &limites();

// The statement as stored in tabAnexo08Movimento: lines 1 to 5; the difference is computed,
// never stored.
const StatementSheet &statement();

// Lines 1 and 2, columns a to c, from the period's annex I: revenue codes beginning "21"
// (credit operations) and expense of category 4 (capital expense).
QList<int> linhasReceita(const QString &codigo);
bool importaAnexo1(const QSqlDatabase &db, const QString &bimReferencia, demonstrativo::Folha &folha);

} // namespace kova::anexo08
