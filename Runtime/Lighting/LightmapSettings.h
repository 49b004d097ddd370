#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Renderers/GI/EnlightenSceneMapping.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Shaders/Core/Textures/TextureInfo.h"

class AwakeAfterLoadQueue;
class BaseRenderer;
class Texture2D;

// One baked lightmap: its colour and, for directional modes, its indirect half.
struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
};

// The lightmaps (or realtime-GI systems) one loaded scene contributed.
struct LightmapSceneRange
{
    int32_t sceneHandle = 0;
    int32_t firstIndex = 0;
    int32_t count = 0;
};

// The device texture IDs of one lightmap (black for a missing texture).
struct LightmapTextureIDs
{
    uint32_t lightmap = 0;
    uint32_t indirectLightmap = 0;
};

// The three realtime-GI output textures of one system atlas, in the runtime's order.
struct DynamicLightmapTextureIDs
{
    uint32_t textures[3] = {};
};

// A shift of renderer lightmap indices, baked ones as the mapping's realtime ones: indices at or
// above firstIndex (and below 0xFFFE) move by delta; (-1, 0) when nothing follows a removed scene.
using LightmapIndexShift = EnlightenAtlasShift;

// The per-scene manager (slot 23) of the scene's baked lightmaps, its light probes, the realtime-GI
// settings and the realtime-GI scene mapping. Scenes loaded additively append their lightmaps and
// mapping and shift their renderers' indices; an unloaded scene's share goes and the later indices
// shift back. Main thread.
class LightmapSettings : public LevelGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(LightmapSettings, LevelGameManager, false)
public:
    static constexpr int16_t kStoredVersion = 5;
    // The lightmaps of all loaded scenes stay below this count (0xFFFE and 0xFFFF mean none).
    static constexpr int kMaxLightmaps = 65534;

    LightmapSettings(MemoryLabel label, ObjectCreationMode mode);
    ~LightmapSettings() override;

    // The scene-loaded and scene-unloaded callbacks, added and removed with the class.
    static void InitializeClass();
    static void CleanupClass();

    void Reset() override;
    void CheckConsistency() override {}
    void AwakeAfterLoad(int awakeMode) override;

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // One pair per lightmap: each texture's ID, or the built-in black texture's.
    void UpdateLightmapTextureIDs();
    void SetDynamicLightmapTextureIDs(const DynamicLightmapTextureIDs* triples, int count);
    const dynamic_array<LightmapTextureIDs>& GetLightmapTextureIDs() const { return m_LightmapTextureIDs; }
    const dynamic_array<DynamicLightmapTextureIDs>& GetDynamicLightmapTextureIDs() const { return m_DynamicLightmapTextureIDs; }
    // The lightmaps' textures as the lightmap set-up reads them, parallel to the ID pairs.
    const dynamic_array<TextureInfo>& GetLightmapTextureInfos() const { return m_LightmapTextureInfos; }
    // The realtime lightmaps likewise, three per triple (RGBM irradiance twice, directionality).
    const dynamic_array<TextureInfo>& GetDynamicLightmapTextureInfos() const { return m_DynamicLightmapTextureInfos; }

    EnlightenSceneMapping& GetEnlightenSceneMapping() { return m_EnlightenSceneMapping; }
    const EnlightenSceneMapping& GetEnlightenSceneMapping() const { return m_EnlightenSceneMapping; }
    LightProbes* GetLightProbes() const { return m_LightProbes.Resolve(); }
    bool HasLightProbeTetrahedra() const;
    bool HasLightProbePositions() const;
    // The probes' light at a position (from the cached cell, updated) and one probe's, each with the
    // realtime output weighted by m_IndirectOutputScale; zero without probes.
    void InterpolateLightProbes(const Vector3f& position, int32_t& cachedCell, SphericalHarmonicsL2& out) const;
    void GetLightProbe(int32_t probeIndex, SphericalHarmonicsL2& out) const;
    // "orlen_Lightmap_HDR": the first lightmap's decode values (its format and, in linear colour
    // space, its colour space), else those of format 0.
    Vector4f GetLightmapDecodeValues() const;

    // Appends a scene's lightmaps under one range; refused, with an error and nothing changed, when
    // the total would reach the limit. False when refused.
    bool AppendLightmaps(int32_t sceneHandle, const dynamic_array<LightmapData>& lightmaps);
    // Removes the scene's lightmaps and range; the shift the later renderers need.
    LightmapIndexShift RemoveSceneLightmaps(int32_t sceneHandle);
    // The ranges describe one scene: the systems' and, when there are lightmaps, the lightmaps'.
    void ResetSceneRanges(int32_t sceneHandle);

    // What a scene load and unload do to the current settings (the registered callbacks).
    static void OnSceneLoaded(int32_t sceneHandle, AwakeAfterLoadQueue& loadedObjects, int loadMode);
    static void OnSceneUnloaded(int32_t sceneHandle);

    PPtr<LightProbes> m_LightProbes;
    dynamic_array<LightmapData> m_Lightmaps{kMemDynamicArray};
    dynamic_array<LightmapSceneRange> m_LightmapSceneRanges{kMemDynamicArray};
    int32_t m_LightmapsMode = 1;
    GISettings m_GISettings;
    EnlightenSceneMapping m_EnlightenSceneMapping;
    int32_t m_RuntimeCPUUsage = 25;

private:
    dynamic_array<LightmapTextureIDs> m_LightmapTextureIDs{kMemDynamicArray};
    dynamic_array<DynamicLightmapTextureIDs> m_DynamicLightmapTextureIDs{kMemDynamicArray};
    dynamic_array<TextureInfo> m_DynamicLightmapTextureInfos{kMemDynamicArray};
    dynamic_array<TextureInfo> m_LightmapTextureInfos{kMemDynamicArray};
};

// The manager of slot 23, or null (also while only the stand-in class is registered).
LightmapSettings* GetLightmapSettings();
LightmapSettings* GetLightmapSettingsPointer();
// The scene mapping of the current lightmap settings; null without them. The player answers the
// renderers' LightmapSettingsGIData with it.
EnlightenSceneMapping* GetCurrentSceneMapping();
// Shifts the renderer's baked and realtime indices (each only below 0xFFFE).
void ShiftRendererLightmapIndices(BaseRenderer& renderer, const LightmapIndexShift& baked, const LightmapIndexShift& realtime);

void RegisterClassCallbacks_LightmapSettings();
