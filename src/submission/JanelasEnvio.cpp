/*
 * Binds three window names in WindowRegistry to factories; each call of a factory builds a new
 * window of the class of that name.
 */
#include "JanelasEnvio.h"

#include "WindowRegistry.h"
#include "frmGerarDisquete.h"
#include "frmRelAnexo1R.h"
#include "frmRelatorios.h"

namespace kova {

void registraJanelasEnvio()
{
    WindowRegistry::add(QStringLiteral("frmGerarDisquete"), [] { return new frmGerarDisquete; });
    WindowRegistry::add(QStringLiteral("frmRelatorios"), [] { return new frmRelatorios; });
    WindowRegistry::add(QStringLiteral("frmRelAnexo1R"), [] { return new frmRelAnexo1R; });
}

} // namespace kova
