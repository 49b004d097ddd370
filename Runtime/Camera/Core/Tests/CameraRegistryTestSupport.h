#pragma once
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"

// The camera registry with the render textures' questions (a released surface, the current
// camera's rectangle) answered from it, as the player's composition installs them.
inline void CreateCameraRegistryForTests()
{
    CreateCameraRegistry();
    SetIRenderTextureCameras(&GetCameraRegistryRenderTextureAnswers());
}

inline void DestroyCameraRegistryForTests()
{
    SetIRenderTextureCameras(nullptr);
    DestroyCameraRegistry();
}
