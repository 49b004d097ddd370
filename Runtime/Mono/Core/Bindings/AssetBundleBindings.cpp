/*
 * Connects managed asset bundle calls to the native bundle code in both directions. Scripts call
 * in with a bundle, a name and a type, and results go back as managed wrappers. While loading, the
 * native side can call out through IAssetBundleScripting to test an object against a managed type,
 * so the install function has to run before loads that depend on that test.
 */
#include "Runtime/Mono/Core/Bindings/AssetBundleBindings.h"
#include <string>
#include <vector>
#include "Runtime/Files/Bundles/AssetBundle.h"
#include "Runtime/Files/Bundles/AssetBundleScripting.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

namespace
{
class ManagedAssetBundleScripting final : public IAssetBundleScripting
{
public:
    bool IsObjectOfManagedType(Object& object, ScriptingClassPtr type) override
    {
        ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&object);
        // An object that gets no wrapper is refused even when no type is asked for. With a
        // wrapper, a null type accepts every object.
        if (wrapper == nullptr)
            return false;
        return type == nullptr || IsScriptingClassSubclassOf(GetScriptingObjectClass(wrapper), type);
    }
};
// The interface slot holds a plain pointer to this static object, so installing allocates nothing
// and removing only clears the slot.
ManagedAssetBundleScripting s_ManagedAssetBundleScripting;
} // namespace

void InstallAssetBundleScripting() { SetIAssetBundleScripting(&s_ManagedAssetBundleScripting); }
void RemoveAssetBundleScripting() { SetIAssetBundleScripting(nullptr); }

ScriptingObjectPtr AssetBundleCreateRequest_Get_Custom_PropAssetBundle(ScriptingObjectPtr self)
{
    auto* operation = static_cast<AssetBundleCreateOperation*>(GetNativePointerFromScriptingWrapper(self));
    if (operation == nullptr)
        return nullptr;
    // The operation refers to its bundle indirectly, so the reference is resolved anew on each
    // call.
    return GetOrCreateScriptingWrapper(operation->m_AssetBundle.Resolve());
}

void AssetBundleCreateRequest_CUSTOM_DisableCompatibilityChecks(ScriptingPointerArg<AssetBundleCreateOperation> self)
{
    self.GetRefOrThrow()->m_EnableCompatibilityChecks = false;
}

ScriptingObjectPtr AssetBundle_CUSTOM_LoadAsset_Internal(ScriptingObjectArg<AssetBundle> self, ScriptingStringArg name,
                                                        ScriptingObjectPtr type)
{
    AssetBundle* bundle = self.GetNativeOrThrow();
    Object* asset = AssetBundle::LoadAsset(*bundle, name.ToUtf8(), GetScriptingClassFromSystemType(type));
    return GetOrCreateScriptingWrapper(asset);
}

ScriptingArrayPtr AssetBundle_CUSTOM_LoadAssetWithSubAssets_Internal(ScriptingObjectArg<AssetBundle> self,
                                                                     ScriptingStringArg name, ScriptingObjectPtr type)
{
    AssetBundle* bundle = self.GetNativeOrThrow();
    std::vector<Object*> assets;
    AssetBundle::LoadAssetWithSubAssets(*bundle, name.ToUtf8(), GetScriptingClassFromSystemType(type), assets);
    // Allocated after the load, when the length is known; no match gives an array of length 0
    // rather than null.
    ScriptingArrayPtr result = NewScriptingArray(GetCommonScriptingClasses().engineObject, static_cast<int>(assets.size()));
    // Creating wrappers can allocate managed memory while the array is still being filled. The
    // local reference on this thread's stack keeps the array alive until it is returned.
    for (size_t i = 0; i < assets.size(); ++i)
        SetScriptingArrayObjectElement(result, static_cast<int>(i), GetOrCreateScriptingWrapper(assets[i]));
    return result;
}
