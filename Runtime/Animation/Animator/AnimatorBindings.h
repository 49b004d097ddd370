#pragma once
#include <cstdint>
#include <unordered_map>
#include "Runtime/Animation/Kinetra/ClipTransfers.h"
#include "Runtime/Animation/Kinetra/KinetraMemory.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Registration/IAnimation.h"

class Object;
class Transform;
struct AnimationSetBindings;
namespace kinetra
{
struct AvatarConstant;
struct ControllerConstant;
struct Skeleton;
struct SkeletonPose;
struct ValueArray;
struct ValueArrayMask;
struct ValueTable;
}

// One transform of a hierarchy by the hash of its path from the avatar root (the root's is 0),
// with the skeleton index it maps to (-1 none). Depth-first pre-order.
struct TransformBindingEntry
{
    uint32_t pathHash = 0;
    Transform* transform = nullptr;
    int32_t skeletonIndex = -1;
};
using TransformBindingMap = dynamic_array<TransformBindingEntry>;

// The transforms an avatar drives: with a hierarchy one per skeleton node (null for nodes neither
// a human bone nor an ancestor of one) and their scene pose; optimised, the exposed transforms.
struct ExposedTransform
{
    Transform* transform = nullptr;
    int32_t skeletonIndex = -1;
    int32_t followedIndex = -1;
};
struct AvatarTransformRecord
{
    dynamic_array<Transform*> nodeTransforms{kMemAnimation};
    kinetra::SkeletonPose* scenePose = nullptr;
    dynamic_array<ExposedTransform> exposed{kMemAnimation};
    int32_t rootGameObjectID = 0;
};

// One transform binding of an Animator: which value kind goes to which transform.
struct AnimatorTransformBinding
{
    int32_t kind = 0; // 1 position, 2 rotation, 3 scale
    Transform* target = nullptr;
};

// What one Animator's controller values are bound to in its hierarchy.
struct AnimatorGenericBindings
{
    uint32_t transformBindingCount = 0; // evaluated, after the constant-curve check
    dynamic_array<AnimatorTransformBinding> transformBindings{kMemAnimation};
    int32_t rootPositionIndex = -1;
    int32_t rootRotationIndex = -1;
    int32_t rootScaleIndex = -1;
    dynamic_array<BoundCurve> floatCurves{kMemAnimation};
    dynamic_array<BoundCurve> pptrCurves{kMemAnimation};
    bool allConstantsMatch = false;
    bool usesRectTransform = false;
    Transform* avatarRoot = nullptr;
    // The bound values: their table and the scene's values at bind time (the evaluated ones live in
    // the avatar output), per skeleton node the value indices of its position, rotation and scale,
    // and per controller layer whether it moves the root-motion node.
    kinetra::ValueTable* valueTable = nullptr;
    kinetra::ValueArray* defaultValues = nullptr;
    dynamic_array<kinetra::NodeBindingTriple> nodeBindings{kMemAnimation};
    dynamic_array<uint8_t> layerMovesRoot{kMemAnimation};
    const kinetra::AvatarConstant* avatar = nullptr;
    const kinetra::ControllerConstant* controller = nullptr;
    const ::AnimationSetBindings* animationSet = nullptr;
    dynamic_array<Object*> trackedObjects{kMemAnimation}; // destruction events registered on these
    // Where the bindings point at each tracked object, so that its destruction clears those places
    // alone: places[placeStart[k], placeStart[k + 1]) for trackedObjects[k], k found by the object.
    struct Place
    {
        uint32_t list; // 0 the transform bindings, 1 the float curves, 2 the reference curves
        uint32_t index;
    };
    std::unordered_map<const Object*, uint32_t> trackedIndex;
    dynamic_array<uint32_t> placeStart{kMemAnimation};
    dynamic_array<Place> places{kMemAnimation};
};

// The binding places the destruction events have looked at, for the tests.
uint64_t CountBoundObjectEventSteps();

// Path hashes: the CRC-32 of the path from the avatar root, names joined by "/".
uint32_t ContinuePathHash(uint32_t parentRunning, const char* name, bool underRoot);
inline uint32_t PathHashOfRunning(uint32_t running) { return ~running; }

// The transforms under root with path hashes and skeleton indices (by node ID with a hierarchy,
// by skeleton name ID without).
void BuildTransformBindingMap(Transform& root, bool hasTransformHierarchy, const kinetra::AvatarConstant* avatar,
                              TransformBindingMap& map);
// The transform the avatar's skeleton fits best under the Animator's transform.
Transform* FindAvatarRoot(Transform& animatorTransform, const kinetra::AvatarConstant* avatar, bool hasTransformHierarchy);
void CreateAvatarTransformRecord(Transform& root, const kinetra::AvatarConstant& avatar, AvatarTransformRecord& record,
                                 kinetra::memory::Allocator& allocator);
void CreateExposedTransforms(Transform& root, const kinetra::AvatarConstant& avatar, AvatarTransformRecord& record);
void FreeAvatarTransformRecord(AvatarTransformRecord& record, kinetra::memory::Allocator& allocator);

AnimatorGenericBindings* CreateAnimatorGenericBindings(const ::AnimationSetBindings& set, Transform& avatarRoot,
                                                       const kinetra::AvatarConstant* avatar,
                                                       const kinetra::ControllerConstant* controller, bool constantCurveCheck,
                                                       bool hasTransformHierarchy, kinetra::memory::Allocator& allocator);
void DestroyAnimatorGenericBindings(AnimatorGenericBindings* bindings, kinetra::memory::Allocator& allocator);

// Writes of evaluated values into the hierarchy. The transform writes leave their announcements
// pending; the caller sends them (Transform::SendPendingChanges) on the main thread.
void WriteTransformBindings(const AnimatorGenericBindings& bindings, const kinetra::ValueArray& values, const Transform* excluded);
void WriteRootTransformBindings(const AnimatorGenericBindings& bindings, const kinetra::ValueArray& values, Transform& root,
                                bool applyRootMotion);
void WriteSkeletonPoseToTransforms(const AvatarTransformRecord& record, const kinetra::SkeletonPose& pose, int32_t firstNode);
void WriteExposedTransforms(const AvatarTransformRecord& record, const kinetra::SkeletonPose& globalPose);
// Float and object-reference values into their bound curves, one AwakeAfterLoad (mode 16) per
// changed target.
void WriteFloatBoundCurves(const AnimatorGenericBindings& bindings, const kinetra::ValueArray& values);
void WritePPtrBoundCurves(const AnimatorGenericBindings& bindings, const kinetra::ValueArray& values);
