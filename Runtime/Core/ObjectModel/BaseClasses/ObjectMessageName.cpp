/*
 * Builds the words by which a message points to an object. Ordinary objects go by name, then by
 * stored place, then by instance ID. Managers try the stored place first and fall back to the
 * ordinary order.
 */
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"
#include <cinttypes>
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"

std::string ObjectNameForMessage(const Object& object)
{
    const char* name = object.GetName();
    // A null name and an empty one both count as nameless.
    if (name != nullptr && name[0] != '\0')
        return Format("'%s'", name);
    std::string path;
    int64_t pathID = 0;
    if (StoredPlaceOfObject(object, path, pathID))
        return Format("at path ID %" PRId64 " of '%s'", pathID, path.c_str());
    return Format("with instance ID %d", object.GetInstanceID());
}

std::string ManagerNameForMessage(const Object& manager)
{
    std::string path;
    int64_t pathID = 0;
    if (StoredPlaceOfObject(manager, path, pathID))
        return Format("of '%s'", path.c_str());
    return ObjectNameForMessage(manager);
}

bool StoredPlaceOfObject(const Object& object, std::string& path, int64_t& pathID)
{
    IPersistentManager* manager = GetIPersistentManager();
    // With no manager installed the result is false and both outputs keep the caller's values.
    return manager != nullptr && manager->InstanceIDToPathAndLocalID(object.GetInstanceID(), path, pathID);
}
