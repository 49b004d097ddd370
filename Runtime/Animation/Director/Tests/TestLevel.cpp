#include "Runtime/Animation/Director/DirectorClasses.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"

namespace
{
// The director player replaces its stand-in: its entry must be in before the class list runs.
void EnsureDirectorTestEnvironment()
{
    RegisterDirectorClasses();
    EnsureObjectModelTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureDirectorTestEnvironment);
