/*
 * Remembers which thread called RecordMainThreadID and compares callers with it; before that call,
 * CurrentThreadIsMainThread returns false on every thread.
 */
#include "Runtime/Core/Foundation/Threads/Thread.h"

namespace
{
pthread_t s_MainThread{};
bool s_MainThreadRecorded = false;
}

void RecordMainThreadID()
{
    s_MainThread = pthread_self();
    s_MainThreadRecorded = true;
}

pthread_t GetCurrentThreadID() { return pthread_self(); }

bool IsMainThreadRecorded() { return s_MainThreadRecorded; }

bool CurrentThreadIsMainThread()
{
    return s_MainThreadRecorded && pthread_equal(s_MainThread, pthread_self()) != 0;
}
