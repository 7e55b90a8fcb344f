#pragma once

namespace kova {

// Registers the submission's windows by name.
void registraJanelasEnvio();

} // namespace kova
