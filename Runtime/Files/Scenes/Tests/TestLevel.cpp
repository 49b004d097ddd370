#include "Runtime/Files/Scenes/ScenesClasses.h"
#include "Runtime/Files/Scenes/Tests/SceneTestSupport.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The real classes replace their stand-ins: their entries must be in before the class list runs.
// The probe is in before the message dispatch table first sizes its rows by the component classes.
void EnsureScenesTestEnvironment()
{
    RegisterClassCallbacks(SceneProbe::kClassID, &RegisterObjectClass<SceneProbe>, nullptr, nullptr, nullptr);
    RegisterScenesClasses();
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureScenesTestEnvironment);
