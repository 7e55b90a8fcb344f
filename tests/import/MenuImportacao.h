#pragma once
// The import tests that drive the real main window: the body of an ImportFixture with the given
// annexes due, the windows registered, and the main window shown with ADMIN logged in.
#include "Desktop.h"
#include "ImportFixture.h"
#include "MenuTeste.h"
#include "frmMenu.h"

#include <memory>

namespace kova::test {

class MenuImportacao {
public:
    std::unique_ptr<ImportFixture> f;
    std::unique_ptr<frmMenu> m;

    bool abre(const QStringList &devidos, void (*registra)())
    {
        f = std::make_unique<ImportFixture>();
        if (!f->ok() || !preparaMenu(devidos)) return false;
        clearModalScripts();
        registra();
        m = std::make_unique<frmMenu>();
        if (!abreMenu(*m)) return false;
        f->mensagens.clear();
        return true;
    }
};

} // namespace kova::test
