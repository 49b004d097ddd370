#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentScripting.h"

// Managed classes, scripts and script behaviours as plain records, installed as the scripting
// layer for the duration of a test (the constructor installs, the destructor removes and destroys
// the scripts it made).
struct FakeScriptClass
{
    std::string name;
    std::string nameSpace;
    FakeScriptClass* base = nullptr;
    bool isBehaviour = true;                   // derives from MonoBehaviour
    std::vector<FakeScriptClass*> required;     // required-component attributes (null allowed)
    FakeScriptClass* disallowMultipleRoot = nullptr;
};

class FakeComponentScripting : public IComponentScripting
{
public:
    FakeComponentScripting();
    ~FakeComponentScripting() override;

    // A class record owned by the fake. Engine classes use namespace "OrlenEngine" and their name.
    FakeScriptClass& AddClass(const std::string& name, const std::string& nameSpace = "", FakeScriptClass* base = nullptr);
    // A MonoScript asset named like the class, with a validity code.
    MonoScript& AddScript(FakeScriptClass& klass, int validity = 0, bool editorScript = false);
    void BindEngineClass(int classID, FakeScriptClass& klass) { m_EngineClasses[classID] = &klass; }

    static ScriptingClassPtr Handle(FakeScriptClass& klass) { return reinterpret_cast<ScriptingClassPtr>(&klass); }
    static FakeScriptClass* Record(ScriptingClassPtr klass) { return reinterpret_cast<FakeScriptClass*>(klass); }
    // The object model knows a script only as a handle: here the handle of a stand-in script object.
    static MonoScript* ScriptHandle(Object* object) { return reinterpret_cast<MonoScript*>(object); }
    static Object* ScriptObject(MonoScript* script) { return reinterpret_cast<Object*>(script); }

    void SetBeingDestroyed(Behaviour& behaviour, bool destroying);
    // Runs inside SetScript, after the class was bound (a script's Awake, for example).
    std::function<void(Behaviour&)> onSetScript;
    int createdScripts = 0;

    // IComponentScripting
    const char* GetClassName(ScriptingClassPtr klass) override;
    const char* GetClassNamespace(ScriptingClassPtr klass) override;
    bool IsSameOrSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base) override;
    ScriptingClassPtr GetManagedClassForClassID(int classID) override;
    bool IsScriptBehaviourClass(ScriptingClassPtr klass) override;
    MonoScript* FindMonoScriptByClass(ScriptingClassPtr klass) override;
    MonoScript* FindMonoScriptByClassName(const char* className) override;
    MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass) override;
    ScriptingClassPtr GetScriptClass(MonoScript& script) override;
    const char* GetScriptName(MonoScript& script) override;
    ScriptValidity GetScriptValidity(MonoScript& script) override;
    bool IsEditorScript(MonoScript& script) override;
    ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass) override;
    void GetRequiredComponents(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& required) override;
    ScriptingClassPtr GetBehaviourClass(Behaviour& behaviour) override;
    std::string GetScriptClassName(Behaviour& behaviour) override;
    std::string GetScriptFullClassName(Behaviour& behaviour) override;
    bool IsBehaviourBeingDestroyed(Behaviour& behaviour) override;
    void SetScript(Behaviour& behaviour, MonoScript* script, ScriptingClassPtr klass) override;

private:
    struct ScriptRecord
    {
        FakeScriptClass* klass;
        int validity;
        bool editorScript;
    };
    std::vector<std::unique_ptr<FakeScriptClass>> m_Classes;
    std::map<MonoScript*, ScriptRecord> m_Scripts;
    std::map<int, FakeScriptClass*> m_EngineClasses;
    std::map<int, FakeScriptClass*> m_BehaviourClasses; // by behaviour instance ID
    std::map<int, bool> m_BeingDestroyed;
};
