#include "Runtime/Core/ObjectModel/Transform/HierarchyBroadcastBatch.h"
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

namespace
{
struct RecordedRoot
{
    Transform* transform;
    int32_t instanceID;
};

struct RecordedBroadcast
{
    const MessageDefinition* message;
    std::vector<RecordedRoot> roots;
};

int s_OpenBatches = 0;
// One entry a message, in the order first recorded.
std::vector<RecordedBroadcast> s_Recorded;

// The recorded roots still alive with no recorded root above them, each once, in the order
// recorded. Whether a transform lies below a recorded root is kept for every transform passed on
// the way up, so the walks up from all the roots together pass each transform once.
std::vector<RecordedRoot> TopmostRoots(const std::vector<RecordedRoot>& roots)
{
    std::unordered_set<const Transform*> recorded;
    std::vector<RecordedRoot> alive;
    for (const RecordedRoot& root : roots)
    {
        // A root destroyed since it was recorded has nothing left to tell.
        if (FindInstanceIDInMap(root.instanceID) != root.transform)
            continue;
        if (recorded.insert(root.transform).second)
            alive.push_back(root);
    }
    std::unordered_map<const Transform*, bool> belowRecorded;
    std::vector<const Transform*> path;
    // A father chain longer than the transforms alive loops (made so at run time): the walk stops.
    const size_t limit = Transform::GetLiveCount();
    std::vector<RecordedRoot> topmost;
    for (const RecordedRoot& root : alive)
    {
        path.clear();
        bool below = false;
        for (const Transform* above = root.transform->GetParent(); above != nullptr && path.size() <= limit; above = above->GetParent())
        {
            auto known = belowRecorded.find(above);
            if (known != belowRecorded.end())
            {
                below = known->second;
                break;
            }
            path.push_back(above);
        }
        // Top down, each passed transform lies below a recorded root when its father does or it is one.
        bool fromAbove = below;
        for (size_t i = path.size(); i-- > 0;)
        {
            fromAbove = fromAbove || recorded.count(path[i]) != 0;
            belowRecorded.emplace(path[i], fromAbove);
        }
        below = fromAbove;
        if (!below)
            topmost.push_back(root);
    }
    return topmost;
}

void SendRecorded()
{
    // Taken out first: a receiver may open a batch of its own, which records and sends anew.
    std::vector<RecordedBroadcast> recorded;
    recorded.swap(s_Recorded);
    for (const RecordedBroadcast& broadcast : recorded)
    {
        // The topmost roots' subtrees do not overlap; a receiver may destroy what a later root is.
        for (const RecordedRoot& root : TopmostRoots(broadcast.roots))
        {
            if (FindInstanceIDInMap(root.instanceID) != root.transform)
                continue;
            MessageData noArgument;
            root.transform->DispatchMessageToHierarchy(*broadcast.message, noArgument);
        }
    }
}
} // namespace

HierarchyBroadcastBatch::HierarchyBroadcastBatch()
{
    ORLEN_ASSERT_MAIN_THREAD();
    ++s_OpenBatches;
}

HierarchyBroadcastBatch::~HierarchyBroadcastBatch()
{
    if (--s_OpenBatches == 0)
        SendRecordedHierarchyBroadcasts();
}

bool HierarchyBroadcastBatch::IsOpen()
{
    return s_OpenBatches != 0;
}

bool BroadcastToHierarchyOnceABatch(Transform& root, const MessageDefinition& message)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (s_OpenBatches == 0)
    {
        MessageData noArgument;
        root.DispatchMessageToHierarchy(message, noArgument);
        return true;
    }
    RecordedBroadcast* entry = nullptr;
    for (RecordedBroadcast& recorded : s_Recorded)
    {
        if (recorded.message == &message)
            entry = &recorded;
    }
    if (entry == nullptr)
        entry = &s_Recorded.emplace_back(RecordedBroadcast{&message, {}});
    entry->roots.push_back(RecordedRoot{&root, root.GetInstanceID()});
    return false;
}

void SendRecordedHierarchyBroadcasts()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (!s_Recorded.empty())
        SendRecorded();
}
