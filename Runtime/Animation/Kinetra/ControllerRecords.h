#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/ClipTransfers.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/KinetraMemory.h"
#include "Runtime/Animation/Kinetra/Memories.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"

// The animation clip as the playables see it (defined above this runtime, never looked into here).
class IAnimationClip;

namespace kinetra
{
struct ClipCache;
struct ClipConstant;
struct ClipValueBuffer;

// What the Animator hands the controller each frame: its speed, and per layer a request to jump.
struct ControllerInput
{
    float m_Speed = 1.0f;
    uint64_t m_Reserved[2] = {0, 0};
    StateRequest* m_StateRequests = nullptr; // one per layer
};

// Per state machine its workspace and output, the flags of triggers to reset after the update,
// the motion-set weights of the layer loop, and the union of the outputs' foot-IK flags.
struct ControllerWorkspace
{
    StateMachineWorkspace** m_StateMachineWorkspace = nullptr;
    StateMachineOutput** m_StateMachineOutput = nullptr;
    uint8_t* m_TriggerFlags = nullptr; // one per bool or trigger parameter; null without any
    uint32_t m_StateMachineCount = 0;
    float* m_MotionSetWeights = nullptr;
    uint64_t m_OutputFlags = 0;
};

// One clip of a controller's animation set: the clip, its curves' constant (null without a muscle clip), how many curves the bindings keep, and
// where its samples go.
struct AnimationSetClip
{
    const IAnimationClip* m_Clip = nullptr;
    const ClipConstant* m_ClipConstant = nullptr;
    uint32_t m_TotalUsedOptimizedCurveCount = 0;
    ClipValueBindingMap m_Bindings; // its five index arrays are owned here
};

// The core of a controller's animation-set bindings; the bindings fill it.
struct AnimationSetBindings
{
    uint32_t m_MaskCount = 0;
    uint32_t m_ClipCount = 0;
    AnimationSetClip* m_Clips = nullptr;
    uint32_t m_IndexCount = 0;
    int32_t* m_Indices = nullptr; // parameter to animated value; -1 none
    ValueTable* m_ValueTable = nullptr;
    ValueArrayMask** m_Masks = nullptr;
    int32_t m_GravityWeightIndex = -1;
    int32_t m_RootMotionIndex = -1;
    bool m_HasMotionCurves = false;
};

// Per controller a cache for each clip with a muscle clip, and one sample buffer for the largest.
struct ClipMemorySet
{
    uint32_t m_Count = 0;
    ClipCache** m_ClipCaches = nullptr;
    ClipValueBuffer* m_ValueBuffer = nullptr;
};

ControllerInput* CreateControllerInput(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerInput(ControllerInput* input, memory::Allocator& allocator);
ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& constant, memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);

AnimationSetBindings* CreateAnimationSetBindingsCore(uint32_t clipCount, uint32_t maskCount, uint32_t indexCount,
                                                     memory::Allocator& allocator);
void DestroyAnimationSetBindingsCore(AnimationSetBindings* bindings, memory::Allocator& allocator);
// constantsMatch: the bindings keep fewer curves than the clips have (trailing constants dropped).
ClipMemorySet* CreateClipMemorySet(const AnimationSetBindings& bindings, bool constantsMatch, memory::Allocator& allocator);
void DestroyClipMemorySet(ClipMemorySet* set, memory::Allocator& allocator);
} // namespace kinetra
