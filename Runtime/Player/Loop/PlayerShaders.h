#pragma once
#include <string>
#include "Runtime/Player/Loop/PlayerSubsystems.h"

// The player's shader steps over the materials library: the GPU check, the default texture
// bindings, the error and always-included shaders, the time built-ins, the default material and
// the end-of-frame shader repairs. The player's composition installs it; processes without it
// skip the steps.
class PlayerShaders : public IPlayerShaders
{
public:
    // The current device's version against the renderer it was created for.
    std::string CheckGPUSupport() override;
    void CreateDefaultTextureBindings() override;
    void LoadErrorShader() override;
    // Each always-included shader of the graphics settings is loaded, and the preloaded variant
    // collections are warmed up.
    void LoadAlwaysIncludedShaders() override;
    void SetGlobalShaderTime(double seconds) override;
    void FinalizePendingShaders() override;
    // The shader system keeps no global state cache between levels: every draw reads the global
    // property sheet afresh, and the sheet belongs to the scripts that set it.
    void ClearGlobalShaderStateCache() override {}
    void ReleaseMaterialsSharedPropertyData() override;
    // The error shader's data and the default texture bindings.
    void ReleaseShaderState() override;
    int GetDefaultMaterial() override;
};
