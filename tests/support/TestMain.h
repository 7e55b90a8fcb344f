#pragma once
// The main of a test executable with the program's windows: KOVA_TEST_MAIN runs every class
// registered with KOVA_TEST_CLASS (TestClasses.h) in an application with widgets.
#include "AccessKeys.h"
#include "Desktop.h"
#include "Encerramento.h"
#include "HelpWindow.h"
#include "IconeAdiado.h"
#include "Messages.h"
#include "TestClasses.h"

#include <QApplication>
#include <QUrl>
#include <utility>

namespace kova::test {

// Answers a box that no test expected, so that a real message box never blocks the run: the
// text is printed and the default answer given.
class UnexpectedMessages : public MessageService {
public:
    MsgAnswer show(const QString &text, const QString &title, MsgIcon, MsgButtons buttons, MsgAnswer def) override
    {
        qWarning("unexpected message box [%s]: %s", qPrintable(title), qPrintable(text));
        ++count;
        return buttons == MsgButtons::Ok ? MsgAnswer::Ok : def;
    }
    int count = 0;
};

// Runs every registered class; with "-class Name" as the first arguments, only that class.
inline int runRegisteredTests(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program's style, as the program sets it.
    QApplication::setStyle(new EstiloDoPrograma(QApplication::style()->name()));
    setModalTestMode(true);
    installAccessKeys();
    static UnexpectedMessages unexpected;
    setMessageService(&unexpected);
    HelpSystem::setRecordOnly(true);
    setDocumentOpener([](const QString &, bool) { return true; });
    setUrlOpener([](const QUrl &) { return true; });
    setEncerramento([] {}); // the test run keeps its event loop
    int before = 0;
    // A box that no test expected is a failure of the class that showed it.
    return runRegisteredClasses(argc, argv, [&before](const char *name) {
        const int shown = std::exchange(before, unexpected.count);
        if (unexpected.count == shown) return 0;
        qWarning("FAIL!  : %s showed %d unexpected message box(es)", name, unexpected.count - shown);
        return 1;
    });
}

} // namespace kova::test

#define KOVA_TEST_MAIN() \
    int main(int argc, char **argv) { return ::kova::test::runRegisteredTests(argc, argv); }
