#pragma once
// The whole program for the tests of every window: a body with every annex due, and every window
// registered as the composition root registers them.
#include "Desktop.h"
#include "Fixture.h"
#include "MenuTeste.h"
#include "Registro.h"

#include <QObject>
#include <QStringList>
#include <QTest>
#include <memory>

namespace kova::test {

// A fresh installation whose body (P001, bimester 01) owes all 28 slots; nullptr when it could
// not be set up.
inline std::unique_ptr<Installation> programaCompleto()
{
    auto inst = std::make_unique<Installation>();
    if (!inst->ok()) return nullptr;
    inst->addBody();
    if (!inst->openBody()) return nullptr;
    QStringList devidos;
    for (int s = 1; s <= 28; ++s) devidos << QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (!preparaMenu(devidos)) return nullptr;
    clearModalScripts();
    registraJanelas();
    return inst;
}

// A test class over the whole program: each test function gets a fresh complete installation.
class TesteDoPrograma : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<Installation> inst;

private slots:
    void init()
    {
        inst = programaCompleto();
        QVERIFY(inst);
    }
    void cleanup()
    {
        clearModalScripts();
        inst.reset();
    }
};

} // namespace kova::test
