#pragma once
#include <string>
#include "Runtime/Player/Loop/PlayerSubsystems.h"

// The player's shader steps over the materials library: the error shader, the default material
// and the end-of-frame shader repairs. The player's composition installs it; processes without it
// skip the steps.
class PlayerShaders : public IPlayerShaders
{
public:
    std::string CheckGPUSupport() override { return std::string(); }
    void CreateDefaultTextureBindings() override {}
    void LoadErrorShader() override;
    void LoadAlwaysIncludedShaders() override {}
    void SetGlobalShaderTime(double) override {}
    void FinalizePendingShaders() override;
    void ClearGlobalShaderStateCache() override {}
    void ReleaseMaterialsSharedPropertyData() override;
    void ReleaseShaderState() override;
    int GetDefaultMaterial() override;
};
