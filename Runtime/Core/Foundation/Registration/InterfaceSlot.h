#pragma once
#include <atomic>
#include "Runtime/Core/Foundation/Registration/SeamCensus.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

// The one shape of every seam a lower library declares for a higher one: the calling layer
// declares the getter and setter in its header and defines both in one source file with one of
// these macros, which also enter the seam in the seam census (SeamCensus.h) with the source that
// defines it. The slot is null until the layer above sets it and null again once that layer clears
// it; callers that find null skip the feature or take the default behaviour. Setting happens on the
// main thread (checked once the main thread is recorded: before that, start-up code, static
// construction and the log's own hooks run on the one thread there is); reading is allowed from any
// thread, so the pointer is published with
// release and read with acquire ordering. Slots are constant-initialised, so they are ready
// whatever the order of static initialisation.
//
//   ORLEN_DEFINE_INTERFACE_SLOT(IThing)        IThing* GetIThing(); void SetIThing(IThing*);
//   ORLEN_DEFINE_HOOK_SLOT(Type, Thing)        Type GetThing(); void SetThing(Type);
//   ORLEN_DEFINE_TEST_HOOK(Type, Thing)        Type GetThing(); void SetThingForTesting(Type);
// A hook's type is a function pointer or another pointer; a test hook is a replacement point that
// only tests fill (production code reads it and takes its default while it is null).
#define ORLEN_DEFINE_SEAM_SLOT_(Type, Name, Setter, Kind)                                                  \
    namespace                                                                                            \
    {                                                                                                    \
    constinit std::atomic<Type> g_##Name##Slot{nullptr};                                                 \
    const SeamCensusRegistration g_##Name##Census(#Name, __FILE__, Kind);                        \
    }                                                                                                    \
    Type Get##Name() { return g_##Name##Slot.load(std::memory_order_acquire); }                          \
    void Setter(Type value)                                                                              \
    {                                                                                                    \
        if (IsMainThreadRecorded())                                                                      \
            ORLEN_ASSERT_MAIN_THREAD();                                                                  \
        g_##Name##Slot.store(value, std::memory_order_release);                                          \
    }

#define ORLEN_DEFINE_INTERFACE_SLOT(Interface) ORLEN_DEFINE_SEAM_SLOT_(Interface*, Interface, Set##Interface, SeamKind::kInterface)
#define ORLEN_DEFINE_HOOK_SLOT(Type, Name) ORLEN_DEFINE_SEAM_SLOT_(Type, Name, Set##Name, SeamKind::kHook)
#define ORLEN_DEFINE_TEST_HOOK(Type, Name) ORLEN_DEFINE_SEAM_SLOT_(Type, Name, Set##Name##ForTesting, SeamKind::kTestHook)
