#pragma once

namespace kova {

// Registers the windows of annexes XV to XX by name (XVI and XVII in both layouts).
void registraJanelasFiscais();

} // namespace kova
