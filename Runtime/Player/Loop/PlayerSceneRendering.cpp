/*
 * Gives the scene code its rendering steps through one static object, whose address is put into
 * the ISceneRendering slot. Scene changes reach it through that slot, while other callers can use
 * GetPlayerSceneRendering directly. The slot does not own the object, so clearing it frees
 * nothing. Missing particles or quality settings are skipped.
 */
#include "Runtime/Player/Loop/PlayerSceneRendering.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/Foundation/Registration/IParticleSystem.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Graphics/Renderers/Renderer.h"

namespace
{
PlayerSceneRendering gPlayerSceneRendering;
} // namespace

void PlayerSceneRendering::UpdateAllRenderers()
{
    // The particle jobs write the bounds the renderers are about to read.
    if (IParticleSystem* particles = GetIParticleSystem())
        particles->SyncJobs();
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
