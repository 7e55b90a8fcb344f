/*
 * Builds the shell test executable by passing the four test classes to runTests.
 */
#include "ShellTests.h"
#include "TestMain.h"

int main(int argc, char **argv)
{
    return kova::test::runTests<TestRotinas, TestRotinasBanco, TestStartup, TestOrgaos>(argc, argv);
}
