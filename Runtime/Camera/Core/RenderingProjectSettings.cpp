/*
 * Answers the renderers' questions about the project from the installed settings, looked up afresh
 * on each call, or from built-in defaults.
 */
#include "Runtime/Camera/Core/RenderingProjectSettings.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IRenderingProjectSettings)

namespace
{
IRenderingProjectSettings& GetRenderingProjectSettings()
{
    // A function-local static is built on first use, so early calls work; the returned reference
    // stays valid after the call.
    static RenderingProjectDefaults defaults;
    IRenderingProjectSettings* installed = GetIRenderingProjectSettings();
    return installed != nullptr ? *installed : defaults;
}
} // namespace

int RenderingProjectDefaults::GetRenderingPath() { return kRenderingPathForward; }

ShadowBuildFlags GetShadowBuildFlags() { return GetRenderingProjectSettings().GetShadowBuildFlags(); }
bool IsDynamicBatchingEnabledByBuild() { return GetRenderingProjectSettings().AllowsDynamicBatching(); }
int GetPlayerRenderingPath() { return GetRenderingProjectSettings().GetRenderingPath(); }
