#pragma once
#include <cstddef>
#include <cstdint>
#include <sparsehash/dense_hash_map>
#include "Runtime/Core/Foundation/Containers/DenseHashAllocator.h"
#include "Runtime/Core/Foundation/Hashes/IntegerHash.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

struct TextureIDHash
{
    size_t operator()(TextureID id) const { return JenkinsIntegerHash(id); }
};

// TextureID to a pointer: the device's per-texture record, or a native texture registered with
// RegisterNativeTexture. A dense hash map with 32 initial buckets, empty key -1 (all bits set, null
// value) and deleted key -2. Main thread.
class TextureIdMap
{
public:
    using Map = google::dense_hash_map<TextureID, intptr_t, TextureIDHash, std::equal_to<TextureID>,
                                       DenseHashAllocator<std::pair<const TextureID, intptr_t>, kMemGfxDevice>>;
    static constexpr TextureID kEmptyKey = 0xFFFFFFFFu;
    static constexpr TextureID kDeletedKey = 0xFFFFFFFEu;
    static constexpr size_t kInitialBuckets = 32;

    // Creates the process-wide map (once; later calls keep it).
    static void Initialize();
    // Removes every entry (tests).
    static void Clear();
    static bool IsInitialized();

    // Insert or replace.
    static void Update(TextureID id, intptr_t value);
    static void Remove(TextureID id);
    // The value, or 0 when the ID is absent.
    static intptr_t Query(TextureID id);
    static size_t Size();
    static size_t BucketCount();
    // Every entry's value, in no order; the visitor may change the values but not the keys.
    template<class Visitor>
    static void ForEachValue(Visitor&& visit)
    {
        for (auto& entry : GetMap())
            visit(entry.first, entry.second);
    }

private:
    static Map& GetMap();
};
