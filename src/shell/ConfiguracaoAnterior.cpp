/*
 * Keeps one importer factory in a function-local static. Registering replaces it, and asking
 * before any registration or after an empty one gives nullptr.
 */
#include "ConfiguracaoAnterior.h"

namespace kova {

namespace {
FabricaImportadorConfiguracao &fabrica()
{
    static FabricaImportadorConfiguracao f;
    return f;
}
} // namespace

void defineImportadorConfiguracao(FabricaImportadorConfiguracao f) { fabrica() = std::move(f); }

std::unique_ptr<ImportadorConfiguracao> novoImportadorConfiguracao()
{
    return fabrica() ? fabrica()() : nullptr;
}

} // namespace kova
