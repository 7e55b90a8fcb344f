#pragma once
// The main of a test executable without widgets (the statement data): KOVA_CORE_TEST_MAIN runs
// every class registered with KOVA_TEST_CLASS (TestClasses.h) in a core application.
#include "TestClasses.h"

#include <QCoreApplication>

#define KOVA_CORE_TEST_MAIN()                                  \
    int main(int argc, char **argv)                            \
    {                                                          \
        QCoreApplication app(argc, argv);                      \
        return ::kova::test::runRegisteredClasses(argc, argv); \
    }
