/*
 * Maps each window name to a factory that creates a new window of that class, ten entries in all.
 * Each name matches the s.name its spec sets. Annexes XVI and XVII have their semester layouts
 * registered separately under the "mn" names, whose classes pass false to the shared constructor.
 */
#include "JanelasFiscais.h"

#include "WindowRegistry.h"
#include "frmAnexo15.h"
#include "frmAnexo16.h"
#include "frmAnexo17.h"
#include "frmAnexo18.h"
#include "frmAnexo19.h"
#include "frmAnexo20.h"
#include "frmAnexo22a.h"
#include "frmAnexo22b.h"

namespace kova {

void registraJanelasFiscais()
{
    WindowRegistry::add(QStringLiteral("frmAnexo15"), [] { return new frmAnexo15; });
    WindowRegistry::add(QStringLiteral("frmAnexo16"), [] { return new frmAnexo16; });
    // The semester layout of XVI, a subclass that builds the same window with fewer columns.
    WindowRegistry::add(QStringLiteral("frmAnexo16mn"), [] { return new frmAnexo16mn; });
    WindowRegistry::add(QStringLiteral("frmAnexo17"), [] { return new frmAnexo17; });
    WindowRegistry::add(QStringLiteral("frmAnexo17mn"), [] { return new frmAnexo17mn; });
    WindowRegistry::add(QStringLiteral("frmAnexo18"), [] { return new frmAnexo18; });
    WindowRegistry::add(QStringLiteral("frmAnexo19"), [] { return new frmAnexo19; });
    WindowRegistry::add(QStringLiteral("frmAnexo20"), [] { return new frmAnexo20; });
    WindowRegistry::add(QStringLiteral("frmAnexo22a"), [] { return new frmAnexo22a; });
    WindowRegistry::add(QStringLiteral("frmAnexo22b"), [] { return new frmAnexo22b; });
}

} // namespace kova
