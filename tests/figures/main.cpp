/*
 * Expands the core test macro from CoreTestMain.h, and does nothing else.
 */
#include "CoreTestMain.h"

KOVA_CORE_TEST_MAIN()
