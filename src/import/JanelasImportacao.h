#pragma once

namespace kova {

// Registers the import's windows by name and the previous year's configuration importer that
// the configuration window runs.
void registraJanelasImportacao();

} // namespace kova
