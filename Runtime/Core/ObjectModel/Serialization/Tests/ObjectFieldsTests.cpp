/*
 * Exercises copying the stored fields of one object onto another, and walking references to
 * collect instance IDs. Probe classes supply the stored fields, and their AwakeAfterLoad writes to
 * a shared log, so a test can tell which object was awoken, in which mode and how often. The
 * fixture registers the probes once per suite, creates objects by class ID and destroys them after
 * each test. A small persistent manager stands in where a reference names an object that has yet
 * to be loaded.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Serialization/ReferencedObjects.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// One log serves both probe classes and outlives each test, so it has to be cleared before a check
// that counts entries. It is built on first use and, being a heap object behind a static pointer,
// has no destructor run at exit.
std::vector<std::string>& FieldsAwakeLog()
{
    static std::vector<std::string>* log = new std::vector<std::string>();
    return *log;
}

// An asset with values, followed references (one plain, one list) and a reference the collector
// must not follow.
class FieldsProbe : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(FieldsProbe, NamedObject, 316, false)
public:
    FieldsProbe(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Numbers(label), m_FollowedList(label) {}

    // m_Followed and m_Plain have the same type, so the flag passed here is the one thing that
    // separates them for the collector. On m_FollowedList the flag is given once, for the list,
    // and the tests expect it to hold for the elements.
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        Super::Transfer(transfer);
        TRANSFER(m_Value);
        TRANSFER(m_Note);
        TRANSFER(m_Numbers);
        transfer.Transfer(m_Followed, "m_Followed", kMetaFollowReference);
        TRANSFER(m_Plain);
        transfer.Transfer(m_FollowedList, "m_FollowedList", kMetaFollowReference);
    }
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Logs the name as it stands at the time of the call. After a copy the destination therefore
    // appears under the source's name, which also shows that the fields were in place before the
    // awake.
    void AwakeAfterLoad(int awakeMode) override
    {
        FieldsAwakeLog().push_back(Format("%s %d", GetName(), awakeMode));
    }

    int32_t m_Value = 0;
    LabelledString m_Note;
    dynamic_array<int32_t> m_Numbers;
    PPtr<Object> m_Followed;
    PPtr<Object> m_Plain;
    dynamic_array<PPtr<Object>> m_FollowedList;
};
ORLEN_IMPLEMENT_TRANSFER_SLOTS(FieldsProbe)

// Stored exactly as its base, under another class ID.
class FieldsProbeTwin : public FieldsProbe
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(FieldsProbeTwin, FieldsProbe, 317, false)
public:
    using FieldsProbe::FieldsProbe;
};

// Stores m_Extra only when m_HasExtra is set: two instances may lay out differently.
class VaryingLayoutProbe : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(VaryingLayoutProbe, NamedObject, 318, false)
public:
    using NamedObject::NamedObject;

    // Announces that the class ID alone does not settle the layout, because Transfer below
    // branches on a member.
    bool HasInstanceDependentLayout() const override { return true; }

    template<class Kind>
    void Transfer(Kind& transfer)
    {
        Super::Transfer(transfer);
        TRANSFER(m_Value);
        // m_HasExtra itself is not transferred, so a copy cannot bring the two sides into line:
        // each instance keeps its own flag. With it set, four more bytes follow m_Value.
        if (m_HasExtra)
            TRANSFER(m_Extra);
    }
    ORLEN_DECLARE_TRANSFER_SLOTS;

    void AwakeAfterLoad(int awakeMode) override
    {
        FieldsAwakeLog().push_back(Format("%s %d", GetName(), awakeMode));
    }

    bool m_HasExtra = false;
    int32_t m_Value = 0;
    float m_Extra = 0;
};
ORLEN_IMPLEMENT_TRANSFER_SLOTS(VaryingLayoutProbe)

// Loads the one persistent ID it was given as a new FieldsProbe; knows no other.
class LoadingPersistentManager : public IPersistentManager
{
public:
    explicit LoadingPersistentManager(int loadableID) : m_LoadableID(loadableID) {}

    // Creates the object under the requested ID, so that the reference which asked for it resolves
    // to it afterwards. Another ID, or a second request once loaded is set, gives null.
    Object* LoadObject(int instanceID) override
    {
        if (instanceID != m_LoadableID || loaded != nullptr)
            return nullptr;
        loaded = static_cast<FieldsProbe*>(CreateObjectOfClass(FieldsProbe::kClassID, instanceID, kMemBaseObject,
                                                               kCreateObjectDefault));
        loaded->SetName("loaded");
        return loaded;
    }
    // Takes the same path as LoadObject, so the outcome does not depend on which of the two entry
    // points is used.
    Object* ReadObjectThreaded(int instanceID) override { return LoadObject(instanceID); }
    Object* FindReadyPendingObject(int) override { return nullptr; }
    bool IsLoadableInstanceID(int instanceID) override { return instanceID == m_LoadableID; }
    void InstanceIDToFileIdentifier(int, FileIdentifier& identifier) override { identifier = FileIdentifier(); }
    void ResolveFileIdentifier(int32_t, int64_t, int& instanceID) override { instanceID = 0; }
    void ReserveInstanceIDRanges() override {}
    void MakeObjectUnpersistent(int, int) override {}
    void Lock() override {}
    void Unlock() override {}
    void ListObjectsInFile(const char*, dynamic_array<int64_t>&, dynamic_array<int>&) override {}
    int InstanceIDFromPathAndLocalID(const char*, int64_t) override { return 0; }

    // Null until the first successful load. The manager does not destroy the object; the test that
    // uses it hands it to the fixture.
    FieldsProbe* loaded = nullptr;

private:
    int m_LoadableID;
};

class ObjectFieldsTest : public ::testing::Test
{
protected:
    // The classes are registered before InitializeAllClasses runs. FieldsProbe has no call of its
    // own: it is the base of FieldsProbeTwin, and the tests create it by class ID as well.
    static void SetUpTestSuite()
    {
        RegisterObjectClass<FieldsProbeTwin>();
        RegisterObjectClass<VaryingLayoutProbe>();
        InitializeAllClasses();
    }
    // Back to exactly the engine's classes, for the suites that count them.
    static void TearDownTestSuite()
    {
        CleanupClassRegistry();
        InitializeAllClasses();
    }

    void SetUp() override { FieldsAwakeLog().clear(); }
    // Destroys what Make and MakeOfClass recorded. An object created in another way must be
    // destroyed by its test or added to m_Objects. The vector needs no clearing, since GoogleTest
    // builds a new fixture for each test.
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyObject(object);
    }

    // Passes 0 as the instance ID, so tests read the real one from GetInstanceID(). The
    // static_cast is unchecked and relies on T::kClassID being the ID of T itself.
    template<class T>
    T& Make(const char* name = "")
    {
        T* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        object->SetName(name);
        m_Objects.push_back(object);
        return *object;
    }

    // For tables that hold class IDs as run-time values: there is no static type to cast to, so
    // the caller gets the base class and no name is set.
    Object& MakeOfClass(int classID)
    {
        Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
        m_Objects.push_back(object);
        return *object;
    }

    std::vector<Object*> m_Objects;
};

// Copies the IDs in the order in which the set iterates; nothing is sorted here. Comparing two
// results as vectors relies on that order following from the values and not from the order of
// insertion.
std::vector<int32_t> Sorted(const InstanceIDSet& ids)
{
    return std::vector<int32_t>(ids.begin(), ids.end());
}
} // namespace

TEST_F(ObjectFieldsTest, CopyTakesEveryStoredFieldAndAwakesTheDestinationAsCreatedFromCode)
{
    FieldsProbe& target = Make<FieldsProbe>("target");
    FieldsProbe& source = Make<FieldsProbe>("source");
    source.m_Value = 42;
    source.m_Note = "a note longer than the sixteen bytes kept inline";
    source.m_Numbers.push_back(7);
    source.m_Numbers.push_back(-9);
    source.m_Followed = PPtr<Object>(&target);
    // A self-reference: a copy that redirected it would leave the destination's own ID in m_Plain
    // instead of the source's.
    source.m_Plain = PPtr<Object>(&source);
    source.m_FollowedList.push_back(PPtr<Object>(&target));

    FieldsProbe& destination = Make<FieldsProbe>("destination");
    // The destination starts with three numbers against the source's two, so the copy must replace
    // the array. Appending would give five elements, and overwriting in place without shrinking
    // would leave three.
    destination.m_Numbers.push_back(1);
    destination.m_Numbers.push_back(2);
    destination.m_Numbers.push_back(3);

    LogCapture capture;
    CopyObjectFields(source, destination);

    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_STREQ(destination.GetName(), "source");
    EXPECT_EQ(destination.m_Value, 42);
    EXPECT_EQ(destination.m_Note, source.m_Note);
    ASSERT_EQ(destination.m_Numbers.size(), 2u);
    EXPECT_EQ(destination.m_Numbers[0], 7);
    EXPECT_EQ(destination.m_Numbers[1], -9);
    // References are copied as they are, not redirected.
    EXPECT_EQ(destination.m_Followed.GetInstanceID(), target.GetInstanceID());
    EXPECT_EQ(destination.m_Plain.GetInstanceID(), source.GetInstanceID());
    ASSERT_EQ(destination.m_FollowedList.size(), 1u);
    EXPECT_EQ(destination.m_FollowedList[0].GetInstanceID(), target.GetInstanceID());
    // The source is left as it was and only the destination is awoken.
    EXPECT_EQ(source.m_Value, 42);
    // One entry, under the name just copied. A second would mean that the source had been awoken
    // too.
    EXPECT_EQ(FieldsAwakeLog(), (std::vector<std::string>{Format("source %d", kAwakeCreatedFromCode)}));
}

TEST_F(ObjectFieldsTest, ObjectsOfDifferentClassesAreNotCopied)
{
    struct Row
    {
        const char* what;
        int sourceClassID;
        int destinationClassID;
    };
    // The last two rows pair classes with the same stored layout in both directions, so a
    // comparison of layouts alone would let them through. The class has to match exactly, and
    // being derived is not enough.
    const Row rows[] = {
        {"transform into camera", kClassTransform, kClassCamera},
        {"camera into transform", kClassCamera, kClassTransform},
        {"same stored layout, derived class", FieldsProbeTwin::kClassID, FieldsProbe::kClassID},
        {"base class into derived class", FieldsProbe::kClassID, FieldsProbeTwin::kClassID},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        FieldsAwakeLog().clear();
        Object& source = MakeOfClass(row.sourceClassID);
        Object& destination = MakeOfClass(row.destinationClassID);
        // Gives the source a value that differs from the destination's, so a wrongful copy would
        // show in the bytes. The cast also succeeds for FieldsProbeTwin, which derives from
        // FieldsProbe; a Camera matches neither cast and keeps its defaults.
        if (FieldsProbe* probe = ObjectCast<FieldsProbe>(&source))
            probe->m_Value = 5;
        if (Transform* transform = ObjectCast<Transform>(&source))
            transform->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
        // Saving the destination before and after the call compares its whole stored state without
        // knowing its class, which works for Transform and Camera as well as for the probes.
        dynamic_array<uint8_t> before(kMemTempAlloc);
        SaveObjectToBytes(destination, before, kTransferInMemoryCopy);

        LogCapture capture;
        CopyObjectFields(source, destination);

        EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"Source and Destination Types do not match"}));
        dynamic_array<uint8_t> after(kMemTempAlloc);
        SaveObjectToBytes(destination, after, kTransferInMemoryCopy);
        EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.end()), std::vector<uint8_t>(before.begin(), before.end()));
        EXPECT_TRUE(FieldsAwakeLog().empty());
    }
}

TEST_F(ObjectFieldsTest, InstancesOfOneClassWithDifferentLayoutsAreNotCopied)
{
    struct Row
    {
        bool sourceHasExtra;
        bool destinationHasExtra;
        bool copied;
    };
    // A copy goes through when both flags agree. In the third row the source would store m_Value
    // and m_Extra while the destination expects m_Value alone; the fourth row is the reverse.
    const Row rows[] = {
        {false, false, true},
        {true, true, true},
        {true, false, false},
        {false, true, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << "source extra " << row.sourceHasExtra << ", destination extra "
                                          << row.destinationHasExtra);
        FieldsAwakeLog().clear();
        VaryingLayoutProbe& source = Make<VaryingLayoutProbe>("source");
        source.m_HasExtra = row.sourceHasExtra;
        source.m_Value = 11;
        source.m_Extra = 2.5f;
        VaryingLayoutProbe& destination = Make<VaryingLayoutProbe>("destination");
        destination.m_HasExtra = row.destinationHasExtra;

        LogCapture capture;
        CopyObjectFields(source, destination);

        if (row.copied)
        {
            EXPECT_TRUE(capture.Entries().empty());
            EXPECT_EQ(destination.m_Value, 11);
            // With both flags off m_Extra is not stored, so the source's 2.5 stays behind and the
            // destination keeps its initial 0.
            EXPECT_EQ(destination.m_Extra, row.sourceHasExtra ? 2.5f : 0.0f);
            EXPECT_STREQ(destination.GetName(), "source");
            EXPECT_EQ(FieldsAwakeLog().size(), 1u);
        }
        else
        {
            // The refusal must come before any field is written: name and value are still the
            // destination's own, and it is not awoken.
            EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"Source and Destination Types do not match"}));
            EXPECT_EQ(destination.m_Value, 0);
            EXPECT_EQ(destination.m_Extra, 0.0f);
            EXPECT_STREQ(destination.GetName(), "destination");
            EXPECT_TRUE(FieldsAwakeLog().empty());
        }
    }
}

TEST_F(ObjectFieldsTest, CollectingFollowsOnlyFlaggedReferencesAndVisitsEachObjectOnce)
{
    // root -followed-> a -followed-> b -followed-> root (a cycle); root -list-> c, a;
    // root -plain-> d; c -plain-> e; b -followed-> a destroyed object.
    FieldsProbe& root = Make<FieldsProbe>("root");
    FieldsProbe& a = Make<FieldsProbe>("a");
    FieldsProbe& b = Make<FieldsProbe>("b");
    FieldsProbe& c = Make<FieldsProbe>("c");
    FieldsProbe& d = Make<FieldsProbe>("d");
    FieldsProbe& e = Make<FieldsProbe>("e");
    // Created without Make, because TearDown would otherwise destroy it a second time. Its ID is
    // taken while it is still alive, for the dangling reference set on b below.
    FieldsProbe* gone = static_cast<FieldsProbe*>(CreateObjectOfClass(FieldsProbe::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const int goneID = gone->GetInstanceID();
    DestroyObject(gone);

    root.m_Followed = PPtr<Object>(&a);
    root.m_FollowedList.push_back(PPtr<Object>(&c));
    root.m_FollowedList.push_back(PPtr<Object>(&a));
    // A null reference inside a followed list; the expected sets have no entry for it.
    root.m_FollowedList.push_back(PPtr<Object>());
    root.m_Plain = PPtr<Object>(&d);
    a.m_Followed = PPtr<Object>(&b);
    b.m_Followed = PPtr<Object>(&root);
    b.m_FollowedList.push_back(PPtr<Object>(goneID));
    c.m_Plain = PPtr<Object>(&e);
    d.m_Followed = PPtr<Object>(&e); // never reached: d is only referenced plainly

    struct Row
    {
        const char* what;
        Object* start;
        std::vector<Object*> reached;
    };
    // The start object is part of its own result. From b the walk goes to root, then to a and c,
    // and ends because a leads back to b. From c nothing is added, as its reference to e is plain,
    // while from d the same e is reached through m_Followed. The destroyed object's ID appears in
    // no row.
    const Row rows[] = {
        {"from the root", &root, {&root, &a, &b, &c}},
        {"from inside the cycle", &b, {&root, &a, &b, &c}},
        {"from an object with only plain references", &c, {&c}},
        {"from d", &d, {&d, &e}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        InstanceIDSet ids;
        CollectReferencedObjects(*row.start, ids);
        InstanceIDSet expected;
        for (Object* object : row.reached)
            expected.insert(object->GetInstanceID());
        EXPECT_EQ(Sorted(ids), Sorted(expected));
    }
}

TEST_F(ObjectFieldsTest, CollectingAddsToTheCallersSetAndStopsAtObjectsAlreadyInIt)
{
    FieldsProbe& first = Make<FieldsProbe>("first");
    FieldsProbe& second = Make<FieldsProbe>("second");
    FieldsProbe& third = Make<FieldsProbe>("third");
    first.m_Followed = PPtr<Object>(&second);
    second.m_Followed = PPtr<Object>(&third);

    // second is taken as collected already: its references are not walked again.
    InstanceIDSet ids{-12345, second.GetInstanceID()};
    CollectReferencedObjects(first, ids);
    EXPECT_EQ(Sorted(ids), Sorted(InstanceIDSet{-12345, first.GetInstanceID(), second.GetInstanceID()}));

    // A self-reference adds the object once and ends.
    third.m_Followed = PPtr<Object>(&third);
    // The object refers to itself through both the single reference and the list, so two visits
    // must still give one entry and no endless walk.
    third.m_FollowedList.push_back(PPtr<Object>(&third));
    InstanceIDSet own;
    CollectReferencedObjects(third, own);
    EXPECT_EQ(Sorted(own), std::vector<int32_t>{third.GetInstanceID()});
}

TEST_F(ObjectFieldsTest, CollectingLoadsReferencedObjectsThatAreNotLive)
{
    constexpr int kLoadableID = 4000;
    constexpr int kUnknownID = 4002;
    LoadingPersistentManager manager(kLoadableID);
    IPersistentManager* previous = GetIPersistentManager();
    // From here on, IDs without a live object are looked up through this manager. It can supply
    // 4000 and returns null for 4002, so the latter must not be collected.
    SetIPersistentManager(&manager);

    FieldsProbe& root = Make<FieldsProbe>("root");
    FieldsProbe& leaf = Make<FieldsProbe>("leaf");
    root.m_FollowedList.push_back(PPtr<Object>(kLoadableID));
    root.m_FollowedList.push_back(PPtr<Object>(kUnknownID));
    InstanceIDSet ids;
    CollectReferencedObjects(root, ids);
    // The loaded object's own followed references are collected too.
    ASSERT_NE(manager.loaded, nullptr);
    EXPECT_EQ(Sorted(ids), Sorted(InstanceIDSet{root.GetInstanceID(), kLoadableID}));

    // The manager made this object without the fixture's helpers, so it is added by hand for
    // TearDown to destroy.
    m_Objects.push_back(manager.loaded);
    manager.loaded->m_Followed = PPtr<Object>(&leaf);
    InstanceIDSet again;
    // The loaded object is live now, and the manager would answer a second request for it with
    // null. Reaching leaf therefore shows that the walk went through the existing object.
    CollectReferencedObjects(root, again);
    EXPECT_EQ(Sorted(again), Sorted(InstanceIDSet{root.GetInstanceID(), kLoadableID, leaf.GetInstanceID()}));

    SetIPersistentManager(previous);
}

TEST_F(ObjectFieldsTest, TheCollectorPassesUnflaggedVisitsThroughUntouched)
{
    FieldsProbe& other = Make<FieldsProbe>("other");
    InstanceIDSet ids;
    IDCollectorFunctor collector(ids);
    struct Row
    {
        int32_t instanceID;
        uint32_t metaFlags;
        bool collected;
    };
    // Collecting needs both the follow flag and a non-zero ID. The last row adds an unrelated
    // flag, so the follow bit has to be tested by itself and not by comparing the whole mask.
    const Row rows[] = {
        {other.GetInstanceID(), 0, false},
        {other.GetInstanceID(), kMetaHideInInspector, false},
        {0, kMetaFollowReference, false},
        {other.GetInstanceID(), kMetaFollowReference | kMetaHideInInspector, true},
    };
    for (const Row& row : rows)
    {
        ids.clear();
        // The functor must hand back the ID it was given whether or not it collects it, since its
        // result takes the place of the visited reference's ID.
        EXPECT_EQ(collector.GenerateInstanceID(row.instanceID, row.metaFlags), row.instanceID);
        EXPECT_EQ(ids.count(row.instanceID), row.collected ? 1u : 0u) << row.instanceID << " " << row.metaFlags;
    }
}
