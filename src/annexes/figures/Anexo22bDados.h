#pragma once
// Annex XXII-B, the statement of the legal limits, apart from its window: the catalogue of its
// lines, the percentages of the limits by body code, the quadrimester whose column annexes XVI
// and XVII are read in, the lines filled from the other statements of the bimester (one query
// per statement), and the bimester's stored lines with their save. The database and the period
// are always passed in.
#include "Money.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <optional>

namespace kova::anexo22b {

// Lines with a fixed meaning (the catalogue holds every caption).
inline constexpr int kRcl = 1;                 // net current revenue, from annex III
inline constexpr int kDespesaPessoal = 3;      // annex XV line 12, with its percentage (line 14)
inline constexpr int kLimiteLegal = 4;         // annex XV line 15
inline constexpr int kLimitePrudencial = 5;    // annex XV line 16
inline constexpr int kExcedente = 6;           // annex XV return path: line 18, line 17 as stored
inline constexpr int kDcl = 9;                 // annex XVI lines 21 and 24
inline constexpr int kLimiteDivida = 10;       // annex XVI line 25
inline constexpr int kGarantias = 12;          // annex XVII lines 7 and 9
inline constexpr int kLimiteGarantias = 13;    // annex XVII line 10
inline constexpr int kOperacoes = 15;          // annex XVIII lines 1 and 7
inline constexpr int kAntecipacao = 16;        // annex XVIII lines 4 and 8
inline constexpr int kLimiteOperacoes = 17;    // annex XVIII line 9
inline constexpr int kLimiteAntecipacao = 18;  // annex XVIII line 10
inline constexpr int kRestosProcessados = 20;  // annex VII, typed over until the next rebuild
inline constexpr int kPercentualDigitado = 45; // the one line whose percentage is typed

struct LinhaCatalogo {
    int campo;
    QString descricao;
    bool grupo; // a heading: no values, never stored
};
// tabAnexo22bCampos in line order. nullopt (Err() filled) when the query fails.
std::optional<QVector<LinhaCatalogo>> catalogo(const QSqlDatabase &db);
// The text of a line in the grid: "03 Caption"; a heading its caption alone.
QString textoDaLinha(const LinhaCatalogo &linha);

// The quadrimester whose balances annexes XVI and XVII hold for the period: menu types A, B and
// F the bimester halved (at least 1: 01..06 give 1, 1, 1, 2, 2, 3); every other type 1 in
// "200403" and 2 in "200406" and nothing in any other period.
std::optional<int> quociente(const QString &tipoMenu, const QString &bimReferencia);
// The sheet column of annexes XVI and XVII (SaldoAte{q}Quad, AteQuadri{q}) of a quadrimester:
// a fixed map of 1, 2 and 3.
std::optional<int> colunaDoQuociente(int q);

// The percentages of the limits by the body code: legal and prudential (lines 4 and 5) and the
// debt limit (line 10); a limit not set for the body is absent.
struct Percentuais {
    std::optional<Money> legal;
    std::optional<Money> prudencial;
    std::optional<Money> divida;
};
Percentuais percentuaisDoOrgao(const QString &codigoOrgao);

// A line's two cells as its sources fill them: a cell without a figure keeps what was loaded.
struct Celulas {
    std::optional<Money> valor;
    std::optional<Money> percentual;
};
struct Limites {
    QMap<int, Celulas> linhas;
    QSet<int> travadas; // the lines filled from other statements, never typed
};
// The lines filled from annexes III, XV, XVI, XVII, XVIII and VII of the period, for the body
// (code and menu type). A statement without the line's row leaves its cells unset. nullopt
// (Err() filled) when a query fails.
std::optional<Limites> calculaLimites(const QSqlDatabase &db, const QString &bimReferencia, const QString &codigoOrgao,
                                      const QString &tipoMenu);

// A stored line: its value and its percentage of the net current revenue.
struct Linha {
    Money valor;
    Money percentual;
    bool operator==(const Linha &) const = default;
};
// The period's stored lines. nullopt (Err() filled) when the query fails.
std::optional<QMap<int, Linha>> gravadas(const QSqlDatabase &db, const QString &bimReferencia);
// Writes every given line of the period (a new row or the existing one replaced) in one
// transaction; on failure it is rolled back, the period keeps its rows, and Err() tells why.
bool grava(const QSqlDatabase &db, const QString &bimReferencia, const QMap<int, Linha> &linhas);

} // namespace kova::anexo22b
