#pragma once

namespace kova {

// Registers the windows of annexes XI and XII by name.
void registraJanelasMinimos();

} // namespace kova
