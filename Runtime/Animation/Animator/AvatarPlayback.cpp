/*
 * Records an Animator's memories as cloned blobs and finds them again by time. Each frame's time
 * is that of the current frame plus the step, starting at 0. With a positive capacity the vector
 * has a fixed size and its indices wrap; otherwise it grows. The start, end and current indices
 * are all -1 while nothing is recorded.
 */
#include "Runtime/Animation/Animator/AvatarPlayback.h"
#include "Runtime/Animation/Kinetra/MemoryBlob.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"

using namespace kinetra;

AvatarPlayback::~AvatarPlayback() { Clear(); }

// Resetting the frame clears its pointers, so an emptied slot can be freed again later.
void AvatarPlayback::FreeFrame(Frame& frame)
{
    m_Allocator.Deallocate(frame.avatar);
    m_Allocator.Deallocate(frame.controller);
    frame = Frame();
}

void AvatarPlayback::Clear()
{
    for (Frame& frame : m_Frames)
        FreeFrame(frame);
    m_Frames.clear();
    m_StartIndex = m_EndIndex = m_CurrentIndex = -1;
}

void AvatarPlayback::SetFrameCapacity(int32_t capacity)
{
    Clear();
    m_FrameCapacity = capacity;
    if (capacity > 0)
        m_Frames.resize(size_t(capacity));
}

void AvatarPlayback::RecordFrame(const AvatarMemory& avatar, const ControllerMemory* controller, float deltaTime)
{
    if (m_FrameCapacity == -1)
    {
        WarningString("Could not record Animator. Frame allocation has failed.");
        return;
    }
    Frame frame;
    // Must be read before the current index advances and its slot is overwritten.
    frame.time = m_CurrentIndex >= 0 ? m_Frames[size_t(m_CurrentIndex)].time + deltaTime : 0.0f;
    frame.avatar = CloneMemoryBlob(avatar, m_Allocator, &frame.avatarSize);
    if (controller != nullptr)
        frame.controller = CloneMemoryBlob(*controller, m_Allocator, &frame.controllerSize);

    const bool empty = m_StartIndex == -1;
    m_CurrentIndex = Next(m_CurrentIndex);
    // With capacity 3 and slots 0 to 2 filled, the fourth frame lands in slot 0, which is the
    // start, so the start moves to 1 and the end becomes 0.
    if (empty)
        m_StartIndex = 0;
    else if (m_CurrentIndex == m_StartIndex)
        m_StartIndex = Next(m_StartIndex);
    m_EndIndex = m_CurrentIndex;
    if (m_FrameCapacity > 0)
    {
        FreeFrame(m_Frames[size_t(m_CurrentIndex)]);
        m_Frames[size_t(m_CurrentIndex)] = frame;
    }
    else
        m_Frames.push_back(frame);
}

// Also makes the frame found the current one, which GetCurrentTime then reports.
const AvatarPlayback::Frame* AvatarPlayback::Seek(float time)
{
    if (m_StartIndex == -1)
        return nullptr;
    int32_t chosen = m_StartIndex;
    for (int32_t i = m_StartIndex;; i = Next(i))
    {
        if (m_Frames[size_t(i)].time <= time)
            chosen = i;
        else
            break;
        // Compares with the end index rather than by size, as the end lies below the start once
        // the ring has wrapped.
        if (i == m_EndIndex)
            break;
    }
    m_CurrentIndex = chosen;
    return &m_Frames[size_t(chosen)];
}

float AvatarPlayback::GetCurrentTime() const { return m_CurrentIndex >= 0 ? m_Frames[size_t(m_CurrentIndex)].time : -1.0f; }
