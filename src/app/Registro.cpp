#include "Registro.h"

#include "JanelasEnvio.h"
#include "JanelasFiscais.h"
#include "JanelasImportacao.h"
#include "JanelasOrcamento.h"
#include "frmMenu.h"

namespace kova {

// One line per library: each registers its own windows by name.
void registraJanelas()
{
    registraJanelasShell();
    registraJanelasOrcamento();
    registraJanelasFiscais();
    registraJanelasEnvio();
    registraJanelasImportacao();
}

} // namespace kova
