/*
 * Entry point of the power-cut tests: passes the command line to the shared test runner and
 * returns its result as the exit code.
 */
#include "TestMain.h"

int main(int argc, char **argv) { return kova::test::runRegisteredTests(argc, argv); }
