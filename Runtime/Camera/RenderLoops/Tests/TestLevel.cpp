#include "Runtime/Camera/RenderLoops/Tests/CountingGUIElement.h"
#include "Runtime/Lighting/LightingClasses.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The real classes replace their stand-ins: their entries must be in before the class list runs.
void EnsureRenderLoopsTestEnvironment()
{
    RegisterLightingClasses();
    RegisterClassCallbacks(CountingGUIElement::kClassID, &RegisterObjectClass<CountingGUIElement>, nullptr, nullptr, nullptr);
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureRenderLoopsTestEnvironment);
