/*
 * Resolves the hashed paths and properties of an animation set to transforms and objects below an
 * avatar root, and writes evaluated values back to them. A build maps the hierarchy, finds
 * targets, drops trailing constants that match the scene, then creates the value table and default
 * values. A transform value has no stored index in most places: it is found by counting the
 * bindings of its kind in list order, so build and write loops must walk the same list and count
 * skipped entries too. Bound objects report their destruction through an event, and the bindings
 * clear the places that pointed at them. The write functions mostly queue transform changes, to be
 * announced later by SendPendingChanges.
 */
#include "Runtime/Animation/Animator/AnimatorBindings.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Animator/AnimatorMath.h"
#include "Runtime/Animation/Animator/GenericAnimationBindingCache.h"
#include "Runtime/Animation/Animator/PathHashIndex.h"
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformHierarchyWalk.h"

using namespace kinetra;

namespace
{
// Largest absolute difference per component at which a constant curve still counts as equal to the
// scene: 1.000005 matches a scene value of 1, 1.0001 does not.
constexpr float kConstantTolerance = 1e-5f;
constexpr int kAwakeFromAnimation = 16;

const Skeleton* SkeletonOf(const AvatarConstant* avatar) { return avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr; }

PathHashIndex IndexSkeletonNodes(const Skeleton& skeleton)
{
    return PathHashIndex(skeleton.nodeCount, [&](uint32_t i) { return skeleton.nodeIDs[i]; });
}

PathHashIndex IndexSkeletonPaths(const AvatarConstant& avatar)
{
    return PathHashIndex(avatar.m_SkeletonPathIDCount, [&](uint32_t i) { return avatar.m_SkeletonPathIDs[i]; });
}

// The hierarchy's walks keep the running path hash of each level beside the walk rather than
// recursing, as hierarchies can be thousands of levels deep.
void AppendMap(Transform& root, uint32_t rootRunning, bool hierarchy, const AvatarConstant* avatar, TransformBindingMap& map)
{
    // The index stored in an entry comes from one of two tables: the skeleton's node IDs when the
    // hierarchy exists, the avatar's m_SkeletonPathIDs when it does not. Callers use it as a node
    // index in both cases. Without an avatar, or without a match, it is -1.
    const Skeleton* skeleton = SkeletonOf(avatar);
    const bool byNode = hierarchy && skeleton != nullptr;
    const bool byPath = !hierarchy && avatar != nullptr;
    const PathHashIndex index = byNode ? IndexSkeletonNodes(*skeleton) : byPath ? IndexSkeletonPaths(*avatar) : PathHashIndex();
    // One running hash for each open level: the visit pushes, the leave callback pops, so the top
    // belongs to the parent of the transform being visited. A size of 1 therefore means the parent
    // is the root. With root R, child Arm and grandchild Hand, the hashed paths are "Arm" and
    // "Arm/Hand"; R's own name is never part of them.
    dynamic_array<uint32_t> runningPath(kMemTempAlloc);
    const bool firstInMap = map.empty();
    WalkHierarchyDepthFirst(
        root,
        [&](Transform& transform) {
            // The root's children continue its hash without a separator.
            const uint32_t running = runningPath.empty() ? rootRunning
                                                         : ContinuePathHash(runningPath.back(), transform.GetName(), firstInMap && runningPath.size() == 1);
            // The map gets the finished hash for lookups, while the stack keeps the running one,
            // because a child's path can only be continued from the latter.
            const uint32_t path = PathHashOfRunning(running);
            const int32_t skeletonIndex = byNode || byPath ? index.First(path) : -1;
            map.push_back({path, &transform, skeletonIndex});
            runningPath.push_back(running);
            return true;
        },
        [&](Transform&) { runningPath.pop_back(); });
}

// The children of each skeleton node in index order, found once: children[first[n], first[n + 1]).
// A node counts as its parent's child only after it, as the search down the skeleton always took.
struct SkeletonChildren
{
    SkeletonChildren() = default;
    explicit SkeletonChildren(const Skeleton& skeleton)
    {
        // Counts are stored one slot late so that the running sum turns them into start offsets.
        // With parents -1, 0, 0, 1 the counts are {0, 2, 1, 0, 0} and the sums {0, 2, 3, 3, 3}:
        // node 0 owns entries 0 and 1, node 1 owns entry 2, and the others own empty ranges.
        first.resize_initialized(skeleton.nodeCount + 1, 0);
        for (uint32_t c = 0; c < skeleton.nodeCount; ++c)
            if (IsChild(skeleton, c))
                ++first[uint32_t(skeleton.nodes[c].parentIndex) + 1];
        for (uint32_t n = 0; n < skeleton.nodeCount; ++n)
            first[n + 1] += first[n];
        nodes.resize_uninitialized(first[skeleton.nodeCount]);
        // A working copy of the start offsets is advanced while filling, which leaves first
        // intact. Going through c in ascending order is what puts each node's children in index
        // order.
        dynamic_array<uint32_t> filled(first);
        for (uint32_t c = 0; c < skeleton.nodeCount; ++c)
            if (IsChild(skeleton, c))
                nodes[filled[uint32_t(skeleton.nodes[c].parentIndex)]++] = c;
        PathHashIndex::NoteReads(skeleton.nodeCount);
    }
    static bool IsChild(const Skeleton& skeleton, uint32_t c)
    {
        // Roots (negative parent) and nodes listed at or before their parent are nobody's child.
        // Since a child's index is always greater than its parent's, a search down these lists
        // cannot loop.
        const int32_t parent = skeleton.nodes[c].parentIndex;
        return parent >= 0 && uint32_t(parent) < c;
    }

    dynamic_array<uint32_t> first{kMemTempAlloc};
    dynamic_array<uint32_t> nodes{kMemTempAlloc};
};

// Skeleton nodes reachable from the candidate by matching child transform paths down the
// skeleton's children: each skeleton child takes the first transform child whose path matches.
int32_t CountReachableNodes(const Skeleton& skeleton, const SkeletonChildren& children, Transform& candidate)
{
    // A matched pair still to be expanded: the transform, the skeleton node it stands for, and the
    // running hash of the path from the candidate down to it.
    struct Pending
    {
        Transform* transform;
        uint32_t running;
        int32_t node;
    };
    struct ChildPath
    {
        uint32_t hash;
        int32_t child;
        uint32_t running;
        // Ties on the hash fall back to the child index, so among siblings with the same name the
        // first one in the hierarchy sorts first.
        bool operator<(const ChildPath& other) const { return hash != other.hash ? hash < other.hash : child < other.child; }
    };
    // Each match is counted once and its own matches looked for later, from a list rather than
    // by recursion: skeletons and hierarchies can be thousands of levels deep.
    dynamic_array<Pending> pending(kMemTempAlloc);
    dynamic_array<ChildPath> paths(kMemTempAlloc);
    // The candidate stands in for node 0 whatever its name, and is not counted, so the highest
    // possible result is nodeCount - 1. Hashing starts from the seed here, which makes all paths
    // relative to the candidate.
    pending.push_back({&candidate, kStringHashSeed, 0});
    int32_t count = 0;
    while (!pending.empty())
    {
        const Pending at = pending.back();
        pending.pop_back();
        // Nodes without children are dropped before any transform name is hashed.
        const uint32_t begin = children.first[uint32_t(at.node)], end = children.first[uint32_t(at.node) + 1];
        if (begin == end)
            continue;
        const bool isCandidate = at.transform == &candidate && at.node == 0;
        // The transform's children by path, sorted once: a wide level is not searched per node.
        paths.clear();
        for (int i = 0; i < at.transform->GetChildrenCount(); ++i)
        {
            const uint32_t running = ContinuePathHash(at.running, at.transform->GetChild(i).GetName(), isCandidate);
            paths.push_back({PathHashOfRunning(running), i, running});
        }
        std::sort(paths.begin(), paths.end());
        PathHashIndex::NoteReads(end - begin);
        for (uint32_t k = begin; k < end; ++k)
        {
            const uint32_t c = children.nodes[k];
            // The probe's child index of -1 sorts before any real child with the same hash, so
            // lower_bound lands on the first of several duplicates: of children 2 and 5 with equal
            // names it finds 2. The match is not used up, so two skeleton nodes with the same ID
            // can both take it.
            const ChildPath* match = std::lower_bound(paths.begin(), paths.end(), ChildPath{skeleton.nodeIDs[c], -1, 0});
            if (match == paths.end() || match->hash != skeleton.nodeIDs[c])
                continue;
            ++count;
            pending.push_back({&at.transform->GetChild(match->child), match->running, int32_t(c)});
        }
    }
    return count;
}

bool IsRectTransform(const Transform* transform) { return transform != nullptr && transform->IsDerivedFrom(kClassRectTransform); }

// Total over all bindings of the work done by OnBoundObjectEvent. Relaxed ordering is enough
// because no other data is published through this counter.
std::atomic<uint64_t> g_BoundObjectEventSteps{0};

// Forgets a destroyed object wherever the bindings point at it.
void OnBoundObjectEvent(void* userData, Object* object, int eventKind)
{
    if (eventKind != kObjectEventDestroyed)
        return;
    auto& bindings = *static_cast<AnimatorGenericBindings*>(userData);
    const auto found = bindings.trackedIndex.find(object);
    if (found == bindings.trackedIndex.end())
        return;
    // The slot number is copied out first, as erasing invalidates the iterator. It indexes both
    // trackedObjects and placeStart.
    const uint32_t k = found->second;
    bindings.trackedIndex.erase(found);
    g_BoundObjectEventSteps.fetch_add(1 + bindings.placeStart[k + 1] - bindings.placeStart[k], std::memory_order_relaxed);
    // Entries are emptied in place, not removed. Removing one would shift the per-kind counts and
    // curve indices by which later bindings find their values. A cleared curve becomes a default
    // BoundCurve, the same as one whose path found no transform.
    for (uint32_t p = bindings.placeStart[k]; p < bindings.placeStart[k + 1]; ++p)
    {
        const AnimatorGenericBindings::Place place = bindings.places[p];
        if (place.list == 0)
            bindings.transformBindings[place.index].target = nullptr;
        else
            (place.list == 1 ? bindings.floatCurves : bindings.pptrCurves)[place.index] = BoundCurve();
    }
    if (bindings.avatarRoot == object)
        bindings.avatarRoot = nullptr;
    // The slot stays so that the numbers of the other tracked objects remain valid; the null tells
    // DestroyAnimatorGenericBindings that there is no event left to remove.
    bindings.trackedObjects[k] = nullptr;
}

void Track(AnimatorGenericBindings& bindings, Object* object)
{
    // Ignores null and objects already tracked, so a transform bound for position, rotation and
    // scale registers one event, not three. The number stored is the list's size before the push
    // below, which is the slot the object then takes.
    if (object == nullptr || !bindings.trackedIndex.try_emplace(object, uint32_t(bindings.trackedObjects.size())).second)
        return;
    object->AddEvent(&OnBoundObjectEvent, &bindings);
    bindings.trackedObjects.push_back(object);
}

// After the last Track: each tracked object's places, grouped by object.
void ListTrackedPlaces(AnimatorGenericBindings& bindings)
{
    // Visits every target in a fixed order, for the counting pass and the filling pass alike. List
    // 0 is the transform bindings, 1 the float curves and 2 the reference curves, the codes
    // OnBoundObjectEvent decodes.
    const auto forEachPlace = [&](auto&& visit) {
        for (uint32_t i = 0; i < bindings.transformBindings.size(); ++i)
            visit(bindings.transformBindings[i].target, AnimatorGenericBindings::Place{0, i});
        for (uint32_t list = 1; list <= 2; ++list)
        {
            const dynamic_array<BoundCurve>& curves = list == 1 ? bindings.floatCurves : bindings.pptrCurves;
            for (uint32_t i = 0; i < curves.size(); ++i)
                visit(curves[i].targetObject, AnimatorGenericBindings::Place{list, i});
        }
    };
    // Same layout as SkeletonChildren: object k owns places[placeStart[k]] up to, but not
    // including, places[placeStart[k + 1]]. The lookups with at() rely on every non-null target
    // having passed through Track. An object tracked only as the avatar root simply gets an empty
    // range.
    bindings.placeStart.resize_initialized(bindings.trackedObjects.size() + 1, 0);
    forEachPlace([&](const Object* object, AnimatorGenericBindings::Place) {
        if (object != nullptr)
            ++bindings.placeStart[bindings.trackedIndex.at(object) + 1];
    });
    for (size_t k = 0; k < bindings.trackedObjects.size(); ++k)
        bindings.placeStart[k + 1] += bindings.placeStart[k];
    bindings.places.resize_uninitialized(bindings.placeStart.back());
    dynamic_array<uint32_t> filled(bindings.placeStart);
    forEachPlace([&](const Object* object, AnimatorGenericBindings::Place place) {
        if (object != nullptr)
            bindings.places[filled[bindings.trackedIndex.at(object)]++] = place;
    });
}

// Any kind other than position or rotation is read as scale. The unused fourth component is 0 for
// positions and 1 for scales.
float4 SceneValue(const Transform& transform, int32_t kind)
{
    switch (kind)
    {
        case kBindPosition: return ToFloat4(transform.GetLocalPosition(), 0.0f);
        case kBindRotation: return ToFloat4(transform.GetLocalRotation());
        default: return ToFloat4(transform.GetLocalScale(), 1.0f);
    }
}

float4 PoseValue(const xform& x, int32_t kind) { return kind == kBindPosition ? x.t : kind == kBindRotation ? x.q : x.s; }

// Hierarchies with a RectTransform take the notifying setters' rules (exact comparison), the
// others the deferred ones; either way the announcement waits for SendPendingChanges on the main
// thread, as the write job runs on the workers and the listeners (canvases, UI scripts) are not
// safe there.
void WriteOneTransform(Transform& target, int32_t kind, const ValueArray& values, uint32_t index, bool rectRules)
{
    // The index counts within the array of this kind, not within the list of all bindings.
    // Rotations are normalised before they reach the transform; positions and scales are written
    // as they are.
    switch (kind)
    {
        case kBindPosition:
        {
            const Vector3f position = ToVector3(values.m_PositionValues[index]);
            rectRules ? target.SetLocalPositionQueued(position) : target.SetLocalPositionDeferred(position);
            break;
        }
        case kBindRotation:
        {
            const Quaternionf q = ToQuaternion(QuatNormalize(values.m_QuaternionValues[index]));
            rectRules ? target.SetLocalRotationQueued(q) : target.SetLocalRotationDeferred(q);
            break;
        }
        default:
        {
            const Vector3f scale = ToVector3(values.m_ScaleValues[index]);
            rectRules ? target.SetLocalScaleQueued(scale) : target.SetLocalScaleDeferred(scale);
            break;
        }
    }
}

// Calls setValue for each bound curve and wakes an object once for a run of changes instead of
// once per property. The run ends only when a changed curve has another target, so changed curves
// on A, A, B, A wake A, B, A, while unchanged curves in between do not split a run. setValue must
// return true only if the value really changed, or objects are woken for nothing.
template<class SetValue>
void WriteBoundCurves(const dynamic_array<BoundCurve>& curves, SetValue setValue)
{
    Object* pending = nullptr;
    for (size_t i = 0; i < curves.size(); ++i)
    {
        const BoundCurve& curve = curves[i];
        if (curve.targetType == kUnboundCurve)
            continue;
        if (!setValue(curve, uint32_t(i)))
            continue;
        if (curve.targetObject != pending)
        {
            if (pending != nullptr)
                pending->AwakeAfterLoad(kAwakeFromAnimation);
            pending = curve.targetObject;
        }
    }
    if (pending != nullptr)
        pending->AwakeAfterLoad(kAwakeFromAnimation);
}
} // namespace

uint64_t CountBoundObjectEventSteps() { return g_BoundObjectEventSteps.load(std::memory_order_relaxed); }

// Extends a parent's running hash by one name. A separator goes in between unless the parent is
// the root, so "Hand" below "Arm" adds "/" and then "Hand". A null name counts as an empty one.
uint32_t ContinuePathHash(uint32_t parentRunning, const char* name, bool underRoot)
{
    const uint32_t running = underRoot ? parentRunning : ContinueStringHash(parentRunning, "/");
    return ContinueStringHash(running, name != nullptr ? name : "");
}

void BuildTransformBindingMap(Transform& root, bool hasTransformHierarchy, const AvatarConstant* avatar, TransformBindingMap& map)
{
    // An empty map also tells AppendMap that its root is where paths begin, which is what lets the
    // root's children hash as bare names.
    map.clear();
    AppendMap(root, kStringHashSeed, hasTransformHierarchy, avatar, map);
}

// Scores each transform from the Animator's own downwards by how much of the skeleton it matches,
// and returns the best. Only a strictly higher score replaces the current best, so ties go to the
// earliest in depth-first order. Without skeleton nodes, or when nothing scores above zero, the
// Animator's own transform is returned.
Transform* FindAvatarRoot(Transform& animatorTransform, const AvatarConstant* avatar, bool hasTransformHierarchy)
{
    const Skeleton* skeleton = SkeletonOf(avatar);
    if (skeleton == nullptr || skeleton->nodeCount == 0)
        return &animatorTransform;
    // The candidates in depth-first order, each with the end of its subtree in that order.
    dynamic_array<Transform*> candidates(kMemTempAlloc);
    dynamic_array<uint32_t> subtreeEnd(kMemTempAlloc);
    dynamic_array<uint32_t> open(kMemTempAlloc);
    WalkHierarchyDepthFirst(
        animatorTransform,
        [&](Transform& transform) {
            // The open list holds the indices of the ancestors being walked; the end of a subtree
            // is known only when the walk leaves it. For A with children B and D, and C below B,
            // the order is A, B, C, D and the ends are 4, 3, 3, 4, so B has 3 - 1 - 1 = 1
            // transform below it.
            open.push_back(uint32_t(candidates.size()));
            candidates.push_back(&transform);
            subtreeEnd.push_back(0);
            return true;
        },
        [&](Transform&) {
            subtreeEnd[open.back()] = uint32_t(candidates.size());
            open.pop_back();
        });
    // With a hierarchy a candidate's transforms below it each match nodes of one path, so it
    // scores at most that many times as many nodes as share a path: a candidate that cannot beat
    // the best is not searched.
    const SkeletonChildren children = hasTransformHierarchy ? SkeletonChildren(*skeleton) : SkeletonChildren();
    // The largest number of skeleton nodes that share one ID, and at least 1, since one transform
    // can match all of them.
    uint32_t nodesAPath = 1;
    if (hasTransformHierarchy)
    {
        const PathHashIndex nodes = IndexSkeletonNodes(*skeleton);
        for (uint32_t n = 0; n < skeleton->nodeCount; ++n)
            nodesAPath = std::max(nodesAPath, nodes.Count(skeleton->nodeIDs[n]));
    }
    const PathHashIndex paths = hasTransformHierarchy ? PathHashIndex() : IndexSkeletonPaths(*avatar);
    Transform* best = nullptr;
    int32_t bestScore = 0;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        // Stops once the best score reaches the number of candidates left, this one included: with
        // 10 candidates and a best of 6 the loop ends at i = 4.
        if (bestScore >= int32_t(candidates.size() - i))
            break;
        Transform& candidate = *candidates[i];
        // With a hierarchy the score is the number of skeleton nodes reached. Without one, only
        // the direct children count, each by how many skeleton paths equal the hash of its bare
        // name.
        int32_t score = 0;
        if (hasTransformHierarchy)
        {
            // Upper bound on this candidate's score, also capped by nodeCount - 1 because node 0
            // is not counted. With 3 transforms below, one node a path and a best of 3, the
            // candidate is skipped. The product is taken in 64 bits so that it cannot wrap.
            const uint64_t below = uint64_t(subtreeEnd[i] - i - 1) * nodesAPath;
            if (int64_t(std::min<uint64_t>(below, skeleton->nodeCount - 1)) <= int64_t(bestScore))
                continue;
            score = CountReachableNodes(*skeleton, children, candidate);
        }
        else
            for (int c = 0; c < candidate.GetChildrenCount(); ++c)
                score += int32_t(paths.Count(AnimatorStringToHash(candidate.GetChild(c).GetName())));
        if (score > bestScore)
        {
            bestScore = score;
            best = &candidate;
        }
    }
    return best != nullptr ? best : &animatorTransform;
}

void CreateAvatarTransformRecord(Transform& root, const AvatarConstant& avatar, AvatarTransformRecord& record, memory::Allocator& allocator)
{
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    // Set before the skeleton check, so the record names its root object even when the avatar has
    // no skeleton.
    record.rootGameObjectID = root.GetGameObjectPtr() != nullptr ? root.GetGameObjectPtr()->GetInstanceID() : 0;
    if (skeleton == nullptr)
        return;
    TransformBindingMap map(kMemTempAlloc);
    BuildTransformBindingMap(root, true, &avatar, map);
    // Marks the human bones together with all their ancestors: a bone at node 7 with parents 3 and
    // 0 marks 7, 3 and 0. Unmapped human bones are negative and mark nothing.
    dynamic_array<uint8_t> wanted(kMemTempAlloc);
    wanted.resize_initialized(skeleton->nodeCount, 0);
    for (uint32_t h = 0; h < avatar.m_HumanToAvatarIndicesCount; ++h)
        for (int32_t node = avatar.m_HumanToAvatarIndices[h]; node >= 0; node = skeleton->nodes[node].parentIndex)
            wanted[node] = 1;
    // Indexed by skeleton node, with null for nodes that are not wanted or not found. When several
    // transforms match a node, the first in depth-first order keeps it.
    record.nodeTransforms.resize_initialized(skeleton->nodeCount, nullptr);
    for (const TransformBindingEntry& entry : map)
        if (entry.skeletonIndex >= 0 && wanted[entry.skeletonIndex] && record.nodeTransforms[entry.skeletonIndex] == nullptr)
            record.nodeTransforms[entry.skeletonIndex] = entry.transform;
    // The loop tests for a failed allocation, leaving scenePose null. Only position and rotation
    // are taken from the scene, the same two that WriteSkeletonPoseToTransforms writes.
    record.scenePose = CreateSkeletonPose(*skeleton, allocator);
    for (uint32_t n = 0; n < skeleton->nodeCount && record.scenePose != nullptr; ++n)
        if (Transform* transform = record.nodeTransforms[n])
        {
            (*record.scenePose)[int32_t(n)].t = ToFloat4(transform->GetLocalPosition(), 0.0f);
            (*record.scenePose)[int32_t(n)].q = ToFloat4(transform->GetLocalRotation());
        }
}

void CreateExposedTransforms(Transform& root, const AvatarConstant& avatar, AvatarTransformRecord& record)
{
    record.rootGameObjectID = root.GetGameObjectPtr() != nullptr ? root.GetGameObjectPtr()->GetInstanceID() : 0;
    // The map covers the whole subtree, but only direct children of the root that match a skeleton
    // path are kept. Entries are appended, so the record should start with an empty list.
    TransformBindingMap map(kMemTempAlloc);
    BuildTransformBindingMap(root, false, &avatar, map);
    for (const TransformBindingEntry& entry : map)
        if (entry.transform->GetParent() == &root && entry.skeletonIndex >= 0)
            record.exposed.push_back({entry.transform, entry.skeletonIndex, entry.skeletonIndex});
}

// Only the pose is owned by the record, and it must go back to the allocator that created it. The
// transforms belong to the scene and are merely forgotten.
void FreeAvatarTransformRecord(AvatarTransformRecord& record, memory::Allocator& allocator)
{
    DestroySkeletonPose(record.scenePose, allocator);
    record.scenePose = nullptr;
    record.nodeTransforms.clear();
    record.exposed.clear();
}

// Builds the bindings in dependent steps: targets, the number of transforms to evaluate, curves,
// value table, node indices, tracking, and finally defaults. The result keeps pointers to the set,
// avatar and controller without owning them, so they must outlive its use. Release it with
// DestroyAnimatorGenericBindings and the same allocator.
AnimatorGenericBindings* CreateAnimatorGenericBindings(const ::AnimationSetBindings& set, Transform& avatarRoot, const AvatarConstant* avatar,
                                                       const ControllerConstant* controller, bool constantCurveCheck,
                                                       bool hasTransformHierarchy, memory::Allocator& allocator)
{
    auto* bindings = allocator.New<AnimatorGenericBindings>(8);
    bindings->avatar = avatar;
    bindings->controller = controller;
    bindings->animationSet = &set;
    bindings->avatarRoot = &avatarRoot;
    TransformBindingMap map(kMemTempAlloc);
    BuildTransformBindingMap(avatarRoot, hasTransformHierarchy, avatar, map);
    const PathHashIndex mapPaths(uint32_t(map.size()), [&](uint32_t i) { return map[i].pathHash; });
    auto find = [&](uint32_t path) -> const TransformBindingEntry* {
        const int32_t at = mapPaths.First(path);
        return at >= 0 ? &map[uint32_t(at)] : nullptr;
    };
    const bool human = avatar != nullptr && avatar->HasHuman();
    const Skeleton* skeleton = SkeletonOf(avatar);
    const PathHashIndex skeletonNodes =
        !hasTransformHierarchy && skeleton != nullptr ? IndexSkeletonNodes(*skeleton) : PathHashIndex();

    // Targets of every transform binding; human bones stay with the human pose.
    const uint32_t transformCount = set.TransformCount();
    // Both lists run parallel to set.transformBindings. An entry is added even when nothing is
    // found, so that index i means the same binding in all three.
    dynamic_array<AnimatorTransformBinding> targets(kMemTempAlloc);
    dynamic_array<int32_t> nodes(kMemTempAlloc);
    for (const AnimationSetTransformBinding& binding : set.transformBindings)
    {
        const TransformBindingEntry* entry = find(binding.path);
        Transform* target = entry != nullptr ? entry->transform : nullptr;
        int32_t node = entry != nullptr ? entry->skeletonIndex : -1;
        // An optimised hierarchy keeps no transforms for most nodes: the path names the node.
        if (node < 0 && !hasTransformHierarchy && skeleton != nullptr)
            node = skeletonNodes.First(binding.path);
        // A human bone loses its target but keeps its node and its place in the list: its value is
        // still evaluated and reachable through nodeBindings, while WriteTransformBindings passes
        // over it.
        if (hasTransformHierarchy && human && node >= 0 && uint32_t(node) < avatar->m_AvatarToHumanIndicesCount &&
            avatar->m_AvatarToHumanIndices[node] != -1)
            target = nullptr;
        targets.push_back({binding.kind, target});
        nodes.push_back(node);
    }

    // Constant curves equal to the scene need not be evaluated at all.
    uint32_t evaluated = transformCount;
    if (constantCurveCheck)
    {
        // Constants sit at the end of the list, and only a trailing run of matching ones can be
        // dropped, as the result is a single count. With constants from 10 to 13 and only 11
        // differing, evaluated becomes 12: 12 and 13 are dropped, while 10 stays although it
        // matches.
        evaluated = set.firstConstantTransform;
        const float* stored = set.constantValues.data();
        for (uint32_t i = set.firstConstantTransform; i < transformCount; ++i)
        {
            const int32_t kind = set.transformBindings[i].kind;
            // Stored constants are tightly packed, four floats for a rotation and three otherwise.
            // The pointer must advance for every binding, matching or not: a rotation followed by
            // a position takes 7 floats.
            const uint32_t span = kind == kBindRotation ? 4 : 3;
            float4 scene;
            // A binding with no value to compare against, for lack of a target or a default pose,
            // counts as different and stays evaluated. With a hierarchy that includes the human
            // bones, whose targets were cleared above.
            bool known = true;
            if (hasTransformHierarchy)
                known = targets[i].target != nullptr, scene = known ? SceneValue(*targets[i].target, kind) : float4();
            else if (avatar != nullptr && avatar->m_DefaultPose.Get() != nullptr && nodes[i] >= 0)
                scene = PoseValue((*avatar->m_DefaultPose)[nodes[i]], kind);
            else
                known = false;
            const float sceneValues[4] = {scene.x, scene.y, scene.z, scene.w};
            // Components are compared one by one, so a rotation stored as the negated quaternion
            // counts as different and stays evaluated.
            bool equal = known;
            for (uint32_t k = 0; k < span && equal; ++k)
                equal = std::fabs(sceneValues[k] - stored[k]) <= kConstantTolerance;
            if (!equal)
                evaluated = i + 1;
            stored += span;
        }
        bindings->allConstantsMatch = evaluated == set.firstConstantTransform;
    }
    bindings->transformBindingCount = evaluated;
    bindings->usesRectTransform = IsRectTransform(&avatarRoot);
    // Next free index for each kind: the sequence position, rotation, position gets indices 0, 0,
    // 1. The root's indices are remembered so that WriteRootTransformBindings can go straight to
    // its values. One RectTransform among the targets switches the whole set to the RectTransform
    // write rules.
    uint32_t running[4] = {};
    for (uint32_t i = 0; i < evaluated; ++i)
    {
        const AnimatorTransformBinding& binding = targets[i];
        bindings->transformBindings.push_back(binding);
        const int32_t index = int32_t(running[binding.kind]++);
        if (binding.target == &avatarRoot)
            (binding.kind == kBindPosition ? bindings->rootPositionIndex
             : binding.kind == kBindRotation ? bindings->rootRotationIndex : bindings->rootScaleIndex) = index;
        bindings->usesRectTransform |= IsRectTransform(binding.target);
    }

    // Floats and references through the binding cache.
    GenericAnimationBindingCache* cache = GetGenericAnimationBindingCache();
    // Adds exactly one curve for each source binding, a default one if the path or the cache is
    // missing, because a curve's index is also the index of its value.
    auto bindCurves = [&](const dynamic_array<GenericBinding>& source, dynamic_array<BoundCurve>& out, bool pptr) {
        for (const GenericBinding& binding : source)
        {
            BoundCurve bound;
            const TransformBindingEntry* entry = find(binding.path);
            if (cache != nullptr && entry != nullptr)
                pptr ? cache->BindPPtr(binding, *entry->transform, bound) : cache->BindGeneric(binding, *entry->transform, bound);
            out.push_back(bound);
        }
    };
    bindCurves(set.floatBindings, bindings->floatCurves, false);
    bindCurves(set.pptrBindings, bindings->pptrCurves, true);

    // The bound values: the set's table without the constants left out.
    const ValueTable& setTable = *set.core->m_ValueTable;
    const uint32_t dropped = transformCount - evaluated;
    bindings->valueTable = CloneValueTable(setTable, setTable.count - dropped, allocator);
    bindings->defaultValues = CreateValueArray(*bindings->valueTable, allocator);
    if (skeleton != nullptr)
    {
        bindings->nodeBindings.resize_initialized(skeleton->nodeCount, NodeBindingTriple());
        // Repeats the count of the loop above. The index has to be taken before the node check,
        // since a binding without a skeleton node still occupies a value slot.
        uint32_t kinds[4] = {};
        for (uint32_t i = 0; i < evaluated; ++i)
        {
            const int32_t kind = targets[i].kind;
            const int32_t index = int32_t(kinds[kind]++);
            if (nodes[i] < 0 || uint32_t(nodes[i]) >= skeleton->nodeCount)
                continue;
            NodeBindingTriple& triple = bindings->nodeBindings[nodes[i]];
            (kind == kBindPosition ? triple.position : kind == kBindRotation ? triple.rotation : triple.scale) = index;
        }
    }
    // Per layer whether it moves the root-motion node.
    if (controller != nullptr)
        for (uint32_t l = 0; l < controller->m_LayerCount; ++l)
            bindings->layerMovesRoot.push_back(LayerMovesRootNode(*controller->m_LayerArray[l], avatar) ? 1 : 0);

    // Tracking waits until all lists are complete, because ListTrackedPlaces records positions in
    // them; adding or reordering entries afterwards would make those positions point at the wrong
    // binding.
    Track(*bindings, &avatarRoot);
    for (const AnimatorTransformBinding& binding : bindings->transformBindings)
        Track(*bindings, binding.target);
    for (const dynamic_array<BoundCurve>* curves : {&bindings->floatCurves, &bindings->pptrCurves})
        for (const BoundCurve& curve : *curves)
            Track(*bindings, curve.targetObject);
    ListTrackedPlaces(*bindings);

    // Defaults: the scene's values as found now.
    ValueArray& defaults = *bindings->defaultValues;
    uint32_t kinds[4] = {};
    for (uint32_t i = 0; i < evaluated; ++i)
    {
        const int32_t kind = targets[i].kind;
        const uint32_t index = kinds[kind]++;
        // The fallback is a zero position, identity rotation or unit scale, used when neither a
        // scene transform nor the avatar's default pose supplies a value, as for human bones in a
        // full hierarchy.
        float4 value = kind == kBindRotation ? float4(0, 0, 0, 1) : kind == kBindScale ? float4(1, 1, 1, 1) : float4();
        if (hasTransformHierarchy && targets[i].target != nullptr)
            value = SceneValue(*targets[i].target, kind);
        else if (!hasTransformHierarchy && avatar != nullptr && avatar->m_DefaultPose.Get() != nullptr && nodes[i] >= 0)
            value = PoseValue((*avatar->m_DefaultPose)[nodes[i]], kind);
        (kind == kBindPosition ? defaults.m_PositionValues[index] : kind == kBindRotation ? defaults.m_QuaternionValues[index]
                                                                                           : defaults.m_ScaleValues[index]) = value;
    }
    for (uint32_t i = 0; i < bindings->floatCurves.size() && i < defaults.m_FloatCount; ++i)
        defaults.m_FloatValues[i] = GetBoundCurveFloatValue(bindings->floatCurves[i]);
    for (uint32_t i = 0; i < bindings->pptrCurves.size() && i < defaults.m_IntCount; ++i)
        defaults.m_IntValues[i] = GetBoundCurvePPtrValue(bindings->pptrCurves[i]);
    return bindings;
}

void DestroyAnimatorGenericBindings(AnimatorGenericBindings* bindings, memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // The events come off first, so that an object destroyed later does not call back into freed
    // bindings. Slots already null belong to objects that are gone.
    for (Object* object : bindings->trackedObjects)
        if (object != nullptr)
            object->RemoveEvent(&OnBoundObjectEvent, bindings);
    DestroyValueArray(bindings->defaultValues, allocator);
    DestroyValueTable(bindings->valueTable, allocator);
    allocator.Delete(bindings);
}

void WriteTransformBindings(const AnimatorGenericBindings& bindings, const ValueArray& values, const Transform* excluded)
{
    // The count advances before a binding is skipped; otherwise every later binding of that kind
    // would read its neighbour's value. Changes to the targets are not announced here.
    uint32_t kinds[4] = {};
    for (uint32_t i = 0; i < bindings.transformBindingCount; ++i)
    {
        const AnimatorTransformBinding& binding = bindings.transformBindings[i];
        const uint32_t index = kinds[binding.kind]++;
        if (binding.target == nullptr || binding.target == excluded)
            continue;
        WriteOneTransform(*binding.target, binding.kind, values, index, bindings.usesRectTransform);
    }
}

void WriteRootTransformBindings(const AnimatorGenericBindings& bindings, const ValueArray& values, Transform& root, bool applyRootMotion)
{
    // With root motion applied, the position and rotation curves must not overwrite the motion, so
    // only the scale is written. A negative index means the root has no such curve. The send at
    // the end announces the queued changes, which ties this function to the main thread.
    const bool rectRules = bindings.usesRectTransform;
    if (!applyRootMotion && bindings.rootPositionIndex >= 0)
        WriteOneTransform(root, kBindPosition, values, uint32_t(bindings.rootPositionIndex), rectRules);
    if (!applyRootMotion && bindings.rootRotationIndex >= 0)
        WriteOneTransform(root, kBindRotation, values, uint32_t(bindings.rootRotationIndex), rectRules);
    if (bindings.rootScaleIndex >= 0)
        WriteOneTransform(root, kBindScale, values, uint32_t(bindings.rootScaleIndex), rectRules);
    root.SendPendingChanges();
}

void WriteSkeletonPoseToTransforms(const AvatarTransformRecord& record, const SkeletonPose& pose, int32_t firstNode)
{
    // Takes local poses and leaves scales alone. The caller can skip leading nodes with firstNode,
    // and nodes without a transform or beyond the shorter of the two lists are ignored.
    for (uint32_t n = uint32_t(firstNode); n < record.nodeTransforms.size() && n < pose.count; ++n)
        if (Transform* transform = record.nodeTransforms[n])
        {
            transform->SetLocalPositionDeferred(ToVector3(pose[int32_t(n)].t));
            transform->SetLocalRotationDeferred(ToQuaternion(QuatNormalize(pose[int32_t(n)].q)));
        }
}

void WriteExposedTransforms(const AvatarTransformRecord& record, const SkeletonPose& globalPose)
{
    for (const ExposedTransform& exposed : record.exposed)
    {
        // Unlike the function above, this one expects a global pose, since position and rotation
        // are set in world space. Entries whose node lies outside the pose are skipped.
        if (exposed.transform == nullptr || exposed.followedIndex < 0 || uint32_t(exposed.followedIndex) >= globalPose.count)
            continue;
        const xform& x = globalPose[exposed.followedIndex];
        exposed.transform->SetPositionAndRotation(ToVector3(x.t), ToQuaternion(QuatNormalize(x.q)));
    }
}

void WriteFloatBoundCurves(const AnimatorGenericBindings& bindings, const ValueArray& values)
{
    WriteBoundCurves(bindings.floatCurves, [&](const BoundCurve& curve, uint32_t i) {
        if (i >= values.m_FloatCount)
            return false;
        const bool changed = SetBoundCurveFloatValue(curve, values.m_FloatValues[i]);
        // A float curve can change a RectTransform's own properties without going through the
        // transform setters, so the change is marked here for SendPendingChanges to announce.
        // Returning false for an unchanged value keeps the object from being woken.
        if (changed && curve.targetObject != nullptr && curve.targetObject->IsDerivedFrom(kClassRectTransform))
            static_cast<Transform*>(curve.targetObject)->AddPendingChanges(1);
        return changed;
    });
}

void WritePPtrBoundCurves(const AnimatorGenericBindings& bindings, const ValueArray& values)
{
    // The range test comes first, so a curve without a value is never read and counts as
    // unchanged.
    WriteBoundCurves(bindings.pptrCurves, [&](const BoundCurve& curve, uint32_t i) {
        return i < values.m_IntCount && SetBoundCurvePPtrValue(curve, values.m_IntValues[i]);
    });
}
