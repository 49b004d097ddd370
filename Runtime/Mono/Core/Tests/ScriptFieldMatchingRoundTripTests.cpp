/*
 * Stores data and reads it back by field name, once with the script's own type tree and bytes in
 * both byte orders, and once with references in the form files use. The first test compares the
 * Describe text of the source object with that of the object read into. The second registers a
 * small manager that turns instance IDs into file identifiers and back, which storing and reading
 * rely on while the file reference option is set.
 */
#include <gmock/gmock.h>
#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Tests/ScriptFieldMatchingTestSupport.h"
#include "Runtime/Mono/Core/Tests/ScriptFieldTreeTestSupport.h"
#include "Runtime/Testing/Transfer/StoredLayoutWalk.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class ScriptFieldMatchingRoundTripTest : public ScriptFieldMatchingTest
{
};

// What a script writes, described by the script's own tree, reads back by name into a new object
// of the class, in either byte order.
TEST_F(ScriptFieldMatchingRoundTripTest, TheScriptsOwnTreeAndBytesReadBackInBothByteOrders)
{
    ScriptingObjectPtr filled = CallScriptStatic("RoundTripScript", "MakeFilled");
    SetField(filled, "reference", MakeBoundWrapper("Transform", 78));
    const std::string expected = CallToString(filled, "Describe");
    const TypeTree tree = BuildScriptFieldTree(filled, GetScriptingObjectClass(filled));
    const dynamic_array<uint8_t> bytes = WriteFields(filled);
    // The swap needs the tree, because the bytes alone do not say how wide each value is.
    const std::vector<uint8_t> swapped = SwapStreamByteOrder(tree, bytes.data(), bytes.size());

    // The rows point into bytes and swapped, which must outlive the loop. Both reads pass
    // bytes.size(), as reversing bytes within values does not change the length.
    struct Row
    {
        const char* what;
        const uint8_t* data;
        uint32_t options;
    } rows[] = {
        {"this byte order", bytes.data(), 0},
        {"the other byte order", swapped.data(), kTransferSwapByteOrder},
    };
    for (const Row& row : rows)
    {
        ScriptingObjectPtr target = NewScript("RoundTripScript");
        LogCapture log;
        EXPECT_TRUE(MatchFields(target, tree, row.data, bytes.size(), row.options)) << row.what;
        EXPECT_EQ(CallToString(target, "Describe"), expected) << row.what;
        EXPECT_EQ(GetField<int32_t>(target, "afterDeserializeCalls"), 1) << row.what;
        EXPECT_TRUE(log.Entries().empty()) << row.what;
    }
}

// Files store references as (file ID, path ID) pairs of the file; this manager knows one pair.
class OnePairPersistentManager : public IPersistentManager
{
public:
    static constexpr int kInstanceID = 77;
    static constexpr int64_t kPathID = 5;

    // Registers the object for its lifetime, and the destructor puts null back rather than an
    // earlier manager. It has to be alive for every store and read that uses file references.
    OnePairPersistentManager() { SetIPersistentManager(this); }
    ~OnePairPersistentManager() override { SetIPersistentManager(nullptr); }

    void InstanceIDToFileIdentifier(int instanceID, FileIdentifier& identifier) override
    {
        // The reset comes first, so an unknown instance ID leaves an identifier without the known
        // path ID, which resolves to no object.
        identifier = FileIdentifier();
        if (instanceID == kInstanceID)
            identifier.pathID = kPathID;
    }
    void ResolveFileIdentifier(int32_t fileID, int64_t pathID, int& instanceID) override
    {
        // Both halves have to match: (0, 5) gives 77, while (0, 0) or any other pair gives 0,
        // which stands for no object.
        instanceID = (fileID == 0 && pathID == kPathID) ? kInstanceID : 0;
    }

    Object* LoadObject(int) override { return nullptr; }
    Object* ReadObjectThreaded(int) override { return nullptr; }
    Object* FindReadyPendingObject(int) override { return nullptr; }
    bool IsLoadableInstanceID(int) override { return false; }
    void ReserveInstanceIDRanges() override {}
    void MakeObjectUnpersistent(int, int) override {}
    void Lock() override {}
    void Unlock() override {}
    void ListObjectsInFile(const char*, dynamic_array<int64_t>&, dynamic_array<int>&) override {}
    int InstanceIDFromPathAndLocalID(const char*, int64_t) override { return 0; }
};

struct FileReferenceStored
{
    PPtr<Object> target;
    dynamic_array<PPtr<Object>> targets{kMemTempAlloc};

    static const char* GetTypeString() { return "MatchReferenceScript"; }
    template<class K>
    void Transfer(K& transfer)
    {
        TRANSFER(target);
        TRANSFER(targets);
    }
};

TEST_F(ScriptFieldMatchingRoundTripTest, FileLocalReferencesAreMappedToInstanceIDs)
{
    OnePairPersistentManager manager;
    ScriptingObjectPtr transform = MakeBoundWrapper("Transform", OnePairPersistentManager::kInstanceID);
    // A live object of the right class, so the null expected for it below comes from the missing
    // file mapping and not from its type.
    MakeBoundWrapper("Transform", 88);
    FileReferenceStored old;
    old.target = PPtr<Object>(OnePairPersistentManager::kInstanceID);
    old.targets.push_back(PPtr<Object>(88)); // not in the file: stored as (0, 0)
    old.targets.push_back(PPtr<Object>(OnePairPersistentManager::kInstanceID));
    // The option must be set for storing and reading alike. ID 77 is stored as (0, 5) and comes
    // back as 77.
    const StoredData stored = StoreValue(old, kTransferFileLocalReferences);

    ScriptingObjectPtr script = NewScript("MatchReferenceScript");
    EXPECT_TRUE(MatchFields(script, stored, kTransferFileLocalReferences));
    EXPECT_EQ(GetField<ScriptingObjectPtr>(script, "target"), transform);
    ScriptingArrayPtr targets = GetField<ScriptingArrayPtr>(script, "targets");
    ASSERT_EQ(GetScriptingArrayLength(targets), 2);
    EXPECT_EQ(*GetScriptingArrayObjectElementPtr(targets, 0), nullptr);
    EXPECT_EQ(*GetScriptingArrayObjectElementPtr(targets, 1), transform);

    // Read without the option, the stored file ID 0 is the instance ID: no object.
    ScriptingObjectPtr unmapped = NewScript("MatchReferenceScript");
    EXPECT_TRUE(MatchFields(unmapped, stored, 0));
    EXPECT_EQ(GetField<ScriptingObjectPtr>(unmapped, "target"), nullptr);
}
} // namespace
