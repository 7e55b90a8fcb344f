#pragma once

namespace kova {

// Registers the windows of annexes I to X and their code pickers by name.
void registraJanelasOrcamento();

} // namespace kova
