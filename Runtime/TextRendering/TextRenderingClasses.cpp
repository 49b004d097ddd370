/*
 * Registers the material and Mono classes first, then the font's own callbacks; a static flag set
 * on entry makes later or nested calls return at once.
 */
#include "Runtime/TextRendering/TextRenderingClasses.h"
#include <utility>
#include "Runtime/Mono/Core/MonoClasses.h"
#include "Runtime/Shaders/Materials/MaterialsClasses.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextRenderingModule.h"

void RegisterTextRenderingClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterMaterialsClasses();
    RegisterMonoClasses();
    RegisterClassCallbacks_Font();
}
