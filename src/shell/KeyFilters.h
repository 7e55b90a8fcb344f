#pragma once
// Applies the key filters of the shared routines to Qt key presses of line edits.
#include <QObject>

class QKeyEvent;
class QLineEdit;

namespace kova {

enum class FiltroTecla { Valor, Decimal, Numero, NumeroTraco, Data, Apostrofo };


// Runs the filter on a key press aimed at the box. Returns true when the event was consumed
// (refused, or replaced by another character that was typed instead).
bool aplicaFiltroTecla(QLineEdit *caixa, QKeyEvent *e, FiltroTecla filtro, int decimais = 2);

// Installs the filter on the box for its whole life.
void instalaFiltroTecla(QLineEdit *caixa, FiltroTecla filtro, int decimais = 2);

} // namespace kova
