/*
 * Registers a factory for each register window in the window registry under a name, so a window
 * can be built from that name alone. Each factory lambda creates a new window with its default
 * constructor, so the window has no parent.
 */
#include "JanelasRegistros.h"

#include "WindowRegistry.h"
#include "frmAnexo13.h"
#include "frmAnexo14.h"
#include "frmAnexo21.h"
#include "frmAnexo23.h"
#include "frmAnexo24.h"
#include "frmAnexo25.h"
#include "frmAnexo26.h"
#include "frmAnexo27.h"

namespace kova {

void registraJanelasRegistros()
{
    // The key is the name the window is found by; for frmAnexo13 and frmAnexo14 it is the same
    // text their specs set as the window name.
    WindowRegistry::add(QStringLiteral("frmAnexo13"), [] { return new frmAnexo13; });
    WindowRegistry::add(QStringLiteral("frmAnexo14"), [] { return new frmAnexo14; });
    WindowRegistry::add(QStringLiteral("frmAnexo21"), [] { return new frmAnexo21; });
    WindowRegistry::add(QStringLiteral("frmAnexo23"), [] { return new frmAnexo23; });
    WindowRegistry::add(QStringLiteral("frmAnexo24"), [] { return new frmAnexo24; });
    WindowRegistry::add(QStringLiteral("frmAnexo25"), [] { return new frmAnexo25; });
    WindowRegistry::add(QStringLiteral("frmAnexo26"), [] { return new frmAnexo26; });
    // Annex XXVII has five windows, each under its own name; the plain frmAnexo27 comes last.
    WindowRegistry::add(QStringLiteral("frmAnexo27Lotacao"), [] { return new frmAnexo27Lotacao; });
    WindowRegistry::add(QStringLiteral("frmAnexo27NivelFuncional"), [] { return new frmAnexo27NivelFuncional; });
    WindowRegistry::add(QStringLiteral("frmAnexo27Cargo"), [] { return new frmAnexo27Cargo; });
    WindowRegistry::add(QStringLiteral("frmAnexo27Pessoal"), [] { return new frmAnexo27Pessoal; });
    WindowRegistry::add(QStringLiteral("frmAnexo27"), [] { return new frmAnexo27; });
}

} // namespace kova
