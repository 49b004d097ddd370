#pragma once
#include "Runtime/Files/Scenes/SceneLoadingHooks.h"

// What the frame and every scene change ask of rendering: the queued renderers join the scene
// registry, and the quality level in force is applied again. The player loop is the lowest
// library that reaches both the scene hooks and the quality settings. Main thread only.
class PlayerSceneRendering final : public ISceneRendering
{
public:
    // The particle module has no per-frame renderer step in this system, so only the pending
    // renderers are worked off.
    void UpdateAllRenderers() override;
    // The quality settings apply their current level; the display check and the previous index
    // change nothing in the player.
    void ApplyQualitySettings(int previousIndex, bool checkDisplay) override;
};

PlayerSceneRendering& GetPlayerSceneRendering();
// Engine start-up installs it; shutdown clears the slot unless something else took it since.
void InstallPlayerSceneRendering();
void UninstallPlayerSceneRendering();
