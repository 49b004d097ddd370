/*
 * Selects, per camera, the visible levels of each LOD group and the state of their cross-fades.
 * GetCameraLODData keeps one mask and one fade per group for each camera and has ComputeLODs
 * refresh them; that picks the perspective or orthographic selector, which reads the previous mask
 * and fade to continue animated fades. CalculateLODFade later turns a group's state into the fade
 * of a single renderer. Managers also take slot numbers from a shared index allocator, so that
 * CollectLODManagers can place each one at its own position in an array.
 */
#include "Runtime/Graphics/Renderers/LODGroupManager.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Core/Foundation/Jobs/VersionedIndexAllocator.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

ORLEN_DEFINE_HOOK_SLOT(CollectTerrainLODManagersFunction, CollectTerrainLODManagersFunction)

namespace
{
constexpr uint32_t kLODSignBit = 0x80000000u;
constexpr double kLODRefreshInterval = 0.001;
LODGroupManager* gLODGroupManager = nullptr;
// Made on first use; the engine's cleanup frees it once no index is handed out, so nothing of it
// outlives the memory manager.
VersionedIndexAllocator* gLODManagerIndices = nullptr;

uint32_t LODFloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

void InitializeLODGroupManagerEntry(void*)
{
    CreateLODGroupManager();
}

// The manager goes first because destroying it returns its index. If another manager still holds
// one, the allocator is kept so that this index can be returned later.
void CleanupLODGroupManagerEntry(void*)
{
    DestroyLODGroupManager();
    if (gLODManagerIndices == nullptr)
        return;
    // Entry 0 is reserved, so the search for live indices starts at 1.
    for (uint32_t index = 1; index < gLODManagerIndices->GetEntryCount(); ++index)
    {
        if (gLODManagerIndices->IsIndexLive(index))
            return;
    }
    ORLEN_DELETE(gLODManagerIndices, kMemRenderer);
    gLODManagerIndices = nullptr;
}

InitCleanupRegistration gLODGroupManagerRegistration(&InitializeLODGroupManagerEntry, &CleanupLODGroupManagerEntry, 0);

// State masks hold eight bits, one per level, so a bit shifted past level 7 drops out: 1 << 8
// becomes 0.
uint8_t SingleLODBit(uint32_t bit)
{
    return static_cast<uint8_t>(bit & 0xFF);
}
} // namespace

// Tests bits before values because negative zero compares equal to zero as a float. 0x80000000 is
// the percentage mode, 0x80000001 and 0x80000003 are animated, and 2.0 is a width. Plain zero and
// other negative values mean no fade.
LODFadeMode LODFadeModeOf(float mode)
{
    const uint32_t bits = LODFloatBits(mode);
    if (bits == kLODSignBit)
        return kLODFadePercentage;
    if ((bits & kLODSignBit) != 0 && (bits & 1u) != 0 && (bits & ~(kLODSignBit | 3u)) == 0)
        return kLODFadeAnimated;
    if (mode > 0.0f)
        return kLODFadeWidth;
    return kLODFadeNone;
}

float MakeAnimatedLODFadeMode(bool fadeInFromFinerLevel)
{
    // Sign bit and bit 0 alone make a tiny negative float, so the value should only be copied,
    // never calculated with.
    const uint32_t bits = kLODSignBit | 1u | (fadeInFromFinerLevel ? 2u : 0u);
    float mode;
    std::memcpy(&mode, &bits, sizeof(mode));
    return mode;
}

LODGroupManager::LODGroupManager()
{
    // Takes index 0, so groups added by callers start at 1, where the loop in ComputeLODs begins.
    AddGroup();  // the reserved all-zero group
}

LODGroupManager::~LODGroupManager()
{
    for (CameraLODData* data : m_CameraData)
        ORLEN_DELETE(data, kMemRenderer);
    for (LODGroupEntry* group : m_Groups)
        ORLEN_DELETE(group, kMemRenderer);
}

LODGroupEntry& LODGroupManager::AddGroup()
{
    ORLEN_ASSERT_MAIN_THREAD();
    LODGroupEntry* entry = ORLEN_NEW(LODGroupEntry, kMemRenderer)();
    entry->groupIndex = static_cast<int32_t>(m_Groups.size());
    m_Groups.push_back(entry);
    return *entry;
}

// The returned pointers refer to the camera's own arrays. They hold until the arrays are resized
// for a new group count or the camera's data is expired or removed.
LODDataArray LODGroupManager::GetCameraLODData(const LODParameters& parameters, const Camera* camera, float timeStep,
                                               double now)
{
    ORLEN_ASSERT_MAIN_THREAD();
    CameraLODData* data = nullptr;
    for (CameraLODData* candidate : m_CameraData)
    {
        if (candidate->camera == camera)
            data = candidate;
    }
    if (data == nullptr)
    {
        data = ORLEN_NEW(CameraLODData, kMemRenderer)();
        data->camera = camera;
        m_CameraData.push_back(data);
    }
    const size_t groupCount = m_Groups.size();
    if (data->activeLODMasks.size() != groupCount)
    {
        // Groups added since keep their state from zero.
        data->activeLODMasks.resize_initialized(groupCount, 0);
        data->lodFades.resize_initialized(groupCount, 0.0f);
        data->activeLODMasks[0] = 0;
        data->lodFades[0] = 0.0f;
    }
    // A negative time marks data that was never computed. Calls close together share one result,
    // so timeStep advances the fades once: after a computation at 2.0000, a call at 2.0005 gets
    // the stored arrays and one at 2.0160 computes again.
    if (data->lastUpdateTime < 0.0 || now - data->lastUpdateTime > kLODRefreshInterval)
    {
        data->lastUpdateTime = now;
        ComputeLODs(parameters, data->activeLODMasks.data(), data->lodFades.data(), timeStep);
    }
    return LODDataArray{data->activeLODMasks.data(), data->lodFades.data(), static_cast<int32_t>(groupCount)};
}

void LODGroupManager::ExpireCameraLODData(double now)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Walks backwards so that erasing an entry doesn't shift unvisited ones. The test runs before
    // the decrement, so an empty list ends at once without the unsigned index wrapping.
    for (size_t i = m_CameraData.size(); i-- > 0;)
    {
        if (now - m_CameraData[i]->lastUpdateTime <= crossFadeDuration)
            continue;
        ORLEN_DELETE(m_CameraData[i], kMemRenderer);
        m_CameraData.erase(m_CameraData.begin() + i);
    }
}

void LODGroupManager::RemoveCameraLODData(const Camera* camera)
{
    ORLEN_ASSERT_MAIN_THREAD();
    for (size_t i = m_CameraData.size(); i-- > 0;)
    {
        if (m_CameraData[i]->camera != camera)
            continue;
        ORLEN_DELETE(m_CameraData[i], kMemRenderer);
        m_CameraData.erase(m_CameraData.begin() + i);
    }
}

void LODGroupManager::ComputeLODs(const LODParameters& parameters, uint8_t* masks, float* fades, float timeStep)
{
    // fieldOfView is in degrees, and pi / 360 turns it into half the angle in radians. For 60
    // degrees and a lodBias of 1, size is tan(30°), about 0.577, and scale about 1.155.
    const float size = parameters.isOrthographic ? parameters.orthoSize
                                                 : std::tan(parameters.fieldOfView * 3.14159265358979f / 360.0f);
    // A larger lodBias shrinks the scale, so finer levels hold out to greater distances. It is a
    // divisor, as crossFadeDuration is below, so neither may be zero.
    const float scale = 2.0f * size / lodBias;
    // The share of a full fade covered by this update: 0.016 s of a 0.5 s fade is 0.032.
    const float step = timeStep / crossFadeDuration;
    // Levels finer than maximumLODLevel are skipped; startBit is the mask bit of the first level
    // allowed.
    const int first = maximumLODLevel;
    const uint32_t startBit = 1u << first;
    fades[0] = 0.0f;
    for (size_t g = 1; g < m_Groups.size(); ++g)
    {
        if (parameters.isOrthographic)
            SelectLODOrthographic(*m_Groups[g], first, startBit, scale, step, masks[g], fades[g]);
        else
            SelectLODPerspective(*m_Groups[g], parameters.cameraPosition, first, startBit, scale * scale, step, masks[g],
                                 fades[g]);
    }
}

namespace
{
// The last level's animated fade-out past the end, shared by both projections.
void SelectBeyondLastLOD(const LODGroupEntry& entry, int first, uint32_t bit, float step, uint8_t& state, float& fade,
                         bool culledWithoutFade)
{
    // bit must be the bit of level first. With three levels, first 0 and bit 1, beyond is 8 and
    // last is 4: the bit after the last level stands for being past the end.
    const int shown = entry.levelCount - first;
    const uint32_t beyond = shown >= 0 ? bit << shown : 0;
    const uint32_t last = beyond >> 1;
    if (entry.levelCount > 0 && LODFadeModeOf(entry.levelFadeModes[entry.levelCount - 1]) == kLODFadeAnimated &&
        step > 0.0f)
    {
        // With last = 4 and beyond = 8, state 4 becomes 12 with fade 1. Later calls lower the fade
        // by step until it reaches 0 and the state becomes 8. Any other earlier state skips the
        // fade.
        if (state == SingleLODBit(last))
        {
            state = SingleLODBit(beyond | last);
            fade = 1.0f;
        }
        else if (state == SingleLODBit(beyond | last))
        {
            fade -= step;
            if (fade <= 0.0f)
            {
                state = SingleLODBit(beyond);
                fade = 0.0f;
            }
        }
        else
        {
            state = SingleLODBit(beyond);
            fade = 0.0f;
        }
        return;
    }
    // A kept beyond bit lets AnimateLODCrossFade recognise a returning group as coming from the
    // coarser side and fade its last level in.
    state = culledWithoutFade ? 0 : SingleLODBit(beyond);
    fade = 0.0f;
}
} // namespace

// state and fade are both input and output: they carry the previous selection, which the animated
// mode continues. A forced mask overrides distance, culling and fades alike.
void SelectLODPerspective(const LODGroupEntry& entry, const Vector3f& cameraPosition, int first, uint32_t bit,
                          float scaleSq, float step, uint8_t& state, float& fade)
{
    if (entry.forcedMask != 0)
    {
        state = static_cast<uint8_t>(entry.forcedMask);
        fade = 0.0f;
        return;
    }
    // Staying squared avoids a square root until a level with a distance-based fade has been
    // found.
    const float q = SqrMagnitude(entry.worldReferencePoint - cameraPosition) * scaleSq;
    if (q > entry.cullDistanceSq)
    {
        SelectBeyondLastLOD(entry, first, bit, step, state, fade, false);
        return;
    }
    for (int i = first; i < entry.levelCount; ++i, bit <<= 1)
    {
        const float t = entry.levelThresholds[i];
        // Thresholds are tried from fine to coarse and the first one above the scaled distance
        // wins.
        if (!(q < t * t))
            continue;
        const float mode = entry.levelFadeModes[i];
        switch (LODFadeModeOf(mode))
        {
            case kLODFadeWidth:
            {
                // r is the distance left before the threshold. With t = 10, a width of 2 and a
                // scaled distance of 9, r is 1, so this level and the next are both shown with
                // fade 0.5, the weight of the finer one.
                const float r = t - std::sqrt(q);
                if (r < mode)
                {
                    state = SingleLODBit(bit | bit << 1);
                    fade = r / mode;
                }
                else
                {
                    state = SingleLODBit(bit);
                    fade = 0.0f;
                }
                return;
            }
            case kLODFadePercentage:
            {
                // Only one level is shown, and fade is the position inside its range: from 4 to
                // 10, a distance of 7 gives 0.5. Level 0 has no previous threshold and starts at
                // firstLevelBase.
                const float p = i == 0 ? entry.firstLevelBase : entry.levelThresholds[i - 1];
                state = SingleLODBit(bit);
                fade = (std::sqrt(q) - p) / (t - p);
                return;
            }
            case kLODFadeAnimated:
                // False means there was no transition to start or continue, so the level is
                // switched at once.
                if (!AnimateLODCrossFade(mode, bit, state, fade, step))
                {
                    state = SingleLODBit(bit);
                    fade = 0.0f;
                }
                return;
            case kLODFadeNone:
                state = SingleLODBit(bit);
                fade = 0.0f;
                return;
        }
    }
    // Reached when the group is within its cull distance but no allowed level has a threshold
    // above it.
    state = 0;
    fade = 0.0f;
}

// Distance plays no part here: the view-size scale itself is compared with the thresholds, and
// going past all of them is what culls the group.
void SelectLODOrthographic(const LODGroupEntry& entry, int first, uint32_t bit, float scale, float step, uint8_t& state,
                           float& fade)
{
    if (entry.forcedMask != 0)
    {
        state = static_cast<uint8_t>(entry.forcedMask);
        fade = 0.0f;
        return;
    }
    for (int i = first; i < entry.levelCount; ++i, bit <<= 1)
    {
        const float t = entry.levelThresholds[i];
        if (!(scale < t))
            continue;
        const float mode = entry.levelFadeModes[i];
        switch (LODFadeModeOf(mode))
        {
            case kLODFadeWidth:
                if (t - scale < mode)
                {
                    state = SingleLODBit(bit | bit << 1);
                    fade = (t - scale) / mode;
                }
                else
                {
                    state = SingleLODBit(bit);
                    fade = 0.0f;
                }
                return;
            case kLODFadePercentage:
            {
                const float p = i == 0 ? 0.0f : entry.levelThresholds[i - 1];
                state = SingleLODBit(bit);
                fade = (scale - p) / (t - p);
                return;
            }
            case kLODFadeAnimated:
                if (!AnimateLODCrossFade(mode, bit, state, fade, step))
                {
                    state = SingleLODBit(bit);
                    fade = 0.0f;
                }
                return;
            case kLODFadeNone:
                state = SingleLODBit(bit);
                fade = 0.0f;
                return;
        }
    }
    // The loop has shifted bit along, so the starting bit is rebuilt for the helper.
    SelectBeyondLastLOD(entry, first, 1u << first, step, state, fade, true);
}

// Moves state one step towards level and returns whether it did. While two bits are set, fade is
// the weight of the finer level, so it falls when arriving from the finer side and rises when
// arriving from the coarser one. The call that starts a transition only sets the end value;
// stepping begins with the next call.
bool AnimateLODCrossFade(float fadeMode, uint32_t level, uint8_t& state, float& fade, float step)
{
    if (step <= 0.0f)
        return false;
    if ((LODFloatBits(fadeMode) & 2u) != 0)
    {
        // For level bit 4, state 2 becomes 6 with fade 1. With a step of 0.25, four more calls
        // bring the fade to 0 and leave state 4.
        if (state == SingleLODBit(level >> 1))
        {
            state = SingleLODBit(level | level >> 1);
            fade = 1.0f;
            return true;
        }
        if (state == SingleLODBit(level | level >> 1))
        {
            fade -= step;
            if (fade <= 0.0f)
            {
                state = SingleLODBit(level);
                fade = 0.0f;
            }
            return true;
        }
    }
    const uint32_t coarser = (level << 1) & 0xFE;
    if (state == SingleLODBit(coarser))
    {
        state = SingleLODBit(level | level << 1);
        fade = 0.0f;
        return true;
    }
    // For level bit 4, state 8 first became 12 with fade 0; the fade now climbs to 1 and leaves
    // state 4.
    if (state == SingleLODBit(coarser | level))
    {
        fade += step;
        if (fade >= 1.0f)
        {
            state = SingleLODBit(level);
            fade = 0.0f;
        }
        return true;
    }
    return false;
}

// Results of zero or below come from a single shown level or from no fade at all; a cross-fade
// between two levels gives a value strictly between 0 and 1.
float CalculateLODFade(int group, uint32_t rendererMask, const uint8_t* masks, const float* fades)
{
    if (rendererMask == 0)
        return 0.0f;
    const uint32_t m = masks[group];
    const float groupFade = fades[group];
    // True for exactly one set bit. The in-level percentage is negated to keep it apart from
    // cross-fades: 0.3 becomes -0.3.
    if (m != 0 && (m & (m - 1)) == 0)
        return groupFade < 0.0f ? 0.0f : -groupFade;
    // A renderer present in every shown level needs no fade. An empty mask also ends here.
    if ((rendererMask & m) == m)
        return 0.0f;
    // Clears the lowest set bit until only the highest is left. For m = 6, highest is 4 and lower
    // is 2.
    uint32_t highest = m;
    while ((highest & (highest - 1)) != 0)
        highest &= highest - 1;
    const uint32_t lower = (highest << 1) >> 2;
    // Both sides use complementary weights: with a groupFade of 0.3, a renderer of the finer level
    // gets 0.3 and one of the coarser level alone gets 0.7.
    const float f = (rendererMask & lower) != 0 ? groupFade : 1.0f - groupFade;
    // The clamps keep the result off exactly 0, 0.5 and 1, so a running cross-fade can't be
    // mistaken for the 0 that means none.
    if (f <= 0.5f)
        return std::clamp(f, 0.0001f, 0.4999f);
    return std::clamp(f, 0.5001f, 0.9999f);
}

LODGroupManager& GetLODGroupManager()
{
    CreateLODGroupManager();
    return *gLODGroupManager;
}

void CreateLODGroupManager()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (gLODGroupManager != nullptr)
        return;
    gLODGroupManager = ORLEN_NEW(LODGroupManager, kMemRenderer)();
    gLODGroupManager->managerIndex = AllocateLODManagerIndex();
}

void DestroyLODGroupManager()
{
    ORLEN_ASSERT_MAIN_THREAD();
    LODGroupManager* manager = gLODGroupManager;
    if (manager == nullptr)
        return;
    // The index is read from the manager, so it has to be returned before the delete.
    FreeLODManagerIndex(manager->managerIndex);
    ORLEN_DELETE(manager, kMemRenderer);
    gLODGroupManager = nullptr;
}

VersionedIndexAllocator& GetLODManagerIndexAllocator()
{
    if (gLODManagerIndices == nullptr)
        gLODManagerIndices = ORLEN_NEW(VersionedIndexAllocator, kMemRenderer)(kMemRenderer);
    return *gLODManagerIndices;
}

int32_t AllocateLODManagerIndex()
{
    ORLEN_ASSERT_MAIN_THREAD();
    // The allocator's entry 0 is never handed out, so its index 1 becomes manager slot 0.
    // FreeLODManagerIndex adds the 1 back.
    return static_cast<int32_t>(GetLODManagerIndexAllocator().AllocateIndex()) - 1;
}

void FreeLODManagerIndex(int32_t managerIndex)
{
    ORLEN_ASSERT_MAIN_THREAD();
    GetLODManagerIndexAllocator().FreeIndex(static_cast<uint32_t>(managerIndex + 1));
}

int GetLODManagerSlotCount()
{
    // Entry 0 of the allocator is reserved and never a manager.
    return static_cast<int>(GetLODManagerIndexAllocator().GetEntryCount()) - 1;
}

void CollectLODManagers(const Camera* camera, dynamic_array<LODGroupManager*>& managers, uint32_t flags)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // The global manager first: made on first use, it takes its index before the array is sized.
    LODGroupManager& global = GetLODGroupManager();
    managers.resize_initialized(static_cast<size_t>(GetLODManagerSlotCount()), nullptr);
    // A reused array may keep old pointers through the resize, so every slot is cleared before
    // managers are placed.
    std::fill(managers.begin(), managers.end(), nullptr);
    managers[global.managerIndex] = &global;
    if ((flags & kCollectLODManagersSkipTerrain) == 0 && GetCollectTerrainLODManagersFunction() != nullptr)
        GetCollectTerrainLODManagersFunction()(camera, managers);
}

void RemoveCameraFromLODManagers(const Camera* camera)
{
    ORLEN_ASSERT_MAIN_THREAD();
    dynamic_array<LODGroupManager*> managers(kMemTempAlloc);
    // Flags of 0 include the terrain managers, so their data for this camera is dropped too.
    CollectLODManagers(camera, managers, 0);
    for (LODGroupManager* manager : managers)
    {
        if (manager != nullptr)
            manager->RemoveCameraLODData(camera);
    }
}
