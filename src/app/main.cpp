#include "AccessKeys.h"
#include "Desktop.h"
#include "IconeAdiado.h"
#include "Registro.h"
#include "Startup.h"

#include <QApplication>
#include <QByteArrayView>
#include <QtGlobal>
#include <cstdio>

namespace {

// Without a display to reach Qt ends the process with advice to reinstall it. A platform named
// by QT_QPA_PLATFORM or -platform (offscreen for the tests and tools) is Qt's to judge.
bool semTela(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return false;
    for (int i = 1; i < argc; ++i)
        if (QByteArrayView(argv[i]) == "-platform") return false;
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char **argv)
{
    if (semTela(argc, argv)) {
        std::fputs("kova: the program needs a graphical display, and none is set (neither DISPLAY nor "
                   "WAYLAND_DISPLAY): start it from a desktop session.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // The desktop's style, its standard icons made only when first used.
    QApplication::setStyle(new kova::EstiloDoPrograma(QApplication::style()->name()));
    QApplication::setApplicationName(QStringLiteral("KOVA 2004"));
    kova::installPortugueseTranslations(app);
    kova::installAccessKeys();
    kova::registraJanelas();
    return kova::Main(app);
}
