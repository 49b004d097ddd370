/*
 * Sets up and tears down the state shared by tests that store a script behaviour and load it back.
 * The fixture puts its own delayed-call manager in the global manager slot and keeps the previous
 * one until TearDown puts it back. The free functions reach the managed side by looking classes
 * and methods up by name in the test script image, so they need a running scripting runtime. The
 * managed log is emptied at both ends of a test, so entries don't leak from one test into the
 * next.
 */
#include "Runtime/Mono/Core/Tests/StoredFieldsBehaviour.h"
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Mono/Core/Tests/ScriptManagerTestSupport.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

ScriptingClassPtr StoredFieldsScriptClass()
{
    return GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", "StoredFieldsScript");
}

std::string TakeBehaviourLog()
{
    // The class and its method are looked up anew on each call, so no scripting pointer is kept
    // between tests. Take is invoked with a null instance, as a static method without arguments.
    ScriptingClassPtr log = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", "BehaviourLog");
    ScriptingArguments none;
    ScriptingExceptionPtr exception = nullptr;
    return ScriptingStringToUtf8(
        static_cast<ScriptingStringPtr>(InvokeScriptingMethod(FindScriptingMethod(log, "Take", 0), nullptr, none, &exception, 0)));
}

MonoBehaviour* AddStoredFieldsBehaviour(GameObject& owner, MonoScript& script, GameObject* target)
{
    LabelledString error;
    auto* behaviour = static_cast<MonoBehaviour*>(
        AddComponentWithRequirements(owner, kClassMonoBehaviour, StoredFieldsScriptClass(), &error));
    if (behaviour == nullptr)
    {
        ADD_FAILURE() << "StoredFieldsScript could not be added: " << error.c_str();
        return nullptr;
    }
    // The script is bound by instance ID, and the managed instance is fetched only after that, for
    // the Set call below.
    behaviour->SetScript(script.GetInstanceID());
    ScriptingArguments fields;
    fields.AddInt(3);
    fields.AddFloat(1.5f);
    fields.AddString("hello");
    // The arguments go in the order of Set's four parameters. With no target given, the reference
    // points back at the owner, so the stored field refers to an object of the same hierarchy.
    fields.AddObject(GetOrCreateScriptingWrapper(target != nullptr ? target : &owner));
    ScriptingExceptionPtr exception = nullptr;
    InvokeScriptingMethod(FindScriptingMethod(StoredFieldsScriptClass(), "Set", 4), behaviour->GetInstance(), fields,
                          &exception, 0);
    // A null result here does not undo the add: the component stays on the owner.
    if (exception != nullptr)
    {
        ADD_FAILURE() << "StoredFieldsScript.Set raised";
        return nullptr;
    }
    return behaviour;
}

void StoredBehaviourFixture::SetUp()
{
    FilesTest::SetUp();
    // Skipping returns before m_Calls is assigned, so IsSetUp stays false and TearDown leaves the
    // manager slot alone.
    if (!IsScriptingRuntimeRunning() || GetTestScriptImage() == nullptr)
        GTEST_SKIP() << "no scripting runtime";
    EnsureMessageDispatchTableForScripts();
    ResetPersistentManagerForTests();
    // The previous manager has to be read before the slot is overwritten below, as TearDown
    // restores it from here.
    m_PreviousCalls = GetManagerFromSlot(kDelayedCallManagerSlot);
    m_Calls = ObjectCast<DelayedCallManager>(
        CreateObjectOfClass(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInSlot(kDelayedCallManagerSlot, m_Calls);
    TakeBehaviourLog();
}

void StoredBehaviourFixture::TearDown()
{
    if (IsSetUp())
    {
        DestroyObject(m_Calls);
        m_Calls = nullptr;
        SetManagerInSlot(kDelayedCallManagerSlot, m_PreviousCalls);
        ResetPersistentManagerForTests();
        TakeBehaviourLog();
    }
    // Runs for skipped tests too, since the base SetUp ran before the skip was decided.
    FilesTest::TearDown();
}

void StoredBehaviourFixture::DestroyPersistentScripts()
{
    // The scripts are gathered into a list first, so destroying them does not disturb the search
    // for live objects.
    dynamic_array<Object*> live(kMemTempAlloc);
    CollectLiveObjectsOfClass(kClassMonoScript, live, false);
    for (Object* object : live)
    {
        if (object->IsPersistent())
            DestroyObject(object);
    }
}
