#include "EscolheCodigo.h"

#include "Desktop.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <memory>

namespace kova {

QString EscolheCodigo(const QString &nomeJanela, QWidget *pai)
{
    std::unique_ptr<QWidget> janela(WindowRegistry::create(nomeJanela));
    auto *dialogo = qobject_cast<QDialog *>(janela.get());
    if (!dialogo) return QString();
    if (pai) dialogo->setParent(pai, dialogo->windowFlags());
    runModal(*dialogo);
    return dialogo->property("nCod").toString();
}

} // namespace kova
