#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include "Platform/GIKit/UpdateManager.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Registration/IEnlighten.h"
#include "Runtime/GI/GICubemaps.h"
#include "Runtime/GI/GIDataStore.h"
#include "Runtime/GI/SortedGuidSet.h"
#include "Runtime/Lighting/LightProbes.h"

class AtlasedSystem;
class HLRTManager;
class Texture2D;
struct AtlasTextureSet;
struct GISettings;

// The realtime global illumination: keeps the scene's precomputed GI systems and probe sets alive
// in the GI kit, feeds it the lights, the environment and the material colours every frame, and
// hands its output to the renderers (realtime lightmap atlases) and the light probes. Created once
// at start-up (InitializeRealtimeGIModule); main thread, apart from what the kit's worker runs.
class EnlightenRuntimeManager final : public IEnlighten
{
public:
    EnlightenRuntimeManager();
    ~EnlightenRuntimeManager() override;
    EnlightenRuntimeManager(const EnlightenRuntimeManager&) = delete;
    EnlightenRuntimeManager& operator=(const EnlightenRuntimeManager&) = delete;

    // IEnlighten.
    bool SetRendererEmission(Object& renderer, const ColorRGBAf& colour) override;
    bool RefreshMappedSystem(int32_t rendererInstanceID) override;
    void LoadSceneData(int32_t sceneHandle) override;
    void ApplySceneMapping(const std::string& folder) override;
    void UpdateAllSystems() override;

    // The per-frame step (GIUpdateHook).
    void Update();
    // After a camera rendered: what the worker finished since the frame step goes into the atlases
    // and up to the device, so the cameras that follow light with it. Answers whether any did.
    bool UpdateForCamera();

    void RecreateUpdateManager();
    void ApplyWorkerProperties(bool force);
    // The workers the current lightmap settings ask for out of that many processors.
    static int GetWantedWorkerThreadCount(int processorCount);
    // Test hook: update managers made from now on run the kit's commands on the caller's thread
    // (each update finishes before Update returns) instead of the kit's own worker thread.
    static void SetSynchronousKitTestHook(bool synchronous);

    // Scene mapping, systems and probe sets.
    void SynchronizeWithDataStore(const dynamic_array<ProbeSetTableEntry>& probeSetTable);
    void SyncSystems(SortedGuidSet& wanted, bool release);
    void SyncProbeSets(SortedGuidSet& wanted, bool release, const dynamic_array<ProbeSetTableEntry>& probeSetTable);
    bool RefreshSystem(const Hash128& guid);
    void UpdateRealtimeLightmaps();
    Hash128 GetSystemHash(const Hash128& guid) const;

    // Atlases and output textures.
    uint8_t* GetAtlasOutput(const Hash128& systemGuid, int32_t kind, AtlasTextureSet*& record);
    int32_t GetAtlasRowPitch(const Hash128& systemGuid) const;
    Texture2D* GetSystemTexture(const Hash128& radiositySystemHash, int textureIndex) const;

    // Inputs that changed since the last frame (per-frame steps 5 and 6).
    void UpdateEnvironment();
    void UpdateLights();
    static int32_t GetLightMask();
    const float* GetLightFalloffTable();

    // Albedo and emission.
    bool IssueAlbedoUpdate(const Hash128& guid);

    // What the other parts of the realtime GI read.
    Enlighten::MultithreadCpuUpdateManager* GetUpdateManager() const;
    GIDataStore& GetDataStore() { return m_DataStore; }
    int32_t GetAlbedoVersion() const { return m_AlbedoVersion; }
    int32_t GetOutputTextureVersion() const { return m_OutputTextureVersion; }
    int32_t GetWorkerThreadCount() const { return m_WorkerThreadCount; }
    uint64_t GetSolveCount() const { return m_SolveCount; }
    const Enlighten::UpdateManagerWorkerProperties& GetWorkerProperties() const { return m_WorkerProperties; }
    const Hash128& GetEnvironmentHash() const { return m_EnvironmentHash; }
    int32_t GetEnvironmentResolution() const { return m_EnvironmentResolution; }
    const float* GetEnvironmentBuffer() const { return m_EnvironmentBuffer; }
    static Hash128 GetEnvironmentId() { return Hash128(0, 8); }
    SortedGuidVector& GetRefreshQueue() { return m_RefreshQueue; }
    SortedGuidVector& GetAlbedoQueue() { return m_AlbedoQueue; }
    SortedGuidMap<Hash128>& GetSystems() { return m_Systems; }
    SortedGuidMap<Hash128>& GetProbeSets() { return m_ProbeSets; }
    SortedGuidMap<int64_t>& GetLights() { return m_Lights; }
    const RealtimeProbeOutput& GetProbeOutput() const { return m_ProbeOutput; }
    const std::map<Hash128, std::unique_ptr<AtlasTextureSet>>& GetAtlasTextures() const { return m_AtlasTextures; }
    AtlasedSystem* FindSystem(const Hash128& guid) const;
    // Whether the kit holds the probe set (tests and the debug view).
    bool HasProbeSet(const Hash128& guid) const { return m_ProbeSetsByGuid.count(guid) != 0; }

private:
    void RemoveEverything(bool release);
    void RefreshQueuedSystems();
    void IssueAlbedoUpdates();
    void UploadDirtyOutputTextures();
    void ReleaseUnusedAtlases();
    void MarkEverythingForUpdate();

    SortedGuidVector m_RefreshQueue;
    SortedGuidVector m_AlbedoQueue;
    int32_t m_AlbedoVersion = 0;
    int32_t m_OutputTextureVersion = 0;
    GIDataStore m_DataStore;
    int32_t m_WorkerThreadCount = 1;
    std::unique_ptr<HLRTManager> m_UpdateManager;
    Enlighten::UpdateManagerWorkerProperties m_WorkerProperties;
    OrlenGPUTextureAllocator m_TextureAllocator;
    std::map<Hash128, Hash128> m_SystemHashByGuid;
    std::map<Hash128, AtlasedSystem*> m_SystemsByGuid;
    std::map<Hash128, std::unique_ptr<AtlasTextureSet>> m_AtlasTextures;
    SortedGuidMap<int64_t> m_Lights{kMemGI}; // light hash → light instance ID
    std::map<Hash128, Enlighten::RadiosityProbeSet*> m_ProbeSetsByGuid;
    RealtimeProbeOutput m_ProbeOutput{kMemDynamicArray};
    SortedGuidMap<Hash128> m_Systems{kMemGI};   // radiosity-system hash → GUID
    SortedGuidMap<Hash128> m_ProbeSets{kMemGI}; // probe-set hash → GUID
    Hash128 m_EnvironmentHash;
    int32_t m_EnvironmentResolution = 8;
    float* m_EnvironmentBuffer = nullptr;
    int32_t m_EnvironmentBufferSize = 0;
    uint64_t m_SolveCount = 0;
    int32_t m_ProcessorCount = 1;
    std::unique_ptr<float[]> m_LightFalloffTable;
};

// The module's life (registered at program load; the engine's clean-up list ends it).
void InitializeRealtimeGIModule();
void CleanupRealtimeGIModule();
// The player loop's frame step.
void GIUpdateHook();
EnlightenRuntimeManager* GetEnlightenRuntimeManager();
bool IsRealtimeGIAvailable();
// The cameras' per-camera step (the manager's UpdateForCamera while it exists).
class RealtimeGIUpdater;
RealtimeGIUpdater& GetEnlightenCameraUpdater();

// The GI settings of the current lightmap settings; null without them.
const GISettings* GetCurrentGISettings();
// The same, or the defaults (every scale 1.0, both lightmap kinds on) without lightmap settings.
const GISettings& GetCurrentGISettingsOrDefaults();
