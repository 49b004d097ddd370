#pragma once
// What the load targets of the animation assets and their seed writers share: the environment,
// the reading of an input into a fresh asset and the writing of a seed. The first byte of an input chooses the read (odd: the linear
// read; even: the type-tolerant read against the class's own layout); the rest is the stored form.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>
#include "Runtime/Animation/Animator/AnimationClip.h"
#include "Runtime/Animation/Animator/AnimatorClasses.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

inline void EnsureAnimationAssetFuzzEnvironment()
{
    static const bool s_Ready = [] {
        RegisterAnimatorClasses();
        EnsurePersistenceTestEnvironment();
        return true;
    }();
    (void)s_Ready;
}

// A fresh asset of the class with the input read into it and awakened as the loader does; the
// caller destroys it.
template<class T>
T* ReadFuzzedAsset(const uint8_t* data, size_t size)
{
    T* asset = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 1)
    {
        ReadObjectStream<LinearRead>(*asset, bytes);
    }
    else
    {
        // The layout the class stores, taken from the fresh asset before the read.
        TypeTree tree;
        BuildTypeTreeOfObject(*asset, tree, 0);
        ReadStoredObject(*asset, tree, bytes);
    }
    asset->AwakeAfterLoad(0);
    return asset;
}

// A seed: the stored form of a sound asset, behind each first byte.
inline void WriteAnimationAssetSeed(const std::string& folder, const std::string& name, Object& asset)
{
    const StoredObject stored = StoreObject(asset);
    for (char way : {'\x01', '\x00'})
    {
        std::ofstream out(folder + "/" + name + (way != 0 ? "-linear" : "-matching"), std::ios::binary);
        out << way << std::string(stored.bytes.begin(), stored.bytes.end());
    }
}
