#pragma once
#include <string>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Behaviour;
class MonoScript;

// A managed class, opaque to the core runtime (the scripting backend declares the same handle).
struct ScriptingClass;
using ScriptingClassPtr = ScriptingClass*;

// The validity code of a script (MonoScript): whether its class can be attached as a behaviour.
enum ScriptValidity : int
{
    kScriptValidBehaviour = 0,        // derives from MonoBehaviour
    kScriptValidScriptableObject = 1, // derives from ScriptableObject
    kScriptNotCompiled = -1,          // no compiled class information
    kScriptDerivesFromNeither = -2,
    kScriptFileNameMismatch = -3,     // the file name and the class name differ
    kScriptAbstractClass = -4,
    kScriptInterface = -5,
    kScriptGenericClass = -6,
    kScriptNoClass = -7,
};

// What the component rules, destruction and the hierarchy queries ask of the scripting layer about
// script behaviours, their scripts and managed classes. The scripting integration installs its
// implementation when it starts (SetIComponentScripting) and removes it when it shuts down; while
// none is installed there are no scripts: script checks are skipped, behaviours have no class and
// no script class name, and no script class can be found by name (GetActiveComponentScripting
// answers so). Main thread only.
class IComponentScripting
{
public:
    virtual ~IComponentScripting() = default;

    // Managed classes ---------------------------------------------------------------------------
    virtual const char* GetClassName(ScriptingClassPtr klass) = 0;
    virtual const char* GetClassNamespace(ScriptingClassPtr klass) = 0;
    // True when klass is base or derives from it; false when either is null.
    virtual bool IsSameOrSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base) = 0;
    // The managed class bound to an engine class ID, or null.
    virtual ScriptingClassPtr GetManagedClassForClassID(int classID) = 0;
    // Whether the class derives from the script behaviour base class (MonoBehaviour).
    virtual bool IsScriptBehaviourClass(ScriptingClassPtr klass) = 0;

    // Scripts (MonoScript) --------------------------------------------------------------------------
    // The MonoScript whose class it is, or null (also for a null class).
    virtual MonoScript* FindMonoScriptByClass(ScriptingClassPtr klass) = 0;
    // The MonoScript whose script class has that name, or null.
    virtual MonoScript* FindMonoScriptByClassName(const char* className) = 0;
    // A new registered and awakened MonoScript bound to the class.
    virtual MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass) = 0;
    virtual ScriptingClassPtr GetScriptClass(MonoScript& script) = 0;
    // The script asset's name (the object model sees a script only as this handle).
    virtual const char* GetScriptName(MonoScript& script) = 0;
    virtual ScriptValidity GetScriptValidity(MonoScript& script) = 0;
    virtual bool IsEditorScript(MonoScript& script) = 0;

    // Attributes of script classes ---------------------------------------------------------------
    // The class itself or the base class that forbids a second inclusion on one game object, or null.
    virtual ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass) = 0;
    // The classes named by the class's required-component attributes, in attribute order (entries
    // may be null).
    virtual void GetRequiredComponents(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& required) = 0;

    // Script behaviours (MonoBehaviour) ------------------------------------------------------------
    // The managed class of the behaviour's script, or null.
    virtual ScriptingClassPtr GetBehaviourClass(Behaviour& behaviour) = 0;
    // The script's name when loaded, else the managed class name, else empty.
    virtual std::string GetScriptClassName(Behaviour& behaviour) = 0;
    // The namespace-qualified class name.
    virtual std::string GetScriptFullClassName(Behaviour& behaviour) = 0;
    // Set while the behaviour is being destroyed (its OnDisable / OnDestroy are running).
    virtual bool IsBehaviourBeingDestroyed(Behaviour& behaviour) = 0;
    // Binds the behaviour to its script (through the MonoScript when given, else the class) and
    // creates its managed instance. Runs script code, which may destroy the behaviour.
    virtual void SetScript(Behaviour& behaviour, MonoScript* script, ScriptingClassPtr klass) = 0;
};

// The installed scripting layer, or null.
IComponentScripting* GetIComponentScripting();
void SetIComponentScripting(IComponentScripting* scripting);

// The answers of an engine without a scripting layer: what GetActiveComponentScripting gives while
// none is installed. A partial layer (a test's) can start from it.
class NoComponentScripting : public IComponentScripting
{
public:
    const char* GetClassName(ScriptingClassPtr) override { return nullptr; }
    const char* GetClassNamespace(ScriptingClassPtr) override { return nullptr; }
    // Without a runtime a class has no bases: only itself.
    bool IsSameOrSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base) override
    {
        return klass != nullptr && klass == base;
    }
    ScriptingClassPtr GetManagedClassForClassID(int) override { return nullptr; }
    bool IsScriptBehaviourClass(ScriptingClassPtr) override { return false; }

    MonoScript* FindMonoScriptByClass(ScriptingClassPtr) override { return nullptr; }
    MonoScript* FindMonoScriptByClassName(const char*) override { return nullptr; }
    MonoScript* CreateMonoScriptForClass(ScriptingClassPtr) override { return nullptr; }
    ScriptingClassPtr GetScriptClass(MonoScript&) override { return nullptr; }
    const char* GetScriptName(MonoScript&) override { return ""; }
    // A script without a script cache.
    ScriptValidity GetScriptValidity(MonoScript&) override { return kScriptNotCompiled; }
    bool IsEditorScript(MonoScript&) override { return false; }

    ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr) override { return nullptr; }
    void GetRequiredComponents(ScriptingClassPtr, dynamic_array<ScriptingClassPtr>&) override {}

    ScriptingClassPtr GetBehaviourClass(Behaviour&) override { return nullptr; }
    std::string GetScriptClassName(Behaviour&) override { return std::string(); }
    std::string GetScriptFullClassName(Behaviour&) override { return std::string(); }
    bool IsBehaviourBeingDestroyed(Behaviour&) override { return false; }
    void SetScript(Behaviour&, MonoScript*, ScriptingClassPtr) override {}
};

// The installed scripting layer, else the answers of a build without one: no managed class has a
// name, a namespace, a base, an engine class or a script, so no MonoScript is found for any class
// (the rules then skip the script's validity test) and none by name; a script asked about anyway
// has no compiled class information (kScriptNotCompiled) and is no editor script; no class forbids
// a second inclusion or requires components; behaviours have no class and empty class names, are
// never being destroyed by scripts, and SetScript binds nothing (there is no runtime to make an
// instance in).
IComponentScripting& GetActiveComponentScripting();
