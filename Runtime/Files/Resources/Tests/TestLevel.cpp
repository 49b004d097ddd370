#include "Runtime/Files/Resources/ResourcesClasses.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The real resource manager replaces its stand-in: its entry must be in before the class list runs.
void EnsureResourcesTestEnvironment()
{
    RegisterResourcesClasses();
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureResourcesTestEnvironment);
