/*
 * Ends the life of a native culling group owned by a managed wrapper, either by an explicit
 * Dispose or from the finaliser. Both paths first take the pointer out of the wrapper and then
 * destroy the group through the ICullingGroups slot. Off the main thread, the finaliser path hands
 * that last step to a main-thread task.
 */
#include "Runtime/Mono/Core/Bindings/CullingGroupBindings.h"

#include "Runtime/Core/Foundation/Jobs/MainThreadTasks.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"

ORLEN_DEFINE_INTERFACE_SLOT(ICullingGroups)

namespace
{
void DestroyCullingGroupNow(CullingGroup* group)
{
    // Looked up at the moment of destruction, so a queued task uses whatever is installed when it
    // runs.
    if (ICullingGroups* groups = GetICullingGroups())
        groups->DestroyCullingGroup(group);
}

// A group left to the finaliser thread: destroyed by the next drain of the main-thread tasks.
class DestroyCullingGroupTask final : public MainThreadTask
{
public:
    explicit DestroyCullingGroupTask(CullingGroup* group) : m_Group(group) {}
    void Run() override { DestroyCullingGroupNow(m_Group); }

private:
    CullingGroup* m_Group;
};

// The group the wrapper held, which it no longer holds.
CullingGroup* TakeCullingGroup(ScriptingObjectPtr self)
{
    auto* group = static_cast<CullingGroup*>(GetNativePointerFromScriptingWrapper(self));
    // Cleared before the group is destroyed, so the wrapper never points at a freed group.
    if (group != nullptr)
        SetNativePointerOnScriptingWrapper(self, nullptr);
    return group;
}
} // namespace

void CullingGroup_CUSTOM_Dispose(ScriptingObjectPtr self)
{
    if (CullingGroup* group = TakeCullingGroup(self))
        DestroyCullingGroupNow(group);
}

void CullingGroup_CUSTOM_FinalizerFailure(ScriptingObjectPtr self)
{
    // Logged before the pointer is read, so a wrapper that holds no group reports the error too.
    ErrorString("Culling group was not disposed. You have to call Dispose explicitly from the main thread. This will likely result in a crash.");
    CullingGroup* group = TakeCullingGroup(self);
    if (group == nullptr)
        return;
    // The wrapper has already given up the group, so the queued task is what carries the pointer
    // from here on.
    if (CurrentThreadIsMainThread())
        DestroyCullingGroupNow(group);
    else
        PostMainThreadTask(ORLEN_NEW(DestroyCullingGroupTask, kMemThread)(group));
}
