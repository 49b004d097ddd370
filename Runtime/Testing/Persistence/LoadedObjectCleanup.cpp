/*
 * Gathers the IDs in one pass and destroys in a second, so no pointer from the live list is read
 * once destruction has begun.
 */
#include "Runtime/Testing/Persistence/LoadedObjectCleanup.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"

void DestroyObjectsReadFromFiles()
{
    dynamic_array<Object*> live(kMemTempAlloc);
    CollectLiveObjectsOfClass(Object::kClassID, live, true);
    dynamic_array<int32_t> loaded(kMemTempAlloc);
    for (Object* object : live)
    {
        // An ID of zero is left alone, as the negative ones are.
        if (object->GetInstanceID() > 0)
            loaded.push_back(object->GetInstanceID());
    }
    for (int32_t instanceID : loaded)
    {
        if (Object* object = FindInstanceIDInMap(instanceID))
            DestroyObject(object);
    }
}
