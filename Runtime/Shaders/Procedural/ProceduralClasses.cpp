#include "Runtime/Shaders/Procedural/ProceduralClasses.h"
#include <utility>
#include "Runtime/Shaders/Materials/MaterialsClasses.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"
#include "Runtime/Shaders/Procedural/SubstanceArchive.h"

void RegisterProceduralClassCallbacks()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterMaterialsClasses();
    RegisterClassCallbacks_SubstanceArchive();
    RegisterClassCallbacks_ProceduralMaterial();
    RegisterClassCallbacks_ProceduralTexture();
}
