#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDefinition.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Persistence/Tests/ObjectFileTestSupport.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

// A stored object with one reference, which records what loading does to it. Its reads can resolve
// the reference as the loading thread does (making a placeholder of an object not yet read) and
// run a test's code inside the read or inside AwakeAfterLoadThreaded.
class LinkedSample : public Object
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(LinkedSample, Object, 297, false)
public:
    LinkedSample(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    int32_t m_Number = 0;
    PPtr<Object> m_Target;
    // What a write stores for m_Target: the writer has no file of its own to map IDs with.
    FileIdentifier storedTarget;

    // Test hooks (one test at a time).
    static bool s_ResolveTargetWhileReading;
    static std::function<void(LinkedSample&)> s_DuringRead;
    static std::function<void(LinkedSample&)> s_DuringThreadedAwake;

    Object* resolvedTarget = nullptr;
    std::atomic<int> threadedAwakeCount{0};
    int awakeCount = 0;
    int lastAwakeMode = -1;
    bool checkedBeforeAwake = false;
    int checkCount = 0;

    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TRANSFER(m_Number);
        TRANSFER(m_Target);
    }

    void AwakeAfterLoadThreaded() override;
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;

    void RedirectTransferLinearWrite(LinearWrite& transfer) override;
    void RedirectTransferLinearRead(LinearRead& transfer) override;
    void RedirectTransferLinearReadSwapped(LinearReadSwapped& transfer) override;
    void RedirectTransferIdRemap(IdRemap& transfer) override { Transfer(transfer); }
    void RedirectTransferTreeBuild(TreeBuild& transfer) override;
    void RedirectTransferMatchingRead(MatchingRead& transfer) override;

private:
    void AfterRead(uint32_t options);
};

// Stands in for a script behaviour in the files tests write: stored under the MonoBehaviour class
// ID, it loads as the class list's MonoBehaviour.
class ScriptedSample : public LinkedSample
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(ScriptedSample, LinkedSample, kClassMonoBehaviour, false)
public:
    ScriptedSample(MemoryLabel label, ObjectCreationMode mode) : LinkedSample(label, mode) {}
};

// The instance IDs of LinkedSample awakes on the main thread, in call order.
std::vector<int>& LinkedSampleAwakeOrder();

// Registers LinkedSample once (and rebuilds the derived-from matrix).
void RegisterLinkedSampleClass();

// One object of a file written with WriteLinkedFile: its local ID, its number and the file
// identifier its reference stores ((0, 0) for none).
struct LinkedRow
{
    int64_t localID;
    int32_t number;
    int32_t targetFileID;
    int64_t targetPathID;
};
bool WriteLinkedFile(const std::string& path, const std::vector<LinkedRow>& rows,
                     const SerializedFileWriterSettings& settings = SerializedFileWriterSettings(),
                     const std::vector<std::string>& externals = {});
// count objects with local IDs 1..count, object i referring to object i + 1 and the last to none.
std::vector<LinkedRow> LinkedChain(int count);

// Registers LinkedSample; after each test destroys every sample object still alive and replaces the
// persistent manager with an empty one.
class ObjectLoadingFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterLinkedSampleClass();
        LinkedSampleAwakeOrder().clear();
    }
    void TearDown() override
    {
        LinkedSample::s_ResolveTargetWhileReading = false;
        LinkedSample::s_DuringRead = nullptr;
        LinkedSample::s_DuringThreadedAwake = nullptr;
        SetILoadedBehaviourScriptBinder(nullptr);
        dynamic_array<Object*> live(kMemTempAlloc);
        CollectLiveObjectsOfClass(LinkedSample::kClassID, live, false);
        CollectLiveObjectsOfClass(ScriptedSample::kClassID, live, false);
        for (Object* object : live)
            DestroyObject(object);
        ResetPersistentManagerForTests();
    }

    PersistentManager& Manager() { return GetPersistentManager(); }
    std::string Chain(const char* name, int count, const SerializedFileWriterSettings& settings = SerializedFileWriterSettings())
    {
        const std::string path = m_Folder.Join(name);
        EXPECT_TRUE(WriteLinkedFile(path, LinkedChain(count), settings));
        return path;
    }
    int IDOf(const std::string& path, int64_t localID) { return Manager().InstanceIDFromPathAndLocalID(path.c_str(), localID); }
    static LinkedSample* Live(int instanceID) { return dynamic_cast<LinkedSample*>(FindInstanceIDInMap(instanceID)); }
    static LinkedSample* Pending(int instanceID)
    {
        return dynamic_cast<LinkedSample*>(GetPersistentManager().FindPendingObject(instanceID));
    }

    TemporaryFolder m_Folder;
};
