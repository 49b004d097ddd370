/*
 * Stands in for the managed scripting runtime by answering the engine's questions from tables that
 * a test fills. Classes are plain records passed around as opaque handles, while scripts are real
 * MonoScript objects mapped to a class, a validity and an editor flag. SetScript ties a
 * behaviour's instance ID to a class record, and the behaviour queries read that binding back. One
 * instance at a time is the registered interface, from construction until destruction.
 */
#include "Runtime/Core/ObjectModel/GameObjects/Tests/FakeComponentScripting.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"

FakeComponentScripting::FakeComponentScripting()
{
    SetIComponentScripting(this);
}

FakeComponentScripting::~FakeComponentScripting()
{
    // Unregistering comes first, so the interface no longer points here while the script objects,
    // which this fake owns, are destroyed.
    SetIComponentScripting(nullptr);
    for (auto& [script, record] : m_Scripts)
        DestroyObject(ScriptObject(script));
}

FakeScriptClass& FakeComponentScripting::AddClass(const std::string& name, const std::string& nameSpace, FakeScriptClass* base)
{
    // Each record has its own allocation, so references and handles given out earlier stay valid
    // when the vector grows.
    m_Classes.push_back(std::make_unique<FakeScriptClass>());
    FakeScriptClass& klass = *m_Classes.back();
    klass.name = name;
    klass.nameSpace = nameSpace;
    klass.base = base;
    return klass;
}

MonoScript& FakeComponentScripting::AddScript(FakeScriptClass& klass, int validity, bool editorScript)
{
    Object* object = CreateObjectOfClass(kClassMonoScript, 0, kMemBaseObject, kCreateObjectDefault);
    // The object takes the bare class name, without the namespace, and GetScriptName later reads
    // it from there.
    object->SetName(klass.name.c_str());
    MonoScript* script = ScriptHandle(object);
    m_Scripts[script] = ScriptRecord{&klass, validity, editorScript};
    return *script;
}

void FakeComponentScripting::SetBeingDestroyed(Behaviour& behaviour, bool destroying)
{
    m_BeingDestroyed[behaviour.GetInstanceID()] = destroying;
}

const char* FakeComponentScripting::GetClassName(ScriptingClassPtr klass)
{
    // The pointer refers to the string inside the record, so it lasts as long as that string is
    // unchanged.
    return klass != nullptr ? Record(klass)->name.c_str() : nullptr;
}

const char* FakeComponentScripting::GetClassNamespace(ScriptingClassPtr klass)
{
    return klass != nullptr ? Record(klass)->nameSpace.c_str() : nullptr;
}

bool FakeComponentScripting::IsSameOrSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    if (klass == nullptr || base == nullptr)
        return false;
    // The walk starts at the class itself and follows the base links. With Player derived from
    // Controller, Player against Controller is true and the reverse is false.
    for (FakeScriptClass* current = Record(klass); current != nullptr; current = current->base)
    {
        if (current == Record(base))
            return true;
    }
    return false;
}

ScriptingClassPtr FakeComponentScripting::GetManagedClassForClassID(int classID)
{
    auto found = m_EngineClasses.find(classID);
    return found != m_EngineClasses.end() ? Handle(*found->second) : nullptr;
}

bool FakeComponentScripting::IsScriptBehaviourClass(ScriptingClassPtr klass)
{
    return klass != nullptr && Record(klass)->isBehaviour;
}

MonoScript* FakeComponentScripting::FindMonoScriptByClass(ScriptingClassPtr klass)
{
    for (auto& [script, record] : m_Scripts)
    {
        if (klass != nullptr && record.klass == Record(klass))
            return script;
    }
    return nullptr;
}

MonoScript* FakeComponentScripting::FindMonoScriptByClassName(const char* className)
{
    for (auto& [script, record] : m_Scripts)
    {
        // The namespace plays no part, so classes of the same name in two namespaces can't be told
        // apart here.
        if (record.klass->name == className)
            return script;
    }
    return nullptr;
}

MonoScript* FakeComponentScripting::CreateMonoScriptForClass(ScriptingClassPtr klass)
{
    // Counts scripts made on request through the interface; direct AddScript calls by a test are
    // not included.
    ++createdScripts;
    return &AddScript(*Record(klass));
}

ScriptingClassPtr FakeComponentScripting::GetScriptClass(MonoScript& script)
{
    auto found = m_Scripts.find(&script);
    return found != m_Scripts.end() ? Handle(*found->second.klass) : nullptr;
}

const char* FakeComponentScripting::GetScriptName(MonoScript& script)
{
    return ScriptObject(&script)->GetName();
}

ScriptValidity FakeComponentScripting::GetScriptValidity(MonoScript& script)
{
    // An unregistered script makes at() throw, whereas GetScriptClass answers null for it. The
    // cast lets a test pass numbers such as 1 or -7.
    return static_cast<ScriptValidity>(m_Scripts.at(&script).validity);
}

bool FakeComponentScripting::IsEditorScript(MonoScript& script)
{
    return m_Scripts.at(&script).editorScript;
}

ScriptingClassPtr FakeComponentScripting::GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass)
{
    // The root is read from this record alone and not looked up along the bases, so a test sets it
    // on derived classes too.
    FakeScriptClass* root = klass != nullptr ? Record(klass)->disallowMultipleRoot : nullptr;
    return root != nullptr ? Handle(*root) : nullptr;
}

void FakeComponentScripting::GetRequiredComponents(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& required)
{
    // Null entries are passed on as null, so callers can be tested against them. The class itself
    // must not be null.
    for (FakeScriptClass* type : Record(klass)->required)
        required.push_back(type != nullptr ? Handle(*type) : nullptr);
}

ScriptingClassPtr FakeComponentScripting::GetBehaviourClass(Behaviour& behaviour)
{
    auto found = m_BehaviourClasses.find(behaviour.GetInstanceID());
    return found != m_BehaviourClasses.end() ? Handle(*found->second) : nullptr;
}

std::string FakeComponentScripting::GetScriptClassName(Behaviour& behaviour)
{
    ScriptingClassPtr klass = GetBehaviourClass(behaviour);
    return klass != nullptr ? Record(klass)->name : std::string();
}

std::string FakeComponentScripting::GetScriptFullClassName(Behaviour& behaviour)
{
    ScriptingClassPtr klass = GetBehaviourClass(behaviour);
    if (klass == nullptr)
        return std::string();
    const FakeScriptClass& record = *Record(klass);
    // "Game" and "Mover" give "Game.Mover"; with an empty namespace the name stands without a dot.
    return record.nameSpace.empty() ? record.name : record.nameSpace + "." + record.name;
}

bool FakeComponentScripting::IsBehaviourBeingDestroyed(Behaviour& behaviour)
{
    auto found = m_BeingDestroyed.find(behaviour.GetInstanceID());
    return found != m_BeingDestroyed.end() && found->second;
}

void FakeComponentScripting::SetScript(Behaviour& behaviour, MonoScript* script, ScriptingClassPtr klass)
{
    // A script takes precedence over the class argument. If neither yields a class, an existing
    // binding stays as it was.
    ScriptingClassPtr bound = script != nullptr ? GetScriptClass(*script) : klass;
    if (bound != nullptr)
        m_BehaviourClasses[behaviour.GetInstanceID()] = Record(bound);
    // The hook comes last because it may destroy the behaviour, which must not be touched
    // afterwards.
    if (onSetScript)
        onSetScript(behaviour);
}
