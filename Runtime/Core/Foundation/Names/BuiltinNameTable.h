#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

// Finds a name in CommonStrings, so that names which are built in cost no allocation and are
// stored in type trees as block offsets. Written once at start-up, read without a lock afterwards.
class BuiltinNameTable
{
public:
    static constexpr uint32_t kBucketCount = 19;

    struct Entry
    {
        uint32_t hash;
        const char* text; // points into CommonStrings
    };

    BuiltinNameTable();

    // null for null; the argument itself when it already points into CommonStrings; else the
    // block's copy of an equal text; null when the text is not built in.
    const char* Find(const char* text) const;

    const dynamic_array<Entry>& GetBucket(uint32_t index) const { return m_Buckets[index]; }

    // ELF hash over the bytes taken as signed 8-bit values.
    static uint32_t Hash(const char* text);

private:
    dynamic_array<Entry> m_Buckets[kBucketCount];
};

// The global table; built by InitializeBuiltinNameTable (the start-up pass, or on first use).
const BuiltinNameTable& GetBuiltinNameTable();
void InitializeBuiltinNameTable();
void CleanupBuiltinNameTable();
