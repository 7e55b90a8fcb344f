#include "AccessKeys.h"
#include "Desktop.h"
#include "IconeAdiado.h"
#include "Registro.h"
#include "Startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The desktop's style, its standard icons made only when first used.
    QApplication::setStyle(new kova::EstiloDoPrograma(QApplication::style()->name()));
    QApplication::setApplicationName(QStringLiteral("KOVA 2004"));
    kova::installPortugueseTranslations(app);
    kova::installAccessKeys();
    kova::registraJanelas();
    return kova::Main(app);
}
