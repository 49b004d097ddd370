#include "Runtime/Player/Settings/PlayerSettingsClasses.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"

namespace
{
// The player settings are a real class here (the hardware report reads them): their entry must be
// in before the class list runs.
void EnsureShellTestEnvironment()
{
    RegisterPlayerSettingsClasses();
    EnsureObjectModelTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureShellTestEnvironment);
