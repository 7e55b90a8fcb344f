#pragma once
// Sums of the period's annex I rows into the lines of a derived statement (annexes VI, VIII
// and X, and later the statements that annex I feeds): one query per side, each row classified
// by its code into the statement's lines. The database and the period are passed in.
#include "Demonstrativo.h"

#include <QSqlDatabase>
#include <QString>
#include <array>
#include <functional>

namespace kova {

struct CodigoDespesa {
    QString categoria;  // one character
    QString grupo;      // one character
    QString modalidade; // two characters
    QString elemento;   // two characters
};

// The statement lines that a revenue code or an expense code adds to (none: empty).
using ClassificaReceita = std::function<QList<int>(const QString &codigo)>;
using ClassificaDespesa = std::function<QList<int>(const CodigoDespesa &codigo)>;

// Where each of a row's three amounts goes: the sheet column, or -1 for none. Revenue amounts
// are the updated forecast, the realised in the bimester and the realised in the year; expense
// amounts the updated dotation, the liquidated in the bimester and in the year.
using Destino = std::array<int, 3>;

// Adds the period's revenue rows (expense rows) to the sheet. false (Err() filled) when the
// query fails.
bool somaReceitaAnexo1(const QSqlDatabase &db, const QString &bimReferencia, const ClassificaReceita &classifica, const Destino &destino,
                       demonstrativo::Folha &folha);
bool somaDespesaAnexo1(const QSqlDatabase &db, const QString &bimReferencia, const ClassificaDespesa &classifica, const Destino &destino,
                       demonstrativo::Folha &folha);

} // namespace kova
