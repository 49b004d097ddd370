#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/MonoScriptCache/MonoScriptCache.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"

namespace
{
// Awake mode bit that defers linking to the caller.
constexpr int kMonoScriptAwakeNoRelink = 2;
} // namespace

void RegisterClassCallbacks_MonoScript()
{
    RegisterClassCallbacks(MonoScript::kClassID, &RegisterObjectClass<MonoScript>, nullptr, nullptr, nullptr);
}

void MonoScript::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    if ((awakeMode & kMonoScriptAwakeNoRelink) == 0)
        Relink();
}

void MonoScript::AwakeAfterLoadThreaded()
{
    Relink();
}

void MonoScript::CleanupBeforeDestroy()
{
    ReleaseScriptCache();
    Super::CleanupBeforeDestroy();
}

void MonoScript::ReleaseScriptCache()
{
    if (m_ScriptCache == nullptr)
        return;
    MonoScriptCache* cache = m_ScriptCache;
    m_ScriptCache = nullptr;
    ReleaseMonoScriptCache(*cache);
}

void MonoScript::Init(const std::string& text, const std::string& className, const std::string& nameSpace,
                      const std::string& assemblyName, bool isEditorScript)
{
    SetTextAndParse(text);
    m_ClassName.assign(className.data(), className.size());
    m_Namespace.assign(nameSpace.data(), nameSpace.size());
    m_AssemblyName.assign(assemblyName.data(), assemblyName.size());
    m_IsEditorScript = isEditorScript;
    m_PropertiesHash = Hash128();
    if (ScriptingManager* manager = GetScriptingManager())
        manager->AddScript(*this);
}

void MonoScript::InitFromClass(ScriptingClassPtr klass)
{
    Init(std::string(), GetScriptingClassName(klass), GetScriptingClassNamespace(klass),
         AppendPathNameExtension(GetScriptingClassAssemblyName(klass), "dll"), false);
}

void MonoScript::Relink()
{
    Rebuild(FindScriptingClass(m_AssemblyName.c_str(), m_Namespace.c_str(), GetDeclaredName().c_str()));
}

void MonoScript::Rebuild(ScriptingClassPtr klass)
{
    ReleaseScriptCache();
    MonoScriptCache* cache = GetOrCreateMonoScriptCache(klass, this);
    m_ScriptCache = cache;
    RetainMonoScriptCache(*cache);
}

ScriptingClassPtr MonoScript::GetClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptClass : nullptr;
}

int MonoScript::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized;
}

std::string MonoScript::GetScriptFullClassName() const
{
    if (m_Namespace.empty())
        return ToStdString(m_ClassName);
    return ToStdString(m_Namespace) + "." + ToStdString(m_ClassName);
}

MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass)
{
    MonoScript* script = static_cast<MonoScript*>(CreateObjectOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (script == nullptr)
        return nullptr;
    script->Reset();
    script->InitFromClass(klass);
    script->AwakeAfterLoad(kAwakeCreatedFromCode);
    return script;
}
