/*
 * Brings the object model up once per process on top of the foundation level and hands its
 * teardown to that level. Later calls return at the flag. Two probe objects are made during setup,
 * and their IDs are kept for the accessors, which return 0 until setup has run.
 */
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"
#include "Runtime/Core/Foundation/Registration/RegistrationLists.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/EditorExtension.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/ObjectModel/PlaceholderClasses.h"

namespace
{
bool gObjectModelUp = false;
int gFirstRuntimeInstanceIDs[2] = {0, 0};

void TearDownObjectModel()
{
    // The reverse of the setup order: behaviours, then game objects, then the registry that both
    // were set up on.
    Behaviour::CleanupClass();
    GameObject::CleanupClass();
    CleanupClassRegistry();
}
} // namespace

void EnsureObjectModelTestEnvironment()
{
    if (gObjectModelUp)
        return;
    gObjectModelUp = true;
    EnsureFoundationTestEnvironment();
    RegisterClassList();
    // A level above that registered a real class first keeps it.
    RegisterMissingPlaceholderClasses();
    // Both registration steps must come first, so that the placeholders are initialised together
    // with the listed classes.
    InitializeAllClasses();
    ManagerSlotTable::ResolveClassIDs();
    GameObject::InitializeClass();
    Behaviour::InitializeClass();

    // Taken before anything else of the process can make objects.
    for (int& instanceID : gFirstRuntimeInstanceIDs)
    {
        Object* object = CreateObjectOfClass(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        instanceID = object->GetInstanceID();
        // Only the number is kept; the object itself is gone before the next one is made.
        DestroyObject(object);
    }
    AddTestEnvironmentTeardown(&TearDownObjectModel);
}

int FirstRuntimeInstanceIDOfProcess()
{
    return gFirstRuntimeInstanceIDs[0];
}

int SecondRuntimeInstanceIDOfProcess()
{
    return gFirstRuntimeInstanceIDs[1];
}
