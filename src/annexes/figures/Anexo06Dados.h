#pragma once
// Annex VI, primary result: the statement's lines, where each annex I revenue and expense row
// goes, the recomputation, the checks of the expense lines against their updated dotation, the
// negative-total refusal, the previous year's column and the lines carried from the first
// bimester.
#include "Demonstrativo.h"
#include "SomaAnexo1.h"
#include "StatementSheet.h"

#include <QString>
#include <QVector>
#include <optional>

namespace kova::anexo06 {

inline constexpr int kColunas = 4; // a to d
inline constexpr int kColA = 0, kColB = 1, kColC = 2, kColD = 3;
// The totals VII and XVII have no line: computed under these numbers, shown, never stored.
inline constexpr int kReceitasLiquidas = 107;  // VII
inline constexpr int kDespesasLiquidas = 117;  // XVII
inline constexpr int kResultado = 37;
inline constexpr int kSaldoAnterior = 36;      // column c only
inline constexpr int kMeta = 39;               // column c only
inline constexpr int kUltimaDetalhe = 35;      // lines 1 to 35 carry the four columns

enum class Tipo { Detalhe, Derivada };
struct Linha {
    int campo;
    int pagina; // 0 to 4
    QString rotulo;
    Tipo tipo;
};

// Lines 1 to 35 in order.
const QVector<Linha> &linhas();
QStringList titulosPaginas();

// The line of the current revenues and the line of the capital revenues that a revenue code
// adds to (0: none). A code is classified in both sections independently.
int linhaReceitaCorrente(const QString &codigo);
int linhaReceitaCapital(const QString &codigo);
QList<int> linhasReceita(const QString &codigo);
// The lines an expense code adds to: its current or capital line, and line 35 for the
// contingency reserve (category 9).
QList<int> linhasDespesa(const CodigoDespesa &codigo);

// The recomputation in its order, columns a to d; the result's column c adds line 36.
const QVector<demonstrativo::Derivacao> &derivacoes();
// The limit of an expense box (columns b and c of lines 23, 24, 25, 28, 30 to 33 and 35 against
// column a), nothing for any other box.
std::optional<demonstrativo::Limite> limiteDaCaixa(int campo, int coluna);
// Every limit of the expense boxes, line by line.
const QVector<demonstrativo::Limite> &limites();
// True when one of the eight totals VII and XVII (columns a to d) is below zero; a total out of
// range is not (the save refuses it as out of range).
bool totalNegativo(const demonstrativo::Leitor &leitor);
inline const QString kMensagemNegativo = QStringLiteral("Nenhum total pode ser negativo! Os valores não foram gravados!");

// The statement as stored in TabAnexo06Movimento: lines 1 to 35, the result (37), the balance
// of earlier years (36) and the target (39); the totals VII and XVII are computed, never stored.
const StatementSheet &statement();

// Columns a to c of lines 1 to 35 from the period's annex I.
bool importaAnexo1(const QSqlDatabase &db, const QString &bimReferencia, demonstrativo::Folha &folha);
// Column d of lines 1 to 35: column c of the same bimester of the previous year, line by line.
bool anoAnterior(const QSqlDatabase &db, const QString &bimReferencia, demonstrativo::Folha &folha);
// Lines 36 and 39 of the first bimester (column c), for the later bimesters.
struct Fixas {
    std::optional<Money> saldoAnterior;
    std::optional<Money> meta;
};
bool linhasDoPrimeiroBimestre(const QSqlDatabase &db, const QString &bimReferencia, Fixas *fixas);

} // namespace kova::anexo06
