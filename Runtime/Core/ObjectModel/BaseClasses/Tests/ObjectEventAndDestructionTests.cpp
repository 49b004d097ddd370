/*
 * Covers an object's event list and the order in which its destruction proceeds. Callbacks, a
 * recording object and recording wrapper hooks append text to one global list, gSteps, and the
 * tests compare that list with the expected sequence. The text also notes the ID and map state at
 * that moment, which shows when the object leaves the instance ID map. SetUp empties the list, and
 * tests clear it again where setup steps would get in the way.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/EditorExtension.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectEvents.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

namespace
{
// Shared by the callbacks, hooks and objects below, as a destroyed object can no longer be asked
// what happened to it.
std::vector<std::string> gSteps;

// Records each step of its own destruction, with what the object and the map look like then.
class RecordingObject : public EditorExtension
{
public:
    RecordingObject() : EditorExtension(kMemBaseObject, kCreateObjectDefault) {}
    ~RecordingObject() override { gSteps.push_back("destructor"); }

    void CleanupBeforeDestroy() override
    {
        // Looks itself up while being destroyed: inMap=0 with the ID still set shows that the map
        // entry goes first and the ID stays readable.
        gSteps.push_back(Format("cleanup id=%s inMap=%d", GetInstanceID() != 0 ? "set" : "0",
                                FindInstanceIDInMap(GetInstanceID()) != nullptr));
    }

    static RecordingObject* Create()
    {
        // The memory is taken under the same label that the constructor passes to its base, and
        // the object is ended through DestroyObject, not delete. Registering gives it an instance
        // ID and a map entry.
        void* memory = ORLEN_MALLOC(kMemBaseObject, sizeof(RecordingObject));
        return static_cast<RecordingObject*>(Object::AllocateInstanceIDAndRegister(new (memory) RecordingObject()));
    }
};

// The user data is the text that tells listeners apart in gSteps. The map result is compared with
// the object itself, so inMap=1 means that the ID leads to this very object.
void RecordEvent(void* userData, Object* object, int eventKind)
{
    gSteps.push_back(Format("%s kind=%d id=%s inMap=%d", static_cast<const char*>(userData), eventKind,
                            object->GetInstanceID() != 0 ? "set" : "0",
                            FindInstanceIDInMap(object->GetInstanceID()) == object));
}

void RemoveSelf(void* userData, Object* object, int eventKind)
{
    gSteps.push_back("remover");
    // An entry is identified by function and user data together, so the same user data has to be
    // passed back.
    object->RemoveEvent(&RemoveSelf, userData);
}

// A managed wrapper stand-in that records what the object tells it.
struct FakeWrapper
{
    Object* native = nullptr;
    int instanceID = 0;
    bool pinned = false;
};

// The casts below treat any wrapper pointer as a FakeWrapper, so nothing else may be bound while
// these hooks are installed.
class RecordingWrapperHooks final : public IScriptingWrapperHooks
{
public:
    ScriptingGCHandle NewGCHandle(ScriptingObjectPtr wrapper) override
    {
        reinterpret_cast<FakeWrapper*>(wrapper)->pinned = true;
        gSteps.push_back("pin");
        // An arbitrary handle value, which must come back in FreeGCHandle when the object is
        // destroyed.
        return 77;
    }
    void FreeGCHandle(ScriptingGCHandle handle) override { gSteps.push_back(Format("free handle %u", handle)); }
    void SetCachedPtr(ScriptingObjectPtr wrapper, Object* native) override
    {
        reinterpret_cast<FakeWrapper*>(wrapper)->native = native;
        gSteps.push_back(native == nullptr ? "wrapper native=null" : "wrapper native=set");
    }
    void SetInstanceID(ScriptingObjectPtr wrapper, int instanceID) override
    {
        reinterpret_cast<FakeWrapper*>(wrapper)->instanceID = instanceID;
        gSteps.push_back(Format("wrapper id=%d", instanceID));
    }
};
RecordingWrapperHooks gRecordingWrapperHooks;

class ObjectEventTest : public testing::Test
{
protected:
    void SetUp() override { gSteps.clear(); }
    // Removes the hooks even after a failed assertion, so later tests run without them.
    void TearDown() override { SetIScriptingWrapperHooks(nullptr); }
};
} // namespace

TEST_F(ObjectEventTest, EventsRunNewestFirst)
{
    RecordingObject* object = RecordingObject::Create();
    // User data is a non-const pointer, hence a local array in place of a string literal. It must
    // live as long as the entry.
    char a[] = "A";
    char b[] = "B";
    object->AddEvent(&RecordEvent, a);
    object->AddEvent(&RecordEvent, b);
    object->InvokeEvent(kObjectEventBecameVisible);
    ASSERT_EQ(gSteps.size(), 2u);
    EXPECT_EQ(gSteps[0], "B kind=0 id=set inMap=1");
    EXPECT_EQ(gSteps[1], "A kind=0 id=set inMap=1");
    DestroyObject(object);
}

TEST_F(ObjectEventTest, CallbackMayRemoveItsOwnEntryDuringInvoke)
{
    RecordingObject* object = RecordingObject::Create();
    char a[] = "A";
    char c[] = "C";
    object->AddEvent(&RecordEvent, a);
    // Sits in the middle of the list. Events run newest first, so the order is C, the remover,
    // then A, and reaching A shows that the walk survives losing its current entry.
    object->AddEvent(&RemoveSelf, nullptr);
    object->AddEvent(&RecordEvent, c);
    object->InvokeEvent(kObjectEventBecameInvisible);
    EXPECT_EQ(gSteps, (std::vector<std::string>{"C kind=1 id=set inMap=1", "remover", "A kind=1 id=set inMap=1"}));
    EXPECT_FALSE(object->HasEvent(&RemoveSelf, nullptr));
    DestroyObject(object);
}

TEST_F(ObjectEventTest, RemovingAPairAddedTwiceRemovesOne)
{
    RecordingObject* object = RecordingObject::Create();
    char a[] = "A";
    object->AddEvent(&RecordEvent, a);
    object->AddEvent(&RecordEvent, a);
    // The list keeps duplicates as separate entries, and one call takes out one of them.
    object->RemoveEvent(&RecordEvent, a);
    EXPECT_TRUE(object->HasEvent(&RecordEvent, a));
    object->RemoveEvent(&RecordEvent, a);
    EXPECT_FALSE(object->HasEvent(&RecordEvent, a));
    object->RemoveEvent(&RecordEvent, a); // absent: nothing happens
    // Removing the last entry gives up the list as well.
    EXPECT_FALSE(object->HasEventList());
    DestroyObject(object);
}

TEST_F(ObjectEventTest, DestructionReturnsEveryEntryToTheEventPool)
{
    MemoryPool& pool = GetEventManager().pool;
    EXPECT_EQ(pool.GetBlockSize(), 24);
    RecordingObject* object = RecordingObject::Create();
    char a[] = "A";
    object->AddEvent(&RecordEvent, a);
    object->AddEvent(&RecordEvent, a);
    // The pool is shared, so only the difference matters. The count is taken after both adds, and
    // destruction must therefore raise it by exactly 2.
    const size_t freeWithTwoEntries = pool.CountFreeBlocks();
    DestroyObject(object);
    EXPECT_EQ(pool.CountFreeBlocks(), freeWithTwoEntries + 2);
}

TEST_F(ObjectEventTest, DestructionRunsItsStepsInOrder)
{
    SetIScriptingWrapperHooks(&gRecordingWrapperHooks);

    RecordingObject* object = RecordingObject::Create();
    const int instanceID = object->GetInstanceID();
    FakeWrapper wrapper;
    // Both wrapper fields start out filled in, so that their clearing can be seen.
    wrapper.native = object;
    wrapper.instanceID = instanceID;
    object->BindManagedWrapper(reinterpret_cast<ScriptingObjectPtr>(&wrapper));
    EXPECT_EQ(object->GetGCHandle(), 77u);
    char a[] = "A";
    char b[] = "B";
    object->AddEvent(&RecordEvent, a);
    object->AddEvent(&RecordEvent, b);
    // Binding has already recorded steps such as "pin"; only those of the destruction should
    // remain.
    gSteps.clear();

    DestroyObject(object);
    // Listeners run while the object can still be found by its ID. It then leaves the map, cleans
    // up, and detaches the wrapper before giving up the handle; the destructor comes last.
    const std::vector<std::string> expected = {
        "B kind=2 id=set inMap=1", "A kind=2 id=set inMap=1", // listeners once each, ID still set
        "cleanup id=set inMap=0",                              // the ID left the map first
        "wrapper id=0", "wrapper native=null", "free handle 77",
        "destructor",
    };
    EXPECT_EQ(gSteps, expected);
    // Uses the saved ID, because the object no longer exists here.
    EXPECT_EQ(FindInstanceIDInMap(instanceID), nullptr);
    EXPECT_EQ(wrapper.instanceID, 0);
    EXPECT_EQ(wrapper.native, nullptr);
}

TEST_F(ObjectEventTest, DestroyByInstanceIDFindsTheObjectAndIgnoresUnknownIDs)
{
    RecordingObject* object = RecordingObject::Create();
    const int instanceID = object->GetInstanceID();
    DestroyObjectByInstanceID(instanceID);
    EXPECT_EQ(FindInstanceIDInMap(instanceID), nullptr);
    EXPECT_EQ(gSteps.back(), "destructor");
    gSteps.clear();
    // The same ID is now unknown, and like the null pointers after it, it must record no step.
    DestroyObjectByInstanceID(instanceID);
    DestroyObject(nullptr);
    DestroyObjectLocked(nullptr);
    EXPECT_TRUE(gSteps.empty());
}

TEST_F(ObjectEventTest, UnboundObjectDestroysWithoutWrapperSteps)
{
    RecordingObject* object = RecordingObject::Create();
    object->BindManagedWrapper(nullptr); // no wrapper bound: nothing to clear
    EXPECT_EQ(object->GetManagedWrapper(), nullptr);
    DestroyObject(object);
    // With no listeners and no wrapper, just these two of the steps are left.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"cleanup id=set inMap=0", "destructor"}));
}
