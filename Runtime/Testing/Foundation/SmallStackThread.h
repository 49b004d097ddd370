#pragma once
#include <cstddef>
#include <functional>
#include "Platform/Threads/PlatformThread.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"

// Runs a body on a thread of its own with a small stack and waits for it. A walk that takes machine
// stack per level of a hierarchy overflows such a stack at a depth of a few thousand, so a deep
// fixture walked here shows the recursion as a crash instead of passing on the main thread's 8 MB.
// The body must not call into the managed runtime (the thread is not registered with it).
constexpr size_t kSmallTestStackBytes = 512 * 1024;

// 0 once the body has run, or the error starting the thread gave (the body then has not run).
inline int RunOnSmallStack(std::function<void()> body, size_t stackBytes = kSmallTestStackBytes)
{
    plat::PlatformThread thread(plat::ThreadRuntimeAccess::kNone);
    const int started = thread.Start(std::move(body), stackBytes);
    return started != 0 ? started : thread.Join();
}

// The same for a body that calls main-thread entry points (activation, destruction, the awake
// queue): the small thread is recorded as the main thread while it runs, and the caller again
// afterwards, so that their main-thread checks pass. The caller waits meanwhile, so one thread at a
// time acts as the main thread.
inline int RunOnSmallStackAsMainThread(std::function<void()> body, size_t stackBytes = kSmallTestStackBytes)
{
    const int result = RunOnSmallStack(
        [&body] {
            RecordMainThreadID();
            body();
        },
        stackBytes);
    RecordMainThreadID();
    return result;
}
