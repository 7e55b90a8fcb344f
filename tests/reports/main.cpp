/*
 * Expands the KOVA_TEST_MAIN macro from TestMain.h as this test program's entry.
 */
#include "TestMain.h"

KOVA_TEST_MAIN()
