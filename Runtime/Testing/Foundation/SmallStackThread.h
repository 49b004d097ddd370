#pragma once
#include <cstddef>
#include <functional>
#include "Platform/Threads/PlatformThread.h"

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
