/*
 * Exercises the linear write, the two linear reads and the reference remapping on small records
 * whose expected bytes are spelled out with ByteBuilder. The cases go from plain layout and
 * padding to cut streams, refused counts and repaired gradients, then to references and whole
 * objects. Tests of stored references install a mapping persistent manager for their own duration,
 * and tests of damaged data capture the log, since that is where read errors appear.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <utility>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Testing/ObjectModel/SerializationTestTypes.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Transfer/CorruptedStreamMessage.h"

namespace
{
// Calls the base's Transfer directly instead of transferring the base as a field, so the base's
// fields lie flat beside its own, with no node of their own in the tree.
struct DerivedRecord : RecordBase
{
    float m_Speed = 0;
    static const char* GetTypeString() { return "DerivedRecord"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        RecordBase::Transfer(transfer);
        TRANSFER(m_Speed);
    }
};

// Maps instance IDs to (file 0, path ID = ID × 10) and back, like a file being read or written.
class FileMappingPersistentManager : public IPersistentManager
{
public:
    Object* LoadObject(int) override { return nullptr; }
    Object* ReadObjectThreaded(int) override { return nullptr; }
    Object* FindReadyPendingObject(int) override { return nullptr; }
    bool IsLoadableInstanceID(int) override { return false; }
    void InstanceIDToFileIdentifier(int instanceID, FileIdentifier& identifier) override
    {
        identifier.fileID = 0;
        identifier.pathID = static_cast<int64_t>(instanceID) * 10;
    }
    void ResolveFileIdentifier(int32_t fileID, int64_t pathID, int& instanceID) override
    {
        // Reverses the mapping above: path ID 240 in file 0 gives 240 / 10 = 24. Another file ID
        // gives the null reference.
        instanceID = fileID == 0 ? static_cast<int>(pathID / 10) : 0;
    }
    void ReserveInstanceIDRanges() override {}
    void MakeObjectUnpersistent(int, int) override {}
    void Lock() override {}
    void Unlock() override {}
    void ListObjectsInFile(const char*, dynamic_array<int64_t>&, dynamic_array<int>&) override {}
    int InstanceIDFromPathAndLocalID(const char*, int64_t) override { return 0; }
};

// Installs the mapping manager for the lifetime of the scope. The previous one is fetched before
// the new one is set, and it is put back before m_Manager is destroyed, so the global pointer does
// not outlive its target.
class InstalledPersistentManager
{
public:
    InstalledPersistentManager() : m_Previous(GetIPersistentManager()) { SetIPersistentManager(&m_Manager); }
    ~InstalledPersistentManager() { SetIPersistentManager(m_Previous); }

private:
    FileMappingPersistentManager m_Manager;
    IPersistentManager* m_Previous;
};

// Records each visit in order and answers with the ID plus 1000, which makes a written-back
// reference easy to tell from an untouched one. Null stays 0.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        visits.emplace_back(instanceID, metaFlags);
        return instanceID == 0 ? 0 : instanceID + 1000;
    }
    std::vector<std::pair<int32_t, uint32_t>> visits;
};

// Holds one reference without flags of its own, one followed reference and a followed list. The
// vector at the end contains no reference, so it must cause no visit.
struct ReferenceHolder
{
    PPtr<Object> m_Plain;
    PPtr<Object> m_Followed;
    dynamic_array<PPtr<Object>> m_List{kMemDefault};
    Vector3f m_Position;

    static const char* GetTypeString() { return "ReferenceHolder"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TRANSFER(m_Plain);
        transfer.Transfer(m_Followed, "m_Followed", kMetaFollowReference);
        transfer.Transfer(m_List, "m_List", kMetaFollowReference);
        TRANSFER(m_Position);
    }
};

// No class of the table has this ID, so no class record sizes the object: its tree's offsets are
// taken relative to the instance size the test passes.
constexpr int kUnlistedClassID = 319;

// A minimal object with a number and a string, whose slots come from the same macros that engine
// classes can use. That lets the tests run the object-level functions on a known layout.
class SerialTestObject : public Object
{
public:
    static constexpr const char* kClassName = "SerialTestObject";
    SerialTestObject() : Object(kMemDefault, kCreateObjectFromNonMainThread) {}
    int GetClassIDVirtual() const override { return kUnlistedClassID; }

    int32_t m_Count = 0;
    LabelledString m_Label;

    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TRANSFER(m_Count);
        TRANSFER(m_Label);
    }
    ORLEN_DECLARE_TRANSFER_SLOTS;
};
ORLEN_IMPLEMENT_TRANSFER_SLOTS(SerialTestObject)
} // namespace

TEST(LinearTransfer, BaseFieldsComeFirstInEveryKind)
{
    DerivedRecord record;
    record.m_BaseValue = 7;
    record.m_Speed = 2.5f;
    // The base's 7 takes the first four bytes and the derived 2.5 the next four.
    EXPECT_EQ(WriteToVector(record), ByteBuilder(false).I32(7).F32(2.5f).Bytes());

    TypeTree tree;
    BuildTypeTreeOfValue(record, tree, 0);
    // The nodes are the root and the two fields. An extra node for the base would make four.
    ASSERT_EQ(tree.GetNodeCount(), 3u);
    EXPECT_STREQ(TypeTreeIterator(&tree, 1).Name(), "m_BaseValue");
    EXPECT_STREQ(TypeTreeIterator(&tree, 2).Name(), "m_Speed");
    // The tree's offset is the field's place in memory, measured from the start of the record, and
    // not its place in the stream.
    EXPECT_EQ(TypeTreeIterator(&tree, 2).ByteOffset(), static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(&record.m_Speed) - reinterpret_cast<const uint8_t*>(&record)));
}

TEST(LinearTransfer, StringOfFiveBytesOccupiesTwelveAndTheReaderEndsThere)
{
    LabelledString text("abcde");
    const std::vector<uint8_t> bytes = WriteToVector(text);
    // Four bytes of length, five characters and three bytes of padding up to the next multiple of
    // four make 12.
    EXPECT_EQ(bytes.size(), 12u);
    LabelledString back;
    EXPECT_EQ(ReadFromVector<LinearRead>(back, bytes), 12u);
    EXPECT_EQ(back, "abcde");
}

TEST(LinearTransfer, CurveOfThreeKeysEndsSixtyBytesLaterWithAnInvalidatedCache)
{
    AnimationCurve curve;
    for (int i = 0; i < 3; ++i)
        curve.AddKey(Keyframe(static_cast<float>(i), static_cast<float>(i * i)));
    const std::vector<uint8_t> bytes = WriteToVector(curve);
    ASSERT_EQ(bytes.size(), 60u);

    AnimationCurve back;
    // Both old keys have the value 5, so an answer taken from the old segment would be 5 and easy
    // to recognise.
    back.AddKey(Keyframe(0.0f, 5.0f));
    back.AddKey(Keyframe(10.0f, 5.0f));
    back.Evaluate(1.0f); // fills the cache with the old segment
    EXPECT_EQ(ReadFromVector<LinearRead>(back, bytes), 60u);
    // An infinite time marks the cache as holding no segment. The evaluation below must then use
    // the new keys, where time 2 has the value 2 * 2 = 4.
    EXPECT_TRUE(std::isinf(back.GetEvaluationCache().time));
    EXPECT_EQ(back.GetKeyCount(), 3);
    EXPECT_FLOAT_EQ(back.Evaluate(2.0f), 4.0f);
}

TEST(LinearTransfer, ReadsPastTheDataGiveZerosAndOneCorruptionMessage)
{
    DerivedRecord record;
    record.m_BaseValue = 7;
    record.m_Speed = 2.5f;
    std::vector<uint8_t> bytes = WriteToVector(record);
    // Six of eight bytes remain: the first field keeps all four of its bytes, and the second has
    // only two left.
    bytes.resize(6);
    LogCapture log;
    DerivedRecord back;
    // Starts non-zero, so that the zero expected below can only come from the read.
    back.m_Speed = 9;
    ReadFromVector<LinearRead>(back, bytes);
    EXPECT_EQ(back.m_BaseValue, 7);
    // The two bytes that remain are not used for a partial value; the whole float becomes zero.
    EXPECT_EQ(back.m_Speed, 0.0f);
    EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1);
    // Together with the count above, this shows that the corruption message is the only entry in
    // the log.
    EXPECT_EQ(log.Entries().size(), 1u);
}

struct FlagRecord
{
    bool m_Flag = false;

    static const char* GetTypeString() { return "FlagRecord"; }
    template<class Kind>
    void Transfer(Kind& transfer) { TRANSFER(m_Flag); }
};

TEST(LinearTransfer, StoredBoolBytesReadAsZeroOrOneInBothByteOrders)
{
    // A non-zero byte has to become exactly 1, including values such as 0x25 that are not the
    // usual form of true.
    const std::pair<uint8_t, int> cases[] = {{0x00, 0}, {0x01, 1}, {0x25, 1}, {0xFF, 1}};
    for (const auto& [stored, expected] : cases)
    {
        const std::vector<uint8_t> bytes = {stored, 0, 0, 0};
        FlagRecord native;
        FlagRecord swapped;
        ReadFromVector<LinearRead>(native, bytes);
        ReadFromVector<LinearReadSwapped>(swapped, bytes);
        // Read through an int: a bool holding another byte would compare as that byte.
        EXPECT_EQ(static_cast<int>(native.m_Flag), expected) << int(stored);
        EXPECT_EQ(static_cast<int>(swapped.m_Flag), expected) << int(stored);
    }
}

TEST(LinearTransfer, HugeOrNegativeStoredCountsAreRefusedBeforeAnythingIsAllocated)
{
    struct Row { const char* what; int32_t count; bool swapped; };
    // Eight bytes follow the count. Three words would need 12, one word too many, and 0x7FFFFFFF
    // words of four bytes would overflow a 32-bit byte size.
    const Row rows[] = {{"huge", 0x7FFFFFFF, false}, {"negative", -5, false}, {"one too many", 3, false},
                        {"huge swapped", 0x7FFFFFF0, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const std::vector<uint8_t> bytes = ByteBuilder(row.swapped).I32(row.count).U32(1).U32(2).Bytes();
        {
            LogCapture log;
            dynamic_array<uint32_t> words(kMemDefault);
            if (row.swapped)
                ReadFromVector<LinearReadSwapped>(words, bytes);
            else
                ReadFromVector<LinearRead>(words, bytes);
            EXPECT_TRUE(words.empty());
            // A capacity of zero shows that the count was refused before the array asked for
            // memory, and not shrunk afterwards.
            EXPECT_EQ(words.capacity(), 0u);
            EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1);
        }
        {
            LogCapture log;
            LabelledString text("keep");
            // A count of 3 would be valid here because four characters follow, so that row uses 9
            // to stay beyond the data.
            const std::vector<uint8_t> stringBytes = ByteBuilder(row.swapped).I32(row.count == 3 ? 9 : row.count).Text("abcd").Bytes();
            if (row.swapped)
                ReadFromVector<LinearReadSwapped>(text, stringBytes);
            else
                ReadFromVector<LinearRead>(text, stringBytes);
            EXPECT_TRUE(text.empty());
            EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1);
        }
        {
            LogCapture log;
            AnimationCurve curve;
            // Read in native order for each row. The swapped row's count 0x7FFFFFF0 then appears
            // as 0xF0FFFF7F, which is negative and refused as well.
            ReadFromVector<LinearRead>(curve, bytes);
            EXPECT_EQ(curve.GetKeyCount(), 0);
            EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1);
        }
    }
}

TEST(LinearTransfer, ArrayWithoutStorageTakesTheTransfersMemoryLabel)
{
    const std::vector<uint8_t> bytes = ByteBuilder(false).I32(2).U32(5).U32(6).Bytes();
    dynamic_array<uint32_t> words(kMemDefault);
    // The array was made with kMemDefault but owns no storage yet, so it takes the label passed
    // here before it allocates room for its two words.
    LoadValueFromMemory<LinearRead>(words, bytes.data(), bytes.size(), 0, kMemSerialization);
    EXPECT_EQ(words.get_label(), kMemSerialization);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1], 6u);
}

TEST(LinearTransfer, GradientWithMoreThanEightKeysIsClampedOnRead)
{
    GradientNEW gradient;
    // Both counts lie above the limit of eight, one far beyond it and one just past it.
    gradient.m_NumColorKeys = 200;
    gradient.m_NumAlphaKeys = 9;
    std::vector<uint8_t> bytes = WriteToVector(gradient);
    GradientNEW back;
    ReadFromVector<LinearRead>(back, bytes);
    EXPECT_EQ(back.m_NumColorKeys, 8);
    EXPECT_EQ(back.m_NumAlphaKeys, 8);

    GradientNEW swapped;
    TypeTree tree;
    BuildTypeTreeOfValue(gradient, tree, 0);
    // Counts are single bytes: the stream is the same in both orders except the times.
    ReadFromVector<LinearReadSwapped>(swapped, bytes);
    EXPECT_EQ(swapped.m_NumColorKeys, 8);
}

TEST(LinearTransfer, GradientWithOneColourKeyIsRepairedOnRead)
{
    GradientNEW gradient;
    gradient.m_Keys[0] = ColorRGBA32(10, 20, 30, 40);
    // The alpha of 99 differs from the first key's 40, so the result shows which channels the
    // repair copies.
    gradient.m_Keys[1] = ColorRGBA32(1, 2, 3, 99);
    gradient.m_NumColorKeys = 1;
    GradientNEW back;
    ReadFromVector<LinearRead>(back, WriteToVector(gradient));
    EXPECT_EQ(back.m_NumColorKeys, 2);
    // The second key takes red, green and blue from the first but keeps its own alpha, because the
    // alpha keys use the same array.
    EXPECT_EQ(back.m_Keys[1], ColorRGBA32(10, 20, 30, 99));
    // The added key sits at 65535, the largest 16-bit time, so the single colour spans the
    // gradient.
    EXPECT_EQ(back.m_ColorTimes[1], 65535);
    EXPECT_EQ(back.m_NumAlphaKeys, 2);
}

TEST(LinearTransfer, TypelessBlocksAlignOnBothSidesAndNullDestinationsSkip)
{
    dynamic_array<uint8_t> bytes(kMemDefault);
    {
        MemoryCacheWriter writer(bytes);
        LinearWrite transfer;
        transfer.GetCursor().InitWrite(writer);
        const uint8_t data[5] = {1, 2, 3, 4, 5};
        // The stream is 20 bytes long: size 5 in bytes 0 to 3, data in 4 to 8, padding up to 12,
        // size 0 in 12 to 15 and the tail in 16 to 19.
        transfer.WriteTypelessDataSize(5);
        transfer.WriteTypelessData(5, data);
        transfer.WriteTypelessDataSize(0);
        // An empty block adds neither data nor padding, and its null pointer is accepted.
        transfer.WriteTypelessData(0, nullptr);
        uint32_t tail = 0xCAFEF00Du;
        transfer.Transfer(tail);
        ASSERT_TRUE(transfer.GetCursor().EndWrite());
    }
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()),
              ByteBuilder(false).U32(5).U8(1).U8(2).U8(3).U8(4).U8(5).Pad().U32(0).U32(0xCAFEF00Du).Bytes());

    MemoryCacheReader reader(bytes);
    LinearRead transfer;
    transfer.GetCursor().InitRead(reader, 0, bytes.size());
    uint32_t count = 0;
    transfer.ReadTypelessDataSize(count);
    // With a null destination the read still has to pass the five bytes and their padding, from 4
    // to 12. Otherwise the next size would be taken from the wrong place.
    transfer.ReadTypelessData(count, nullptr);
    transfer.ReadTypelessDataSize(count);
    transfer.ReadTypelessData(count, nullptr);
    uint32_t tail = 0;
    transfer.Transfer(tail);
    // The tail reads correctly only if both blocks were passed at their exact length.
    EXPECT_EQ(tail, 0xCAFEF00Du);
    EXPECT_EQ(transfer.GetCursor().EndRead(), bytes.size());
}

TEST(LinearTransfer, ReferencesWithTheFileOptionAreMappedBothWays)
{
    InstalledPersistentManager manager;
    PPtr<Object> reference(24);
    const std::vector<uint8_t> bytes = WriteToVector(reference, kTransferFileLocalReferences);
    // ID 24 is stored as file 0 and path 24 * 10 = 240, the path ID following the file ID without
    // padding.
    EXPECT_EQ(bytes, ByteBuilder(false).I32(0).I64(240).Bytes());
    PPtr<Object> back;
    ReadFromVector<LinearRead>(back, bytes, kTransferFileLocalReferences);
    EXPECT_EQ(back.GetInstanceID(), 24);
    PPtr<Object> swapped;
    ReadFromVector<LinearReadSwapped>(swapped, ByteBuilder(true).I32(0).I64(240).Bytes(), kTransferFileLocalReferences);
    EXPECT_EQ(swapped.GetInstanceID(), 24);

    PPtr<Object> null;
    EXPECT_EQ(WriteToVector(null, kTransferFileLocalReferences), ByteBuilder(false).I32(0).I64(0).Bytes());
    // Starts at 5, so that reading a null reference must overwrite the old ID.
    PPtr<Object> nullBack(5);
    ReadFromVector<LinearRead>(nullBack, ByteBuilder(false).I32(0).I64(0).Bytes(), kTransferFileLocalReferences);
    EXPECT_EQ(nullBack.GetInstanceID(), 0);

    PPtr<Object> unmapped(77);
    ReadFromVector<LinearRead>(unmapped, ByteBuilder(false).I32(-12).I64(99).Bytes(), 0);
    EXPECT_EQ(unmapped.GetInstanceID(), -12) << "without the option the file ID is the instance ID";
}

// The remap passes every reference to the functor with the flags of its own field joined to those
// of the enclosing ones, and stores the functor's answer back. The expected list also fixes the
// order, which is that of the fields in Transfer.
TEST(IdRemapTest, EveryReferenceIsVisitedWithAccumulatedFlagsAndWrittenBack)
{
    ReferenceHolder holder;
    holder.m_Plain = PPtr<Object>(2);
    holder.m_Followed = PPtr<Object>(4);
    holder.m_List.push_back(PPtr<Object>(6));
    holder.m_List.push_back(PPtr<Object>(0));

    RecordingFunctor functor;
    IdRemap remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    remap.PushMetaFlags(0x2); // an enclosing field's flags reach every reference below it
    SerializeTraits<ReferenceHolder>::Transfer(holder, remap);
    remap.PopMetaFlags();
    // Each field must have removed its own flags again, so one pop empties the stack.
    EXPECT_EQ(remap.GetCurrentMetaFlags(), 0u);

    // The enclosing 0x2 joined with the followed reference's 0x40 gives 0x42. The plain reference
    // has only the enclosing flag, and the null element is visited as well.
    const std::vector<std::pair<int32_t, uint32_t>> expected = {{2, 0x2}, {4, 0x42}, {6, 0x42}, {0, 0x42}};
    EXPECT_EQ(functor.visits, expected);
    EXPECT_EQ(holder.m_Plain.GetInstanceID(), 1002);
    EXPECT_EQ(holder.m_Followed.GetInstanceID(), 1004);
    EXPECT_EQ(holder.m_List[0].GetInstanceID(), 1006);
    EXPECT_EQ(holder.m_List[1].GetInstanceID(), 0);
}

TEST(IdRemapTest, WithoutWriteBackTheReferencesStayUnchanged)
{
    ReferenceHolder holder;
    holder.m_Plain = PPtr<Object>(2);
    RecordingFunctor functor;
    IdRemap remap(0, false);
    remap.SetGenerateIDFunctor(&functor);
    SerializeTraits<ReferenceHolder>::Transfer(holder, remap);
    // The two single references are visited even though one is null. The empty list adds nothing.
    EXPECT_EQ(functor.visits.size(), 2u);
    EXPECT_EQ(holder.m_Plain.GetInstanceID(), 2);
}

TEST(ObjectSerializationTest, ObjectRoundTripsThroughBytesAndItsTreeIsRootedAtBase)
{
    SerialTestObject source;
    source.m_Count = 3;
    source.m_Label = "xyz";
    dynamic_array<uint8_t> bytes(kMemDefault);
    LogCapture log;
    SaveObjectToBytes(source, bytes, 0);
    // The stream is the number 3, the length 3, the characters xyz and one byte of padding, 12
    // bytes in all.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), ByteBuilder(false).I32(3).I32(3).Text("xyz").Pad().Bytes());

    SerialTestObject destination;
    LoadObjectFromBytes(destination, bytes, 0);
    EXPECT_EQ(destination.m_Count, 3);
    EXPECT_EQ(destination.m_Label, "xyz");
    EXPECT_TRUE(log.Entries().empty());

    TypeTree tree;
    // The size has to be passed because no class record supplies one for this class ID.
    BuildTypeTreeOfObject(source, tree, 0, sizeof(SerialTestObject));
    EXPECT_STREQ(tree.Root().Name(), "Base");
    EXPECT_STREQ(tree.Root().Type(), "SerialTestObject");
    EXPECT_EQ(tree.Root().ByteOffset(), 0u);
    EXPECT_EQ(TypeTreeIterator(&tree, 1).ByteOffset(), static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(&source.m_Count) - reinterpret_cast<const uint8_t*>(&source)));
}

TEST(ObjectSerializationTest, ShortBytesAreReportedAsAReadError)
{
    SerialTestObject source;
    source.m_Label = "abcdefgh";
    dynamic_array<uint8_t> bytes(kMemDefault);
    SaveObjectToBytes(source, bytes, 0);
    // The full stream is 16 bytes: the number, the label's length and eight characters. Cutting it
    // to six leaves the number whole and only half of the length.
    bytes.resize_uninitialized(6);
    // Created after the save, so that the entries checked below come from the load alone.
    LogCapture log;
    SerialTestObject destination;
    LoadObjectFromBytes(destination, bytes, 0);
    EXPECT_TRUE(log.Contains("Error while reading serialized data."));
    // The cut length reads as zero, so the label comes out empty and not half filled.
    EXPECT_TRUE(destination.m_Label.empty());
}

TEST(ObjectSerializationTest, ObjectWithoutFieldsWritesAnEmptyArray)
{
    class Fieldless : public Object
    {
    public:
        Fieldless() : Object(kMemDefault, kCreateObjectFromNonMainThread) {}
    } object;
    dynamic_array<uint8_t> bytes(kMemDefault);
    // A byte left from earlier use shows that saving replaces the content instead of appending to
    // it.
    bytes.push_back(1);
    LogCapture log;
    SaveObjectToBytes(object, bytes, 0);
    EXPECT_TRUE(bytes.empty());
    // Nothing written means position 0 and size 0, which the save must accept as a match.
    EXPECT_TRUE(log.Entries().empty());
}
