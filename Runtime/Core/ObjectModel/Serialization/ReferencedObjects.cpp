/*
 * Walks the graph of followed references with an IdRemap that reports every reference back to the
 * same collector, which then recurses into newly found objects. The starting object enters through
 * the same method, so it is collected like the others.
 */
#include "Runtime/Core/ObjectModel/Serialization/ReferencedObjects.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Serialization/Transfer/IdRemap.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

int32_t IDCollectorFunctor::GenerateInstanceID(int32_t instanceID, uint32_t metaFlags)
{
    if ((metaFlags & kMetaFollowReference) == 0)
        return instanceID;
    Object* object = PPtr<Object>(instanceID).Resolve();
    // The ID is inserted before the object's fields are walked. If 1 refers to 2 and 2 back to 1,
    // the second visit to 1 finds it present and returns.
    if (object == nullptr || !m_IDs->insert(instanceID).second)
        return instanceID;
    IdRemap transfer(kTransferNoOptions, false);
    transfer.SetGenerateIDFunctor(this);
    object->RedirectTransferIdRemap(transfer);
    return instanceID;
}

void CollectReferencedObjects(Object& object, InstanceIDSet& ids)
{
    IDCollectorFunctor collector(ids);
    collector.GenerateInstanceID(object.GetInstanceID(), kMetaFollowReference);
}
