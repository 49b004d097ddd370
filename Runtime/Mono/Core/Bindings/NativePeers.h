#pragma once
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// Native records owned by managed objects through their first field (a GUIStyle's style, a
// Gradient's keys, a coroutine handle's record): made when the managed object is constructed, let
// go of by its finaliser. Owners that are still reachable when the runtime shuts down (a static
// such as GUIStyle.none) are never finalised, so the shutdown lets go of their records: nothing a
// script made outlives the runtime, whichever scripts ran before. Any thread (finalisers run on
// the runtime's own).

using NativePeerRelease = void (*)(void* peer);

// Puts the record on the owner and remembers how to let go of it.
void AttachNativePeer(ScriptingObjectPtr owner, void* peer, NativePeerRelease release);
// Takes the owner's record off it and forgets it: the caller lets go of it. Null when the owner
// has none, or when the shutdown has let go of it already.
void* DetachNativePeer(ScriptingObjectPtr owner);
// Lets go of every record still attached (the runtime's shutdown); answers how many there were.
int ReleaseRemainingNativePeers();
int GetAttachedNativePeerCount();

template<class T>
void AttachNewNativePeer(ScriptingObjectPtr owner, T* peer)
{
    AttachNativePeer(owner, peer, [](void* record) { delete static_cast<T*>(record); });
}
// The owner's record deleted; a second construction (by reflection) calls it first, so that it
// does not leak the first record.
template<class T>
void DeleteNativePeer(ScriptingObjectPtr owner)
{
    delete static_cast<T*>(DetachNativePeer(owner));
}
