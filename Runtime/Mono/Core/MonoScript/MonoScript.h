#pragma once
#include <string>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Hashes/Hash128.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/Core/ObjectModel/TextAssets/TextAsset.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

struct MonoScriptCache;

// The asset that names a script class: class name, namespace and assembly, with the execution
// order and a hash of the serialised properties. Linked, it holds the shared method cache of its
// class; a class that cannot be found links it to the missing-class cache.
class MonoScript : public TextAsset
{
    ORLEN_DECLARE_OBJECT_CLASS(MonoScript, TextAsset, false)
public:
    MonoScript(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}

    // Type version 4: the name, then "m_ExecutionOrder", "m_PropertiesHash" (sixteen bytes, never
    // swapped), "m_ClassName", "m_Namespace", "m_AssemblyName" and "m_IsEditorScript"; the text
    // fields of TextAsset are not stored. Data of version 1 or lower names its assembly in
    // "m_AssemblyIdentifier".
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Relinks unless mode bit 1 (value 2) is set.
    void AwakeAfterLoad(int awakeMode) override;
    void AwakeAfterLoadThreaded() override;
    void CleanupBeforeDestroy() override;
    const LabelledString& GetDeclaredName() const override { return m_ClassName; }

    // Sets the text and the names, clears the properties hash and adds the script to the script
    // manager's set.
    void Init(const std::string& text, const std::string& className, const std::string& nameSpace,
              const std::string& assemblyName, bool isEditorScript);
    // Init with empty text and the class's name, namespace and assembly file name.
    void InitFromClass(ScriptingClassPtr klass);
    // Finds the class by the stored names and rebuilds with it (null when not found).
    void Relink();
    // Takes the class's shared cache in place of the current one.
    void Rebuild(ScriptingClassPtr klass);

    // The cache's class, or null without cache.
    ScriptingClassPtr GetClass() const;
    // The cache's script type code, or -1 without cache.
    int GetScriptType() const;
    const MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    // The class name, after the namespace and a dot when there is one.
    std::string GetScriptFullClassName() const;

    const LabelledString& GetScriptClassName() const { return m_ClassName; }
    const LabelledString& GetNameSpace() const { return m_Namespace; }
    const LabelledString& GetAssemblyName() const { return m_AssemblyName; }
    bool IsEditorScript() const { return m_IsEditorScript; }
    int GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int order) { m_ExecutionOrder = order; }
    const Hash128& GetPropertiesHash() const { return m_PropertiesHash; }
    void SetPropertiesHash(const Hash128& hash) { m_PropertiesHash = hash; }

private:
    void ReleaseScriptCache();

    int32_t m_ExecutionOrder = 0;
    Hash128 m_PropertiesHash;
    MonoScriptCache* m_ScriptCache = nullptr;
    LabelledString m_ClassName;
    LabelledString m_Namespace;
    LabelledString m_AssemblyName;
    bool m_IsEditorScript = false;
};

// A new registered script for the class, initialised from it and awoken (mode 4).
MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass);

// The class's entry in the class list; runs before the class list where this library is linked.
void RegisterClassCallbacks_MonoScript();
