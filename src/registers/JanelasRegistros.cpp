/*
 * Registers the frmAnexo14 window's factory with the WindowRegistry under the window's own name.
 */
#include "JanelasRegistros.h"

#include "WindowRegistry.h"
#include "frmAnexo14.h"

namespace kova {

void registraJanelasRegistros()
{
    WindowRegistry::add(QStringLiteral("frmAnexo14"), [] { return new frmAnexo14; });
}

} // namespace kova
