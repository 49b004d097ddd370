#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/Foundation/Containers/MemoryPool.h"

// One listener of an object's event list; the list is singly linked, newest first.
struct ObjectEventEntry
{
    void* userData;
    ObjectEventEntry* next;
    ObjectEventCallback callback;
};
static_assert(sizeof(ObjectEventEntry) == 24, "event entries are 24-byte pool blocks");

// The pool the entries come from: entries never touch the general heap. Main thread only. Created
// by the runtime-static initialisation (or by the first event, when that comes earlier) and
// destroyed by the runtime-static cleanup together with every entry still in use.
struct EventManager
{
    MemoryPool pool{false, "EventManager", sizeof(ObjectEventEntry), 4096, kMemPoolAlloc, 16};
};

EventManager& GetEventManager();
