/*
 * Registers a factory in WindowRegistry for each import window, keyed by the window's name. It
 * also installs the factory for the previous year's configuration importer.
 */
#include "JanelasImportacao.h"

#include "ConfiguracaoAnterior.h"
#include "JanelaAnoAnterior.h"
#include "WindowRegistry.h"
#include "frmConfSistema.h"
#include "frmImpDados2003.h"
#include "frmImportacao.h"
#include "frmLayoutArquivos.h"

namespace kova {

void registraJanelasImportacao()
{
    WindowRegistry::add(QStringLiteral("frmImpAnexo1R"), [] { return new frmImpAnexo1R; });
    WindowRegistry::add(QStringLiteral("frmImpAnexo1D"), [] { return new frmImpAnexo1D; });
    WindowRegistry::add(QStringLiteral("frmImpAnexo02"), [] { return new frmImpAnexo02; });
    WindowRegistry::add(QStringLiteral("frmImpAnexo13"), [] { return new frmImpAnexo13; });
    WindowRegistry::add(QStringLiteral("frmImpAnexo14"), [] { return new frmImpAnexo14; });
    WindowRegistry::add(QStringLiteral("frmImpAnexo25"), [] { return new frmImpAnexo25; });
    WindowRegistry::add(QStringLiteral("frmImpAnexo27Pessoal"), [] { return new frmImpAnexo27Pessoal; });
    WindowRegistry::add(QStringLiteral("frmLayoutArquivos"), [] { return new frmLayoutArquivos; });
    WindowRegistry::add(QStringLiteral("frmImpDados2003"), [] { return new frmImpDados2003; });
    // The column list is read from frmConfSistema each time the factory runs, not once at
    // registration.
    defineImportadorConfiguracao([] { return std::make_unique<JanelaConfiguracaoAnterior>(frmConfSistema::colunasChave()); });
}

} // namespace kova
