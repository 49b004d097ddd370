/*
 * Pins down how game objects, components and behaviours are stored: the field tree, the exact
 * bytes, and what the reads make of good and damaged data. Most tests start from the object made
 * by MakeHero or from bytes put together with ByteBuilder. The linear reads take the fields in a
 * fixed order, in native or swapped byte order, while ReadStoredObject goes by a stored tree and
 * so copes with layouts that differ. References are stored as instance IDs and resolve to live
 * objects, so the source must exist while its data is read. Objects made outside the builder are
 * kept in a list and destroyed in TearDown.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/Tests/SceneTestFixture.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Transfer/CorruptedStreamMessage.h"

namespace
{
class GameObjectStoredFormTest : public SceneTest
{
protected:
    static void SetUpTestSuite()
    {
        SceneTest::SetUpTestSuite();
        RegisterMatchingReadTables();
    }
    // Loose objects go first, while the builder's scene still exists: the builder is a member and
    // is destroyed after TearDown has returned.
    void TearDown() override
    {
        for (Object* object : m_Loose)
            DestroyObject(object);
        SceneTest::TearDown();
    }

    // Objects the builder does not know, destroyed at the end of the test.
    template<class T>
    T& MakeLoose(int classID)
    {
        // The cast is unchecked, so T has to fit classID. From here on the list owns the object. A
        // test must not destroy it or leave it attached to a builder object, or it would be
        // destroyed twice.
        T* object = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Loose.push_back(object);
        return *object;
    }
    GameObject& NewGameObject() { return MakeLoose<GameObject>(GameObject::kClassID); }
    Component& NewComponent() { return MakeLoose<Component>(Component::kClassID); }

    // "Heroic": a transform and a plain component, layer 5, tag 3, active.
    GameObject& MakeHero()
    {
        GameObject& hero = m_Builder.Create("Heroic");
        hero.AttachComponent(NewDetachedComponent());
        hero.SetLayer(5);
        hero.SetTagInternal(3);
        return hero;
    }
    Component& NewDetachedComponent()
    {
        // Owned by the builder's game object once attached.
        return *static_cast<Component*>(CreateObjectOfClass(Component::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }

    // Writes by hand the bytes a hero must produce. First comes the component count, then 16 bytes
    // per component: class ID, instance ID and a 64-bit zero. Layer, name length, name, tag and
    // active flag follow, and Pad fills up to the next multiple of four. The list takes 4 + 32 =
    // 36 bytes and the layer and name length bring it to 44. The name ends at 50, padded to 52,
    // the tag at 56 and the flag at 60.
    static std::vector<uint8_t> HeroStream(const GameObject& hero, bool swapped)
    {
        ByteBuilder bytes(swapped);
        bytes.I32(2);
        for (int i = 0; i < 2; ++i)
            bytes.I32(hero.GetComponentClassIDAt(i)).I32(hero.GetComponentAt(i)->GetInstanceID()).I64(0);
        bytes.U32(5).I32(6).Text("Heroic").Pad().U16(3).Pad().U8(1).Pad();
        return bytes.Bytes();
    }

    // Compares component pointers, not contents, because a stored reference must resolve to the
    // very same live object. A failed count assertion leaves this helper alone; the calling test
    // goes on.
    static void ExpectSameStoredState(const GameObject& read, const GameObject& source)
    {
        ASSERT_EQ(read.GetComponentCount(), source.GetComponentCount());
        for (int i = 0; i < source.GetComponentCount(); ++i)
        {
            EXPECT_EQ(read.GetComponentClassIDAt(i), source.GetComponentClassIDAt(i)) << i;
            EXPECT_EQ(read.GetComponentAt(i), source.GetComponentAt(i)) << i;
        }
        EXPECT_EQ(read.GetLayer(), source.GetLayer());
        EXPECT_STREQ(read.GetName(), source.GetName());
        EXPECT_EQ(read.GetTag(), source.GetTag());
        EXPECT_EQ(read.IsSelfActive(), source.IsSelfActive());
    }

    SceneBuilder m_Builder;
    std::vector<Object*> m_Loose;
};
} // namespace

TEST_F(GameObjectStoredFormTest, TypeTreeFollowsVersion4FieldOrder)
{
    GameObject& hero = MakeHero();
    // Each row gives depth, field name, type, byte size, flags and version. A size of -1 marks
    // data of variable length, and a fixed size is the sum of its parts: the pair has 4 + 12 = 16
    // bytes.
    const std::vector<std::string> expected = {
        "0 Base GameObject -1 0x8000 v4",
        "1 m_Component vector -1 0x10041 v1",
        "2 Array Array -1 0x10041 v1 array",
        "3 size int 4 0x10041 v1",
        "3 data pair 16 0x10041 v1",
        "4 first int 4 0x10041 v1",
        "4 second PPtr<Component> 12 0x10041 v1",
        "5 m_FileID int 4 0x10041 v1",
        "5 m_PathID SInt64 8 0x10041 v1",
        "1 m_Layer unsigned int 4 0x0 v1",
        "1 m_Name string -1 0x8000 v1",
        "2 Array Array -1 0x4001 v1 array",
        "3 size int 4 0x1 v1",
        "3 data char 1 0x1 v1",
        "1 m_Tag UInt16 2 0x4000 v1",
        "1 m_IsActive bool 1 0x4000 v1",
    };
    EXPECT_EQ(DescribeObjectTree(hero), expected);

    // An in-memory copy leaves the component list out.
    const std::vector<std::string> copied(expected.begin() + 9, expected.end());
    // Skipping nine rows drops the root and the eight rows from m_Component to m_PathID, so the
    // remaining seven start at m_Layer. The root is compared separately, which makes eight rows in
    // all.
    std::vector<std::string> withoutList = DescribeObjectTree(hero, kTransferInMemoryCopy);
    ASSERT_EQ(withoutList.size(), copied.size() + 1);
    EXPECT_EQ(withoutList[0], "0 Base GameObject -1 0x8000 v4");
    EXPECT_EQ(std::vector<std::string>(withoutList.begin() + 1, withoutList.end()), copied);
}

TEST_F(GameObjectStoredFormTest, ComponentTypeTreeIsGameObjectReference)
{
    GameObject& hero = MakeHero();
    const std::vector<std::string> expected = {
        "0 Base Component 12 0x0 v1",
        "1 m_GameObject PPtr<GameObject> 12 0x10041 v1",
        "2 m_FileID int 4 0x10041 v1",
        "2 m_PathID SInt64 8 0x10041 v1",
    };
    // The reference takes 4 + 8 = 12 bytes and is all that a plain component stores. For an
    // in-memory copy it is left out as well, so the root's size falls to 0.
    EXPECT_EQ(DescribeObjectTree(*hero.GetComponentAt(1)), expected);
    EXPECT_EQ(DescribeObjectTree(*hero.GetComponentAt(1), kTransferInMemoryCopy),
              std::vector<std::string>{"0 Base Component 0 0x0 v1"});
}

TEST_F(GameObjectStoredFormTest, LinearStreamMatchesGoldenBytesInBothByteOrders)
{
    GameObject& hero = MakeHero();
    EXPECT_EQ(WriteObjectStream(hero), HeroStream(hero, false));

    GameObject& native = NewGameObject();
    // The read returns the position where it stopped. Equality with the stream's size shows that
    // it consumed everything, including the padding after the last flag.
    EXPECT_EQ(ReadObjectStream<LinearRead>(native, HeroStream(hero, false)), HeroStream(hero, false).size());
    ExpectSameStoredState(native, hero);

    GameObject& swapped = NewGameObject();
    EXPECT_EQ(ReadObjectStream<LinearReadSwapped>(swapped, HeroStream(hero, true)), HeroStream(hero, true).size());
    ExpectSameStoredState(swapped, hero);
    // Reading does not touch the components: they still belong to the source.
    EXPECT_EQ(hero.GetComponentAt(1)->GetGameObjectPtr(), &hero);
}

TEST_F(GameObjectStoredFormTest, InMemoryCopyStreamLeavesTheComponentListOut)
{
    GameObject& hero = MakeHero();
    ByteBuilder expected(false);
    expected.U32(5).I32(6).Text("Heroic").Pad().U16(3).Pad().U8(1).Pad();
    EXPECT_EQ(WriteObjectStream(hero, kTransferInMemoryCopy), expected.Bytes());

    GameObject& copy = NewGameObject();
    // A linear stream carries no field names, so reader and writer must agree on the flags.
    // Without the copy flag here, the layer value 5 would be taken for a component count.
    ReadObjectStream<LinearRead>(copy, expected.Bytes(), kTransferInMemoryCopy);
    EXPECT_EQ(copy.GetComponentCount(), 0);
    EXPECT_STREQ(copy.GetName(), "Heroic");
    EXPECT_TRUE(copy.IsSelfActive());
}

TEST_F(GameObjectStoredFormTest, ComponentStreamIsItsGameObjectReferenceInBothByteOrders)
{
    GameObject& hero = MakeHero();
    Component& component = *hero.GetComponentAt(1);
    for (bool swapped : {false, true})
    {
        ByteBuilder bytes(swapped);
        bytes.I32(hero.GetInstanceID()).I64(0);
        // The writer is compared in native order only; the swapped bytes serve as input for the
        // swapped read.
        if (!swapped)
        {
            EXPECT_EQ(WriteObjectStream(component), bytes.Bytes());
        }

        Component& read = NewComponent();
        const uint64_t end = swapped ? ReadObjectStream<LinearReadSwapped>(read, bytes.Bytes())
                                     : ReadObjectStream<LinearRead>(read, bytes.Bytes());
        // A 4-byte and an 8-byte field make 12 bytes in either byte order.
        EXPECT_EQ(end, 12u);
        EXPECT_EQ(read.GetGameObjectPtr(), &hero) << swapped;
    }
    EXPECT_TRUE(WriteObjectStream(component, kTransferInMemoryCopy).empty());
}

TEST_F(GameObjectStoredFormTest, MatchingReadRoundTripResolvesComponentsAndGameObject)
{
    GameObject& hero = MakeHero();
    const StoredObject stored = StoreObject(hero);
    GameObject& read = NewGameObject();
    LogCapture log;
    // The end position is checked as an upper bound here, while the linear reads must stop exactly
    // at the end of the data.
    EXPECT_LE(ReadStoredObject(read, stored.tree, stored.bytes), stored.bytes.size());
    ExpectSameStoredState(read, hero);

    const StoredObject storedComponent = StoreObject(*hero.GetComponentAt(1));
    Component& component = NewComponent();
    ReadStoredObject(component, storedComponent.tree, storedComponent.bytes);
    EXPECT_EQ(component.GetGameObjectPtr(), &hero);
    // The capture covers both reads, so neither the game object nor the component may report
    // anything.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GameObjectStoredFormTest, MatchingReadKeepsFieldsMissingFromTheData)
{
    GameObject& hero = MakeHero();
    // A layout written as an in-memory copy has no component list.
    const StoredObject stored = StoreObject(hero, kTransferInMemoryCopy);
    GameObject& read = NewGameObject();
    Component& kept = NewComponent();
    // The entry is in place before the read. The stored tree has no component list, so the read
    // must leave this one as it is instead of emptying it, while the name, which is in the tree,
    // is replaced.
    read.GetComponentEntriesInternal().push_back(ComponentEntry{Component::kClassID, &kept});
    ReadStoredObject(read, stored.tree, stored.bytes);
    ASSERT_EQ(read.GetComponentCount(), 1);
    EXPECT_EQ(read.GetComponentAt(0), &kept);
    EXPECT_STREQ(read.GetName(), "Heroic");

    const StoredObject storedComponent = StoreObject(*hero.GetComponentAt(1), kTransferInMemoryCopy);
    // Sets a reference that the read could wrongly clear. The component's tree consists of a bare
    // root, so the reference has to survive.
    kept.SetGameObjectInternal(&read);
    ReadStoredObject(kept, storedComponent.tree, storedComponent.bytes);
    EXPECT_EQ(kept.GetGameObjectPtr(), &read);
}

TEST_F(GameObjectStoredFormTest, StoredVersion3PersistentGameObjectReadsAsActive)
{
    // The object is stored inactive, so a true result can come only from the read itself. That
    // needs both a stored version below 4 and a persistent target: {3, true} gives active, while
    // {4, true} and {3, false} keep the stored flag.
    const struct
    {
        int16_t storedVersion;
        bool persistent;
        bool expectActive;
    } rows[] = {
        {3, true, true}, {2, true, true}, {3, false, false}, {4, true, false}, {4, false, false},
    };
    GameObject& prefab = m_Builder.Create("Prefab", nullptr, false);
    for (const auto& row : rows)
    {
        StoredObject stored = StoreObject(prefab);
        // Changes the version in the stored tree's root and nothing else; the bytes are the same
        // for each row.
        stored.tree.NodeAt(0).version = row.storedVersion;
        GameObject& read = NewGameObject();
        // The read looks at persistence to decide the flag, so it has to be set beforehand.
        read.SetIsPersistent(row.persistent);
        ReadStoredObject(read, stored.tree, stored.bytes);
        EXPECT_EQ(read.IsSelfActive(), row.expectActive) << row.storedVersion << " " << row.persistent;
        read.SetIsPersistent(false);

        // The linear reads know no versions: the stored flag stands.
        GameObject& linear = NewGameObject();
        linear.SetIsPersistent(row.persistent);
        ReadObjectStream<LinearRead>(linear, stored.bytes);
        EXPECT_FALSE(linear.IsSelfActive());
        linear.SetIsPersistent(false);
    }
}

TEST_F(GameObjectStoredFormTest, StoredComponentClassIDOutsideTheClassTableIsRefused)
{
    // kClassIDCount is the first value past the end of the table and 5000 lies further out. The
    // two negative values catch a check that tests the upper bound alone.
    for (int32_t badClassID : {kClassIDCount, 5000, -1, INT32_MIN})
    {
        Component& first = NewComponent();
        Component& second = NewComponent();
        ByteBuilder bytes(false);
        // The bad class ID comes with a reference to a live component, so the entry is refused for
        // its class ID and not for an unresolved reference. The valid entry behind it must still
        // be read correctly and moves up to index 0.
        bytes.I32(2).I32(badClassID).I32(first.GetInstanceID()).I64(0);
        bytes.I32(Component::kClassID).I32(second.GetInstanceID()).I64(0);
        // A name length of 0 is followed directly by the tag, since there are no characters to
        // store or pad.
        bytes.U32(0).I32(0).U16(0).Pad().U8(1).Pad();

        GameObject& read = NewGameObject();
        LogCapture log;
        ReadObjectStream<LinearRead>(read, bytes.Bytes());
        ASSERT_EQ(read.GetComponentCount(), 1) << badClassID;
        EXPECT_EQ(read.GetComponentClassIDAt(0), Component::kClassID);
        EXPECT_EQ(read.GetComponentAt(0), &second);
        ASSERT_EQ(log.Entries().size(), 1u) << badClassID;
        EXPECT_EQ(log.Entries()[0].message,
                  "Component entry with class ID " + std::to_string(badClassID) + " is outside the class table. Removing it!");
        EXPECT_EQ(log.Entries()[0].mode, kLogModeError);
        EXPECT_EQ(log.Entries()[0].instanceID, read.GetInstanceID());
    }
}

TEST_F(GameObjectStoredFormTest, StoredClassIDOfAnotherClassGivesWayToTheComponentsOwn)
{
    // A file may name a plain component a transform: the transform query casts by the record.
    for (int32_t storedClassID : {int32_t{Transform::kClassID}, int32_t{kClassRectTransform}, int32_t{GameObject::kClassID}})
    {
        Component& component = NewComponent();
        ByteBuilder bytes(false);
        bytes.I32(1).I32(storedClassID).I32(component.GetInstanceID()).I64(0);
        bytes.U32(0).I32(0).U16(0).Pad().U8(1).Pad();

        GameObject& read = NewGameObject();
        LogCapture log;
        ReadObjectStream<LinearRead>(read, bytes.Bytes());
        ASSERT_EQ(read.GetComponentCount(), 1) << storedClassID;
        EXPECT_EQ(read.GetComponentAt(0), &component) << storedClassID;
        // The class of the resolved component replaces the stored one, so a stored 4 does not turn
        // a plain component into a transform. Both lookups below therefore find nothing, and the
        // correction is made without a message.
        EXPECT_EQ(read.GetComponentClassIDAt(0), Component::kClassID) << storedClassID;
        EXPECT_EQ(read.GetTransformComponent(), nullptr) << storedClassID;
        EXPECT_EQ(read.FindComponentDerivedFrom(Transform::kClassID), nullptr) << storedClassID;
        EXPECT_TRUE(log.Entries().empty()) << storedClassID;
    }
}

TEST_F(GameObjectStoredFormTest, MatchingReadRefusesComponentClassIDOutsideTheClassTable)
{
    GameObject& hero = MakeHero();
    StoredObject stored = StoreObject(hero);
    // The second entry's class ID lies 4 (count) + 16 (first entry) bytes in.
    const int32_t bad = 4096;
    std::memcpy(stored.bytes.data() + 20, &bad, sizeof(bad));
    GameObject& read = NewGameObject();
    LogCapture log;
    // The range check applies to this read as well as to the linear one: the first entry survives,
    // and the second is dropped with the same message.
    ReadStoredObject(read, stored.tree, stored.bytes);
    ASSERT_EQ(read.GetComponentCount(), 1);
    EXPECT_EQ(read.GetComponentAt(0), hero.GetComponentAt(0));
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>{"Component entry with class ID 4096 is outside the class table. Removing it!"});
}

TEST_F(GameObjectStoredFormTest, HugeStoredComponentCountIsRefusedBeforeAllocation)
{
    // Each count is far beyond the single entry that follows. At 16 bytes per entry, 0x10000000
    // entries need 0x100000000 bytes, a size that becomes 0 when cut to 32 bits, so a check on the
    // truncated product would let it pass. A negative count must be refused too.
    for (int32_t count : {0x7FFFFFFF, 0x10000000, -5})
    {
        ByteBuilder bytes(false);
        bytes.I32(count).I32(Component::kClassID).I32(0).I64(0);
        GameObject& read = NewGameObject();
        Component& kept = NewComponent();
        // An entry from before the read shows what happens to the old list: after the refusal it
        // is empty, not left as it was.
        read.GetComponentEntriesInternal().push_back(ComponentEntry{Component::kClassID, &kept});
        LogCapture log;
        dynamic_array<uint8_t> data(kMemDefault);
        data.assign(bytes.Bytes().data(), bytes.Bytes().data() + bytes.Bytes().size());
        LoadObjectFromBytes(read, data, 0);
        EXPECT_EQ(read.GetComponentCount(), 0) << count;
        // One message names the damaged stream and a second reports the failed load, each exactly
        // once.
        EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1) << count;
        EXPECT_EQ(log.Count("Error while reading serialized data."), 1) << count;
    }

    // The type-tolerant read checks the stored count against the stored layout.
    GameObject& hero = MakeHero();
    StoredObject stored = StoreObject(hero);
    // 0x40000000 entries of 16 bytes are 0x400000000 bytes, which is also 0 in the low 32 bits.
    // The value overwrites the first four bytes of the data, where the count is stored.
    const int32_t huge = 0x40000000;
    std::memcpy(stored.bytes.data(), &huge, sizeof(huge));
    GameObject& read = NewGameObject();
    LogCapture log;
    ReadStoredObject(read, stored.tree, stored.bytes);
    EXPECT_EQ(read.GetComponentCount(), 0);
    EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1);
}

TEST_F(GameObjectStoredFormTest, StoredReferenceToNothingLeavesNullEntryForTheConsistencyCheck)
{
    ByteBuilder bytes(false);
    // The instance ID belongs to no object the test creates, so the reference resolves to null.
    // The entry stays with its class ID, and CheckConsistency can still name the class when it
    // removes the entry.
    bytes.I32(1).I32(Component::kClassID).I32(0x7FFFFF00).I64(0);
    bytes.U32(0).I32(0).U16(0).Pad().U8(0).Pad();
    GameObject& read = NewGameObject();
    ReadObjectStream<LinearRead>(read, bytes.Bytes());
    ASSERT_EQ(read.GetComponentCount(), 1);
    EXPECT_EQ(read.GetComponentClassIDAt(0), Component::kClassID);
    EXPECT_EQ(read.GetComponentAt(0), nullptr);
}

TEST_F(GameObjectStoredFormTest, StoredLayerOutsideRangeBecomesLayerZero)
{
    ByteBuilder bytes(false);
    // 40 is above the highest layer, 31. The four letters of the name end on a multiple of four,
    // so no padding is needed before the tag.
    bytes.I32(0).U32(40).I32(4).Text("Deep").U16(0).Pad().U8(0).Pad();
    GameObject& read = NewGameObject();
    LogCapture log;
    ReadObjectStream<LinearRead>(read, bytes.Bytes());
    EXPECT_EQ(read.GetLayer(), 0u);
    EXPECT_STREQ(read.GetName(), "Deep");
    // The layer precedes the name in the stream, yet the message quotes the name just read. The
    // range check must therefore come after the name has been read.
    EXPECT_EQ(log.Messages(),
              std::vector<std::string>{"Stored layer 40 of game object 'Deep' is out of range [0...31]. Using layer 0."});
}

TEST_F(GameObjectStoredFormTest, RemapVisitsEveryComponentAndTheGameObjectLinkWithTheirMetaFlags)
{
    GameObject& hero = MakeHero();
    Component& replacement = NewComponent();
    GameObject& otherOwner = NewGameObject();
    Transform* transform = hero.GetTransformComponent();
    Component* component = hero.GetComponentAt(1);

    RecordingRemapFunctor visitOnly;
    // With false as the last argument the functor is shown each reference, in list order and with
    // its flags, but the list keeps its pointers.
    RemapObject(hero, visitOnly, false);
    const std::vector<RecordingRemapFunctor::Visit> expected = {{transform->GetInstanceID(), 0x10041},
                                                                {component->GetInstanceID(), 0x10041}};
    EXPECT_EQ(visitOnly.visits, expected);
    EXPECT_EQ(hero.GetComponentAt(1), component);

    RecordingRemapFunctor remap;
    // The mapping goes from old to new instance ID. The transform's ID is not in it, so that entry
    // stays as it is while the second one is replaced.
    remap.mapping = {{component->GetInstanceID(), replacement.GetInstanceID()}};
    RemapObject(hero, remap, true);
    EXPECT_EQ(hero.GetComponentAt(0), transform);
    EXPECT_EQ(hero.GetComponentAt(1), &replacement);
    EXPECT_EQ(hero.GetComponentClassIDAt(1), Component::kClassID);
    // Put the list back so the builder destroys its own component.
    hero.GetComponentEntriesInternal()[1].component = component;

    RecordingRemapFunctor link;
    link.mapping = {{hero.GetInstanceID(), otherOwner.GetInstanceID()}};
    RemapObject(*component, link, true);
    EXPECT_EQ(link.visits, (std::vector<RecordingRemapFunctor::Visit>{{hero.GetInstanceID(), 0x10041}}));
    EXPECT_EQ(component->GetGameObjectPtr(), &otherOwner);
    // Puts back the link to the hero, which still lists this component. The other owner is a loose
    // object and is destroyed before the builder's scene.
    component->SetGameObjectInternal(&hero);

    RecordingRemapFunctor copy;
    // An in-memory copy leaves out both the component list and the game object link, so neither
    // object has a reference to show.
    RemapObject(hero, copy, true, kTransferInMemoryCopy);
    RemapObject(*component, copy, true, kTransferInMemoryCopy);
    EXPECT_TRUE(copy.visits.empty());
}

TEST_F(GameObjectStoredFormTest, BehaviourStoresItsEnabledByteAlignedAfterTheComponentFields)
{
    GameObject& hero = MakeHero();
    // Camera (20) is a concrete behaviour; it has no stored fields of its own yet.
    Behaviour& camera = *static_cast<Behaviour*>(CreateObjectOfClass(20, 0, kMemBaseObject, kCreateObjectDefault));
    // Attaching hands the camera over to the hero, which belongs to the builder, so it is not
    // added to the loose objects.
    hero.AttachComponent(camera);
    camera.SetEnabled(false);

    // The root's 13 bytes are the 12-byte reference plus one byte for the flag. The padding behind
    // the flag does not count towards this size, though the stream does contain it.
    EXPECT_EQ(DescribeObjectTree(camera), (std::vector<std::string>{
        "0 Base Camera 13 0x8000 v1",
        "1 m_GameObject PPtr<GameObject> 12 0x10041 v1",
        "2 m_FileID int 4 0x10041 v1",
        "2 m_PathID SInt64 8 0x10041 v1",
        "1 m_Enabled UInt8 1 0x4101 v1",
    }));

    for (bool swapped : {false, true})
    {
        ByteBuilder bytes(swapped);
        bytes.I32(hero.GetInstanceID()).I64(0);
        std::vector<uint8_t> expected = bytes.Bytes();
        // One zero byte for the disabled flag and three bytes of padding bring the stream from 12
        // to 16 bytes. Single bytes have no byte order, so the same four serve both cases.
        expected.insert(expected.end(), {0, 0, 0, 0});
        if (!swapped)
        {
            EXPECT_EQ(WriteObjectStream(camera), expected);
        }

        Behaviour& read = *static_cast<Behaviour*>(CreateObjectOfClass(20, 0, kMemBaseObject, kCreateObjectDefault));
        // This one is not attached to any game object, so the loose list takes it over for
        // TearDown.
        m_Loose.push_back(&read);
        const uint64_t end = swapped ? ReadObjectStream<LinearReadSwapped>(read, expected)
                                     : ReadObjectStream<LinearRead>(read, expected);
        EXPECT_EQ(end, 16u) << swapped;
        EXPECT_FALSE(read.GetEnabled()) << swapped;
        // Reading stores the flag only: list membership waits for the next awake.
        EXPECT_FALSE(read.IsAddedToManager()) << swapped;
    }
}
