#include "Runtime/Files/Bundles/AssetBundle.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
void EnsureBundlesTestLevel()
{
    // Before the object model level registers its placeholder for the class.
    RegisterClassCallbacks_AssetBundle();
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureBundlesTestLevel);
