#pragma once

// Under ThreadSanitizer a collection that starts while a managed thread registers can hang: the
// collector stops the world with signals, and the sanitizer holds back their delivery to the
// thread that waits inside the collector's thread start for the new thread. A test that starts
// managed threads holds the collector off for that time in that build (the heap grows instead);
// in every other build this does nothing, and the collector runs as the player's does.
#if defined(ORLEN_THREAD_SANITIZER)
extern "C" void GC_disable(void);
extern "C" void GC_enable(void);

class CollectorHeldOffUnderThreadSanitizer
{
public:
    CollectorHeldOffUnderThreadSanitizer() { GC_disable(); }
    ~CollectorHeldOffUnderThreadSanitizer() { GC_enable(); }
    CollectorHeldOffUnderThreadSanitizer(const CollectorHeldOffUnderThreadSanitizer&) = delete;
    CollectorHeldOffUnderThreadSanitizer& operator=(const CollectorHeldOffUnderThreadSanitizer&) = delete;
};
#else
class CollectorHeldOffUnderThreadSanitizer
{
public:
    CollectorHeldOffUnderThreadSanitizer() {} // user-provided: a guard held for its scope is not unused
};
#endif
