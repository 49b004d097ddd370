#include "Runtime/Camera/Core/BillboardBatches.h"
#include "Runtime/Camera/Core/CameraClasses.h"
#include "Runtime/Camera/Core/Tests/TestGUIElement.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The real classes replace their stand-ins: their entries must be in before the class list runs.
void EnsureCamerasTestEnvironment()
{
    RegisterCamerasClasses();
    RegisterTestGUIElementClass();
    RegisterClassCallbacks_BillboardSource();
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureCamerasTestEnvironment);
