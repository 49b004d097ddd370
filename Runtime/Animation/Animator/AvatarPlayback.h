#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Animation/Kinetra/KinetraMemory.h"
#include "Runtime/Animation/Kinetra/Memories.h"

// An Animator's recording: frames of its avatar memory and controller memory, each one block in
// the runtime's blob form, with the time reached, kept as a ring of frameCapacity frames (-1
// refuses recording, 0 or less otherwise grows without limit).
class AvatarPlayback
{
public:
    struct Frame
    {
        kinetra::AvatarMemory* avatar = nullptr;
        size_t avatarSize = 0;
        kinetra::ControllerMemory* controller = nullptr;
        size_t controllerSize = 0;
        float time = 0.0f;
    };

    AvatarPlayback() = default;
    virtual ~AvatarPlayback();
    AvatarPlayback(const AvatarPlayback&) = delete;
    AvatarPlayback& operator=(const AvatarPlayback&) = delete;

    // Capacity and an empty ring; -1 turns recording off.
    void SetFrameCapacity(int32_t capacity);
    int32_t GetFrameCapacity() const { return m_FrameCapacity; }
    void RecordFrame(const kinetra::AvatarMemory& avatar, const kinetra::ControllerMemory* controller, float deltaTime);
    // The last frame whose time is not after time (the first or the last outside the recording);
    // null without frames.
    const Frame* Seek(float time);
    float GetCurrentTime() const;
    void Clear();

    const std::vector<Frame>& GetFrames() const { return m_Frames; }
    int32_t GetStartIndex() const { return m_StartIndex; }
    int32_t GetEndIndex() const { return m_EndIndex; }
    int32_t GetCurrentIndex() const { return m_CurrentIndex; }

private:
    int32_t Next(int32_t index) const { return m_FrameCapacity > 0 ? (index + 1) % m_FrameCapacity : index + 1; }
    void FreeFrame(Frame& frame);

    std::vector<Frame> m_Frames;
    int32_t m_FrameCapacity = -1;
    int32_t m_StartIndex = -1;
    int32_t m_EndIndex = -1;
    int32_t m_CurrentIndex = -1;
    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
};
