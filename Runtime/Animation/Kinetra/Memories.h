/*
 * Holds the animation state that survives from one evaluation to the next at three scopes: the
 * avatar, one state machine, and a controller that points to its state machines, layer weights and
 * values. Each struct names its stored fields to a templated Transfer in declaration order, and
 * WriteMemoryBlob and CloneMemoryBlob run that list through a BlobBuilder to get one block. The
 * clone is used directly as the struct, so the transfer order, the padding and the asserted
 * offsets have to agree.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Animation/Kinetra/KinetraMath.h"
#include "Runtime/Animation/Kinetra/KinetraMemory.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
// The mutable state of an avatar between evaluations. Stored as one block with no pointers.
struct alignas(16) AvatarMemory
{
    xform m_AvatarX;     // the avatar's world transform, moved by root motion
    xform m_LeftFootX;   // the foot goals remembered after the last IK stage
    xform m_RightFootX;
    float4 m_Pivot;      // between the feet
    float m_PivotWeight = 0.5f; // 0 the left foot, 1 the right
    bool m_FirstEval = true;    // while set the foot pivot is not applied
    bool m_SkeletonPoseOutputReady = false;

    // Equal to the struct's alignas(16). CloneMemoryBlob allocates at 16, which also satisfies the
    // 8 of the other two structs.
    static constexpr uint64_t kBlobAlignment = 16;
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(m_AvatarX, "m_AvatarX");
        transfer.Transfer(m_LeftFootX, "m_LeftFootX");
        transfer.Transfer(m_RightFootX, "m_RightFootX");
        transfer.Transfer(m_Pivot, "m_Pivot");
        transfer.Transfer(m_PivotWeight, "m_PivotWeight");
        transfer.Transfer(m_FirstEval, "m_FirstEval");
        transfer.Transfer(m_SkeletonPoseOutputReady, "m_SkeletonPoseOutputReady");
        // AlignWrite takes a mask, here 16 - 1 = 15. The last flag ends at byte 166, which leaves
        // ten bytes up to the full size of 176.
        transfer.AlignWrite(kBlobAlignment - 1);
    }
};
// Three 48-byte transforms put m_Pivot at 144, the weight follows at 160 and the flags at 164 and
// 165. A field that is added, moved or resized must change here and in Transfer together.
static_assert(sizeof(AvatarMemory) == 176 && offsetof(AvatarMemory, m_Pivot) == 144 &&
                  offsetof(AvatarMemory, m_SkeletonPoseOutputReady) == 165,
              "the stored avatar memory layout");

// One state machine's evaluation state.
struct StateMachineMemory
{
    // Marks an absent transition or source state. It cannot be 0, because that is an ordinary
    // index and the value the state indices start from.
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    uint32_t m_MotionSetCount = 0;
    // Points to m_MotionSetCount floats. The offset pointer takes bytes 8 to 23, so
    // m_CurrentStateIndex lands on 24.
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_ExitStateIndex = 0;
    uint32_t m_TransitionIndex = kNone;
    uint32_t m_TransitionSourceStateIndex = kNone;
    uint32_t m_TransitionType = 1;
    float m_CurrentStatePreviousTime = 0.0f;
    float m_NextStatePreviousTime = 0.0f;
    float m_CurrentStateDuration = 0.0f;
    float m_NextStateDuration = 0.0f;
    float m_ExitStateDuration = 0.0f;
    float m_CurrentStateSpeedModifier = 0.0f;
    float m_NextStateSpeedModifier = 0.0f;
    float m_ExitStateSpeedModifier = 0.0f;
    float m_TransitionStartTime = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_InDynamicTransition = false;
    bool m_ActiveGotoState = false;
    bool m_FixedTransition = false;
    // Lies at byte 101, in what would otherwise be tail padding, so it shifts no stored field and
    // leaves the size at 104.
    bool m_FinishPending = false; // a transition completed; the next evaluation moves its motions (not stored)

    static constexpr uint64_t kBlobAlignment = 8;
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(m_MotionSetCount, "m_MotionSetCount");
        // The count is both stored and used as the array's length, so it must match the elements
        // actually allocated.
        transfer.TransferOffsetArray(m_MotionSetAutoWeightArray.Get(), m_MotionSetCount, "m_MotionSetAutoWeightArray");
        transfer.Transfer(m_CurrentStateIndex, "m_CurrentStateIndex");
        transfer.Transfer(m_NextStateIndex, "m_NextStateIndex");
        transfer.Transfer(m_ExitStateIndex, "m_ExitStateIndex");
        transfer.Transfer(m_TransitionIndex, "m_TransitionIndex");
        transfer.Transfer(m_TransitionSourceStateIndex, "m_TransitionSourceStateIndex");
        transfer.Transfer(m_TransitionType, "m_TransitionType");
        transfer.Transfer(m_CurrentStatePreviousTime, "m_CurrentStatePreviousTime");
        transfer.Transfer(m_NextStatePreviousTime, "m_NextStatePreviousTime");
        transfer.Transfer(m_CurrentStateDuration, "m_CurrentStateDuration");
        transfer.Transfer(m_NextStateDuration, "m_NextStateDuration");
        transfer.Transfer(m_ExitStateDuration, "m_ExitStateDuration");
        transfer.Transfer(m_CurrentStateSpeedModifier, "m_CurrentStateSpeedModifier");
        transfer.Transfer(m_NextStateSpeedModifier, "m_NextStateSpeedModifier");
        transfer.Transfer(m_ExitStateSpeedModifier, "m_ExitStateSpeedModifier");
        transfer.Transfer(m_TransitionStartTime, "m_TransitionStartTime");
        transfer.Transfer(m_TransitionTime, "m_TransitionTime");
        transfer.Transfer(m_TransitionDuration, "m_TransitionDuration");
        transfer.Transfer(m_TransitionOffset, "m_TransitionOffset");
        transfer.Transfer(m_InInterruptedTransition, "m_InInterruptedTransition");
        transfer.Transfer(m_InTransition, "m_InTransition");
        transfer.Transfer(m_InDynamicTransition, "m_InDynamicTransition");
        transfer.Transfer(m_ActiveGotoState, "m_ActiveGotoState");
        transfer.Transfer(m_FixedTransition, "m_FixedTransition");
        transfer.AlignWrite(kBlobAlignment - 1);
    }
};
// The six words from 24 and the twelve floats from 48 end at 96, where the flags begin; the fifth
// flag, m_FixedTransition, is therefore at 100.
static_assert(sizeof(StateMachineMemory) == 104 && offsetof(StateMachineMemory, m_CurrentStateIndex) == 24 &&
                  offsetof(StateMachineMemory, m_FixedTransition) == 100,
              "the stored state-machine memory layout");

// A controller's evaluation state: its state machines, layer weights and parameter values.
struct ControllerMemory
{
    uint32_t m_StateMachineCount = 0;
    // An array of m_StateMachineCount offset pointers, each leading to its own machine. The
    // indirection lets machines have motion-set arrays of different lengths.
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;
    // Runs opposite to AvatarMemory::m_FirstEval, which starts out true: this one starts at 0.
    uint32_t m_FirstEval = 0; // 1 once the controller has advanced by a nonzero step
    bool m_InPlayback = false; // the recorder's playback drives the controller

    static constexpr uint64_t kBlobAlignment = 8;
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(m_StateMachineCount, "m_StateMachineCount");
        transfer.TransferOffsetArray(m_StateMachineMemory.Get(), m_StateMachineCount, "m_StateMachineMemory");
        transfer.Transfer(m_LayerCount, "m_LayerCount");
        transfer.TransferOffsetArray(m_LayerWeights.Get(), m_LayerCount, "m_LayerWeights");
        // One object and not a counted array, so the pointer transfers itself without a length.
        m_Values.Transfer(transfer);
        transfer.Transfer(m_FirstEval, "m_FirstEval");
        transfer.Transfer(m_InPlayback, "m_InPlayback");
        transfer.AlignWrite(kBlobAlignment - 1);
    }
};
// Each count is padded to 8 bytes before its 16-byte pointer: pointers at 8, 32 and 48, then
// m_FirstEval at 64 and m_InPlayback at 68.
static_assert(sizeof(ControllerMemory) == 72 && offsetof(ControllerMemory, m_Values) == 48 &&
                  offsetof(ControllerMemory, m_InPlayback) == 68,
              "the stored controller memory layout");
} // namespace kinetra
