/*
 * Classifies the bounding spheres of all listed groups by distance band and visibility, and
 * reports the changes to managed code. On each camera cull the main thread copies what the jobs
 * need, cuts the spheres into blocks, and waits while the jobs write one state byte per sphere. It
 * then compares those bytes with the previous states and sends events for the groups that target
 * the camera. Groups live in one global list, which is changed on the main thread only and holds
 * no fixed order.
 */
#include "Runtime/Camera/CullingGroups/CullingGroup.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Jobs/WorkSplitting.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

namespace
{
constexpr int kMinimumSpheresPerCullingBlock = 256;

// Made on first use by GetCullingGroupList and set back to null by DestroyAllCullingGroups, after
// which a later use makes a new list.
dynamic_array<CullingGroup*>* gCullingGroups = nullptr;

class CullingGroupsForScripting final : public ICullingGroups
{
public:
    // The leading :: picks the free function; without it the name would find this member and the
    // call would recurse.
    void DestroyCullingGroup(CullingGroup* group) override { ::DestroyCullingGroup(group); }
};
CullingGroupsForScripting gCullingGroupsForScripting;

// Bit flags: a group can have both, either or neither in one cull.
enum CullingGroupMode
{
    kCullingGroupVisibility = 1,
    kCullingGroupDistanceBands = 2,
};

// What one block job needs of a group, copied on the main thread.
struct CullingGroupWork
{
    const Vector4f* spheres;
    // Points into the group's own array. Ranges never overlap, so jobs write to separate bytes
    // without a lock.
    uint8_t* states;
    Vector3f referencePoint;
    const Vector4f* bands;
    int bandCount;
    int mode;
    bool limitToBands;
};

// A run of consecutive spheres from one group; work is that group's index in both the work array
// and the group list.
struct CullingGroupRange
{
    int work;
    int start;
    int count;
};

// Block b handles the ranges from blockFirstRange[b] up to, but not including, blockFirstRange[b +
// 1].
struct CullingGroupJobData
{
    const CullingParameters* parameters = nullptr;
    dynamic_array<CullingGroupWork> work{kMemTempJobAlloc};
    dynamic_array<CullingGroupRange> ranges{kMemTempJobAlloc};
    dynamic_array<int> blockFirstRange{kMemTempJobAlloc};  // one more entry than blocks
};

void ClassifyDistanceBands(const CullingGroupWork& work, int start, int count)
{
    for (int i = start; i < start + count; ++i)
    {
        const Vector4f& sphere = work.spheres[i];
        const Vector3f center(sphere.x, sphere.y, sphere.z);
        // Squared centre distance minus squared radius, compared directly with the stored
        // thresholds. Distance 5 and radius 3 give 16; thresholds 10 and 20 then give band 1. A
        // value equal to a threshold stays in the lower band.
        const float value = SqrMagnitude(center - work.referencePoint) - sphere.w * sphere.w;
        int band = 0;
        for (int b = 0; b < work.bandCount; ++b)
            band += value > work.bands[b].x ? 1 : 0;
        // Overwrites the whole byte, visible bit included, and caps the band at 127 so that it
        // cannot spill into bit 7.
        work.states[i] = static_cast<uint8_t>(std::min(band, static_cast<int>(kCullingGroupBandMask)));
    }
}

void CullSphereRangeJob(void* userData, unsigned block)
{
    const CullingGroupJobData& data = *static_cast<const CullingGroupJobData*>(userData);
    for (int r = data.blockFirstRange[block]; r < data.blockFirstRange[block + 1]; ++r)
    {
        const CullingGroupRange& range = data.ranges[r];
        const CullingGroupWork& work = data.work[range.work];
        // Must come before the visibility loop, because it clears the visible bit that the loop
        // sets.
        if ((work.mode & kCullingGroupDistanceBands) != 0)
            ClassifyDistanceBands(work, range.start, range.count);
        for (int i = range.start; i < range.start + range.count; ++i)
        {
            // Groups of other cameras still get their bands updated here but lose the visible bit.
            if ((work.mode & kCullingGroupVisibility) == 0)
            {
                work.states[i] &= static_cast<uint8_t>(~kCullingGroupVisibleBit);
                continue;
            }
            const bool visible = IntersectSpherePlanesSIMD(work.spheres[i], data.parameters->simdPlanes,
                                                           data.parameters->cullingPlaneCount);
            work.states[i] = static_cast<uint8_t>(visible ? work.states[i] | kCullingGroupVisibleBit
                                                          : work.states[i] & ~kCullingGroupVisibleBit);
        }
        if (!work.limitToBands)
            continue;
        for (int i = range.start; i < range.start + range.count; ++i)
        {
            // With two thresholds the bands are 0, 1 and 2; band 2 lies beyond the last threshold,
            // so such a sphere counts as hidden even inside the planes.
            if ((work.states[i] & kCullingGroupBandMask) >= work.bandCount)
                work.states[i] &= static_cast<uint8_t>(~kCullingGroupVisibleBit);
        }
    }
}

void SendCullingGroupEvents(CullingGroup& group, const dynamic_array<CullingGroupEvent>& events)
{
    if (events.empty() || group.managedHandle == 0)
        return;
    ScriptingObjectPtr managed = GetScriptingGCHandleTarget(group.managedHandle);
    ScriptingArguments arguments;
    arguments.AddObject(managed);
    // Managed code receives a raw pointer into the caller's temporary array, so it is valid only
    // during this call.
    arguments.AddIntPtr(const_cast<CullingGroupEvent*>(events.data()));
    arguments.AddInt(static_cast<int>(events.size()));
    ScriptingExceptionPtr thrown = nullptr;
    InvokeScriptingMethodNoConvert(GetCommonScriptingClasses().cullingGroupSendEvents, nullptr, arguments, &thrown);
    // The exception is logged and goes no further, so the remaining groups still get their events.
    if (thrown != nullptr)
        LogScriptingException(thrown, 0, "");
}

// Sends the changes whose new state passes the filter. A change from 0x00 to 0x81 yields one event
// and is then stored as previous, so a second pass skips it; a rejected change stays pending.
template<class Wanted>
void SendStateChanges(CullingGroup& group, Wanted&& wanted)
{
    dynamic_array<CullingGroupEvent> events(kMemTempAlloc);
    for (int i = 0; i < group.sphereCount; ++i)
    {
        const uint8_t current = group.states[i];
        if (current == group.previousStates[i] || !wanted(current))
            continue;
        events.push_back(CullingGroupEvent{i, group.previousStates[i], current});
        group.previousStates[i] = current;
    }
    // Previous states are already updated, and the group is not touched after this call, because
    // the handler may destroy it.
    SendCullingGroupEvents(group, events);
}
} // namespace

// Frees the handles only and does not unlist the group, so listed groups must go through
// DestroyCullingGroup.
CullingGroup::~CullingGroup()
{
    if (callbackHandle != 0)
        FreeScriptingGCHandle(callbackHandle);
    if (managedHandle != 0)
        FreeScriptingGCHandle(managedHandle);
}

void CullingGroup::SetSpheres(Vector4f* newSpheres, int count)
{
    spheres = newSpheres;
    sphereCount = std::max(count, 0);
    states.resize_initialized(static_cast<size_t>(sphereCount), 0);
    previousStates.resize_initialized(static_cast<size_t>(sphereCount), 0);
    // Resizing sets only added entries to 0; the fills also clear those kept from the former
    // spheres. The next cull thus compares against 0 for every sphere.
    std::fill(states.begin(), states.end(), 0);
    std::fill(previousStates.begin(), previousStates.end(), 0);
}

void CullingGroup::SetBandDistances(const float* distances, int count)
{
    // A negative count leaves no bands, and a count of 0 turns distance classification off for the
    // group.
    bandDistances.resize_uninitialized(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        bandDistances[i] = Vector4f(distances[i], distances[i], distances[i], distances[i]);
}

void CullingGroup::SetManagedObject(ScriptingObjectPtr object)
{
    if (managedHandle != 0)
        FreeScriptingGCHandle(managedHandle);
    // Handle 0 means no receiver, and SendCullingGroupEvents then returns early.
    managedHandle = object != nullptr ? NewScriptingGCHandle(object) : 0;
}

dynamic_array<CullingGroup*>& GetCullingGroupList()
{
    if (gCullingGroups == nullptr)
        gCullingGroups = ORLEN_NEW(dynamic_array<CullingGroup*>, kMemCulling)(kMemDynamicArray);
    return *gCullingGroups;
}

CullingGroup* CreateCullingGroup()
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Plain counter without a lock, relying on the main thread assertion. The first serial is 1.
    static uint64_t s_NextSerial = 0;
    CullingGroup* group = ORLEN_NEW(CullingGroup, kMemCulling)();
    group->serial = ++s_NextSerial;
    dynamic_array<CullingGroup*>& list = GetCullingGroupList();
    group->listIndex = static_cast<int32_t>(list.size());
    list.push_back(group);
    return group;
}

void DestroyCullingGroup(CullingGroup* group)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (group == nullptr)
        return;
    if (group->listIndex >= 0)
    {
        dynamic_array<CullingGroup*>& list = GetCullingGroupList();
        CullingGroup* last = list.back();
        // Destroying A in [A, B, C] moves C to index 0 and leaves [C, B]. If the group is itself
        // the last, these assignments change nothing, and its index becomes -1 afterwards.
        list[group->listIndex] = last;
        last->listIndex = group->listIndex;
        list.pop_back();
        group->listIndex = -1;
    }
    ORLEN_DELETE(group, kMemCulling);
}

void SendVisibleStateChanges(CullingGroup& group)
{
    // Accepts every change that ends visible, including a band change of a sphere that was visible
    // before.
    SendStateChanges(group, [](uint8_t state) { return (state & kCullingGroupVisibleBit) != 0; });
}

void SendRemainingStateChanges(CullingGroup& group)
{
    SendStateChanges(group, [](uint8_t) { return true; });
}

void CullAndSendCullingGroupEvents(const CullingParameters& parameters, int cameraInstanceID, JobGroupHandle dependency)
{
    ORLEN_ASSERT_MAIN_THREAD();
    dynamic_array<CullingGroup*>& groups = GetCullingGroupList();
    if (groups.empty())
        return;
    CullingGroupJobData data;
    data.parameters = &parameters;
    int total = 0;
    for (CullingGroup* group : groups)
    {
        CullingGroupWork work{};
        work.spheres = group->spheres;
        work.states = group->states.data();
        work.bandCount = group->GetBandCount();
        work.mode = (work.bandCount > 0 ? kCullingGroupDistanceBands : 0) |
                    (group->targetCameraID == cameraInstanceID ? kCullingGroupVisibility : 0);
        if ((work.mode & kCullingGroupDistanceBands) != 0)
        {
            // Resolved here so that jobs see only a copied position; without a transform the
            // group's fixed point is used.
            const Transform* reference = group->referenceTransform.Resolve();
            work.referencePoint = reference != nullptr ? reference->GetPosition() : group->referencePoint;
            work.bands = group->bandDistances.data();
        }
        work.limitToBands = group->visibleBeyondLastBand == 0;
        data.work.push_back(work);
        total += group->sphereCount;
    }
    if (total > 0)
    {
        // The groups' spheres, in group order, fill the blocks one after another.
        const int blocks = GetJobBlockCount(total, kMinimumSpheresPerCullingBlock);
        // Rounds up so that the blocks cover every sphere: 1001 spheres in 3 blocks give 334 each,
        // with 333 left for the last.
        const int perBlock = (total + blocks - 1) / blocks;
        int block = 0;
        int inBlock = 0;
        data.blockFirstRange.push_back(0);
        for (size_t g = 0; g < groups.size(); ++g)
        {
            int start = 0;
            while (start < groups[g]->sphereCount)
            {
                // A new block opens only when another sphere needs it, so no block is empty.
                // Groups of 300 and 500 with 400 per block give ranges of 300, 100 and 400, and
                // blockFirstRange 0, 2, 3.
                if (inBlock == perBlock)
                {
                    data.blockFirstRange.push_back(static_cast<int>(data.ranges.size()));
                    ++block;
                    inBlock = 0;
                }
                const int count = std::min(groups[g]->sphereCount - start, perBlock - inBlock);
                data.ranges.push_back(CullingGroupRange{static_cast<int>(g), start, count});
                start += count;
                inBlock += count;
            }
        }
        data.blockFirstRange.push_back(static_cast<int>(data.ranges.size()));
        JobGroupHandle jobs;
        ScheduleJobForEachDepends(jobs, &CullSphereRangeJob, &data, block + 1, dependency);
        // The jobs use data on this stack frame and write the states read below, so the wait must
        // come first.
        WaitForJobGroup(jobs);
    }
    // The events may dispose groups, and native code may make new ones where they were: the
    // targets are gathered first, by serial, and each is sent to only while it is still listed.
    dynamic_array<uint64_t> targets(kMemTempAlloc);
    for (CullingGroup* group : groups)
    {
        if (group->targetCameraID == cameraInstanceID)
            targets.push_back(group->serial);
    }
    // Searches the current list on each call and returns null once the group is gone.
    auto listedGroup = [&groups](uint64_t serial) -> CullingGroup* {
        auto found = std::find_if(groups.begin(), groups.end(), [serial](CullingGroup* group) { return group->serial == serial; });
        return found != groups.end() ? *found : nullptr;
    };
    for (uint64_t serial : targets)
    {
        if (CullingGroup* group = listedGroup(serial))
            SendVisibleStateChanges(*group);
    }
    // Starts only after all targets have had their visible changes, and looks each group up again
    // because those handlers may have destroyed it.
    for (uint64_t serial : targets)
    {
        if (CullingGroup* group = listedGroup(serial))
            SendRemainingStateChanges(*group);
    }
}

void InstallCullingGroups()
{
    SetICullingGroups(&gCullingGroupsForScripting);
}

void UninstallCullingGroups()
{
    // Clears the interface only if it is still this one, so another installed implementation stays
    // in place.
    if (GetICullingGroups() == &gCullingGroupsForScripting)
        SetICullingGroups(nullptr);
    DestroyAllCullingGroups();
}

void DestroyAllCullingGroups()
{
    if (gCullingGroups == nullptr)
        return;
    // Taking the last group each time means that no other group has to move, and each call
    // shortens the list by one.
    while (!gCullingGroups->empty())
        DestroyCullingGroup(gCullingGroups->back());
    dynamic_array<CullingGroup*>* list = gCullingGroups;
    ORLEN_DELETE(list, kMemCulling);
    gCullingGroups = nullptr;
}
