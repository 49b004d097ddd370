/*
 * Keeps two managed float arrays ready, one for clip readers and one for script filters, each held
 * by a GC handle and guarded by its own lock. Allocate sizes the filter array from the kit's block
 * length and output channels, and Release gives both back. A request of another length falls
 * through to NewFloatArray, so callers have to cope with a null result when the scripting runtime
 * is down.
 */
#include "Runtime/Audio/Filters/CustomFilterBuffers.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Clips/SampleClip.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

CustomFilterBuffers::CustomFilterBuffers()
{
    Allocate();
}

CustomFilterBuffers::~CustomFilterBuffers()
{
    Release();
}

ScriptingArrayPtr CustomFilterBuffers::NewFloatArray(int count) const
{
    ScriptingClassPtr floatClass = GetCommonScriptingClasses().floatSingle;
    if (floatClass == nullptr || !IsScriptingRuntimeRunning())
        return nullptr;
    return NewScriptingArray(floatClass, int(sizeof(float)), count);
}

void CustomFilterBuffers::Allocate()
{
    if (IsAudioDisabled())
        return;
    // The kit's format is read before the pool's locks are taken: the mixer holds the kit's lock
    // when it runs a filter, which then takes the filter lock, so the other order could deadlock.
    unsigned int bufferLength = 0;
    int outputChannels = 0;
    if (FMOD::System* system = GetFMODSystem())
    {
        system->getDSPBufferSize(&bufferLength, nullptr);
        system->getSoftwareFormat(nullptr, nullptr, &outputChannels, nullptr, nullptr, nullptr);
    }
    // Release takes the two locks in this same order, so the two methods cannot block each other.
    MutexGuard filterGuard(m_FilterLock);
    MutexGuard clipGuard(m_ClipReadLock);
    m_Domain = IsScriptingRuntimeRunning() ? GetScriptingDomain() : nullptr;
    if (m_Domain == nullptr)
        return;
    m_ClipReadArray = NewFloatArray(kClipReadLength);
    if (m_ClipReadArray != nullptr)
    {
        // The collector does not see the native member, so the handle is what holds the array.
        m_ClipReadHandle = NewScriptingGCHandle(reinterpret_cast<ScriptingObjectPtr>(m_ClipReadArray));
        m_ClipReadArrayLength = kClipReadLength;
    }
    // A block the filters see has the output's channel count; the input limit only bounds formats.
    const int filterLength = int(bufferLength) * outputChannels;
    // A block of 1024 frames and 2 channels gives 2048 floats; without a kit system both factors
    // stay 0 and no filter array is pooled.
    m_FilterArray = filterLength > 0 ? NewFloatArray(filterLength) : nullptr;
    if (m_FilterArray != nullptr)
    {
        m_FilterHandle = NewScriptingGCHandle(reinterpret_cast<ScriptingObjectPtr>(m_FilterArray));
        m_FilterArrayLength = filterLength;
    }
}

void CustomFilterBuffers::Release()
{
    if (IsAudioDisabled())
        return;
    MutexGuard filterGuard(m_FilterLock);
    MutexGuard clipGuard(m_ClipReadLock);
    if (m_ClipReadHandle != 0 && IsScriptingRuntimeRunning())
        FreeScriptingGCHandle(m_ClipReadHandle);
    if (m_FilterHandle != 0 && IsScriptingRuntimeRunning())
        FreeScriptingGCHandle(m_FilterHandle);
    // The handles are forgotten even when the runtime is down and they could not be freed, so a
    // later Release does not free them in a new runtime.
    m_ClipReadHandle = m_FilterHandle = 0;
    m_ClipReadArray = m_FilterArray = nullptr;
    m_ClipReadArrayLength = m_FilterArrayLength = 0;
}

void CustomFilterBuffers::Reallocate()
{
    // Release has to come first, since Allocate overwrites the handles without freeing them.
    Release();
    Allocate();
}

ScriptingArrayPtr CustomFilterBuffers::GetClipReadArray(int count)
{
    return m_ClipReadArray != nullptr && count == m_ClipReadArrayLength ? m_ClipReadArray : NewFloatArray(count);
}

ScriptingArrayPtr CustomFilterBuffers::GetFilterArray(int count)
{
    // The length must match exactly because the script sees the array's own length; a larger array
    // would show it stale samples past the block.
    return m_FilterArray != nullptr && count == m_FilterArrayLength ? m_FilterArray : NewFloatArray(count);
}

void CustomFilterBuffers::AttachMixerThread()
{
    // A thread the runtime already knows is left as it is, so calling this for every block
    // attaches it once.
    if (CurrentThreadIsMainThread() || m_Domain == nullptr || GetCurrentScriptingThread() != nullptr)
        return;
    m_MixerThread = AttachScriptingThread(m_Domain);
}
