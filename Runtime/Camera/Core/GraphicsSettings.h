#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "common/runtime/ClassIDs.gen.h"

namespace Orlen
{
class Material;
}
class Shader;
// No class registers under this name: stored entries name objects that never load.
class ShaderVariantCollection;
template<>
struct LibraryClassName<ShaderVariantCollection>
{
    static constexpr const char* kName = "ShaderVariantCollection";
};

// The shader of one built-in render-path pass; the mode is stored and reset, never read.
struct BuiltinShaderSettings
{
    PPtr<Shader> m_Shader;
    int32_t m_Mode = 1;
};

// The project's graphics settings (manager slot 6): the shaders of the built-in deferred passes,
// the shaders every build contains and the variant collections warmed up at graphics start-up.
// Its class start-up also makes the camera registry. Main thread only.
class GraphicsSettings : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(GraphicsSettings, GlobalGameManager, false)
public:
    static constexpr int16_t kStoredVersion = 4;

    GraphicsSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // The modes of the three settings back to 1; nothing else changes.
    void ResetFromContext() override;
    void Reset() override;
    void AwakeAfterLoad(int) override {}

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Creates the camera registry; destroys it again.
    static void InitializeClass();
    static void CleanupClass();

    BuiltinShaderSettings m_Deferred;
    BuiltinShaderSettings m_DeferredReflections;
    BuiltinShaderSettings m_LegacyDeferred;
    dynamic_array<PPtr<Shader>> m_AlwaysIncludedShaders{kMemManager};
    dynamic_array<PPtr<ShaderVariantCollection>> m_PreloadedShaders{kMemManager};
};

GraphicsSettings* GetGraphicsSettings();

// Leaves the slot as it is without a shader, or with one whose active sub-shader has fewer than
// minimumPassCount passes ("This custom render path shader needs to have at least %i passes.");
// otherwise the slot holds a material of that shader, made once and re-targeted after.
void GetBuiltinShaderMaterial(const BuiltinShaderSettings& settings, Orlen::Material*& slot, int minimumPassCount);
// Warms up every preloaded collection that resolves; none can, so nothing is drawn.
void WarmUpPreloadedShaders(GraphicsSettings& settings);

void RegisterClassCallbacks_GraphicsSettings();
