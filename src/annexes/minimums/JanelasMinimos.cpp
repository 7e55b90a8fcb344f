/*
 * Registers the windows of annexes XI and XII with WindowRegistry by name, each as a factory that
 * builds a new window when called.
 */
#include "JanelasMinimos.h"

#include "WindowRegistry.h"
#include "frmAnexo11.h"
#include "frmAnexo12.h"

namespace kova {

void registraJanelasMinimos()
{
    WindowRegistry::add(QStringLiteral("frmAnexo11"), [] { return new frmAnexo11; });
    WindowRegistry::add(QStringLiteral("frmAnexo12"), [] { return new frmAnexo12; });
    WindowRegistry::add(QStringLiteral("frmAnexo12mun"), [] { return new frmAnexo12mun; });
}

} // namespace kova
