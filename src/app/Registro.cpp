#include "Registro.h"

#include "JanelasEnvio.h"
#include "JanelasFiscais.h"
#include "JanelasImportacao.h"
#include "JanelasMinimos.h"
#include "JanelasOrcamento.h"
#include "JanelasRegistros.h"
#include "frmMenu.h"

namespace kova {

// One line per library: each registers its own windows by name.
void registraJanelas()
{
    registraJanelasShell();
    registraJanelasOrcamento();
    registraJanelasMinimos();
    registraJanelasRegistros();
    registraJanelasFiscais();
    registraJanelasEnvio();
    registraJanelasImportacao();
}

} // namespace kova
