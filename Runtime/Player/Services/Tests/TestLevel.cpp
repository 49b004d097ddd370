/*
 * Passes EnsurePersistenceTestEnvironment to ORLEN_TEST_LEVEL for the tests built with it.
 */
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

ORLEN_TEST_LEVEL(EnsurePersistenceTestEnvironment);
