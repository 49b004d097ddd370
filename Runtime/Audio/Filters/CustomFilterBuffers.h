#pragma once
// The managed float arrays that script audio filters and script-fed clip readers hand to their
// scripts, pinned and sized once so the mixer thread allocates nothing in the usual case. One per
// audio manager. The filter lock lets one script filter run at a time (they share one array); the
// clip-read lock does the same for the clip readers.
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ScriptingWrapperHooks.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

class CustomFilterBuffers
{
public:
    static constexpr int kClipReadLength = 4096;

    CustomFilterBuffers();
    ~CustomFilterBuffers();
    CustomFilterBuffers(const CustomFilterBuffers&) = delete;
    CustomFilterBuffers& operator=(const CustomFilterBuffers&) = delete;

    // Sizes the arrays from the kit's current format in the current managed domain; nothing with
    // audio disabled or without a domain.
    void Allocate();
    void Release();
    void Reallocate();

    // The pooled array when its length is count, else a fresh array of count floats for this call.
    ScriptingArrayPtr GetClipReadArray(int count);
    ScriptingArrayPtr GetFilterArray(int count);
    // Attaches a thread other than the main thread (the kit's mixer) to the pool's domain.
    void AttachMixerThread();

    Mutex& GetFilterLock() { return m_FilterLock; }
    Mutex& GetClipReadLock() { return m_ClipReadLock; }
    int GetFilterArrayLength() const { return m_FilterArrayLength; }
    int GetClipReadArrayLength() const { return m_ClipReadArrayLength; }
    ScriptingArrayPtr GetPooledFilterArray() const { return m_FilterArray; }

private:
    ScriptingArrayPtr NewFloatArray(int count) const;

    ScriptingArrayPtr m_ClipReadArray = nullptr;
    ScriptingGCHandle m_ClipReadHandle = 0;
    int m_ClipReadArrayLength = 0;
    ScriptingArrayPtr m_FilterArray = nullptr;
    ScriptingGCHandle m_FilterHandle = 0;
    int m_FilterArrayLength = 0;
    ScriptingDomainPtr m_Domain = nullptr;
    ScriptingThreadPtr m_MixerThread = nullptr;
    Mutex m_FilterLock;
    Mutex m_ClipReadLock;
};

// The pool's lock held for one scope.
using CustomFilterLock = MutexGuard;
