/*
 * Attaches a scripted behaviour to a game object, fills its fields through a managed call and
 * fetches the managed log of its life-cycle calls. The class and its methods are looked up by name
 * on each call, so nothing is cached here between tests.
 */
#include "Runtime/Mono/Tests/StoredFieldsBehaviour.h"
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Mono/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

ScriptingClassPtr StoredFieldsScriptClass()
{
    return GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", "StoredFieldsScript");
}

std::string TakeBehaviourLog()
{
    ScriptingClassPtr log = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", "BehaviourLog");
    ScriptingArguments none;
    ScriptingExceptionPtr exception = nullptr;
    return ScriptingStringToUtf8(
        static_cast<ScriptingStringPtr>(InvokeScriptingMethod(FindScriptingMethod(log, "Take", 0), nullptr, none, &exception, 0)));
}

MonoBehaviour* AddStoredFieldsBehaviour(GameObject& owner, MonoScript& script)
{
    LabelledString error;
    auto* behaviour = static_cast<MonoBehaviour*>(
        AddComponentWithRequirements(owner, kClassMonoBehaviour, StoredFieldsScriptClass(), &error));
    if (behaviour == nullptr)
    {
        ADD_FAILURE() << "StoredFieldsScript could not be added: " << error.c_str();
        return nullptr;
    }
    // Bound by instance ID, and before the managed call below takes the behaviour's instance as
    // its target.
    behaviour->SetScript(script.GetInstanceID());
    // Arguments go in by position: int, float, string, object. The count of 4 in the lookup below
    // has to match the number of values added here.
    ScriptingArguments fields;
    fields.AddInt(3);
    fields.AddFloat(1.5f);
    fields.AddString("hello");
    fields.AddObject(GetOrCreateScriptingWrapper(&owner));
    ScriptingExceptionPtr exception = nullptr;
    InvokeScriptingMethod(FindScriptingMethod(StoredFieldsScriptClass(), "Set", 4), behaviour->GetInstance(), fields,
                          &exception, 0);
    if (exception != nullptr)
    {
        // The behaviour stays attached to its owner here; the caller just gets null.
        ADD_FAILURE() << "StoredFieldsScript.Set raised";
        return nullptr;
    }
    return behaviour;
}
