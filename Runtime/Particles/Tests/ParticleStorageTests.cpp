/*
 * Particle storage keeps one array per attribute, and these tests check that the arrays stay in
 * step through resizing, copying, appending and viewing outside memory. Fill writes values that
 * can be worked out from the particle number, and ExpectParticle recognises a particle by them
 * wherever it has moved. Optional arrays have to be switched on before Fill, which writes only
 * those in use. The last tests cover who owns the memory: a viewed block stays with the caller,
 * while collision buffers are given up when switched off.
 */
#include <cstring>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Particles/ParticleStorage.h"

namespace
{
// Particle k gets values derived from k in every array, so a misplaced copy shows.
void Fill(ParticleStorage& storage, uint64_t count, float base = 0.0f)
{
    // Resized first, because the loop indexes the arrays directly. The optional arrays in use take
    // their new length here as well.
    storage.Resize(count);
    for (uint64_t k = 0; k < count; ++k)
    {
        const float v = base + float(k);
        storage.position[k] = Vector3f(v, v + 0.1f, v + 0.2f);
        storage.velocity[k] = Vector3f(-v, 0.0f, 1.0f);
        storage.animatedVelocity[k] = Vector3f(0.0f, v, 0.0f);
        storage.rotation[k] = v * 2.0f;
        storage.size[k] = v * 3.0f;
        storage.color[k] = ColorRGBA32(uint8_t(k), 1, 2, 3);
        // Unlike the float fields, the seed ignores base: a storage filled from 100 still has
        // seeds 1000, 1001 and so on.
        storage.randomSeed[k] = uint32_t(1000 + k);
        storage.age[k] = v * 4.0f;
        storage.invStartLifetime[k] = v * 5.0f;
        if (storage.UsesAngularVelocity())
            storage.angularVelocity[k] = v * 6.0f;
        if (storage.UsesRotationAxes())
            storage.rotationAxis[k] = Vector3f(v, v, v);
        for (int a = 0; a < storage.GetEmitAccumulatorCount(); ++a)
            storage.emitAccumulator[a][k] = v * 7.0f + float(a);
    }
}

// Takes the expected v, not the particle number, so a particle filled with base 50 as number 1 is
// found by 51. Exact comparison works because the same float expressions are computed on both
// sides. Colours, seeds and axes are not compared here.
void ExpectParticle(const ParticleStorage& storage, uint64_t i, float v)
{
    EXPECT_EQ(storage.position[i].x, v) << "slot " << i;
    EXPECT_EQ(storage.velocity[i].x, -v);
    EXPECT_EQ(storage.animatedVelocity[i].y, v);
    EXPECT_EQ(storage.rotation[i], v * 2.0f);
    EXPECT_EQ(storage.size[i], v * 3.0f);
    EXPECT_EQ(storage.age[i], v * 4.0f);
    EXPECT_EQ(storage.invStartLifetime[i], v * 5.0f);
    if (storage.UsesAngularVelocity())
    {
        EXPECT_EQ(storage.angularVelocity[i], v * 6.0f);
    }
    for (int a = 0; a < storage.GetEmitAccumulatorCount(); ++a)
        EXPECT_EQ(storage.emitAccumulator[a][i], v * 7.0f + float(a));
}
} // namespace

TEST(ParticleStorage, OptionalArraysFollowTheCountOnceSwitchedOn)
{
    ParticleStorage storage;
    EXPECT_EQ(storage.GetCount(), 0u);
    EXPECT_FALSE(storage.UsesRotationAxes());
    EXPECT_EQ(storage.GetCurrentCollisionEventBuffer(), 0);
    // Three vectors of 12 bytes make 36, and six 4-byte values (rotation, size, colour, seed, age,
    // inverse lifetime) make 24, which gives 60 without the optional arrays.
    EXPECT_EQ(storage.GetBytesPerParticle(), 60u);
    Fill(storage, 5);
    EXPECT_EQ(storage.rotationAxis.size(), 0u) << "not kept before it is asked for";

    storage.EnableRotationAxes();
    storage.EnableAngularVelocity();
    ASSERT_EQ(storage.rotationAxis.size(), 5u);
    for (uint64_t k = 0; k < 5; ++k)
    {
        // An axis array switched on late is filled with (0, 1, 0) for the particles already there,
        // not with zeros, while angular velocity starts at 0.
        EXPECT_EQ(storage.rotationAxis[k].y, 1.0f);
        EXPECT_EQ(storage.rotationAxis[k].x, 0.0f);
        EXPECT_EQ(storage.angularVelocity[k], 0.0f);
    }
    storage.rotationAxis[0] = Vector3f(9.0f, 9.0f, 9.0f);
    storage.EnableRotationAxes();
    EXPECT_EQ(storage.rotationAxis[0].x, 9.0f) << "enabling twice leaves the axes";

    storage.SetEmitAccumulatorCount(2);
    storage.Resize(8);
    EXPECT_EQ(storage.emitAccumulator[1].size(), 8u);
    EXPECT_EQ(storage.angularVelocity.size(), 8u);
    // With everything in use a particle takes 60 bytes, plus 4 for angular velocity, 12 for the
    // axis and 8 for two accumulators: 84.
    EXPECT_EQ(storage.GetBytesPerParticle(), ParticleStorage::GetMaxBytesPerParticle());

    // Lowering keeps the array; raising again zero-fills it at the current length.
    storage.emitAccumulator[1][3] = 5.0f;
    storage.SetEmitAccumulatorCount(1);
    storage.Resize(10);
    EXPECT_EQ(storage.emitAccumulator[1].size(), 8u) << "an accumulator out of use does not follow the count";
    EXPECT_GE(storage.emitAccumulator[1].capacity(), 8u);
    storage.SetEmitAccumulatorCount(2);
    ASSERT_EQ(storage.emitAccumulator[1].size(), 10u);
    // The 5 written at index 3 before the lowering must be gone, or a reused accumulator would
    // start with an old remainder.
    EXPECT_EQ(storage.emitAccumulator[1][3], 0.0f);

    const uint64_t capacity = storage.position.capacity();
    storage.Resize(0);
    EXPECT_EQ(storage.position.capacity(), capacity) << "capacities never shrink";
    // Reserving must reach the optional arrays in use too, so that a later growth within the
    // reserve moves none of them.
    storage.Reserve(300);
    EXPECT_GE(storage.emitAccumulator[0].capacity(), 300u);
    EXPECT_GE(storage.rotationAxis.capacity(), 300u);
}

TEST(ParticleStorage, CopySwapAndAppendMoveWholeParticles)
{
    ParticleStorage storage;
    storage.EnableAngularVelocity();
    storage.SetEmitAccumulatorCount(1);
    Fill(storage, 4);
    // The destination comes first: slot 1 receives particle 3, and slot 3 keeps its own values.
    storage.Copy(1, 3);
    ExpectParticle(storage, 1, 3.0f);
    storage.Swap(0, 2);
    ExpectParticle(storage, 0, 2.0f);
    ExpectParticle(storage, 2, 0.0f);
    storage.Copy(3, 3); // the last particle onto itself
    ExpectParticle(storage, 3, 3.0f);

    // A source without angular velocity or accumulators gives zeros, without axes (0, 1, 0).
    ParticleStorage staged;
    Fill(staged, 3, 100.0f);
    storage.EnableRotationAxes();
    // The target is lengthened before the append, which writes into existing slots: 4 old
    // particles plus 3 staged ones make 7, and the staged ones go to slots 4 to 6.
    storage.Resize(7);
    storage.AppendFrom(staged, 4, true, true);
    for (uint64_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ(storage.position[4 + k].x, 100.0f + float(k));
        EXPECT_EQ(storage.randomSeed[4 + k], 1000 + k);
        EXPECT_EQ(storage.angularVelocity[4 + k], 0.0f);
        EXPECT_EQ(storage.emitAccumulator[0][4 + k], 0.0f);
        EXPECT_EQ(storage.rotationAxis[4 + k].y, 1.0f);
    }

    ParticleStorage full;
    full.EnableAngularVelocity();
    full.EnableRotationAxes();
    full.SetEmitAccumulatorCount(1);
    Fill(full, 2, 50.0f);
    // A marker that differs from the source's axis of (51, 51, 51). The append below starts at
    // slot 5 with axes not asked for, so slot 6 takes the other values of particle 51 but keeps
    // this axis.
    storage.rotationAxis[6] = Vector3f(-1.0f, -1.0f, -1.0f);
    storage.AppendFrom(full, 5, false, true);
    ExpectParticle(storage, 5, 50.0f);
    ExpectParticle(storage, 6, 51.0f);
    EXPECT_EQ(storage.rotationAxis[6].x, -1.0f) << "axes only when asked";
}

TEST(ParticleStorage, AnExternalBlockIsViewedInPackedOrderAndNeverFreed)
{
    ParticleStorage storage;
    // Every optional array is switched on so that each one gets its place in the block. The two
    // particles filled in below are owned memory, which the view then replaces.
    storage.EnableAngularVelocity();
    storage.EnableRotationAxes();
    storage.SetEmitAccumulatorCount(2);
    Fill(storage, 2);
    const uint64_t n = 3;
    std::vector<uint8_t> block(n * ParticleStorage::GetMaxBytesPerParticle());
    std::vector<float> words(block.size() / 4);
    // Each word holds its own index, so a float read through any array tells the offset it came
    // from. With n = 3 the block is 63 words, or 252 bytes.
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = float(i);
    std::memcpy(block.data(), words.data(), block.size());
    storage.ViewExternal(block.data(), n);

    ASSERT_EQ(storage.GetCount(), n);
    EXPECT_FALSE(storage.position.owns_data());
    EXPECT_EQ(static_cast<void*>(storage.position.data()), block.data());
    // Word offsets: positions 0, velocities 3n, animated 6n, rotations 9n, angular 10n, sizes 11n,
    // colours 12n, seeds 13n, ages 14n, inverse lifetimes 15n, axes 16n, accumulators 19n and 20n.
    EXPECT_EQ(storage.velocity[0].x, float(3 * n));
    // Vectors are stored whole, three words each: particle 1 starts at 18 + 3 = 21.
    EXPECT_EQ(storage.animatedVelocity[1].x, float(6 * n + 3));
    EXPECT_EQ(storage.rotation[2], float(9 * n + 2));
    EXPECT_EQ(storage.angularVelocity[0], float(10 * n));
    EXPECT_EQ(storage.size[1], float(11 * n + 1));
    // Colours and seeds are not floats, so their place is checked by address instead of by the
    // value read.
    EXPECT_EQ(static_cast<void*>(storage.color.data()), block.data() + 12 * n * 4);
    EXPECT_EQ(static_cast<void*>(storage.randomSeed.data()), block.data() + 13 * n * 4);
    EXPECT_EQ(storage.age[0], float(14 * n));
    EXPECT_EQ(storage.invStartLifetime[2], float(15 * n + 2));
    EXPECT_EQ(storage.rotationAxis[1].x, float(16 * n + 3));
    EXPECT_EQ(storage.emitAccumulator[0][0], float(19 * n));
    EXPECT_EQ(storage.emitAccumulator[1][2], float(20 * n + 2));
    EXPECT_EQ(21 * n * 4, block.size()) << "the block is used to its end";
    // The storage is destroyed with the view: the block stays the caller's (ASan would see a
    // free of memory the storage does not own).
}

TEST(ParticleStorage, SwitchingCollisionEventsOffFreesBothBuffers)
{
    ParticleStorage storage;
    storage.SetUsesCollisionEvents(true);
    EXPECT_TRUE(storage.UsesCollisionEvents());
    // An event goes into each buffer so that both have memory to give back, whichever one is
    // current.
    storage.GetCollisionEvents(0).push_back(ParticleCollisionEvent{});
    storage.GetCollisionEvents(1).push_back(ParticleCollisionEvent{});
    EXPECT_EQ(storage.GetCollisionEvents(1).get_label(), kMemDynamicArray);
    storage.SetCurrentCollisionEventBuffer(1);
    storage.SetUsesCollisionEvents(false);
    EXPECT_FALSE(storage.UsesCollisionEvents());
    // Capacity is checked instead of size, since merely emptying the arrays would keep their
    // memory.
    EXPECT_EQ(storage.GetCollisionEvents(0).capacity(), 0u);
    EXPECT_EQ(storage.GetCollisionEvents(1).capacity(), 0u);
}
