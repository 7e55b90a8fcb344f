#pragma once

namespace kova {

// Registers the import's windows by name (the text-file and database imports, the layouts) and the previous year's configuration importer that
// the configuration window runs.
void registraJanelasImportacao();

} // namespace kova
