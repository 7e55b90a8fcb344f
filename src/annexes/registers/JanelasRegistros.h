#pragma once

namespace kova {

// Adds the register windows to the window registry.
void registraJanelasRegistros();

} // namespace kova
