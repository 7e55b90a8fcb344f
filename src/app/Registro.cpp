#include "Registro.h"

#include "WindowRegistry.h"
#include "frmAnexo05.h"
#include "frmAnexo07.h"
#include "frmAnexo09.h"
#include "frmConfSistema.h"
#include "frmControleMov.h"
#include "frmGerarDisquete.h"
#include "frmMenu.h"

namespace kova {

void registraJanelas()
{
    registraJanelasShell();
    WindowRegistry::add(QStringLiteral("frmAnexo05"), [] { return new frmAnexo05; });
    WindowRegistry::add(QStringLiteral("frmAnexo07"), [] { return new frmAnexo07; });
    WindowRegistry::add(QStringLiteral("frmAnexo09"), [] { return new frmAnexo09; });
    WindowRegistry::add(QStringLiteral("frmGerarDisquete"), [] { return new frmGerarDisquete; });
    WindowRegistry::add(QStringLiteral("frmConfSistema"), [] { return new frmConfSistema; });
    WindowRegistry::add(QStringLiteral("frmControleMov"), [] { return new frmControleMov; });
}

} // namespace kova
