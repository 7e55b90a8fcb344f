#pragma once
// The six-digit expense economic code as the registers check it: category (1), group (1),
// modality of application (2) and element (2), each looked up in its catalogue. The database is
// passed in.
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <optional>

namespace kova::despesa {

// Whether each part of the code is in its catalogue, in the order above; one query. Nothing
// (Err() filled) when the query fails.
std::optional<std::array<bool, 4>> partesValidas(const QSqlDatabase &db, const QString &codigo);

// The line that names the last part missing from its catalogue, in the order above ("Código do
// Elemento de Despesa inválido."); "" when every part is there.
QString parteInvalida(const std::array<bool, 4> &validas);

} // namespace kova::despesa
