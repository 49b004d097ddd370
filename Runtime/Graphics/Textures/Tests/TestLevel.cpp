#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Textures/LeastFormTextures.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The real texture classes replace their stand-ins: their entries must be in before the class list runs.
void EnsureTexturesTestEnvironment()
{
    RegisterTextureClassCallbacks();
    RegisterClassCallbacks(ProbeTexture::kClassID, &RegisterObjectClass<ProbeTexture>, nullptr, nullptr, nullptr);
    EnsurePersistenceTestEnvironment();
}
} // namespace

ORLEN_TEST_LEVEL(EnsureTexturesTestEnvironment);
