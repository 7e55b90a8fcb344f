#include "JanelasEnvio.h"

#include "WindowRegistry.h"
#include "frmGerarDisquete.h"

namespace kova {

void registraJanelasEnvio()
{
    WindowRegistry::add(QStringLiteral("frmGerarDisquete"), [] { return new frmGerarDisquete; });
}

} // namespace kova
