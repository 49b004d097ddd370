#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// The culling library's native culling group, owned by a managed CullingGroup through its m_Ptr.
class CullingGroup;

// One visibility change of a group's sphere, handed to the managed SendEvents in batches: the
// sphere index, then its previous and current state (bit 7 visible, bits 0-6 distance band).
struct CullingGroupEvent
{
    int32_t index;
    uint8_t previousState;
    uint8_t currentState;
};
static_assert(sizeof(CullingGroupEvent) == 8, "the managed CullingGroupEvent is 8 bytes");

// What the scripting layer needs of the culling library, which installs it at start-up. Without
// it no native group can exist, and the calls only clear the managed pointer.
class ICullingGroups
{
public:
    virtual ~ICullingGroups() = default;
    // Takes the group out of the culling library's list, runs its destructor and frees it. Main
    // thread only: the group holds handles of the managed runtime and sits in the cull's list.
    virtual void DestroyCullingGroup(CullingGroup* group) = 0;
};

ICullingGroups* GetICullingGroups();
void SetICullingGroups(ICullingGroups* groups);

// Destroys the group when m_Ptr holds one and clears m_Ptr, so a second call frees nothing.
void CullingGroup_CUSTOM_Dispose(ScriptingObjectPtr self);
// From the managed finaliser: logs the error "Culling group was not disposed. You have to call
// Dispose explicitly from the main thread. This will likely result in a crash.", clears m_Ptr and
// destroys the group; on the finaliser thread the destruction is posted to the main thread.
void CullingGroup_CUSTOM_FinalizerFailure(ScriptingObjectPtr self);
