#include "Runtime/Files/Bundles/AssetBundle.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
void EnsureBundlesTestLevel()
{
    // Before the class list, which then leaves the stand-in out.
    RegisterClassCallbacks_AssetBundle();
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureBundlesTestLevel);
