#include "Runtime/Player/Loop/PlayerSceneRendering.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Graphics/Renderers/Renderer.h"

namespace
{
PlayerSceneRendering gPlayerSceneRendering;
} // namespace

void PlayerSceneRendering::UpdateAllRenderers()
{
    ProcessPendingRendererUpdates(true);
}

void PlayerSceneRendering::ApplyQualitySettings(int /*previousIndex*/, bool /*checkDisplay*/)
{
    if (QualitySettings* quality = GetQualitySettingsPointer())
        quality->ApplySettings();
}

PlayerSceneRendering& GetPlayerSceneRendering()
{
    return gPlayerSceneRendering;
}

void InstallPlayerSceneRendering()
{
    SetISceneRendering(&gPlayerSceneRendering);
}

void UninstallPlayerSceneRendering()
{
    if (GetISceneRendering() == &gPlayerSceneRendering)
        SetISceneRendering(nullptr);
}
