#pragma once
// Several QtTest classes in one executable (one executable per library): each test file
// registers its classes with KOVA_TEST_CLASS, and KOVA_TEST_MAIN runs them all.
#include "AccessKeys.h"
#include "Desktop.h"
#include "Encerramento.h"
#include "HelpWindow.h"
#include "IconeAdiado.h"
#include "Messages.h"

#include <QApplication>
#include <QObject>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

namespace kova::test {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

inline std::vector<std::pair<const char *, TestFactory>> &registeredTests()
{
    static std::vector<std::pair<const char *, TestFactory>> tests;
    return tests;
}

struct TestRegistrar {
    TestRegistrar(const char *name, TestFactory f) { registeredTests().emplace_back(name, std::move(f)); }
};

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
    QByteArray only;
    std::vector<char *> args(argv, argv + argc);
    if (args.size() >= 3 && QByteArray(args[1]) == "-class") {
        only = args[2];
        args.erase(args.begin() + 1, args.begin() + 3);
    }
    int failures = 0;
    for (auto &[name, make] : registeredTests()) {
        if (!only.isEmpty() && only != name) continue;
        auto t = make();
        const int before = unexpected.count;
        failures += QTest::qExec(t.get(), int(args.size()), args.data());
        // A box that no test expected is a failure of the class that showed it.
        if (unexpected.count != before) {
            qWarning("FAIL!  : %s showed %d unexpected message box(es)", name, unexpected.count - before);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

} // namespace kova::test

#define KOVA_TEST_CLASS(Class) \
    static ::kova::test::TestRegistrar kova_registrar_##Class(#Class, [] { return std::make_unique<Class>(); });

#define KOVA_TEST_MAIN() \
    int main(int argc, char **argv) { return ::kova::test::runRegisteredTests(argc, argv); }
