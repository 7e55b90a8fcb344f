#pragma once
// The period control's reads and writes without the window (tabControleMovimento): the bimesters
// with their dates and state, the opening of the next bimester, its closing, its reopening with a
// reason; an opening or a reopening copies the responsible persons in its own transaction.
#include "Failure.h"
#include "Responsaveis.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kova::movimento {

inline const QString kFechado = QStringLiteral("FECHADO");

struct Bimestre {
    QString chave;      // the period key ("200402")
    QVariant abertura;  // ISO dates, NULL when none
    QString situacao;   // "ABERTO", "FECHADO", "REABERTO"
    QVariant fechamento;
    QVariant reabertura;
};

// Every bimester, the latest first; nullopt (Err() filled) when they cannot be read.
std::optional<QList<Bimestre>> bimestres(const QSqlDatabase &db);
// The reason a bimester was reopened ("" when none, or no such bimester); nullopt on failure.
std::optional<QString> motivoReabertura(const QSqlDatabase &db, const QString &chave);

// Every key as stored, trimmed, in the table's own order (the order the bimesters were added in);
// nullopt (Err() filled) on failure.
std::optional<QStringList> chaves(const QSqlDatabase &db);
// The greatest key stored ("" when none); nullopt on failure.
std::optional<QString> maiorBimestre(const QSqlDatabase &db);
// The bimester that follows the greatest key stored (`maior`, "" when none) in the collection
// year `ano`: the first one when the greatest belongs to another year; nullopt after the sixth.
std::optional<QString> proximoBimestre(const QString &maior, const QString &ano);
// Whether some bimester is not closed; nullopt on failure.
std::optional<bool> existeAberto(const QSqlDatabase &db);
// The greatest key of the bimesters not closed ("" when every one is); nullopt on failure.
std::optional<QString> maiorAberto(const QSqlDatabase &db);
// Whether a closed bimester may be reopened: not while a bimester that is not closed comes before
// it (`maiorAberto` as maiorAberto gives it).
bool reaberturaPermitida(const QString &chave, const QString &maiorAberto);

// The copies of the responsible persons that failed, each with its failure (the others made).
using FalhasDasCopias = QList<QPair<Responsavel, Failure>>;

// One copy of a responsible person into the bimester, undone alone when it fails (a savepoint of
// the transaction open, if any); false (Err() filled) when it failed.
bool copiaResponsavel(const QSqlDatabase &db, Responsavel r, const QString &chave);
// Opens the bimester (opened on `data`, an ISO date) and copies its responsible persons, in one
// transaction. false (Err() filled): nothing was stored.
bool abre(const QSqlDatabase &db, const QString &chave, const QString &data, FalhasDasCopias *falhas);
// Closes the bimester on `data`. nullopt (Err() filled) on failure; false when there is no such
// bimester (nothing changed).
std::optional<bool> fecha(const QSqlDatabase &db, const QString &chave, const QString &data);
// Reopens the bimester on `data` with the reason, its closing date cleared, and copies its
// responsible persons, in one transaction. nullopt (Err() filled) on failure, false when there is
// no such bimester: nothing changed either way.
std::optional<bool> reabre(const QSqlDatabase &db, const QString &chave, const QString &data, const QString &motivo,
                           FalhasDasCopias *falhas);

} // namespace kova::movimento
