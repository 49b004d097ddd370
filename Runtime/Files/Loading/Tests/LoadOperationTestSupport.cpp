/*
 * Registers the probe asset classes, writes probe files and finds the objects that a load brought
 * in. SetUp puts the classes in the class registry, WriteProbeFile stores probes and hands back
 * their instance IDs, and a test looks at the results through IntegratedProbe. The IDs gather in
 * m_Written, from which TearDown destroys the integrated objects before it resets the persistent
 * manager.
 */
#include "Runtime/Files/Loading/Tests/LoadOperationTestSupport.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include <thread>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

template<class Kind>
void LoadProbeAsset::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Value);
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(LoadProbeAsset)

std::atomic<int> LoadProbeAsset::awakeDurationMs{0};

void LoadProbeAsset::AwakeAfterLoad(int awakeMode)
{
    awakes.fetch_add(1);
    lastAwakeMode = awakeMode;
    // Loaded once, so the test and the sleep work with the same number; zero skips the sleep.
    if (const int duration = awakeDurationMs.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(duration));
}

void LoadOperationThreadTest::SetUp()
{
    FilesTest::SetUp();
    // Both classes are registered in this one block, so finding the early one means that neither
    // must be registered again.
    if (!IsClassRegistered(LoadProbeEarlyAsset::kClassID))
    {
        RegisterObjectClass<LoadProbeAsset>();
        // In the registry it derives from the animation clip (its C++ base is the plain probe).
        RegisterClass(LoadProbeEarlyAsset::kClassID, kClassAnimationClip, LoadProbeEarlyAsset::kClassName,
                      static_cast<int>(sizeof(LoadProbeEarlyAsset)), &ProduceObjectOfClass<LoadProbeEarlyAsset>, false);
        InitializeAllClasses();
    }
}

void LoadOperationThreadTest::TearDown()
{
    for (int32_t instanceID : m_Written)
    {
        // An ID whose object was never integrated is not in the map and is skipped.
        if (Object* object = FindInstanceIDInMap(instanceID))
            DestroyObject(object);
    }
    // Static, so a duration left set would slow the probes of the next test.
    LoadProbeAsset::awakeDurationMs = 0;
    ResetPersistentManagerForTests();
    FilesTest::TearDown();
}

std::vector<int32_t> LoadOperationThreadTest::WriteProbeFile(const std::string& name, const std::vector<StoredProbe>& probes)
{
    SerializedFileWriter writer;
    for (const StoredProbe& stored : probes)
    {
        // Never registered: they only lend their fields to the writer.
        LoadProbeAsset plain(kMemDefault, kCreateObjectFromNonMainThread);
        LoadProbeEarlyAsset early(kMemDefault, kCreateObjectFromNonMainThread);
        LoadProbeAsset& probe = stored.early ? early : plain;
        probe.SetName(("probe" + std::to_string(stored.localID)).c_str());
        probe.m_Value = stored.value;
        writer.AddObject(stored.localID, probe);
    }
    const std::string path = m_Folder.Join(name);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(writer.WriteToFile(path));

    std::vector<int32_t> instanceIDs;
    for (const StoredProbe& stored : probes)
        instanceIDs.push_back(GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), stored.localID));
    m_Written.insert(m_Written.end(), instanceIDs.begin(), instanceIDs.end());
    return instanceIDs;
}

LoadProbeAsset* LoadOperationThreadTest::IntegratedProbe(int32_t instanceID)
{
    // The cast also gives null for a found object that is not a probe.
    return dynamic_cast<LoadProbeAsset*>(FindInstanceIDInMap(instanceID));
}
