#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"

ORLEN_TEST_LEVEL(EnsureObjectModelTestEnvironment);
