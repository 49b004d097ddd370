/*
 * Checks how messages refer to an object: by its name if it has one, else by stored file and path
 * ID, else by instance ID.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Tests/FakePersistentManager.h"

TEST(ObjectMessageName, AnObjectIsNamedByItsNameElseByItsFileAndPathIDElseByItsInstanceID)
{
    FakePersistentManager persistent;
    persistent.AddStoredObject("sharedassets0.assets", 7, 21); // a material
    const int storedID = persistent.InstanceIDFromPathAndLocalID("sharedassets0.assets", 7);
    // Resolving the ID brings the stored object to life, so this one has a file to fall back on,
    // while the one created below has none.
    NamedObject* stored = ObjectCast<NamedObject>(ResolveInstanceIDToObject(storedID));
    ASSERT_NE(stored, nullptr);
    NamedObject* made = ObjectCast<NamedObject>(CreateObjectOfClass(21, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(made, nullptr);
    const struct
    {
        const char* what;
        NamedObject* object;
        const char* name;
        // A std::string, because the last row's text contains an instance ID known only at run
        // time.
        std::string shown;
    } cases[] = {
        {"a stored object with its name", stored, "Hull", "'Hull'"},
        {"a stored object whose name was lost", stored, "", "at path ID 7 of 'sharedassets0.assets'"},
        {"an object made with a name", made, "Hull", "'Hull'"},
        {"an object made without one", made, "", "with instance ID " + std::to_string(made->GetInstanceID())},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both objects are used twice: the empty name replaces "Hull", which exposes the fallback.
        c.object->SetName(c.name);
        EXPECT_EQ(ObjectNameForMessage(*c.object), c.shown);
    }
    // Both objects are destroyed while the fake persistent manager still exists.
    DestroyObject(made);
    DestroyObject(stored);
}
