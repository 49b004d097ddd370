/*
 * Turns a destroy request into a one-shot queue entry that holds the object's instance ID instead
 * of its pointer, so the entry can outlive the object without keeping a stale address.
 */
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IImmediateDestroy)

namespace
{
void DestroyWhenDue(Object* object, void* /*userData*/)
{
    if (IImmediateDestroy* destroy = GetIImmediateDestroy())
        destroy->DestroyObjectImmediate(object, false); // with the dependency check
    else
        DestroyObject(object);
}
} // namespace

void DestroyObjectDelayed(Object* object, float delaySeconds)
{
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (manager == nullptr)
        return;
    const int instanceID = object != nullptr ? object->GetInstanceID() : 0;
    // With a repeat rate of 0 the entry leaves the queue before DestroyWhenDue runs; it has no
    // user data, so no clean-up is passed.
    manager->Schedule(&DestroyWhenDue, instanceID, nullptr, nullptr, kDelayedDestructionMode, delaySeconds, 0.0f);
}
