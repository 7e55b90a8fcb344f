#pragma once
// Annex XXIV, the legislature's spending limits: the one row of each bimester, the limit
// percentages (the general expense by population band) and the four limit values computed from
// the revenues. The database and the period are passed in.
#include "Demonstrativo.h"
#include "Money.h"

#include <QSqlDatabase>
#include <QString>
#include <array>
#include <optional>

namespace kova::anexo24 {

// The four limit groups: general expense, payroll, councillors' total pay, personnel expense.
enum Grupo { DG, DP, RTV, DTP };
inline constexpr int kGrupos = 4;

inline constexpr int kPercentualFolha = 70;
inline constexpr int kPercentualRemuneracao = 5;
inline constexpr int kPercentualPessoal = 6;

// The general-expense percentage of a population: 8 up to 100.000 inhabitants, 7 up to 300.000,
// 6 up to 500.000, 5 above; `semPopulacao` for a population below 1.
int percentualDespesasGerais(qint64 habitantes, int semPopulacao = 0);
// The group's limit percentage for the population (`semPopulacao` as above for the general expense).
int percentual(Grupo g, qint64 habitantes, int semPopulacao = 0);
// The limit value: the base times the percentage, in hundredths.
Money limiteLegal(Money base, int percentual);
// The part of the base that the expense reaches, in percent with two decimals: expense over
// base to four decimals, times 100 (54.321,00 of 1.000.000,00 gives 5,43); 0 for a base of 0
// or less.
Money limiteAtingido(Money despesa, Money base);
// "5,43%".
using demonstrativo::textoPercentual;

// Text stored for a blank normative act.
inline const QString kAtoNaoInformado = QStringLiteral("Não Informado");

struct Limite {
    Money base;
    Money despesa;
    Money limite; // the limit value as stored
};

// The bimester's row. The counts are whole numbers, the amounts money.
struct Registro {
    qint64 habitantes = 0;
    qint64 vereadores = 0;
    Money remuneracaoVereadores;
    Money remuneracaoPresidente;
    QString atoNormativo;
    std::array<Limite, kGrupos> grupos{};
};

// Sets the four limit values from the population and the bases; a population below 1 takes the
// general-expense percentage `semPopulacao` (the one the window holds).
void calculaLimites(Registro &r, int semPopulacao = 0);
// The general-expense percentage that a stored row's limit value was computed with (the band
// whose percentage of the base gives it), 0 when none does: a row stored with no population keeps
// the percentage it was stored with.
int percentualGuardado(const Registro &r);

// The bimester's row; nullopt when there is none. ok is false (Err() filled) when the query fails.
std::optional<Registro> carrega(const QSqlDatabase &db, const QString &bimReferencia, bool *ok = nullptr);
// Stores the bimester's row (added or replaced) with its limit values computed anew from the
// population and the bases (calculaLimites, with `semPopulacao`), and a blank normative act as
// kAtoNaoInformado; `r` receives what was stored. False (Err() filled) when it could not be
// stored: the stored row stays as it was.
bool grava(const QSqlDatabase &db, const QString &bimReferencia, Registro &r, int semPopulacao = 0);

} // namespace kova::anexo24
