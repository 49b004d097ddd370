/*
 * Writes an object with one field layout and reads its bytes into a class with another, the two
 * sharing one class name. The type tree built from the old object tells the reader how the bytes
 * are laid out, while the new class's Transfer asks for the fields it wants. Values must arrive
 * despite a new name, a wider integer and an extra field.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Version 1 of an engine class, and version 2 that renamed a field, changed a type and added one.
class MatchingObjectV1 : public Object
{
public:
    static constexpr const char* kClassName = "MeshFilter";
    MatchingObjectV1() : Object(kMemDefault, kCreateObjectFromNonMainThread) {}

    int16_t m_LodMesh = 0;
    LabelledString m_Label;

    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TRANSFER(m_LodMesh);
        TRANSFER(m_Label);
    }
    ORLEN_DECLARE_TRANSFER_SLOTS;
};
ORLEN_IMPLEMENT_TRANSFER_SLOTS(MatchingObjectV1)

class MatchingObjectV2 : public Object
{
public:
    static constexpr const char* kClassName = "MeshFilter";
    MatchingObjectV2() : Object(kMemDefault, kCreateObjectFromNonMainThread) {}

    LabelledString m_Label = "unset";
    int32_t m_Mesh = -1;
    // Has no counterpart in the stored layout, so the initial 12 must survive the read.
    int32_t m_Added = 12;
    bool m_WasUpgraded = false;

    template<class Kind>
    void Transfer(Kind& transfer)
    {
        transfer.SetVersion(2);
        TRANSFER(m_Label);
        TRANSFER(m_Mesh);
        TRANSFER(m_Added);
        // Compiled for MatchingRead alone, so the other transfer kinds never touch the flag. The
        // old class sets no version, and its data is expected to count as at most 1.
        if constexpr (std::is_same_v<Kind, MatchingRead>)
            m_WasUpgraded = transfer.IsVersionAtMost(1);
    }
    ORLEN_DECLARE_TRANSFER_SLOTS;
};
ORLEN_IMPLEMENT_TRANSFER_SLOTS(MatchingObjectV2)

TEST(MatchingReadObject, ObjectSlotReadsAnOlderLayoutOfItsClass)
{
    RegisterMatchingReadTables();
    MatchingObjectV1 old;
    old.m_LodMesh = -3;
    old.m_Label = "mesh";
    TypeTree storedTree;
    BuildTypeTreeOfObject(old, storedTree, 0, sizeof(MatchingObjectV1));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(old, bytes, 0);

    // The object's bytes in the middle of a larger stream, as in a serialised file.
    dynamic_array<uint8_t> file(8, 0, kMemTempAlloc);
    // Eight filler bytes come first, so the object starts at offset 8. The read below gets that
    // start and the object's own length, not the length of the whole buffer.
    file.append_range(bytes.begin(), bytes.end());
    MemoryCacheReader reader(file.data(), file.size());
    MatchingObjectV2 current;
    LogCapture log;
    const uint64_t end = ReadObjectWithMatchingRead(current, storedTree.Root(), reader, 8, bytes.size(), 0);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_LE(end, file.size());
    // The stored int16_t -3 must keep its sign when widened to int32_t.
    EXPECT_EQ(current.m_Mesh, -3);
    EXPECT_EQ(current.m_Label, "mesh");
    EXPECT_EQ(current.m_Added, 12);
    EXPECT_TRUE(current.m_WasUpgraded);
}
} // namespace
