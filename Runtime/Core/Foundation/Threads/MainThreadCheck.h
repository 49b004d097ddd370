#pragma once
#include "Runtime/Core/Foundation/Threads/Thread.h"

// Logs "<function> must be called from the main thread." as an error at the caller's file and line.
void ReportNotOnMainThread(const char* function, const char* file, int line);

// Checks, in every build, that an entry point reserved for the main thread runs on the thread
// recorded by RecordMainThreadID: one comparison on the way in. A call from another thread is
// reported and then carries on, so a misuse shows up in the log rather than stopping a player.
#define ORLEN_ASSERT_MAIN_THREAD()                                   \
    do {                                                             \
        if (!CurrentThreadIsMainThread())                            \
            ReportNotOnMainThread(__func__, __FILE__, __LINE__);     \
    } while (0)
