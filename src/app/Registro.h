#pragma once

namespace kova {

// Registers the factory of every window that the program offers.
void registraJanelas();

} // namespace kova
