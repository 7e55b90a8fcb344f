#pragma once
// Annex III's net current revenue as the other statements, the checks and the summary read it:
// line "3" of tabAnexo03Movimento under the key "TOT" + bimester (the twelve months that end
// with the bimester). The database and the period are passed in.
#include "Money.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kova::anexo03 {

QString chaveTotal(const QString &bimestre);    // "TOT" + bimester
QString chavePrevisao(const QString &bimestre); // "PA" + bimester
// The net current revenue of a period ("200403"); 0 without a row. ok is false (Err() filled)
// when the query fails.
Money receitaCorrenteLiquida(const QSqlDatabase &db, const QString &bimReferencia, bool *ok = nullptr);
// The same, nothing when annex III has no row for the period (the statements that take it from
// annex III then keep their own).
std::optional<Money> receitaDoAnexo03(const QSqlDatabase &db, const QString &bimReferencia, bool *ok = nullptr);

} // namespace kova::anexo03
