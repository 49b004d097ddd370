/*
 * Keeps the scene's lightmaps, light probes and realtime mapping together while scenes come and
 * go. Scene callbacks drive it: an additive load appends the new scene's lightmaps and moves its
 * renderers' indices up, another load gives everything to the loaded scene, and an unload cuts the
 * scene's range out and moves later indices down. Scene ranges record which lightmaps belong to
 * which scene, and the texture ID arrays mirror m_Lightmaps, so they are rebuilt after each change
 * to it. Baked and realtime indices are separate number spaces with their own shifts.
 */
#include "Runtime/Lighting/LightmapSettings.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Registration/IEnlighten.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/Lightmaps.h"
#include "Runtime/Shaders/Core/Textures/TextureDecodeValues.h"

namespace
{
// Indices from this value up name no lightmap and must never be shifted.
constexpr uint16_t kFirstNoLightmapIndex = 0xFFFE;
// The load modes that add a scene to the loaded ones.
constexpr int kAdditiveLoadMode = 1;
constexpr int kAdditiveWithoutLoadingLoadMode = 5;
constexpr int kDynamicLightmapUsage = 2; // RGBM

// Moves an index at or past firstIndex by delta and leaves the rest alone. With the shift {6, -2},
// index 7 becomes 5, index 3 stays 3 and 0xFFFF stays 0xFFFF.
uint16_t ShiftedIndex(uint16_t index, const LightmapIndexShift& shift)
{
    if (index >= kFirstNoLightmapIndex || int32_t(index) < shift.firstIndex)
        return index;
    return uint16_t(int32_t(index) + shift.delta);
}

// A missing texture becomes the black one, so its entry keeps its place and the indices after it
// still match.
TextureInfo TextureInfoOrBlack(const Texture2D* texture)
{
    if (texture != nullptr)
        return texture->GetTextureInfo();
    TextureInfo black;
    black.textureID = GetBlackTextureID();
    return black;
}

// The first loaded object that is lightmap settings: the loaded scene's own.
LightmapSettings* FindLoadedLightmapSettings(AwakeAfterLoadQueue& loaded)
{
    // An item whose instance can no longer be found is passed over and the search goes on.
    for (int bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
        for (const AwakeAfterLoadQueue::Item& item : loaded.GetBucket(bucket))
            if (IsDerivedFromClassID(item.classID, LightmapSettings::kClassID))
                if (auto* settings = dynamic_cast<LightmapSettings*>(FindInstanceIDInMap(item.instanceID)))
                    return settings;
    return nullptr;
}

// An additive load: the loaded scene's lightmaps, mapping and probes join the current settings and
// its renderers' indices move past the ones already there; its own settings object goes.
void MergeLoadedLightmapSettings(int32_t sceneHandle, AwakeAfterLoadQueue& loaded)
{
    LightmapSettings* incoming = FindLoadedLightmapSettings(loaded);
    LightmapSettings* current = GetLightmapSettings();
    // When the loaded object is itself the current settings there is nothing to merge, and going
    // on would destroy the settings in use.
    if (incoming == nullptr || current == nullptr || incoming == current)
        return;
    const EnlightenSceneMapping& incomingMapping = incoming->GetEnlightenSceneMapping();
    if (!incoming->m_Lightmaps.empty() || !incomingMapping.GetSystems().empty())
    {
        // A differing mode only warns; the current settings keep theirs.
        if (incoming->m_LightmapsMode != current->m_LightmapsMode)
            WarningString(Format("The loaded level has a different lightmaps mode than the current one. Current: %d. Loaded: %d. Will use: %d.",
                                 current->m_LightmapsMode, incoming->m_LightmapsMode, current->m_LightmapsMode));
        // Both counts are taken before anything is appended, because they are the offsets for the
        // new renderers. With 4 lightmaps already present, a loaded renderer's index 1 becomes 5.
        const int32_t atlasCount = int32_t(current->GetEnlightenSceneMapping().GetSystemAtlases().size());
        const int32_t lightmapCount = int32_t(current->m_Lightmaps.size());
        // A refused append leaves the scene without its lightmaps: its renderers then use none
        // rather than indices into lightmaps that are not there.
        const bool appended = current->AppendLightmaps(sceneHandle, incoming->m_Lightmaps);
        const LightmapIndexShift baked{0, lightmapCount};
        const LightmapIndexShift realtime{0, atlasCount};
        for (int bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
            for (const AwakeAfterLoadQueue::Item& item : loaded.GetBucket(bucket))
            {
                if (!IsDerivedFromClassID(item.classID, kClassRenderer))
                    continue;
                auto* renderer = dynamic_cast<BaseRenderer*>(FindInstanceIDInMap(item.instanceID));
                if (renderer == nullptr)
                    continue;
                // 0xFFFF passes through the shift unchanged. The realtime index still moves, since
                // the mapping below is appended whether or not the lightmaps were.
                if (!appended)
                    renderer->SetLightmapIndex(0xFFFF);
                ShiftRendererLightmapIndices(*renderer, appended ? baked : LightmapIndexShift(), realtime);
            }
        if (!incomingMapping.GetSystems().empty())
            current->GetEnlightenSceneMapping().Append(incomingMapping, sceneHandle);
    }
    // Probes are replaced whole, not combined: the latest scene that brings probes wins, and one
    // without them leaves the current set.
    if (incoming->m_LightProbes.Resolve() != nullptr)
        current->m_LightProbes = incoming->m_LightProbes;
    // Has to come last, because incomingMapping refers into this object and its lightmaps and
    // probes are read above.
    DestroyObject(incoming);
}
} // namespace

LightmapSettings::LightmapSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

LightmapSettings::~LightmapSettings() = default;

void LightmapSettings::InitializeClass()
{
    CallbackListRegistry& callbacks = GetCallbackListRegistry();
    callbacks.afterSceneAwake.Register(&LightmapSettings::OnSceneLoaded);
    callbacks.sceneUnloaded.Register(&LightmapSettings::OnSceneUnloaded);
}

// Removes the same two functions that InitializeClass registered, so no scene callback reaches the
// class after cleanup.
void LightmapSettings::CleanupClass()
{
    CallbackListRegistry& callbacks = GetCallbackListRegistry();
    callbacks.afterSceneAwake.Unregister(&LightmapSettings::OnSceneLoaded);
    callbacks.sceneUnloaded.Unregister(&LightmapSettings::OnSceneUnloaded);
}

void LightmapSettings::Reset()
{
    Super::Reset();
    m_LightmapsMode = 1;
    m_RuntimeCPUUsage = 25;
    m_GISettings = GISettings();
}

void LightmapSettings::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // The texture IDs are derived from m_Lightmaps, so they are built once its references have
    // been loaded.
    UpdateLightmapTextureIDs();
}

// Rebuilds both derived arrays from m_Lightmaps. The infos hold two entries per lightmap, the
// lightmap at i * 2 and its indirect one after it, so lightmap 3 owns entries 6 and 7. The ID
// array may start uninitialized because the loop writes every element.
void LightmapSettings::UpdateLightmapTextureIDs()
{
    m_LightmapTextureIDs.resize_uninitialized(m_Lightmaps.size());
    m_LightmapTextureInfos.resize_initialized(m_Lightmaps.size() * 2);
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        const Texture2D* lightmap = m_Lightmaps[i].m_Lightmap.Resolve();
        const Texture2D* indirect = m_Lightmaps[i].m_IndirectLightmap.Resolve();
        m_LightmapTextureIDs[i].lightmap = GetTextureIDOrBlack(lightmap);
        m_LightmapTextureIDs[i].indirectLightmap = GetTextureIDOrBlack(indirect);
        m_LightmapTextureInfos[i * 2] = TextureInfoOrBlack(lightmap);
        m_LightmapTextureInfos[i * 2 + 1] = TextureInfoOrBlack(indirect);
    }
}

// Replaces the realtime textures with a copy of the given triples; a null pointer or a count of
// zero or less leaves both arrays empty. Each triple becomes three consecutive infos, so triple 2
// starts at entry 6.
void LightmapSettings::SetDynamicLightmapTextureIDs(const DynamicLightmapTextureIDs* triples, int count)
{
    m_DynamicLightmapTextureIDs.clear();
    m_DynamicLightmapTextureInfos.clear();
    if (triples != nullptr && count > 0)
        m_DynamicLightmapTextureIDs.assign(triples, triples + count);
    for (const DynamicLightmapTextureIDs& triple : m_DynamicLightmapTextureIDs)
        for (int t = 0; t < 3; ++t)
        {
            TextureInfo info;
            info.textureID = TextureID(triple.textures[t]);
            // The first two textures of a triple are marked as RGBM, the third carries format 0.
            info.lightmapFormat = t < 2 ? kDynamicLightmapUsage : 0;
            m_DynamicLightmapTextureInfos.push_back(info);
        }
}

bool LightmapSettings::HasLightProbeTetrahedra() const
{
    const LightProbes* probes = GetLightProbes();
    return probes != nullptr && !probes->m_Data.m_Tetrahedralization.m_Tetrahedra.empty();
}

bool LightmapSettings::HasLightProbePositions() const
{
    const LightProbes* probes = GetLightProbes();
    return probes != nullptr && !probes->m_Data.m_Positions.empty();
}

// The caller keeps cachedCell between calls. Without probes the result is zero and the cell goes
// back to -1, so a cell number from an earlier probe set is not carried on. The weights and t are
// needed only for the call and then dropped.
void LightmapSettings::InterpolateLightProbes(const Vector3f& position, int32_t& cachedCell, SphericalHarmonicsL2& out) const
{
    const LightProbes* probes = GetLightProbes();
    if (probes == nullptr)
    {
        out.SetZero();
        cachedCell = -1;
        return;
    }
    float weights[4];
    float t = 0.0f;
    probes->GetInterpolatedProbe(position, cachedCell, weights, t, out, m_GISettings.m_IndirectOutputScale);
}

void LightmapSettings::GetLightProbe(int32_t probeIndex, SphericalHarmonicsL2& out) const
{
    if (const LightProbes* probes = GetLightProbes())
        probes->GetProbe(probeIndex, out, m_GISettings.m_IndirectOutputScale);
    else
        out.SetZero();
}

// The first lightmap decides the decode values for all of them, so the scene's lightmaps are
// expected to share one format. With no first texture the values are those of format 0 in gamma
// space.
Vector4f LightmapSettings::GetLightmapDecodeValues() const
{
    const Texture2D* first = m_Lightmaps.empty() ? nullptr : m_Lightmaps[0].m_Lightmap.Resolve();
    if (first == nullptr)
        return GetTextureDecodeValues(0, false);
    // Linear decoding needs both a linear project and a texture whose stored colour space is not
    // 0.
    const bool linear = GetActiveColorSpace() == kLinearColorSpace && first->GetStoredColorSpace() != 0;
    return GetTextureDecodeValues(first->GetLightmapFormat(), linear);
}

bool LightmapSettings::AppendLightmaps(int32_t sceneHandle, const dynamic_array<LightmapData>& lightmaps)
{
    ORLEN_ASSERT_MAIN_THREAD();
    const int n = int(lightmaps.size());
    const int m = int(m_Lightmaps.size());
    // An empty append succeeds but records no range, so removing that scene later finds nothing to
    // do.
    if (n <= 0)
        return true;
    // The total must stay below kMaxLightmaps, which is why the message names one less as the
    // limit. The check comes before any change, so a refusal leaves the arrays as they were.
    if (n + m >= kMaxLightmaps)
    {
        ErrorString(Format("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. ", n, kMaxLightmaps - 1));
        return false;
    }
    m_Lightmaps.append_range(lightmaps.begin(), lightmaps.end());
    // m is the count before the append and thus the first new index: 3 lightmaps added to 4 give
    // the range {scene, 4, 3}.
    m_LightmapSceneRanges.push_back(LightmapSceneRange{sceneHandle, m, n});
    UpdateLightmapTextureIDs();
    return true;
}

// Cuts one scene's lightmaps out and returns the shift that the remaining renderers need. With
// ranges A {0, 4}, B {4, 2} and C {6, 3}, removing B erases entries 4 and 5, moves C to start at 4
// and returns {6, -2}. An unknown scene returns an empty shift.
LightmapIndexShift LightmapSettings::RemoveSceneLightmaps(int32_t sceneHandle)
{
    ORLEN_ASSERT_MAIN_THREAD();
    const int index = FindSceneRangeIndex(m_LightmapSceneRanges, sceneHandle);
    if (index < 0)
        return LightmapIndexShift();
    const LightmapSceneRange range = m_LightmapSceneRanges[size_t(index)];
    // The clamps keep the erase inside the array even if the range reaches past its end.
    const size_t first = std::min(size_t(std::max(range.firstIndex, 0)), m_Lightmaps.size());
    const size_t end = std::min(first + size_t(std::max(range.count, 0)), m_Lightmaps.size());
    m_Lightmaps.erase(m_Lightmaps.begin() + first, m_Lightmaps.begin() + end);
    m_LightmapSceneRanges.erase(m_LightmapSceneRanges.begin() + index);
    // After the erase, index already names the range that followed the removed one.
    for (size_t later = size_t(index); later < m_LightmapSceneRanges.size(); ++later)
        m_LightmapSceneRanges[later].firstIndex -= range.count;
    UpdateLightmapTextureIDs();
    // When the last range goes, no lightmap moves and no renderer needs a new index.
    if (size_t(index) == m_LightmapSceneRanges.size())
        return LightmapIndexShift();
    // firstIndex is given in the numbering from before the removal, because the renderers still
    // hold those indices.
    return LightmapIndexShift{range.firstIndex + range.count, -range.count};
}

void LightmapSettings::ResetSceneRanges(int32_t sceneHandle)
{
    if (m_EnlightenSceneMapping.GetSystems().empty())
        m_EnlightenSceneMapping.ClearSceneRanges();
    else
        m_EnlightenSceneMapping.ResetSceneRanges(sceneHandle);
    if (!m_Lightmaps.empty())
    {
        m_LightmapSceneRanges.clear();
        // One range covers all lightmaps, so unloading this scene later removes exactly its own,
        // even after additive loads have appended more.
        m_LightmapSceneRanges.push_back(LightmapSceneRange{sceneHandle, 0, int32_t(m_Lightmaps.size())});
    }
}

void LightmapSettings::OnSceneLoaded(int32_t sceneHandle, AwakeAfterLoadQueue& loadedObjects, int loadMode)
{
    if (loadMode == kAdditiveLoadMode || loadMode == kAdditiveWithoutLoadingLoadMode)
        MergeLoadedLightmapSettings(sceneHandle, loadedObjects);
    else if (LightmapSettings* settings = GetLightmapSettings())
        settings->ResetSceneRanges(sceneHandle);
    // Runs after the merge or reset, so the mapping and scene ranges already include this scene.
    if (IEnlighten* enlighten = GetIEnlighten())
        enlighten->LoadSceneData(sceneHandle);
}

void LightmapSettings::OnSceneUnloaded(int32_t sceneHandle)
{
    LightmapSettings* settings = GetLightmapSettings();
    if (settings == nullptr)
        return;
    EnlightenSceneMapping& mapping = settings->GetEnlightenSceneMapping();
    const int systemRange = mapping.FindSceneRange(sceneHandle);
    LightmapIndexShift realtime;
    if (systemRange >= 0)
    {
        realtime = mapping.Remove(systemRange);
        if (IEnlighten* enlighten = GetIEnlighten())
            enlighten->ApplySceneMapping(std::string());
    }
    const LightmapIndexShift baked = settings->RemoveSceneLightmaps(sceneHandle);
    // Both deltas are 0 when nothing was removed or the removed range was the last one, so the
    // walk over all renderers is skipped.
    if (realtime.delta == 0 && baked.delta == 0)
        return;
    // Both shifts are applied in a single pass, since shifting a renderer twice would move its
    // indices too far.
    RendererSceneRegistry& registry = GetRendererSceneRegistry();
    for (uint32_t i = 0; i < registry.GetNodeCount(); ++i)
        if (BaseRenderer* renderer = registry.GetNodes()[i].renderer)
            ShiftRendererLightmapIndices(*renderer, baked, realtime);
}

void ShiftRendererLightmapIndices(BaseRenderer& renderer, const LightmapIndexShift& baked, const LightmapIndexShift& realtime)
{
    renderer.SetLightmapIndex(ShiftedIndex(renderer.GetLightmapIndex(), baked));
    renderer.SetLightmapIndexDynamic(ShiftedIndex(renderer.GetLightmapIndexDynamic(), realtime));
}

LightmapSettings* GetLightmapSettings()
{
    // A process that does not register this library keeps the stand-in in the slot.
    return dynamic_cast<LightmapSettings*>(GetManagerFromSlot(kLightmapSettingsSlot));
}

LightmapSettings* GetLightmapSettingsPointer()
{
    return GetLightmapSettings();
}

// The pointer leads into the settings object and is valid only as long as that object lives; it is
// null without lightmap settings.
EnlightenSceneMapping* GetCurrentSceneMapping()
{
    LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? &settings->GetEnlightenSceneMapping() : nullptr;
}

void RegisterClassCallbacks_LightmapSettings()
{
    RegisterClassCallbacks(LightmapSettings::kClassID, &RegisterObjectClass<LightmapSettings>, &LightmapSettings::InitializeClass, nullptr,
                           &LightmapSettings::CleanupClass);
}
