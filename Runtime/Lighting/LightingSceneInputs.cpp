/*
 * Answers lighting queries from the installed inputs, falling back to static defaults when nothing
 * is installed or the lightmap source is null, so callers always receive a usable reference.
 */
#include "Runtime/Lighting/LightingSceneInputs.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(ILightingSceneInputs)

ILightingSceneInputs& GetLightingSceneInputs()
{
    static LightingSceneDefaults defaults;
    ILightingSceneInputs* installed = GetILightingSceneInputs();
    return installed != nullptr ? *installed : defaults;
}

const LightmapInputSource& GetLightmapInputSource()
{
    static const LightmapInputSource empty;
    const LightmapInputSource* source = GetLightingSceneInputs().GetLightmapSource();
    return source != nullptr ? *source : empty;
}
