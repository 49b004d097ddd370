// Unloading unused assets with the managed heap asked: the runtime installed the unload pass's
// managed side when it started, and wrappers are bound to engine objects as in the field tests.
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Registration/RegistrationLists.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentScripting.h"
#include "Runtime/Files/Loading/Unloading/UnloadScripting.h"
#include "Runtime/Files/Loading/Unloading/UnloadUnusedAssets.h"
#include "Runtime/Mono/Core/Tests/ScriptFieldTestFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
// The one answer the unload pass needs of the script manager: the managed class of class ID 0.
class ObjectClassOnlyComponentScripting final : public NoComponentScripting
{
public:
    explicit ObjectClassOnlyComponentScripting(ScriptingClassPtr objectClass) : m_ObjectClass(objectClass) {}
    ScriptingClassPtr GetManagedClassForClassID(int classID) override { return classID == 0 ? m_ObjectClass : nullptr; }

private:
    ScriptingClassPtr m_ObjectClass;
};

// Pairs a stub for the script manager with objects the tests make. Make and MakeHoldingBehaviour
// note IDs and handles as they go, so TearDown can clean up whatever the pass left alive.
class ManagedUnloadPass : public ScriptFieldTest
{
protected:
    void SetUp() override
    {
        ScriptFieldTest::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be checked here before the runtime is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(GetIUnloadScripting(), nullptr) << "the runtime installs it when it starts";
        m_ComponentScripting = std::make_unique<ObjectClassOnlyComponentScripting>(EngineClass("Object"));
        // Kept so TearDown can put it back: the interface is global, and the stub dies with the
        // fixture.
        m_PreviousComponentScripting = GetIComponentScripting();
        SetIComponentScripting(m_ComponentScripting.get());
    }

    void TearDown() override
    {
        // TearDown also runs after a skipped set-up, and without a runtime there is no managed
        // method to call. The static is cleared because it outlives the test and would carry its
        // instance into the next one.
        if (RuntimeAvailable())
            KeepInStatic(nullptr);
        for (ScriptingGCHandle handle : m_Handles)
            FreeScriptingGCHandle(handle);
        // IDs are looked up again instead of storing pointers: the pass may have destroyed an
        // object already, and then the map gives null and nothing is destroyed twice.
        for (int instanceID : m_Made)
        {
            if (Object* object = FindInstanceIDInMap(instanceID))
                DestroyObject(object);
        }
        // The runtime's own answers come back for the tests that follow.
        SetIComponentScripting(m_PreviousComponentScripting);
        ScriptFieldTest::TearDown();
    }

    Object& Make(int classID)
    {
        Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
        EXPECT_NE(object, nullptr) << "class " << classID;
        m_Made.push_back(object->GetInstanceID());
        return *object;
    }

    // A run-time behaviour without a game object, bound to a HoldingBehaviour instance whose target
    // is the wrapper of `target`. Only the test's handles keep the managed objects alive.
    ScriptingObjectPtr MakeHoldingBehaviour(Object& behaviour, Object& target)
    {
        ScriptingObjectPtr instance = NewScriptingObject(GetScriptingClassFromName(TestImage(), "OrlenTests.Unloading", "HoldingBehaviour"));
        // The link is made in both directions: the instance carries the behaviour's ID in its
        // field, and BindManagedWrapper below hands the instance to the behaviour.
        SetField<int>(instance, "m_InstanceID", behaviour.GetInstanceID());
        SetField<ScriptingObjectPtr>(instance, "target", MakeBoundWrapper("Object", target.GetInstanceID()));
        m_Handles.push_back(NewScriptingGCHandle(instance));
        behaviour.BindManagedWrapper(instance);
        return instance;
    }

    static void KeepInStatic(ScriptingObjectPtr object)
    {
        // The 1 is the parameter count. Passing null as the object empties the static.
        ScriptingMethod keep = FindScriptingMethod(GetScriptingClassFromName(TestImage(), "OrlenTests.Unloading", "StaticHolder"), "Keep", 1);
        ASSERT_FALSE(keep.IsNull());
        ScriptingArguments arguments;
        arguments.AddObject(object);
        ScriptingExceptionPtr exception = nullptr;
        InvokeScriptingMethod(keep, nullptr, arguments, &exception, 0);
        ASSERT_EQ(exception, nullptr) << GetScriptingExceptionMessage(exception);
    }

    static void Collect(int modeFlags = kUnloadIncludeManagedReferences)
    {
        // Holds the pass's console output so the check below can see that a pass really ran;
        // otherwise a test expecting survivors would succeed on a pass that did nothing.
        LogCapture capture;
        CollectAndUnloadUnusedAssets(modeFlags);
        EXPECT_TRUE(capture.Console().find("Unloading") != std::string::npos);
    }

    static bool IsAlive(int instanceID) { return FindInstanceIDInMap(instanceID) != nullptr; }

    std::unique_ptr<ObjectClassOnlyComponentScripting> m_ComponentScripting;
    IComponentScripting* m_PreviousComponentScripting = nullptr;
    std::vector<ScriptingGCHandle> m_Handles;
    std::vector<int> m_Made;
};

TEST_F(ManagedUnloadPass, ABehaviourHeldOnlyByAManagedStaticSurvivesWithWhatItsInstanceHolds)
{
    Object& kept = Make(kClassMonoBehaviour);
    Object& keptTarget = Make(28);
    // Built exactly like the kept pair, GC handle included. Only the static tells them apart, so
    // the loose pair's end shows that a handle alone doesn't count as a holder.
    Object& loose = Make(kClassMonoBehaviour);
    Object& looseTarget = Make(28);
    // Read before the pass, because afterwards the references may name destroyed objects.
    const int keptIDs[] = {kept.GetInstanceID(), keptTarget.GetInstanceID()};
    const int looseIDs[] = {loose.GetInstanceID(), looseTarget.GetInstanceID()};
    KeepInStatic(MakeHoldingBehaviour(kept, keptTarget));
    MakeHoldingBehaviour(loose, looseTarget);

    Collect();
    for (int instanceID : keptIDs)
        EXPECT_TRUE(IsAlive(instanceID)) << instanceID;
    for (int instanceID : looseIDs)
        EXPECT_FALSE(IsAlive(instanceID)) << instanceID;

    // Once the static lets go, nothing keeps either.
    KeepInStatic(nullptr);
    // The target goes in the same pass as its behaviour: its one holder was the field of an
    // instance that no longer counts.
    Collect();
    for (int instanceID : keptIDs)
        EXPECT_FALSE(IsAlive(instanceID)) << instanceID;
}

TEST_F(ManagedUnloadPass, ACollectionWithoutTheManagedFlagIgnoresTheManagedHeap)
{
    Object& kept = Make(kClassMonoBehaviour);
    Object& keptTarget = Make(28);
    KeepInStatic(MakeHoldingBehaviour(kept, keptTarget));
    const int ids[] = {kept.GetInstanceID(), keptTarget.GetInstanceID()};

    // With flags 0 the static that saved the same kind of pair in the test above is not consulted,
    // so both objects go.
    Collect(0);
    for (int instanceID : ids)
        EXPECT_FALSE(IsAlive(instanceID)) << instanceID;
}

TEST_F(ManagedUnloadPass, WithoutAManagedClassForEngineObjectsNothingManagedKeepsObjects)
{
    // Takes the stub away before the pass, so nothing names the managed class of engine objects.
    // Collect's default still sets the managed flag, yet the static saves neither object.
    SetIComponentScripting(nullptr);
    Object& kept = Make(kClassMonoBehaviour);
    Object& keptTarget = Make(28);
    KeepInStatic(MakeHoldingBehaviour(kept, keptTarget));
    const int ids[] = {kept.GetInstanceID(), keptTarget.GetInstanceID()};

    Collect();
    for (int instanceID : ids)
        EXPECT_FALSE(IsAlive(instanceID)) << instanceID;
}
} // namespace
