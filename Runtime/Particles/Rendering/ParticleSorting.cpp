#include "Runtime/Particles/Rendering/ParticleSorting.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/Rendering/ParticleRenderData.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"

namespace
{
struct SortRecord
{
    uint32_t key;   // the key's bits; after the sort, the destination of particle `this - records`
    uint32_t index; // the particle the record was made for
};

// Up to this many bytes of records live on the stack.
constexpr uint64_t kStackRecordBytes = 1999;

uint32_t KeyBits(float key)
{
    uint32_t bits;
    std::memcpy(&bits, &key, sizeof bits);
    return bits;
}

void MakeKeys(const Matrix4x4f& m, const ParticleStorage& storage, int mode, SortRecord* records, uint64_t count)
{
    if (mode == kParticleSortByPlaneDistance)
    {
        const Vector3f normal(m[2], m[6], m[10]);
        const float d = -Dot(normal, Vector3f(m[12], m[13], m[14]));
        for (uint64_t i = 0; i < count; ++i)
            records[i] = {KeyBits(std::min(Dot(normal, storage.position[i]) + d, -1.1920929e-7f)), uint32_t(i)};
    }
    else
    {
        const bool youngestFirst = mode == kParticleSortYoungestDrawnFirst;
        for (uint64_t i = 0; i < count; ++i)
            records[i] = {KeyBits(youngestFirst ? 100.0f - storage.age[i] : storage.age[i]), uint32_t(i)};
    }
}
} // namespace

void SortParticles(const Matrix4x4f& m, ParticleStorage& storage, int mode, ParticleRenderData* data)
{
    const uint64_t count = storage.GetCount();
    if (count < 2 || mode < kParticleSortByPlaneDistance || mode > kParticleSortOldestDrawnFirst)
        return;
    alignas(16) unsigned char stack[kStackRecordBytes];
    const uint64_t bytes = count * sizeof(SortRecord);
    const bool onStack = bytes + 15 <= kStackRecordBytes;
    auto* records = static_cast<SortRecord*>(onStack ? static_cast<void*>(stack) : ORLEN_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16));
    MakeKeys(m, storage, mode, records, count);
    std::sort(records, records + count, [](const SortRecord& a, const SortRecord& b) { return a.key > b.key; });

    // Position p draws particle records[p].index: note each particle's destination in its own
    // record's key, then apply the permutation by cycles.
    for (uint64_t p = 0; p < count; ++p)
        records[records[p].index].key = uint32_t(p);
    for (uint64_t i = 0; i < count; ++i)
    {
        while (records[i].key != i)
        {
            const uint32_t j = records[i].key;
            std::swap(records[i].key, records[j].key);
            storage.Swap(i, j);
            if (data != nullptr)
                data->Swap(i, j);
        }
    }
    if (!onStack)
        ORLEN_FREE(kMemTempAlloc, records);
}
