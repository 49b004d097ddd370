#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/ClipTransfers.h"
#include "Runtime/Animation/Kinetra/ControllerRecords.h"
#include "Runtime/Animation/Kinetra/Human.h"

namespace kinetra
{
struct ClipConstant;
}

// An animation clip as the playables use it: its curves' constant (null without a muscle clip),
// its length, its events, its average gravity weight and its object's instance ID.
class IAnimationClip
{
public:
    virtual ~IAnimationClip() = default;
    virtual const kinetra::ClipConstant* GetClipConstant() const = 0;
    virtual float GetLength() const = 0;
    virtual bool HasEvents() const = 0;
    virtual float GetAverageGravityWeight() const = 0;
    virtual int32_t GetClipInstanceID() const = 0;
};

// What a state reports of itself to scripts and events: 36 bytes.
struct AnimatorStateInfo
{
    uint32_t m_Name = 0;
    uint32_t m_Path = 0;
    uint32_t m_FullPath = 0;
    float m_NormalizedTime = 0.0f;
    float m_Length = 0.0f;
    float m_Speed = 0.0f;
    float m_SpeedMultiplier = 0.0f;
    uint32_t m_Tag = 0;
    int32_t m_Loop = 0;
};
static_assert(sizeof(AnimatorStateInfo) == 36, "the state information is 36 bytes");

// One clip's span of time played this frame, for its events.
struct AnimationEventInterval
{
    const IAnimationClip* clip = nullptr;
    float from = 0.0f;
    float to = 0.0f;
    AnimatorStateInfo stateInfo;
    int32_t clipInstanceID = 0;
    float weight = 0.0f;
    float direction = 1.0f;
};

// What the Animator hands its graph for one evaluation, constant over the graph's life.
struct AnimationEvaluationConstant
{
    const kinetra::ValueTable* valueTable = nullptr;
    const kinetra::ValueArray* defaultValues = nullptr;
    const kinetra::AvatarConstant* avatar = nullptr;
    const kinetra::NodeBindingTriple* genericSkeletonBindings = nullptr;
    const kinetra::AnimationSetClip* clipEntries = nullptr;
    uint32_t clipEntryCount = 0;
    int32_t gravityWeightIndex = -1;
    uint32_t intTableStride = sizeof(int32_t);
    bool constantClipOptimization = false;
    bool rootMotion = false;
    bool humanoid = false;
    bool singlePose = false;
};

// What changes per evaluation and per layer.
struct AnimationEvaluationWorkspace
{
    const kinetra::AvatarInput* avatarInput = nullptr;
    bool additive = false;
    kinetra::MusclePoseMask bodyMask = kinetra::MusclePoseMask::Full();
    const kinetra::ValueArray* currentValues = nullptr; // the values before evaluation, or none
};
