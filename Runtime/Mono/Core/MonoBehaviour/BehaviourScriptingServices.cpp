/*
 * Connects the engine's object model to the script layer, which it reaches only through service
 * interfaces. Five stateless objects answer for component classes, binding of loaded scripts,
 * execution order, cloning and script fields, mostly by forwarding to MonoBehaviour, MonoScript
 * and the script manager. InstallBehaviourScriptingServices registers them and
 * RemoveBehaviourScriptingServices takes them away again.
 */
#include "Runtime/Mono/Core/MonoBehaviour/BehaviourScriptingServices.h"
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Cloning/ObjectCloning.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentScripting.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Mono/Core/MonoScriptCache/MonoScriptCache.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptAttributeQueries.h"
#include "Runtime/Mono/Core/ScriptObjects/ScriptObjectServices.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldServices.h"

namespace
{
// An unchecked cast: the component services may be given only behaviours that really are
// MonoBehaviours. The binder, execution order and clone services receive plain objects and
// therefore use DynamicCastToMonoBehaviour.
MonoBehaviour& AsMonoBehaviour(Behaviour& behaviour)
{
    return static_cast<MonoBehaviour&>(behaviour);
}

// Answers the component code's questions about managed classes and scripts. Null classes and a
// missing script manager give null or false in the class tests and script lookups, so callers can
// ask before scripting is fully up.
class ScriptingComponentServices final : public IComponentScripting
{
public:
    const char* GetClassName(ScriptingClassPtr klass) override { return klass != nullptr ? GetScriptingClassName(klass) : nullptr; }
    const char* GetClassNamespace(ScriptingClassPtr klass) override
    {
        return klass != nullptr ? GetScriptingClassNamespace(klass) : nullptr;
    }
    bool IsSameOrSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base) override
    {
        return klass != nullptr && base != nullptr && IsScriptingClassSubclassOf(klass, base);
    }
    // The leading :: selects the free function of the same name; without it the method would call
    // itself. The same holds for CreateMonoScriptForClass and
    // GetParentTypeDisallowingMultipleInclusion below.
    ScriptingClassPtr GetManagedClassForClassID(int classID) override { return ::GetManagedClassForClassID(classID); }
    bool IsScriptBehaviourClass(ScriptingClassPtr klass) override
    {
        // Until the common classes are known the base is null, and no class counts as a script
        // behaviour.
        ScriptingClassPtr base = GetCommonScriptingClasses().monoBehaviour;
        return klass != nullptr && base != nullptr && IsScriptingClassSubclassOf(klass, base);
    }

    MonoScript* FindMonoScriptByClass(ScriptingClassPtr klass) override
    {
        ScriptingManager* manager = GetScriptingManager();
        return manager != nullptr && klass != nullptr ? manager->FindMonoScriptByClass(klass) : nullptr;
    }
    MonoScript* FindMonoScriptByClassName(const char* className) override
    {
        ScriptingManager* manager = GetScriptingManager();
        return manager != nullptr ? manager->FindMonoScriptByClassName(className) : nullptr;
    }
    MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass) override { return ::CreateMonoScriptForClass(klass); }
    ScriptingClassPtr GetScriptClass(MonoScript& script) override { return script.GetClass(); }
    const char* GetScriptName(MonoScript& script) override { return script.GetName(); }
    // A plain numeric cast, so the values of ScriptValidity and of the script's own type must stay
    // in step; a change to one needs the same change to the other.
    ScriptValidity GetScriptValidity(MonoScript& script) override { return static_cast<ScriptValidity>(script.GetScriptType()); }
    bool IsEditorScript(MonoScript& script) override { return script.IsEditorScript(); }

    ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass) override
    {
        return ::GetParentTypeDisallowingMultipleInclusion(klass);
    }
    // Null entries of the managed array (a class right below MonoBehaviour keeps all three) are
    // passed on; the add-component rules skip them.
    void GetRequiredComponents(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& required) override
    {
        ScriptingArrayPtr types = GetRequiredComponentTypes(klass);
        for (int i = 0; i < GetScriptingArrayLength(types); ++i)
        {
            ScriptingObjectPtr type = GetScriptingArrayTypeElement(types, i);
            // The elements are System.Type objects, so each is turned into its class. Results are
            // appended to whatever required already holds.
            required.push_back(type != nullptr ? GetScriptingClassFromSystemType(type) : nullptr);
        }
    }

    ScriptingClassPtr GetBehaviourClass(Behaviour& behaviour) override { return AsMonoBehaviour(behaviour).GetClass(); }
    std::string GetScriptClassName(Behaviour& behaviour) override { return AsMonoBehaviour(behaviour).GetScriptClassName(); }
    std::string GetScriptFullClassName(Behaviour& behaviour) override { return AsMonoBehaviour(behaviour).GetScriptFullName(); }
    bool IsBehaviourBeingDestroyed(Behaviour& behaviour) override { return AsMonoBehaviour(behaviour).IsDestroying(); }
    // The script asset wins when both are given, and it is handed over by instance ID. The class
    // is used only when there is no asset.
    void SetScript(Behaviour& behaviour, MonoScript* script, ScriptingClassPtr klass) override
    {
        MonoBehaviour& target = AsMonoBehaviour(behaviour);
        if (script != nullptr)
            target.SetScript(script->GetInstanceID());
        else
            target.SetScriptClass(klass);
    }
};

// Gives a loaded behaviour its script instance once the script it refers to is at hand.
class LoadedBehaviourScriptBinder final : public ILoadedBehaviourScriptBinder
{
public:
    void BindLoadedBehaviourScript(Object& behaviour, int, Object* script) override
    {
        MonoBehaviour* target = DynamicCastToMonoBehaviour(&behaviour);
        auto* monoScript = ObjectCast<MonoScript>(script);
        if (target == nullptr)
            return;
        // A script that is null or not a MonoScript does not end the call: the instance is still
        // rebuilt, with a null class and a null script. Only an object that is not a MonoBehaviour
        // is left alone.
        target->RebuildScriptInstance(monoScript != nullptr ? monoScript->GetClass() : nullptr, nullptr, monoScript);
    }
};

// Supplies the order value stored in a behaviour's script.
class BehaviourExecutionOrder final : public IScriptExecutionOrder
{
public:
    int GetExecutionOrder(Object& behaviour) override
    {
        MonoBehaviour* target = DynamicCastToMonoBehaviour(&behaviour);
        // The behaviour holds its script as an instance ID, which has to be resolved first. An
        // object that is no MonoBehaviour, or whose script does not resolve, gets 0 and so ranks
        // with scripts whose order is 0.
        MonoScript* script = target != nullptr ? PPtr<MonoScript>(target->GetScriptInstanceID()).Resolve() : nullptr;
        return script != nullptr ? script->GetExecutionOrder() : 0;
    }
};

// Carries the script from a source behaviour over to its clone. Both objects must be
// MonoBehaviours; for any other pair nothing happens.
class CloneScriptSetup final : public ICloneScriptSetup
{
public:
    void SetUpClonedScript(Object& source, Object& clone) override
    {
        MonoBehaviour* from = DynamicCastToMonoBehaviour(&source);
        MonoBehaviour* to = DynamicCastToMonoBehaviour(&clone);
        if (from != nullptr && to != nullptr)
            to->CopyScriptFrom(*from);
    }
};

// The script assemblies are the script manager's; references resolve through the wrapper binding,
// on the loading thread without integrating what they read.
class EngineScriptFieldServices final : public IScriptFieldServices
{
public:
    int GetScriptImageIndex(ScriptingImagePtr image) override { return GetScriptingAssemblyImageIndex(image); }
    ScriptingObjectPtr WrapperForInstanceID(int instanceID, ScriptingClassPtr, uint32_t options) override
    {
        // The expected class plays no part in the lookup; the instance ID and the caller's options
        // decide the result.
        return InstanceIDToScriptingObject(instanceID, options);
    }
    int MonoScriptInstanceIDForClass(ScriptingClassPtr klass) override
    {
        ScriptingManager* manager = GetScriptingManager();
        MonoScript* script = manager != nullptr ? manager->FindMonoScriptByClass(klass) : nullptr;
        // An ID of 0 stands for no script, whether the manager is absent or knows none for the
        // class.
        return script != nullptr ? script->GetInstanceID() : 0;
    }
};

// Registration hands out the addresses of these objects, so they have static storage. They hold no
// data, which lets them be removed and installed again without any reset.
ScriptingComponentServices s_ComponentServices;
EngineScriptFieldServices s_ScriptFieldServices;
LoadedBehaviourScriptBinder s_LoadedBinder;
BehaviourExecutionOrder s_ExecutionOrder;
CloneScriptSetup s_CloneSetup;
} // namespace

void InstallBehaviourScriptingServices()
{
    SetIComponentScripting(&s_ComponentServices);
    SetILoadedBehaviourScriptBinder(&s_LoadedBinder);
    SetIScriptExecutionOrder(&s_ExecutionOrder);
    SetICloneScriptSetup(&s_CloneSetup);
    SetIScriptFieldServices(&s_ScriptFieldServices);
}

// Clears the registrations in the reverse order of installation. The objects themselves stay
// alive; only the pointers to them are withdrawn.
void RemoveBehaviourScriptingServices()
{
    SetIScriptFieldServices(nullptr);
    SetICloneScriptSetup(nullptr);
    SetIScriptExecutionOrder(nullptr);
    SetILoadedBehaviourScriptBinder(nullptr);
    SetIComponentScripting(nullptr);
}
