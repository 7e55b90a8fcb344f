#pragma once
// A main that runs several QtTest classes in one executable (one executable per library).
#include "Desktop.h"
#include "HelpWindow.h"

#include <QApplication>
#include <QTest>

namespace kova::test {

template <typename T>
void runOne(int &failures, int argc, char **argv)
{
    T t;
    failures += QTest::qExec(&t, argc, argv);
}

template <typename... Tests>
int runTests(int argc, char **argv)
{
    QApplication app(argc, argv);
    setModalTestMode(true);
    HelpSystem::setRecordOnly(true);
    setDocumentOpener([](const QString &, bool) { return true; });
    int failures = 0;
    (runOne<Tests>(failures, argc, argv), ...);
    return failures == 0 ? 0 : 1;
}

} // namespace kova::test
