#include "Runtime/Core/ObjectModel/GameObjects/ComponentScripting.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IComponentScripting)

namespace
{
class NoScriptingLayer final : public IComponentScripting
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
    // A script without a script cache.
    ScriptValidity GetScriptValidity(MonoScript&) override { return kScriptNotCompiled; }
    bool IsEditorScript(MonoScript&) override { return false; }

    ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr) override { return nullptr; }
    void GetRequiredComponents(ScriptingClassPtr, dynamic_array<ScriptingClassPtr>&) override {}

    ScriptingClassPtr GetBehaviourClass(MonoBehaviour&) override { return nullptr; }
    std::string GetScriptClassName(MonoBehaviour&) override { return std::string(); }
    std::string GetScriptFullClassName(MonoBehaviour&) override { return std::string(); }
    bool IsBehaviourBeingDestroyed(MonoBehaviour&) override { return false; }
    void SetScript(MonoBehaviour&, MonoScript*, ScriptingClassPtr) override {}
};
constinit NoScriptingLayer s_NoScriptingLayer;
} // namespace

IComponentScripting& GetActiveComponentScripting()
{
    IComponentScripting* installed = GetIComponentScripting();
    return installed != nullptr ? *installed : s_NoScriptingLayer;
}
