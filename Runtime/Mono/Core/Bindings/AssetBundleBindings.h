#pragma once
#include "Runtime/Files/Bundles/AssetBundleCreateOperation.h"
#include "Runtime/Mono/Core/Backend/ScriptingStringArg.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"

class AssetBundle;

// The internal calls of the managed AssetBundle and AssetBundleCreateRequest classes. Main thread.

// Null for a request without operation or without a bundle yet.
ScriptingObjectPtr AssetBundleCreateRequest_Get_Custom_PropAssetBundle(ScriptingObjectPtr self);
// A request without operation raises NullReferenceException.
void AssetBundleCreateRequest_CUSTOM_DisableCompatibilityChecks(ScriptingPointerArg<AssetBundleCreateOperation> self);

// The bundle is unwrapped before anything else (NullReferenceException for a dead one); assets are
// taken in container order and accepted when their wrapper's class is the type or derives from it.
ScriptingObjectPtr AssetBundle_CUSTOM_LoadAsset_Internal(ScriptingObjectArg<AssetBundle> self, ScriptingStringArg name,
                                                        ScriptingObjectPtr type);
// A new Object array of every accepted asset; an empty name takes every entry of the bundle.
ScriptingArrayPtr AssetBundle_CUSTOM_LoadAssetWithSubAssets_Internal(ScriptingObjectArg<AssetBundle> self,
                                                                     ScriptingStringArg name, ScriptingObjectPtr type);

// The bundles' type test over managed wrappers, installed while the runtime runs.
void InstallAssetBundleScripting();
void RemoveAssetBundleScripting();
