#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Graphics/Textures/TexturesClasses.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The real texture classes replace their stand-ins: their entries must be in before the class list runs.
void EnsureTexturesTestEnvironment()
{
    RegisterTexturesClasses();
    RegisterClassCallbacks(ProbeTexture::kClassID, &RegisterObjectClass<ProbeTexture>, nullptr, nullptr, nullptr);
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureTexturesTestEnvironment);
