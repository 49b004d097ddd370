#pragma once
#include <atomic>
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

// The one shape of every installable interface: the layer that calls it declares the abstract
// class and `Interface* GetInterface()` / `void SetInterface(Interface*)` in its header, and
// defines both in one source file with this macro. The slot is null until the layer above sets
// it and null again once that layer clears it; callers that find null skip the feature or take
// the default behaviour. Setting happens on the main thread (checked); reading is allowed from
// any thread, so the pointer is published with release and read with acquire ordering. The slot
// is constant-initialised, so it is ready whatever the order of static initialisation.
#define ORLEN_DEFINE_INTERFACE_SLOT(Interface)                                              \
    namespace                                                                               \
    {                                                                                       \
    constinit std::atomic<Interface*> g_##Interface##Slot{nullptr};                         \
    }                                                                                       \
    Interface* Get##Interface()                                                             \
    {                                                                                       \
        return g_##Interface##Slot.load(std::memory_order_acquire);                         \
    }                                                                                       \
    void Set##Interface(Interface* implementation)                                          \
    {                                                                                       \
        ORLEN_ASSERT_MAIN_THREAD();                                                         \
        g_##Interface##Slot.store(implementation, std::memory_order_release);               \
    }
