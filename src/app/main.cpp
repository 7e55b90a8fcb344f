#include "AccessKeys.h"
#include "Desktop.h"
#include "Registro.h"
#include "Startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KOVA 2004"));
    kova::installPortugueseTranslations(app);
    kova::installAccessKeys();
    kova::registraJanelas();
    return kova::Main(app);
}
