/*
 * Implements the probe classes and the fixture that the collector tests share. Probe transfers
 * note each remap pass before handing on their references, so a test can tell a scanned object
 * from one that was merely kept. The scripting fake plays back lists of instance IDs through the
 * callback received in Begin, which it uses until End. The fixture remembers the ID of each object
 * it makes, so TearDown can look up the survivors, cut their links and destroy them.
 */
#include "Runtime/Files/Loading/Tests/UnloadUnusedAssetsTestSupport.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/Loading/Unloading/UnloadUnusedAssets.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
template<class Kind>
void RecordScan(ReferenceScanRecord& record, Kind& transfer)
{
    // The branch is discarded at compile time for other transfer kinds, so they need neither
    // getter and leave the record alone. options and writeBack keep just the latest pass, while
    // passes adds up.
    if constexpr (Kind::IsRemapping())
    {
        ++record.passes;
        record.options = transfer.GetOptions();
        record.writeBack = transfer.GetWriteBack();
    }
}
} // namespace

template<class Kind>
void UnloadProbeComponent::Transfer(Kind& transfer)
{
    RecordScan(scans, transfer);
    Super::Transfer(transfer);
    TRANSFER(m_Target);
    TRANSFER(m_Targets);
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(UnloadProbeComponent)

template<class Kind>
void UnloadProbeAsset::Transfer(Kind& transfer)
{
    RecordScan(scans, transfer);
    Super::Transfer(transfer);
    TRANSFER(m_Reference);
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(UnloadProbeAsset)

std::atomic<int> UnloadProbeAsset::destroyed{0};
std::atomic<int> UnloadProbeAsset::destroyedOnDeletionThread{0};

UnloadProbeAsset::~UnloadProbeAsset()
{
    // Atomic because destructors may run on the deletion thread as well as on the main thread.
    destroyed.fetch_add(1);
    if (std::string(GetCurrentThreadName()) == "BatchDeleteObjects")
        destroyedOnDeletionThread.fetch_add(1);
}

template<class Kind>
void UnloadLeafProbe::Transfer(Kind& transfer)
{
    RecordScan(scans, transfer);
    Super::Transfer(transfer);
    TRANSFER(m_Reference);
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(UnloadLeafProbe)

// The fake's pass state is the fake itself: the collector only hands the pointer back.
ScriptingLivenessState* FakeUnloadScripting::BeginLivenessCalculation(int filterClass, size_t expected,
                                                                      ScriptingLivenessCallback callback, void* userData)
{
    calls.push_back("Begin");
    filterClassID = filterClass;
    capacity = expected;
    m_Callback = callback;
    m_UserData = userData;
    m_Active = true;
    return reinterpret_cast<ScriptingLivenessState*>(this);
}

void FakeUnloadScripting::CalculateLivenessFromStatics(ScriptingLivenessState* state)
{
    calls.push_back("Statics");
    EXPECT_EQ(state, reinterpret_cast<ScriptingLivenessState*>(this));
    // The hook runs before this pass reports any ID, so what it creates or destroys changes the
    // set of objects in the middle of a collection.
    if (duringStatics)
        duringStatics();
    if (m_Active && !statics.empty())
        m_Callback(statics.data(), statics.size(), m_UserData);
}

void FakeUnloadScripting::CalculateLivenessFromBehaviour(Behaviour& behaviour, ScriptingLivenessState* state)
{
    calls.push_back("Behaviour");
    EXPECT_EQ(state, reinterpret_cast<ScriptingLivenessState*>(this));
    EXPECT_TRUE(m_Active);
    // A behaviour without an entry is still logged as a call but reports nothing; find avoids
    // adding an empty entry.
    const auto found = behaviourReferences.find(behaviour.GetInstanceID());
    if (m_Active && found != behaviourReferences.end() && !found->second.empty())
        m_Callback(found->second.data(), found->second.size(), m_UserData);
}

void FakeUnloadScripting::EndLivenessCalculation(ScriptingLivenessState* state)
{
    calls.push_back("End");
    EXPECT_EQ(state, reinterpret_cast<ScriptingLivenessState*>(this));
    m_Active = false;
}

bool FakeUnloadScripting::NotifyBehaviourBeforeUnload(Behaviour& behaviour)
{
    calls.push_back("Notify");
    notified.push_back(behaviour.GetInstanceID());
    if (onNotify)
        onNotify(behaviour);
    // The result is fixed; tests follow notifications through notified and onNotify.
    return true;
}

void UnloadUnusedAssetsTest::SetUpTestSuite()
{
    // Each suite built on this fixture runs this again, while the classes stay registered. One
    // class stands for all three, as they are registered together.
    if (!IsClassRegistered(UnloadProbeComponent::kClassID))
    {
        RegisterObjectClass<UnloadProbeComponent>();
        RegisterObjectClass<UnloadProbeAsset>();
        RegisterObjectClass<UnloadLeafProbe>();
        InitializeAllClasses();
    }
}

void UnloadUnusedAssetsTest::SetUp()
{
    // A fake left installed by an earlier test would take part in the collection below.
    ASSERT_EQ(GetIUnloadScripting(), nullptr);
    Collect();
}

void UnloadUnusedAssetsTest::TearDown()
{
    SetIUnloadScripting(nullptr);
    // Survivors may point at each other: unlink everything first, then destroy.
    std::vector<Object*> alive;
    // IDs are kept, not pointers: the collector may have deleted the object, and then the lookup
    // gives null and it is skipped.
    for (int instanceID : m_Made)
    {
        if (Object* object = FindInstanceIDInMap(instanceID))
            alive.push_back(object);
    }
    for (Object* object : alive)
    {
        object->SetIsPersistent(false);
        // The casts are tried independently, so an object that passes two of them loses both kinds
        // of link.
        if (Transform* transform = ObjectCast<Transform>(object))
        {
            transform->GetChildrenInternal().clear();
            transform->SetFatherInternal(nullptr);
        }
        if (Component* component = ObjectCast<Component>(object))
            component->SetGameObjectInternal(nullptr);
        if (GameObject* gameObject = ObjectCast<GameObject>(object))
            gameObject->GetComponentEntriesInternal().clear();
    }
    for (Object* object : alive)
        DestroyObject(object);
    m_Made.clear();
}

Object& UnloadUnusedAssetsTest::Make(int classID, bool persistent, uint32_t hideFlags)
{
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_NE(object, nullptr) << "class " << classID;
    object->SetIsPersistent(persistent);
    if (hideFlags != 0)
        object->SetHideFlags(hideFlags);
    m_Made.push_back(object->GetInstanceID());
    return *object;
}

GameObject& UnloadUnusedAssetsTest::MakeGameObject(const char* name, bool persistent, GameObject* parent)
{
    GameObject& gameObject = Make<GameObject>(persistent);
    gameObject.Reset();
    gameObject.SetName(name);
    Transform& transform = Make<Transform>(persistent);
    gameObject.AddTransformEntry(transform);
    if (parent != nullptr)
    {
        // The link is written on both sides, and the parent must already have its transform, as
        // one made by this method does.
        Transform& father = *parent->GetTransformComponent();
        father.GetChildrenInternal().push_back(&transform);
        transform.SetFatherInternal(&father);
    }
    return gameObject;
}

void UnloadUnusedAssetsTest::Attach(GameObject& gameObject, Component& component)
{
    // Both directions are set: the game object lists the component, and the component points back
    // to its owner.
    gameObject.GetComponentEntriesInternal().push_back(ComponentEntry{component.GetClassID(), &component});
    component.SetGameObjectInternal(&gameObject);
}

bool UnloadUnusedAssetsTest::IsAlive(int instanceID)
{
    return FindInstanceIDInMap(instanceID) != nullptr;
}

std::string UnloadUnusedAssetsTest::Collect()
{
    LogCapture capture;
    CollectAndUnloadUnusedAssets();
    // Returned by value, so the text outlives the capture.
    return capture.Console();
}
