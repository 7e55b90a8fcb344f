#pragma once
// A body opened in a given period for the tests of annexes I and II, with helpers for amounts.
#include "Fixture.h"
#include "Money.h"

#include <memory>

namespace kova::test {

inline Money reais(qint64 units) { return Money::fromUnits(units); }

struct Corpo {
    std::unique_ptr<Installation> inst = std::make_unique<Installation>();
    // Configures the body with its open period and opens it as start-up does.
    bool abre(const QString &periodo, const QString &sigla = QStringLiteral("P001"))
    {
        inst->addBody(sigla, QStringLiteral("10001"), true, periodo);
        return inst->openBody(sigla, QStringLiteral("10001"));
    }
};

} // namespace kova::test
