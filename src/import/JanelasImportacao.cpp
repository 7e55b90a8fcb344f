#include "JanelasImportacao.h"

#include "ConfiguracaoAnoAnterior.h"
#include "frmConfSistema.h"

namespace kova {

void registraJanelasImportacao()
{
    defineImportadorConfiguracao([] { return std::make_unique<ConfiguracaoAnoAnterior>(frmConfSistema::colunasChave()); });
}

} // namespace kova
