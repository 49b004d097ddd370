#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Files/Loading/Unloading/UnloadScripting.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"

class Transform;

// Classes with stored object references, registered for these tests only (class IDs no engine
// class uses): a component and two named assets. Their references are seen by the collector only
// through the generic reference transfer. Each records the options of the last IdRemap pass.
struct ReferenceScanRecord
{
    int passes = 0;
    uint32_t options = 0;
    bool writeBack = true;
};

class UnloadProbeComponent : public Component
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(UnloadProbeComponent, Component, 313, false)
public:
    UnloadProbeComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode), m_Targets(label) {}

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    PPtr<Object> m_Target;
    dynamic_array<PPtr<Object>> m_Targets;
    ReferenceScanRecord scans;
};

class UnloadProbeAsset : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(UnloadProbeAsset, NamedObject, 314, false)
public:
    UnloadProbeAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~UnloadProbeAsset() override;

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    PPtr<Object> m_Reference;
    ReferenceScanRecord scans;

    // Destructors run so far, and how many of them on the "BatchDeleteObjects" thread.
    static std::atomic<int> destroyed;
    static std::atomic<int> destroyedOnDeletionThread;
};

// An asset under class ID 171, which the collector treats as a leaf.
class UnloadLeafProbe : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(UnloadLeafProbe, NamedObject, 171, false)
public:
    UnloadLeafProbe(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    PPtr<Object> m_Reference;
    ReferenceScanRecord scans;
};

// The managed side as the collector sees it: static fields, behaviours' managed instances and
// their coroutines reduce to lists of instance IDs they keep alive. Records every call in order.
class FakeUnloadScripting : public IUnloadScripting
{
public:
    ScriptingLivenessState* BeginLivenessCalculation(int filterClassID, size_t capacity,
                                                     ScriptingLivenessCallback callback, void* userData) override;
    void CalculateLivenessFromStatics(ScriptingLivenessState* state) override;
    void CalculateLivenessFromBehaviour(Behaviour& behaviour, ScriptingLivenessState* state) override;
    void EndLivenessCalculation(ScriptingLivenessState* state) override;
    bool NotifyBehaviourBeforeUnload(Behaviour& behaviour) override;

    // What the static fields reach.
    std::vector<int> statics;
    // Per behaviour instance ID: what its managed instance and coroutines reach.
    std::map<int, std::vector<int>> behaviourReferences;
    // Runs inside the statics pass (a test's stand-in for a load that should not happen).
    std::function<void()> duringStatics;
    // Runs inside each notification.
    std::function<void(Behaviour&)> onNotify;

    std::vector<std::string> calls;
    std::vector<int> notified;
    int filterClassID = -1;
    size_t capacity = 0;

private:
    ScriptingLivenessCallback m_Callback = nullptr;
    void* m_UserData = nullptr;
    bool m_Active = false;
};

// Collector tests: the probe classes registered, and whatever earlier tests left behind collected
// first, so every test starts with no unreferenced object. Every object made through the fixture is destroyed afterwards
// when the collector left it alive.
class UnloadUnusedAssetsTest : public testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    Object& Make(int classID, bool persistent = false, uint32_t hideFlags = 0);
    template<class T>
    T& Make(bool persistent = false, uint32_t hideFlags = 0)
    {
        return static_cast<T&>(Make(T::kClassID, persistent, hideFlags));
    }
    // A game object with a Transform at entry 0, below parent's transform when given.
    GameObject& MakeGameObject(const char* name, bool persistent, GameObject* parent = nullptr);
    // Lists the component in the game object without messages, as loading does.
    static void Attach(GameObject& gameObject, Component& component);

    static bool IsAlive(int instanceID);
    static bool IsAlive(const Object& object) { return IsAlive(object.GetInstanceID()); }

    // Runs the collector with its console output captured; returns the console text.
    static std::string Collect();

    std::vector<int> m_Made;
};
