#include "Runtime/Shaders/Materials/MaterialsClasses.h"
#include "Runtime/Shaders/Materials/Tests/MaterialsTestSupport.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The real classes replace their stand-ins: their entries must be in before the class list runs.
void EnsureMaterialsTestEnvironment()
{
    RegisterMaterialsClasses();
    RegisterClassCallbacks(SwatchTexture::kClassID, &RegisterObjectClass<SwatchTexture>, nullptr, nullptr, nullptr);
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureMaterialsTestEnvironment);
