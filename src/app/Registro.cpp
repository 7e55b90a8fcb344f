#include "Registro.h"

#include "WindowRegistry.h"
#include "frmMenu.h"

namespace kova {

void registraJanelas()
{
    registraJanelasShell();
}

} // namespace kova
