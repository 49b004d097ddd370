// The Animator's side of the recorder: the controller input of each update, seeking a recording
// and recording a frame.
#include <cstring>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Kinetra/MemoryBlob.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Playables/RuntimeAnimatorController.h"

using namespace kinetra;

void Animator::UpdateControllerInput(float deltaTime)
{
    if (m_AvatarState.input == nullptr)
        return;
    // A negative speed while recording rewinds: at recorder time 5, speed -1 and delta 0.02 seek
    // to 4.98.
    if (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f)
        PlaybackSeek(m_Recorder.GetCurrentTime() + m_Speed * deltaTime);
    else
        m_AvatarState.input->m_DeltaTime = m_Speed * deltaTime;
    if (IsPlayingBack())
    {
        m_AvatarState.input->m_DeltaTime = m_PlaybackDeltaTime;
        // The remainder is used once; another update without a new seek advances by 0.
        m_PlaybackDeltaTime = 0.0f;
    }
    m_AvatarState.input->m_LinearVelocityBlending = m_LinearVelocityBlending;
}

void Animator::PlaybackSeek(float time)
{
    const AvatarPlayback::Frame* frame = m_Recorder.Seek(time);
    if (frame == nullptr)
    {
        m_PlaybackDeltaTime = 0.0f;
        m_RecorderStartTime = 0.0f;
        return;
    }
    AnimatorAvatarState& state = m_AvatarState;
    // A blob size of 0 marks memory not yet held as one block. It is turned into a blob first, so
    // that below it can be overwritten by a plain copy and released with a single Deallocate.
    if (state.memory != nullptr && state.memoryBlobSize == 0)
    {
        AvatarMemory* blob = CloneMemoryBlob(*state.memory, m_Allocator, &state.memoryBlobSize);
        DestroyAvatarMemory(state.memory, m_Allocator);
        state.memory = blob;
    }
    if (m_OwnedControllerPlayable != nullptr)
        m_OwnedControllerPlayable->ConvertMemoryToBlob(m_OwnedControllerPlayable->GetAllocator());
    m_RecorderStartTime = time;
    dynamic_array<uint8_t> blob(kMemTempAlloc);
    WriteMemoryBlob(*frame->avatar, blob);
    // The block only grows; a frame that fits reuses it, and memoryBlobSize keeps the capacity,
    // not the frame's size.
    if (state.memory == nullptr || blob.size() > state.memoryBlobSize)
    {
        m_Allocator.Deallocate(state.memory);
        state.memory = static_cast<AvatarMemory*>(m_Allocator.Allocate(blob.size(), 16));
        state.memoryBlobSize = state.memory != nullptr ? blob.size() : 0;
        if (state.memory == nullptr)
        {
            // Without memory the Animator is unbound: the passes skip it until Rebind makes one.
            m_PlaybackDeltaTime = 0.0f;
            m_RecorderStartTime = 0.0f;
            m_IsBound = false;
            return;
        }
    }
    // The temporary blob dies with this function, so the copy must not depend on its address.
    std::memcpy(state.memory, blob.data(), blob.size());
    // Recorded frames rarely match the time asked for: seeking 1.03 with a frame at 1.00 leaves
    // 0.03 for the next update to play.
    m_PlaybackDeltaTime = time - frame->time;
    if (m_OwnedControllerPlayable != nullptr && frame->controller != nullptr)
        m_OwnedControllerPlayable->RestoreMemory(*frame->controller);
}

void Animator::RecordAnimatorFrame(float deltaTime)
{
    // Negative speeds are left out because UpdateControllerInput rewinds with them. Speed 0 still
    // records, with a duration of 0.
    if (m_Controller.IsNull() || m_RecorderMode != kRecorderRecord || m_Speed < 0.0f || m_AvatarState.memory == nullptr)
        return;
    const ControllerMemory* controller = m_OwnedControllerPlayable != nullptr ? m_OwnedControllerPlayable->GetMemory() : nullptr;
    m_Recorder.RecordFrame(*m_AvatarState.memory, controller, m_Speed * deltaTime);
}
