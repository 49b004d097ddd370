#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Player/Settings/CursorManager.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Player/Settings/PlayerSettingsClasses.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
void TearDownPlayerSettings()
{
    SetIEffectiveColorSpace(nullptr);
    CleanupCursorManager();
}

// The real player settings replace their stand-in: their entry must be in before the class list
// runs. Their initialiser registers the former field names the reads rely on.
void EnsurePlayerSettingsTestEnvironment()
{
    RegisterPlayerSettingsClasses();
    EnsurePersistenceTestEnvironment();
    PlayerSettings::InitializeClass();
    // As the player's composition does.
    SetIEffectiveColorSpace(&GetPlayerSettingsColorSpace());
    AddTestEnvironmentTeardown(&TearDownPlayerSettings);
}
} // namespace

ORLEN_TEST_LEVEL(EnsurePlayerSettingsTestEnvironment);
