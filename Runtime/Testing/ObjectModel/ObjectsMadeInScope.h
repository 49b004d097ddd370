#pragma once
#include <algorithm>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"

// Destroys, when it goes, every live object of the class (or a class derived from it) that was
// made while it lived: a test's scripts make engine objects that nothing else would destroy before
// the process ends. Objects that were alive before it (built-in ones) stay.
class ObjectsMadeInScope
{
public:
    explicit ObjectsMadeInScope(int classID) : m_ClassID(classID) { CollectLiveInstanceIDsOfClass(classID, m_Before, true); }
    ~ObjectsMadeInScope()
    {
        dynamic_array<int> live(kMemTempAlloc);
        CollectLiveInstanceIDsOfClass(m_ClassID, live, true);
        for (int instanceID : live)
        {
            if (!std::binary_search(m_Before.begin(), m_Before.end(), instanceID))
                DestroyObjectByInstanceID(instanceID);
        }
    }
    ObjectsMadeInScope(const ObjectsMadeInScope&) = delete;
    ObjectsMadeInScope& operator=(const ObjectsMadeInScope&) = delete;

private:
    int m_ClassID;
    dynamic_array<int> m_Before{kMemTempAlloc};
};
