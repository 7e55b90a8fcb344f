#include "JanelasRegistros.h"

#include "WindowRegistry.h"
#include "frmAnexo13.h"
#include "frmAnexo14.h"
#include "frmAnexo23.h"

namespace kova {

void registraJanelasRegistros()
{
    WindowRegistry::add(QStringLiteral("frmAnexo13"), [] { return new frmAnexo13; });
    WindowRegistry::add(QStringLiteral("frmAnexo14"), [] { return new frmAnexo14; });
    WindowRegistry::add(QStringLiteral("frmAnexo23"), [] { return new frmAnexo23; });
}

} // namespace kova
