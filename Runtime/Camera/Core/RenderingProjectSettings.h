#pragma once

// The build's shadow switches.
struct ShadowBuildFlags
{
    bool hasShadows = false;
    bool hasSoftShadows = false;
};

// What rendering takes of the project: the build settings' shadow and dynamic-batching switches
// and the player settings' rendering path for cameras that defer to the project (-1). Both
// settings sit in libraries the rendering libraries do not build on, so the player's composition
// installs the answer; while none is installed the answers are RenderingProjectDefaults'.
class IRenderingProjectSettings
{
public:
    virtual ~IRenderingProjectSettings() = default;
    virtual ShadowBuildFlags GetShadowBuildFlags() = 0;
    virtual bool AllowsDynamicBatching() = 0;
    // A RenderingPath value.
    virtual int GetRenderingPath() = 0;
};
IRenderingProjectSettings* GetIRenderingProjectSettings();
void SetIRenderingProjectSettings(IRenderingProjectSettings* settings);

// A project without settings: no shadows in the build, dynamic batching on, forward rendering.
// Tests derive from it to change one answer.
class RenderingProjectDefaults : public IRenderingProjectSettings
{
public:
    ShadowBuildFlags GetShadowBuildFlags() override { return {}; }
    bool AllowsDynamicBatching() override { return true; }
    int GetRenderingPath() override;
};

// The installed settings' answers, else the defaults'.
ShadowBuildFlags GetShadowBuildFlags();
bool IsDynamicBatchingEnabledByBuild();
int GetPlayerRenderingPath();
