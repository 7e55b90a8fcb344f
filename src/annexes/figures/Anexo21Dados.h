#pragma once
// Annex XXI, voluntary transfers: what its windows read besides the grids.
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kova::anexo21 {

// The stored text of an amendment (tabAnexo21Aditivos.Termo_Aditivo) of a transfer's process and
// expense element in a bimester; "" when the amendment has no row or no text. nullopt (Err()) on
// failure.
std::optional<QString> termoAditivo(const QSqlDatabase &db, const QString &bimReferencia, const QString &processo,
                                    const QString &elemento, const QString &numero);

// The query of an agreement's amendments of every bimester, by bimester and number, as the
// window's grid lists them: period key, process, expense element, number and text. Its bound
// values are the process and the expense element.
QString consultaAditivos();

} // namespace kova::anexo21
