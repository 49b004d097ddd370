#pragma once
#include "Runtime/Core/ObjectModel/GameObjects/ComponentScripting.h"

class Object;

// What loading assets by managed type asks of the scripting layer, which installs it when it starts.
// Without it every asset that resolves counts as a match.
class IAssetBundleScripting
{
public:
    virtual ~IAssetBundleScripting() = default;
    // Whether the object's managed wrapper (created when it has none) is of the type or derives
    // from it.
    virtual bool IsObjectOfManagedType(Object& object, ScriptingClassPtr type) = 0;
};

IAssetBundleScripting* GetIAssetBundleScripting();
void SetIAssetBundleScripting(IAssetBundleScripting* scripting);
