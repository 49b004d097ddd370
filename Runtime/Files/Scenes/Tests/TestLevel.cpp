#include "Runtime/Files/Bundles/AssetBundle.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Files/Scenes/PreloadData.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The real classes replace their stand-ins: their entries must be in before the class list runs.
void EnsureScenesTestEnvironment()
{
    RegisterClassCallbacks_AssetBundle();
    RegisterClassCallbacks_BuildSettings();
    RegisterClassCallbacks_PreloadData();
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureScenesTestEnvironment);
