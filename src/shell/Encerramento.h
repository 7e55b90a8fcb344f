#pragma once
// Ending the program from inside a window (the body configuration closed without a body or
// with its data missing). At start-up the body is forgotten, so start-up ends silently; once
// the main window runs, the application's event loops are left.
#include <functional>

namespace kova {

void EncerraPrograma();
// Times the program was asked to end (tests). In modal test mode the loops are never left.
int pedidosEncerramento();
void zeraPedidosEncerramento();

} // namespace kova
