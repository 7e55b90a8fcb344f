#pragma once
// Computations of the fixed statements, apart from their windows: a sheet of amounts by line
// (Campo) and column, derived cells declared as signed sums of other cells (or formulas) and
// computed in a fixed order, and the checks that an amount stays within another of its line.
// The statements declare their sheet once in these terms (StatementSheet.h); the windows, the
// readers and the tests compute from the same declaration.
#include "Money.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace kova::demonstrativo {

// Amounts by line and column (columns from 0, "a" is 0). A cell never written reads 0.
class Folha {
public:
    Money valor(int campo, int coluna) const;
    void define(int campo, int coluna, Money v);
    void soma(int campo, int coluna, Money v) { define(campo, coluna, valor(campo, coluna) + v); }
    QList<int> campos() const { return m_linhas.keys(); }
    // No cell holds an amount that a computation left invalid (out of range).
    bool valida() const;
    // The cells out of range (line, column), by line and column.
    QList<QPair<int, int>> celulasInvalidas() const;
    bool operator==(const Folha &o) const { return m_linhas == o.m_linhas; }

private:
    QMap<int, QVector<Money>> m_linhas;
};

// One signed cell of a formula: the line's amount in the column being computed, or in a fixed
// column of that line.
struct Termo {
    int campo;
    int sinal = 1;
    int coluna = -1; // -1: the column being computed
};

using Leitor = std::function<Money(int campo, int coluna)>;
// A derived cell that is no plain sum (a floor, a percentage): computed from the other cells.
using Formula = std::function<Money(const Leitor &leitor, int coluna)>;

// A derived cell (or row of cells): each listed column of the line is the sum of its terms, or
// the formula's value when it has one.
struct Derivacao {
    int campo;
    QVector<int> colunas;
    QVector<Termo> termos;
    Formula formula = {};
};

// The value of one derived column, reading the operands through the reader.
Money calcula(const QVector<Termo> &termos, int coluna, const Leitor &leitor);
Money calcula(const Derivacao &d, int coluna, const Leitor &leitor);
// A percentage as the statements show it: two decimals followed by "%" ("12,34%"); one out of
// range is "Valor Inválido.", with no sign.
QString textoPercentual(Money percentual);
// "Valor Inválido." naming the line of a statement whose amount leaves the range (its caption,
// or its number where the caller has no caption).
QString textoForaDaFaixa(const QString &linha);

// Computes the derivations in the order given, each reading what the earlier ones wrote.
void aplica(Folha &folha, const QVector<Derivacao> &ordem);
// The floors of the statements. An amount out of range stays out of range: a rule such as
// "0 when negative" must never turn an overflow into a stored 0.
// v, or 0 when v is negative.
Money naoNegativo(Money v);
// What a exceeds b, or 0 when it does not.
Money excesso(Money a, Money b);
// Derived lines of the same formula in several columns: Derivacao{campo, colunas, termos}.
Derivacao soma(int campo, const QVector<int> &colunas, const QVector<Termo> &termos);
// A derived line computed by a formula in the given columns.
Derivacao formula(int campo, const QVector<int> &colunas, const Formula &f);
// Shorthands for the terms: mais(3) is +line 3, menos(8) is -line 8.
inline Termo mais(int campo, int coluna = -1) { return {campo, 1, coluna}; }
inline Termo menos(int campo, int coluna = -1) { return {campo, -1, coluna}; }
QVector<int> colunas(int n); // 0 .. n-1
QList<int> intervalo(int primeira, int ultima); // lines primeira .. ultima

// An amount that may not exceed another of its line: column `coluna` of the line against
// column `teto`.
struct Limite {
    int campo;
    int coluna;
    int teto;
    QString mensagem;
};

struct Recusa {
    int campo;
    int coluna;
    QString mensagem;
};

// The first limit broken, in the order given (equal amounts pass).
std::optional<Recusa> verificaLimites(const Leitor &leitor, const QVector<Limite> &limites);
std::optional<Recusa> verificaLimites(const Folha &folha, const QVector<Limite> &limites);

// "Jan a Fev/<ano>" ... "Jan a Dez/<ano>" for the bimesters 01 to 06 of the collection year;
// nothing for any other period key (the windows then keep their design captions).
std::optional<QString> ateOBimestre(const QString &bimReferencia, const QString &ano);
// "FEVEREIRO" ... "DEZEMBRO": the last month of the bimester, for the same keys.
std::optional<QString> mesFinal(const QString &bimReferencia);

} // namespace kova::demonstrativo
