#pragma once
// Annex XIII, bids and contracts: what its windows read besides the grids they declare.
#include <QString>

namespace kova::anexo13 {

// The query of a process's amendments of every bimester, by bimester and in the order they were
// stored, as the window's grid lists them: period key, number, year, value, object, start and end
// dates and legal basis. Its one bound value is the process number.
QString consultaAditivos();

} // namespace kova::anexo13
