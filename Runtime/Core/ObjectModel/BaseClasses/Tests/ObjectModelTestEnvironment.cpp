#include "Runtime/Core/ObjectModel/BaseClasses/Tests/ObjectModelTestEnvironment.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/Foundation/Registration/RegistrationLists.h"

namespace
{
bool gClassRegistryReady = false;
int gFirstRuntimeInstanceIDs[2] = {0, 0};

class ObjectModelEnvironment : public testing::Environment
{
public:
    void SetUp() override { EnsureClassRegistryForTests(); }

    // The test framework deletes its environments during static destruction, after the engine's
    // allocators are gone: keep this one on the C heap.
    static void* operator new(size_t size) { return std::malloc(size); }
    static void operator delete(void* memory) { std::free(memory); }
};

testing::Environment* const gObjectModelEnvironment = testing::AddGlobalTestEnvironment(new ObjectModelEnvironment);
} // namespace

void EnsureClassRegistryForTests()
{
    if (gClassRegistryReady)
        return;
    gClassRegistryReady = true;
    RegisterClassList();
    InitializeAllClasses();
    ManagerSlotTable::ResolveClassIDs();

    // The first objects of the process, recorded before any test can create others.
    for (int& instanceID : gFirstRuntimeInstanceIDs)
    {
        Object* object = CreateObjectOfClass(18, 0, kMemBaseObject, kCreateObjectDefault);
        instanceID = object->GetInstanceID();
        DestroyObject(object);
    }
}

int FirstRuntimeInstanceIDOfProcess()
{
    return gFirstRuntimeInstanceIDs[0];
}

int SecondRuntimeInstanceIDOfProcess()
{
    return gFirstRuntimeInstanceIDs[1];
}
