/*
 * Keeps a small table of attached native threads, each entry with its managed thread and a use
 * count. Attaching reuses the calling thread's entry or claims a free one; detaching gives it back
 * at zero. Calls must be paired on the same thread, as entries are found by the caller's thread
 * ID.
 */
#include "Runtime/Mono/Core/ScriptObjects/ScriptingThreadAttach.h"
#include <pthread.h>
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"

namespace
{
struct CountedAttachEntry
{
    pthread_t thread{};
    ScriptingThreadPtr scriptingThread = nullptr;
    // Zero marks the entry as free.
    int32_t useCount = 0;
};

constexpr int kCountedAttachCapacity = 4;

Mutex gCountedAttachLock;
CountedAttachEntry gCountedAttachTable[kCountedAttachCapacity];

CountedAttachEntry* FindCountedAttachEntryOfCurrentThread()
{
    const pthread_t self = GetCurrentThreadID();
    for (CountedAttachEntry& entry : gCountedAttachTable)
    {
        // The count is tested first because a free entry's thread ID means nothing.
        if (entry.useCount > 0 && pthread_equal(entry.thread, self))
            return &entry;
    }
    return nullptr;
}
} // namespace

ScriptingThreadPtr AttachScriptingThreadCounted(ScriptingDomainPtr domain)
{
    // Held from search to claim, so that two threads can't take the same free entry.
    MutexGuard guard(gCountedAttachLock);
    if (CountedAttachEntry* own = FindCountedAttachEntryOfCurrentThread())
    {
        ++own->useCount;
        return own->scriptingThread;
    }
    for (CountedAttachEntry& entry : gCountedAttachTable)
    {
        if (entry.useCount != 0)
            continue;
        entry.thread = GetCurrentThreadID();
        entry.scriptingThread = AttachScriptingThread(domain);
        entry.useCount = 1;
        return entry.scriptingThread;
    }
    return nullptr;
}

bool DetachScriptingThreadCounted()
{
    MutexGuard guard(gCountedAttachLock);
    CountedAttachEntry* own = FindCountedAttachEntryOfCurrentThread();
    if (own == nullptr)
        return false;
    // Two nested attaches count 1, 2; their detaches count 1, 0, and only the last one reaches the
    // runtime.
    if (--own->useCount == 0)
    {
        DetachScriptingThread(own->scriptingThread);
        *own = CountedAttachEntry();
    }
    return true;
}
