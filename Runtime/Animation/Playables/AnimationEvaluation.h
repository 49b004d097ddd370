#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/ClipTransfers.h"
#include "Runtime/Animation/Kinetra/ControllerRecords.h"
#include "Runtime/Animation/Kinetra/Human.h"

#include "Runtime/Core/Foundation/Registration/IAnimation.h"

namespace kinetra
{
struct ClipConstant;
}

struct AnimatorStateInfo;
struct AnimatorClipInfo;
class Object;

// One event of a clip: at its time, call the named script method with at most one argument. The
// pointers are set only while the event fires.
struct AnimationEvent
{
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    int32_t objectReferenceParameter = 0; // instance ID
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    int32_t messageOptions = 0;
    const void* legacyState = nullptr;
    const AnimatorStateInfo* stateInfo = nullptr;
    const AnimatorClipInfo* clipInfo = nullptr;
};

// An animation clip as the playables use it: its curves' constant (null without a muscle clip),
// its length, its events (sorted by time), its average gravity weight, its object's instance ID
// and what its curves animate: one generic binding per animated value, in curve order (a
// position, rotation or scale binding spans 3, 4 or 3 curves, every other one curve).
class IAnimationClip
{
public:
    virtual ~IAnimationClip() = default;
    virtual const kinetra::ClipConstant* GetClipConstant() const = 0;
    virtual float GetLength() const = 0;
    virtual bool HasEvents() const = 0;
    virtual float GetAverageGravityWeight() const = 0;
    virtual int32_t GetClipInstanceID() const = 0;
    virtual const GenericBinding* GetGenericBindings(uint32_t& count) const
    {
        count = 0;
        return nullptr;
    }
    virtual const AnimationEvent* GetEvents(uint32_t& count) const
    {
        count = 0;
        return nullptr;
    }
    // The clip's object (for the Animator's links to its clips); null when it has none.
    virtual Object* GetClipObject() const { return nullptr; }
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

// Which clip an event came from and with what weight.
struct AnimatorClipInfo
{
    int32_t m_ClipInstanceID = 0;
    float m_Weight = 0.0f;
};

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
