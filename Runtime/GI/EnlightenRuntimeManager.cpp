/*
 * Runs realtime global illumination once per frame through one update manager, and starts and
 * stops the module around it. GIUpdateHook calls Update, which refreshes queued systems, passes on
 * environment, light, worker-property and albedo changes, lets the update manager run, then
 * publishes its outputs and uploads the textures. UpdateForCamera repeats just the publishing and
 * uploading. RecreateUpdateManager replaces the update manager when the wanted thread count
 * changes; while there is none, both update methods return at once.
 */
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include <algorithm>
#include "Platform/GIKit/GeoMemory.h"
#include "Runtime/Camera/RenderLoops/CameraRenderHooks.h"
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/GI/GIAtlasTextures.h"
#include "Runtime/GI/GICommands.h"
#include "Runtime/GI/HLRTThreadGroup.h"
#include "Runtime/Lighting/LightmapSettings.h"

namespace
{
EnlightenRuntimeManager* gManager = nullptr;
bool gSynchronousKit = false;
Geo::AnsiAllocator* gKitAllocator = nullptr;

// What the update manager is made with: RGBM irradiance and cube maps, and the engine's threads.
constexpr int32_t kDefaultRuntimeCPUUsage = 25;
constexpr float kWorkerPropertiesFifthValue = 0.2f;
} // namespace

const GISettings* GetCurrentGISettings()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? &settings->m_GISettings : nullptr;
}

const GISettings& GetCurrentGISettingsOrDefaults()
{
    static const GISettings defaults;
    const GISettings* settings = GetCurrentGISettings();
    return settings != nullptr ? *settings : defaults;
}

EnlightenRuntimeManager::EnlightenRuntimeManager() : m_ProcessorCount(GetProcessorCount())
{
}

EnlightenRuntimeManager::~EnlightenRuntimeManager()
{
    // m_ProbeOutput is a member, so the light probes must let go of it before this object dies; an
    // output set by someone else is left alone.
    if (LightProbes* probes = GetCurrentLightProbes())
        if (probes->GetRealtimeProbeOutput() == &m_ProbeOutput)
            probes->SetRealtimeProbeOutput(nullptr);
    RemoveEverything(true);
    if (m_UpdateManager != nullptr)
        m_UpdateManager->Update();
    m_RefreshQueue.Clear();
    m_AlbedoQueue.Clear();
    if (m_UpdateManager != nullptr)
        m_UpdateManager->Flush();
    for (auto& [hash, record] : m_AtlasTextures)
        ReleaseAtlasTextureSet(*record);
    m_AtlasTextures.clear();
    m_Lights.Clear();
    m_EnvironmentHash = Hash128();
    m_DataStore.Clear();
    m_UpdateManager.reset();
    ORLEN_FREE(kMemGI, m_EnvironmentBuffer);
    m_EnvironmentBuffer = nullptr;
}

Enlighten::MultithreadCpuUpdateManager* EnlightenRuntimeManager::GetUpdateManager() const
{
    return m_UpdateManager.get();
}

AtlasedSystem* EnlightenRuntimeManager::FindSystem(const Hash128& guid) const
{
    auto found = m_SystemsByGuid.find(guid);
    return found != m_SystemsByGuid.end() ? found->second : nullptr;
}

Hash128 EnlightenRuntimeManager::GetSystemHash(const Hash128& guid) const
{
    // An unknown guid gives a default hash, which IssueAlbedoUpdate passes on to the data store's
    // lookup.
    auto found = m_SystemHashByGuid.find(guid);
    return found != m_SystemHashByGuid.end() ? found->second : Hash128();
}

int EnlightenRuntimeManager::GetWantedWorkerThreadCount(int processorCount)
{
    const LightmapSettings* settings = GetLightmapSettings();
    const float percentage = float(settings != nullptr ? settings->m_RuntimeCPUUsage : kDefaultRuntimeCPUUsage);
    const float share = std::clamp(percentage / 100.0f, 0.0f, 1.0f);
    // The fraction is cut off and at least one thread remains: at 25 percent, 8 processors give 2
    // threads, 6 give 1.5 and so 1, and 2 give 0.5, raised to 1. Percentages outside 0 to 100 were
    // clamped above.
    int count = int(float(processorCount) * share);
    count = std::min(count, processorCount);
    return count < 2 ? 1 : count;
}

void EnlightenRuntimeManager::SetSynchronousKitTestHook(bool synchronous)
{
    // Read when RecreateUpdateManager fills the properties; an update manager that already exists
    // is not changed by this.
    gSynchronousKit = synchronous;
}

void EnlightenRuntimeManager::RemoveEverything(bool release)
{
    // Removal goes through the ordinary sync methods, given empty sets, so that nothing counts as
    // wanted.
    SortedGuidSet none(kMemTempAlloc);
    SyncSystems(none, release);
    SyncProbeSets(none, release, dynamic_array<ProbeSetTableEntry>(kMemTempAlloc));
}

void EnlightenRuntimeManager::RecreateUpdateManager()
{
    RemoveEverything(false);
    if (m_UpdateManager != nullptr)
    {
        m_UpdateManager->Flush();
        m_UpdateManager.reset();
    }
    m_Lights.Clear();
    m_EnvironmentHash = Hash128();

    // Stored for the comparison in Update, which would otherwise rebuild the update manager on
    // each frame after a change of the CPU share.
    m_WorkerThreadCount = GetWantedWorkerThreadCount(m_ProcessorCount);
    Enlighten::UpdateManagerProperties properties;
    properties.gpuTextureAllocator = &m_TextureAllocator;
    properties.threadGroup = HLRTThreadGroup::Create(m_WorkerThreadCount);
    properties.ownWorkerThread = !gSynchronousKit;
    m_UpdateManager = std::make_unique<HLRTManager>(properties, *this);
    // Forced, because m_WorkerProperties outlives the old update manager: with unchanged settings
    // the comparison would match and the new one would be sent nothing.
    ApplyWorkerProperties(true);

    LightProbes* probes = GetCurrentLightProbes();
    SynchronizeWithDataStore(probes != nullptr ? probes->GetProbeSetTable() : dynamic_array<ProbeSetTableEntry>(kMemTempAlloc));
}

void EnlightenRuntimeManager::ApplyWorkerProperties(bool force)
{
    const GISettings& settings = GetCurrentGISettingsOrDefaults();
    const float bounceScale = settings.m_BounceScale;
    const float indirectScale = settings.m_IndirectOutputScale;
    const float coherence = settings.m_TemporalCoherenceThreshold;
    Enlighten::UpdateManagerWorkerProperties& record = m_WorkerProperties;
    // The comparison is exact, so even a tiny change of one of the three settings is sent, and an
    // unchanged frame costs no solve of all systems.
    if (!force && record.version == 2 && record.bounceScale == bounceScale && record.indirectOutputScale == indirectScale &&
        record.temporalCoherenceThreshold == coherence)
        return;
    record.reserved1 = kWorkerPropertiesFifthValue;
    record.flags[0] = 0;
    record.flags[5] = 0;
    record.bounceScale = bounceScale;
    record.indirectOutputScale = indirectScale;
    record.temporalCoherenceThreshold = coherence;
    record.version = 2;
    // With no update manager the record is still brought up to date; RecreateUpdateManager sends
    // it later with force.
    if (m_UpdateManager == nullptr)
        return;
    m_UpdateManager->EnqueueSetWorkerProperties(record);
    MarkEverythingForUpdate();
}

void EnlightenRuntimeManager::MarkEverythingForUpdate()
{
    if (m_UpdateManager != nullptr)
        m_UpdateManager->EnqueueSetAllRemainingUpdateCounters(-1);
}

void EnlightenRuntimeManager::Update()
{
    if (m_UpdateManager == nullptr)
        return;
    // Tested before IsBusy, so a changed CPU share takes effect even while the current update
    // manager is busy.
    if (GetWantedWorkerThreadCount(m_ProcessorCount) != m_WorkerThreadCount)
        RecreateUpdateManager();
    // A busy update manager skips the rest of the step. The queues keep their entries for a later
    // frame, and UpdateForCamera can still publish.
    if (m_UpdateManager->IsBusy())
        return;
    RefreshQueuedSystems();
    UpdateEnvironment();
    UpdateLights();
    ApplyWorkerProperties(false);
    IssueAlbedoUpdates();
    m_UpdateManager->Update();
    ++m_SolveCount;
    // What the worker finished since the last frame goes into the atlases before they upload.
    m_UpdateManager->PublishOutputs();
    UploadDirtyOutputTextures();
    ReleaseUnusedAtlases();
}

bool EnlightenRuntimeManager::UpdateForCamera()
{
    if (m_UpdateManager == nullptr)
        return false;
    // Compared again after the upload, so the result tells whether the texture version moved, not
    // whether anything was published.
    const auto uploadedBefore = m_OutputTextureVersion;
    m_UpdateManager->PublishOutputs();
    UploadDirtyOutputTextures();
    return m_OutputTextureVersion != uploadedBefore;
}

void EnlightenRuntimeManager::RefreshQueuedSystems()
{
    for (const Hash128& guid : m_RefreshQueue)
        RefreshSystem(guid);
    m_RefreshQueue.Clear();
}

void EnlightenRuntimeManager::IssueAlbedoUpdates()
{
    if (m_AlbedoQueue.size() == 0)
        return;
    // A failed entry is reported and dropped with the rest, not retried. The version rises once
    // for the whole batch, and stays put when nothing was queued.
    for (const Hash128& guid : m_AlbedoQueue)
        if (!IssueAlbedoUpdate(guid))
            ErrorString("Failed to issue albedo update.");
    ++m_AlbedoVersion;
    m_AlbedoQueue.Clear();
}

bool EnlightenRuntimeManager::IssueAlbedoUpdate(const Hash128& guid)
{
    RadiosityData* data = m_DataStore.GetSystemData(GetSystemHash(guid));
    if (data == nullptr || m_UpdateManager == nullptr)
        return false;
    Enlighten::SystemAlbedoData albedo;
    albedo.albedo = data->albedoTexels;
    albedo.emissive = data->emissiveTexels;
    m_UpdateManager->EnqueueSetAlbedoData(ToGeoGuid(guid), albedo);
    return true;
}

// Module life.

void InitializeRealtimeGIModule()
{
    if (gManager != nullptr)
        return;
    gKitAllocator = ORLEN_NEW(Geo::AnsiAllocator, kMemGI)();
    // Installed before the manager is made and taken out after it is deleted, so it is in place
    // for the manager's whole life.
    Geo::SetMemoryAllocator(gKitAllocator);
    gManager = ORLEN_NEW(EnlightenRuntimeManager, kMemGI)();
    SetIEnlighten(gManager);
    // The list runs while this is called: it stays registered, and a later start finds it there.
    CallbackArray<CallbackListRegistry::NoArguments>& shutdown = GetCallbackListRegistry().beforeShutdownDestroyObjects;
    if (!shutdown.IsRegistered(&CleanupRealtimeGIModule))
        shutdown.Register(&CleanupRealtimeGIModule);
    SetPlayerLoopHook(kGIUpdateHook, &GIUpdateHook);
}

void CleanupRealtimeGIModule()
{
    // The hook and the interface go first, so neither leads to the manager while it is being
    // destroyed. The interface is cleared only if it still points to this manager, and the kit's
    // allocator is treated the same way.
    ClearPlayerLoopHook(kGIUpdateHook, &GIUpdateHook);
    if (GetIEnlighten() == gManager)
        SetIEnlighten(nullptr);
    if (gManager != nullptr)
        ORLEN_DELETE(gManager, kMemGI);
    // Cleared pointers keep a second call from deleting twice and let InitializeRealtimeGIModule
    // start the module anew.
    gManager = nullptr;
    if (Geo::GetMemoryAllocator() == gKitAllocator)
        Geo::SetMemoryAllocator(nullptr);
    if (gKitAllocator != nullptr)
        ORLEN_DELETE(gKitAllocator, kMemGI);
    gKitAllocator = nullptr;
}

void GIUpdateHook()
{
    if (gManager != nullptr)
        gManager->Update();
}

EnlightenRuntimeManager* GetEnlightenRuntimeManager()
{
    return gManager;
}

bool IsRealtimeGIAvailable()
{
    return gManager != nullptr;
}

RealtimeGIUpdater& GetEnlightenCameraUpdater()
{
    class CameraUpdater final : public RealtimeGIUpdater
    {
    public:
        // Looks at gManager on each call, so the one static updater goes on working across a
        // clean-up and restart.
        bool UpdateRealtimeGIForCamera(Camera&) override { return gManager != nullptr && gManager->UpdateForCamera(); }
    };
    static CameraUpdater s_Updater;
    return s_Updater;
}

namespace
{
void InitializeRealtimeGIEntry(void*)
{
    InitializeRealtimeGIModule();
}
// No clean-up function is given here, since shutdown goes through beforeShutdownDestroyObjects.
InitCleanupRegistration gRealtimeGIRegistration(&InitializeRealtimeGIEntry, nullptr, 0);
} // namespace
