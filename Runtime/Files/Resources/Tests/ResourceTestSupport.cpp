/*
 * Gives tests a clean persistent manager and a probe class that records its own awakening. Before
 * each test the fixture makes sure the probe is registered and clears the probe's static record;
 * afterwards it destroys the persistent objects and only then resets the manager. A test stores
 * assets through a writer and loads them by path and local ID, and each probe awoken on the way
 * appends to the shared list.
 */
#include "Runtime/Files/Resources/Tests/ResourceTestSupport.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

std::vector<ResourceProbe::Awake> ResourceProbe::s_Awakes;
int ResourceProbe::s_WatchedInstanceID = 0;

void ResourceProbe::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // A watched ID of 0 means nothing is watched: the flag is then false without a lookup.
    s_Awakes.push_back({GetName(), s_WatchedInstanceID != 0 && FindInstanceIDInMap(s_WatchedInstanceID) != nullptr});
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(ResourceProbe)

void ResourcesFileTest::SetUp()
{
    FilesTest::SetUp();
    // TearDown leaves the class registered, so later tests in the same process skip this block.
    if (!IsClassRegistered(ResourceProbe::kClassID))
    {
        RegisterObjectClass<ResourceProbe>();
        InitializeAllClasses();
    }
    ResetPersistentManagerForTests();
    ResourceProbe::s_Awakes.clear();
    ResourceProbe::s_WatchedInstanceID = 0;
}

void ResourcesFileTest::TearDown()
{
    // The next test's persistent manager hands out the same instance IDs again: nothing loaded
    // from this test's files may outlive it.
    dynamic_array<Object*> live(kMemTempAlloc);
    CollectLiveObjectsOfClass(0, live, false);
    for (Object* object : live)
    {
        if (object->IsPersistent())
            DestroyObject(object);
    }
    ResetPersistentManagerForTests();
    FilesTest::TearDown();
}

void ResourcesFileTest::AddAssets(SerializedFileWriter& writer, const std::vector<StoredAsset>& assets)
{
    for (const StoredAsset& asset : assets)
    {
        // Made only to lend their fields to the writer.
        Object* object = CreateObjectOfClass(asset.classID, 0, kMemBaseObject, kCreateObjectDefault);
        object->SetName(asset.name.c_str());
        writer.AddObject(asset.localID, *object);
        DestroyObject(object);
    }
}

int ResourcesFileTest::InstanceIDOf(const std::string& path, int64_t localID)
{
    return GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), localID);
}

Object* ResourcesFileTest::Load(const std::string& path, int64_t localID)
{
    // Resolving is the step that can read the object and so awaken a probe; InstanceIDOf alone
    // adds nothing to s_Awakes.
    return ResolveInstanceIDToObject(InstanceIDOf(path, localID));
}
