#pragma once
// Annex XX, unpaid commitments by administration type: the types and the totals of a bimester,
// summed by group in one query.
#include "Money.h"

#include <QSqlDatabase>
#include <QString>
#include <array>
#include <optional>

namespace kova::anexo20 {

// The administration types: "01" direct and "02" indirect administration, summed together;
// "03" the destination of funds.
inline const QString kDireta = QStringLiteral("01");
inline const QString kIndireta = QStringLiteral("02");
inline const QString kDestinacao = QStringLiteral("03");

// The five amounts of a line, in the table's order: previous years, processed and non-processed
// commitments of the year, sufficiency, not entered.
inline constexpr int kValores = 5;
using Valores = std::array<Money, kValores>;

// An administration type of tabAnexo20Adm: its code and the text the grid shows, the code, a
// dash and the description ("01-ADMINISTRAÇÃO DIRETA").
struct TipoAdministracao {
    QString codigo; // empty: no type has the code
    QString texto;
};
// The type of a code; an empty one when there is none. nullopt (Err()) on failure.
std::optional<TipoAdministracao> tipoAdministracao(const QSqlDatabase &db, const QString &codigo);

// The query of the bimester's lines as the window lists them, by type and sequence: period key,
// sequence, type (code, dash and description), body, the five amounts and the type's code. Its one
// bound value is the bimester key; a line whose type is not in tabAnexo20Adm is not listed.
QString consultaGrade();

struct Totais {
    Valores administracao{}; // types 01 and 02
    Valores destinacao{};    // type 03
};

// The bimester's totals by group (a group without lines: zeros). nullopt (Err()) on failure.
std::optional<Totais> totais(const QSqlDatabase &db, const QString &bimReferencia);

} // namespace kova::anexo20
