/*
 * Runs the named picker through WindowRegistry::runModal; the callback copies its nCod property,
 * so codigo stays empty if it never runs.
 */
#include "EscolheCodigo.h"

#include "WindowRegistry.h"

#include <QVariant>
#include <QWidget>

namespace kova {

QString EscolheCodigo(const QString &nomeJanela, QWidget *pai)
{
    QString codigo;
    WindowRegistry::runModal(nomeJanela, pai, [&](QWidget &janela) { codigo = janela.property("nCod").toString(); });
    return codigo;
}

} // namespace kova
