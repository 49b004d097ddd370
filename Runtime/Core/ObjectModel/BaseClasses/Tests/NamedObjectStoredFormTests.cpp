/*
 * Pins down the stored form of named objects and of the two manager base classes. Small subclasses
 * are written to a byte stream or a type tree and read back three ways: natively, byte-swapped,
 * and by matching a stored tree against the current layout. Expected streams come from NameStream,
 * built independently of the code under test. The manager bases store no bytes at all.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Core/Foundation/Names/CommonStrings.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Named assets and managers are made by other subsystems; these stand-ins add nothing of their
// own, so what they store is exactly what their base classes store.
class StoredNamedAsset : public NamedObject
{
public:
    StoredNamedAsset() : NamedObject(kMemDefault, kCreateObjectFromNonMainThread) {}
};

class StoredGlobalManager : public GlobalGameManager
{
public:
    StoredGlobalManager() : GlobalGameManager(kMemDefault, kCreateObjectFromNonMainThread) {}
};

class StoredLevelManager : public LevelGameManager
{
public:
    StoredLevelManager() : LevelGameManager(kMemDefault, kCreateObjectFromNonMainThread) {}
};

class NamedObjectStoredFormTest : public testing::Test
{
protected:
    // Runs once, before the first test of the suite, so the tables are in place for the test that
    // reads through a stored tree.
    static void SetUpTestSuite() { RegisterMatchingReadTables(); }
};

// The stream of a name: Int32 length, the characters, zero bytes up to a multiple of 4.
std::vector<uint8_t> NameStream(const char* name, bool swapped)
{
    // "Stone" gives 4 bytes of length and 5 characters, 9 in all, so 3 zero bytes bring it to 12.
    // An empty name is just the 4 length bytes.
    ByteBuilder bytes(swapped);
    bytes.I32(static_cast<int32_t>(std::strlen(name))).Text(name).Pad();
    return bytes.Bytes();
}
} // namespace

TEST_F(NamedObjectStoredFormTest, TypeTreeIsBaseNamedObjectWithHiddenNameString)
{
    StoredNamedAsset asset;
    // Each line gives depth, field name, type and byte size, then flags and version. The
    // characters vary in number, so the size is -1 for the array and for everything that encloses
    // it; the int and char leaves have fixed sizes.
    const std::vector<std::string> expected = {
        "0 Base NamedObject -1 0x8000 v1", "1 m_Name string -1 0x8001 v1", "2 Array Array -1 0x4001 v1 array",
        "3 size int 4 0x1 v1",           "3 data char 1 0x1 v1",
    };
    EXPECT_EQ(DescribeObjectTree(asset), expected);
}

TEST_F(NamedObjectStoredFormTest, NameStreamIsLengthCharactersAndPaddingInBothByteOrders)
{
    // The lengths 0, 4, 5 and 19 need 0, 0, 3 and 1 bytes of padding.
    for (const char* name : {"", "Rock", "Stone", "A longer asset name"})
    {
        StoredNamedAsset source;
        source.SetName(name);
        EXPECT_EQ(WriteObjectStream(source), NameStream(name, false)) << name;

        StoredNamedAsset native;
        // The returned count must cover the padding too, or a field stored after the name would be
        // read from the wrong offset.
        EXPECT_EQ(ReadObjectStream<LinearRead>(native, NameStream(name, false)), NameStream(name, false).size());
        EXPECT_STREQ(native.GetName(), name);

        StoredNamedAsset swapped;
        EXPECT_EQ(ReadObjectStream<LinearReadSwapped>(swapped, NameStream(name, true)), NameStream(name, true).size());
        EXPECT_STREQ(swapped.GetName(), name);
    }
}

TEST_F(NamedObjectStoredFormTest, ReadBuiltinNamePointsIntoCommonStrings)
{
    StoredNamedAsset asset;
    ReadObjectStream<LinearRead>(asset, NameStream("Transform", false));
    // This compares pointers, not text: a name found in the common strings is shared from offset
    // 884 and not copied.
    EXPECT_EQ(asset.GetName(), CommonStrings + 884);

    StoredNamedAsset lowerCase;
    // The lookup respects case, so the lower-case spelling gets storage outside the table.
    ReadObjectStream<LinearRead>(lowerCase, NameStream("transform", false));
    EXPECT_STREQ(lowerCase.GetName(), "transform");
    EXPECT_FALSE(lowerCase.GetName() >= CommonStringsBegin() && lowerCase.GetName() < CommonStringsEnd());
}

TEST_F(NamedObjectStoredFormTest, MatchingReadTakesStoredNameAndKeepsNameMissingFromData)
{
    StoredNamedAsset source;
    source.SetName("Boulder");
    const StoredObject stored = StoreObject(source);
    StoredNamedAsset target;
    // A different name beforehand makes it visible whether the read really replaced it.
    target.SetName("old");
    LogCapture log;
    // The count is only bounded from above: the read must not run past the stored bytes.
    EXPECT_LE(ReadStoredObject(target, stored.tree, stored.bytes), stored.bytes.size());
    EXPECT_STREQ(target.GetName(), "Boulder");

    // A layout without the field: the name stays.
    TypeTree bare;
    // The tree is a root without children, so nothing in it can match m_Name, and its byte size of
    // 0 agrees with the empty data passed below.
    bare.SetNameString(bare.Root(), "Base");
    bare.SetTypeString(bare.Root(), "NamedObject");
    bare.NodeAt(0).byteSize = 0;
    ReadStoredObject(target, bare, {});
    EXPECT_STREQ(target.GetName(), "Boulder");
    // The log covers both reads, so a field missing from the data must not be reported either.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(NamedObjectStoredFormTest, RemapVisitsNothing)
{
    StoredNamedAsset asset;
    asset.SetName("Boulder");
    // Remapping concerns references to other objects, and a name holds none, so the functor must
    // not be called.
    RecordingRemapFunctor functor;
    RemapObject(asset, functor, true);
    EXPECT_TRUE(functor.visits.empty());
    EXPECT_STREQ(asset.GetName(), "Boulder");
}

TEST_F(NamedObjectStoredFormTest, ManagerBasesStoreAnEmptyRootNamedAfterTheirClass)
{
    StoredGlobalManager global;
    StoredLevelManager level;
    const struct
    {
        Object* manager;
        const char* rootLine;
    } rows[] = {
        {&global, "0 Base GlobalGameManager 0 0x0 v1"},
        {&level, "0 Base LevelGameManager 0 0x0 v1"},
    };
    for (const auto& row : rows)
    {
        // A single line means that the root has no children: unlike NamedObject, these bases store
        // no m_Name.
        EXPECT_EQ(DescribeObjectTree(*row.manager), std::vector<std::string>{row.rootLine});
        EXPECT_TRUE(WriteObjectStream(*row.manager).empty()) << row.rootLine;
        // Reading an empty stream reads nothing and reports nothing.
        LogCapture log;
        EXPECT_EQ(ReadObjectStream<LinearRead>(*row.manager, {}), 0u);
        EXPECT_EQ(ReadObjectStream<LinearReadSwapped>(*row.manager, {}), 0u);
        EXPECT_TRUE(log.Entries().empty()) << row.rootLine;
    }
}
