#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Physics2DClasses.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Testing/Physics/TestBoxCollider2D.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The settings replace their stand-in before the class list runs; the 2-D rigid body and a box
// collider are test classes here, as nothing else registers them. The module comes first so the
// world records it.
void EnsurePhysics2DTestEnvironment()
{
    RegisterPhysics2DClasses();
    RegisterRigidbody2DClassCallbacks();
    RegisterTestBoxCollider2DClass();
    EnsurePersistenceTestEnvironment();
    InitializePhysics2DModule();
    Physics2DSettings::InitializeClass();
    // The loop's 2-D physics steps, as the player's composition sets them.
    InstallPhysics2DLoopHooks();
    AddTestEnvironmentTeardown(&UninstallPhysics2DLoopHooks);
    AddTestEnvironmentTeardown(&CleanupPhysics2DModule);
    AddTestEnvironmentTeardown(&Physics2DSettings::CleanupClass);
}
} // namespace

ORLEN_TEST_LEVEL(EnsurePhysics2DTestEnvironment);
