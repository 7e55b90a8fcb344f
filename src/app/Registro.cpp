#include "Registro.h"

#include "WindowRegistry.h"
#include "frmConfSistema.h"
#include "frmControleMov.h"
#include "frmGerarDisquete.h"
#include "frmMenu.h"

namespace kova {

void registraJanelas()
{
    registraJanelasShell();
    WindowRegistry::add(QStringLiteral("frmGerarDisquete"), [] { return new frmGerarDisquete; });
    WindowRegistry::add(QStringLiteral("frmConfSistema"), [] { return new frmConfSistema; });
    WindowRegistry::add(QStringLiteral("frmControleMov"), [] { return new frmControleMov; });
}

} // namespace kova
