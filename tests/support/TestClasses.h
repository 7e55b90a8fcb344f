#pragma once
// Several QtTest classes in one executable (one executable per library): each test file
// registers its classes with KOVA_TEST_CLASS, and the executable's main runs them all
// (TestMain.h with the program's windows, CoreTestMain.h without widgets).
#include <QByteArray>
#include <QObject>
#include <QTest>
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

// Runs every registered class; with "-class Name" as the first arguments, only that class.
// `failedApart`, when given, tells after each class whether it failed in a way QtTest does not
// see (1) or not (0).
inline int runRegisteredClasses(int argc, char **argv, const std::function<int(const char *)> &failedApart = {})
{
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
        failures += QTest::qExec(t.get(), int(args.size()), args.data());
        if (failedApart) failures += failedApart(name);
    }
    return failures == 0 ? 0 : 1;
}

} // namespace kova::test

#define KOVA_TEST_CLASS(Class) \
    static ::kova::test::TestRegistrar kova_registrar_##Class(#Class, [] { return std::make_unique<Class>(); });
