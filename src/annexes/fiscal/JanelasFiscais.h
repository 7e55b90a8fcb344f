#pragma once

namespace kova {

// Registers the windows of annexes XV to XX (XVI and XVII in both layouts) and of the summary
// statements XXII-A and XXII-B by name.
void registraJanelasFiscais();

} // namespace kova
