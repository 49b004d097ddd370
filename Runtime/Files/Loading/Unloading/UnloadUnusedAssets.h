#pragma once

// Mode flags of a collection. Every caller in this player asks for the managed heap: scripts'
// UnloadUnusedAssets and the clean-up after a single-mode scene load.
enum UnloadUnusedAssetsMode : int
{
    // Whatever the managed heap reaches (statics, behaviours and their coroutines) is kept.
    kUnloadIncludeManagedReferences = 1,
};

// Deletes every live object that nothing reachable refers to. Roots are the components of the
// scene, objects with the hide-flag value 32, the managers and whatever the managed heap reaches;
// asset bundles, and game objects and transforms made at run time, are never deleted here. The
// deleted objects leave the instance-ID map at once and are freed on the "BatchDeleteObjects"
// thread. Prints what it did to the console.
//
// Main thread, while nothing loads (the preload thread waits for it); a load during the run is
// reported as an error and the run goes on.
void CollectAndUnloadUnusedAssets(int modeFlags = kUnloadIncludeManagedReferences);
