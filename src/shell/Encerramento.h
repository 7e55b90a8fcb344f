#pragma once
// Ending the program from inside a window (the body configuration closed without a body or
// with its data missing). At start-up the body is forgotten, so start-up ends silently; once
// the main window runs, the application's event loops are left.
#include <functional>

namespace kova {

void EncerraPrograma();
// Replaces what follows the request once the body is forgotten (tests keep their event loop
// and count the requests); an empty function restores leaving the application's loops.
void setEncerramento(std::function<void()> encerra);

} // namespace kova
