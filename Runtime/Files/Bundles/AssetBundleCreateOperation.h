#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Files/Loading/AsyncOperation.h"

class AssetBundle;

// The operation behind a script's request to create a bundle: done once the bundle exists.
class AssetBundleCreateOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return !m_AssetBundle.IsNull(); }
    float GetProgress() const override { return IsDone() ? 1.0f : 0.0f; }

    // 0 while the bundle does not exist yet.
    PPtr<AssetBundle> m_AssetBundle;
    // The loading code's runtime-compatibility check of the new bundle; scripts may switch it off.
    bool m_EnableCompatibilityChecks = true;
};
