#include "Runtime/Files/Bundles/AssetBundlesClasses.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
void EnsureBundlesTestLevel()
{
    // Before the class list, which then leaves the stand-in out.
    RegisterAssetBundlesClasses();
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureBundlesTestLevel);
