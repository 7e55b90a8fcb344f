#include "Registro.h"

#include "WindowRegistry.h"
#include "frmGerarDisquete.h"
#include "frmMenu.h"

namespace kova {

void registraJanelas()
{
    registraJanelasShell();
    WindowRegistry::add(QStringLiteral("frmGerarDisquete"), [] { return new frmGerarDisquete; });
}

} // namespace kova
