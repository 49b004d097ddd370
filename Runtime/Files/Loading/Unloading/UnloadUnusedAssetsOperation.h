#pragma once
#include "Runtime/Files/Loading/PreloadManagerOperation.h"
#include "Runtime/Files/Loading/Unloading/UnloadUnusedAssets.h"

// Unloading unused assets as a preload-manager operation: the preload thread drops the serialised
// files that no longer hold loaded objects, then stays blocked while the main thread runs the
// collector, so that nothing loads during the mark phase.
class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    // A new operation queued with the preload manager; the caller owns the first reference. The
    // mode flags (UnloadUnusedAssetsMode) are handed to the collection.
    static UnloadUnusedAssetsOperation* Create(int modeFlags);

    explicit UnloadUnusedAssetsOperation(int modeFlags) : m_ModeFlags(modeFlags) {}
    ~UnloadUnusedAssetsOperation() override = default;

    // Preload thread.
    void Perform() override;
    // Main thread: CollectAndUnloadUnusedAssets, then progress 1.
    void IntegrateMainThread() override;
    bool LetsPreloadThreadContinue() const override { return false; }

private:
    int m_ModeFlags;
};
