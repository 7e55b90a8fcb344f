#include "Encerramento.h"

#include "Database.h"
#include "Desktop.h"
#include "Principal.h"
#include "State.h"

#include <QCoreApplication>

namespace kova {

namespace {
int g_pedidos = 0;
}

void EncerraPrograma()
{
    ++g_pedidos;
    gPastaDados.clear();
    gCodigoOrgao.clear();
    if (modalScriptsActive() || !janelaPrincipal()) return;
    QCoreApplication::exit(0);
}

int pedidosEncerramento() { return g_pedidos; }
void zeraPedidosEncerramento() { g_pedidos = 0; }

} // namespace kova
