/*
 * Registers each budget-annex window and the two code pickers with WindowRegistry under a name
 * spelled exactly as the class it builds. Each factory is a lambda that creates a new instance
 * with new each time it runs, so nothing is built when registering. Registration order has no
 * bearing on the factories, which share no state.
 */
#include "JanelasOrcamento.h"

#include "WindowRegistry.h"
#include "frmAnexo02.h"
#include "frmAnexo02_Codigo.h"
#include "frmAnexo03.h"
#include "frmAnexo04.h"
#include "frmAnexo05.h"
#include "frmAnexo06.h"
#include "frmAnexo07.h"
#include "frmAnexo08.h"
#include "frmAnexo09.h"
#include "frmAnexo10.h"
#include "frmAnexo1D.h"
#include "frmAnexo1D_Codigo.h"
#include "frmAnexo1R.h"

namespace kova {

void registraJanelasOrcamento()
{
    WindowRegistry::add(QStringLiteral("frmAnexo03"), [] { return new frmAnexo03; });
    WindowRegistry::add(QStringLiteral("frmAnexo04"), [] { return new frmAnexo04; });
    WindowRegistry::add(QStringLiteral("frmAnexo05"), [] { return new frmAnexo05; });
    WindowRegistry::add(QStringLiteral("frmAnexo06"), [] { return new frmAnexo06; });
    WindowRegistry::add(QStringLiteral("frmAnexo07"), [] { return new frmAnexo07; });
    WindowRegistry::add(QStringLiteral("frmAnexo08"), [] { return new frmAnexo08; });
    WindowRegistry::add(QStringLiteral("frmAnexo09"), [] { return new frmAnexo09; });
    WindowRegistry::add(QStringLiteral("frmAnexo10"), [] { return new frmAnexo10; });
    WindowRegistry::add(QStringLiteral("frmAnexo1R"), [] { return new frmAnexo1R; });
    WindowRegistry::add(QStringLiteral("frmAnexo1D"), [] { return new frmAnexo1D; });
    WindowRegistry::add(QStringLiteral("frmAnexo02"), [] { return new frmAnexo02; });
    // The code pickers are registered the same way as the annex windows, each under its own class
    // name.
    WindowRegistry::add(QStringLiteral("frmAnexo1D_Codigo"), [] { return new frmAnexo1D_Codigo; });
    WindowRegistry::add(QStringLiteral("frmAnexo02_Codigo"), [] { return new frmAnexo02_Codigo; });
}

} // namespace kova
