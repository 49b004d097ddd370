/*
 * Checks that records linked by offset pointers are written into one contiguous blob that can be
 * read in place. ControllerFixture builds a nested controller over its own arrays, and
 * ExpectSameController reads a copy back, checking both the values and that the pointers it
 * follows land inside the blob. The other tests pin the byte layout: record sizes, slot positions,
 * null slots for empty arrays and zeroed padding. A change to a record's members therefore shows
 * up here as changed numbers.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>
#include "Runtime/Animation/Kinetra/Memories.h"
#include "Runtime/Animation/Kinetra/MemoryBlob.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"

using namespace kinetra;

namespace
{
uint64_t SizeOf(auto& record) { return ComputeBlobSize(record, true, true); }

// The 16-byte slot at offset in the blob: its offset word.
int64_t SlotAt(const dynamic_array<uint8_t>& blob, size_t offset)
{
    // Copied out with memcpy, since reading a byte array through an int64_t pointer would break
    // the aliasing rules. The offset counts from the slot's own position, and 0 stands for null.
    int64_t value;
    std::memcpy(&value, blob.data() + offset, sizeof(value));
    return value;
}

// A controller with two state machines (the second without motion sets), three layers and values.
struct ControllerFixture
{
    // The records below point at these sibling arrays, so the fixture must outlive each use of its
    // controller.
    StateMachineMemory machines[2];
    float autoWeights[3] = {0.25f, 0.5f, 0.75f};
    OffsetPtr<StateMachineMemory> machineSlots[2];
    float layerWeights[3] = {1.0f, 0.5f, 0.0f};
    uint8_t bools[2] = {1, 0};
    int32_t ints[1] = {-7};
    float floats[2] = {3.5f, -1.0f};
    float4 positions[1] = {float4(1, 2, 3, 0)};
    float4 quaternions[1] = {float4(0, 0.6f, 0, 0.8f)};
    ValueArray values;
    ControllerMemory controller;

    ControllerFixture()
    {
        machines[0].m_MotionSetCount = 3;
        machines[0].m_MotionSetAutoWeightArray.Set(autoWeights);
        machines[0].m_CurrentStateIndex = 4;
        machines[0].m_InTransition = true;
        machines[1].m_TransitionDuration = 0.3f;
        machineSlots[0].Set(&machines[0]);
        machineSlots[1].Set(&machines[1]);
        values.m_BoolCount = 2;
        values.m_BoolValues.Set(bools);
        values.m_IntCount = 1;
        values.m_IntValues.Set(ints);
        values.m_FloatCount = 2;
        values.m_FloatValues.Set(floats);
        values.m_PositionCount = 1;
        values.m_PositionValues.Set(positions);
        values.m_QuaternionCount = 1;
        values.m_QuaternionValues.Set(quaternions);
        controller.m_StateMachineCount = 2;
        // Two levels of pointers: the controller points at an array of slots, and each slot points
        // at one state machine. A copy has to carry over the slots as well as the machines.
        controller.m_StateMachineMemory.Set(machineSlots);
        controller.m_LayerCount = 3;
        controller.m_LayerWeights.Set(layerWeights);
        controller.m_Values.Set(&values);
        controller.m_FirstEval = 1;
        controller.m_InPlayback = true;
    }
};

void ExpectSameController(const ControllerMemory& copy, const ControllerFixture& source, const uint8_t* blobBegin, size_t blobSize)
{
    // Tells a pointer that was carried over into the blob from one still aimed at the fixture,
    // which would read the same values while the fixture lives. The end is exclusive.
    auto inside = [&](const void* p) {
        const uint8_t* byte = static_cast<const uint8_t*>(p);
        return byte >= blobBegin && byte < blobBegin + blobSize;
    };
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(copy.m_StateMachineCount, 2u);
    ASSERT_TRUE(inside(copy.m_StateMachineMemory.Get()));
    const StateMachineMemory& first = *copy.m_StateMachineMemory[0];
    const StateMachineMemory& second = *copy.m_StateMachineMemory[1];
    ASSERT_TRUE(inside(&first));
    EXPECT_EQ(first.m_CurrentStateIndex, 4u);
    EXPECT_TRUE(first.m_InTransition);
    EXPECT_EQ(first.m_TransitionIndex, StateMachineMemory::kNone);
    ASSERT_EQ(first.m_MotionSetCount, 3u);
    EXPECT_TRUE(inside(first.m_MotionSetAutoWeightArray.Get()));
    EXPECT_EQ(first.m_MotionSetAutoWeightArray[2], 0.75f);
    EXPECT_TRUE(second.m_MotionSetAutoWeightArray.IsNull()) << "no motion sets, no array";
    EXPECT_EQ(second.m_TransitionDuration, 0.3f);
    ASSERT_EQ(copy.m_LayerCount, 3u);
    EXPECT_EQ(copy.m_LayerWeights[1], 0.5f);
    const ValueArray& values = *copy.m_Values;
    ASSERT_TRUE(inside(&values));
    EXPECT_EQ(values.m_BoolValues[0], 1);
    EXPECT_EQ(values.m_IntValues[0], -7);
    EXPECT_EQ(values.m_FloatValues[1], -1.0f);
    EXPECT_EQ(values.m_PositionValues[0], float4(1, 2, 3, 0));
    // Both blobs passed in start on a 16-byte boundary, so this holds only if the quaternions also
    // sit at a multiple of 16 within the blob.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(values.m_QuaternionValues.Get()) % 16, 0u);
    EXPECT_EQ(values.m_QuaternionValues[0], source.quaternions[0]);
    EXPECT_TRUE(values.m_ScaleValues.IsNull());
    EXPECT_EQ(copy.m_FirstEval, 1u);
    EXPECT_TRUE(copy.m_InPlayback);
}
} // namespace

TEST(MemoryBlob, RecordSizes)
{
    AvatarMemory avatar;
    ControllerMemory controller;
    StateMachineMemory machine;
    ValueArray values;
    xform transform;
    // No array is set in these records, so each figure is the record alone. A transform, for
    // example, is three float4 of 16 bytes, 48 in all.
    EXPECT_EQ(SizeOf(avatar), 176u);
    EXPECT_EQ(SizeOf(controller), 72u);
    EXPECT_EQ(SizeOf(machine), 104u);
    EXPECT_EQ(SizeOf(values), 144u);
    EXPECT_EQ(SizeOf(transform), 48u);
    // The creation defaults the evaluation relies on.
    EXPECT_EQ(avatar.m_PivotWeight, 0.5f);
    EXPECT_TRUE(avatar.m_FirstEval);
    EXPECT_EQ(avatar.m_AvatarX.q, float4(0, 0, 0, 1));
    EXPECT_EQ(machine.m_TransitionSourceStateIndex, 0xFFFFFFFFu);
    EXPECT_EQ(machine.m_TransitionType, 1u);
}

TEST(MemoryBlob, AvatarMemoryIsOneBlockWithZeroPadding)
{
    alignas(16) unsigned char storage[sizeof(AvatarMemory)];
    std::memset(storage, 0xAB, sizeof(storage)); // what the padding held before
    AvatarMemory* avatar = new (storage) AvatarMemory();
    avatar->m_AvatarX.t = float4(1, 2, 3, 4);
    avatar->m_Pivot = float4(0.5f, 0, 0.25f, 0);
    avatar->m_SkeletonPoseOutputReady = true;
    dynamic_array<uint8_t> blob(kMemTempAlloc);
    WriteMemoryBlob(*avatar, blob);
    ASSERT_EQ(blob.size(), 176u);
    // The first 166 bytes must equal the object's own. The last 10 were 0xAB before construction
    // and must come out as zero, so that equal records give equal blobs.
    EXPECT_EQ(std::memcmp(blob.data(), storage, 166), 0);
    for (size_t i = 166; i < 176; ++i)
        EXPECT_EQ(blob[i], 0) << i;
}

TEST(MemoryBlob, EmptyArraysWriteNullPointers)
{
    ValueArray values;
    dynamic_array<uint8_t> blob(kMemTempAlloc);
    WriteMemoryBlob(values, blob);
    ASSERT_EQ(blob.size(), 144u);
    // Each of the six arrays takes 24 bytes, 8 for the count with its padding and 16 for the slot.
    // The slots thus start at 8, 8 + 24 = 32 and so on up to 128, and the record ends at 144.
    for (size_t slot : {8, 32, 56, 80, 104, 128})
        EXPECT_EQ(SlotAt(blob, slot), 0) << slot;

    ValueArray empty;
    float weights[2] = {0.1f, 0.9f};
    ControllerMemory controller;
    controller.m_LayerCount = 2;
    controller.m_LayerWeights.Set(weights);
    // A pointer to an empty record is not null: the record is still written, unlike an array with
    // no elements.
    controller.m_Values.Set(&empty);
    dynamic_array<uint8_t> controllerBlob(kMemTempAlloc);
    WriteMemoryBlob(controller, controllerBlob);
    EXPECT_EQ(SlotAt(controllerBlob, 8), 0) << "no state machines";
    // 72 bytes of record, the two weights, then the value array at the next 8-byte boundary.
    EXPECT_EQ(SlotAt(controllerBlob, 32), 72 - 32);
    // The weights fill 2 * 4 = 8 bytes from 72 to 80, which is already a multiple of 8, so no gap
    // follows them. Counted from its own slot at 48, the value array is 32 bytes on.
    EXPECT_EQ(SlotAt(controllerBlob, 48), 80 - 48);
    EXPECT_EQ(controllerBlob.size(), 80u + 144u);
}

TEST(MemoryBlob, ACopiedControllerReadsTheSame)
{
    KinetraTestAllocator allocator;
    ControllerFixture fixture;
    size_t size = 0;
    // The block comes from the allocator passed in and belongs to the caller, who frees it below;
    // size receives its length in bytes.
    ControllerMemory* copy = CloneMemoryBlob(fixture.controller, allocator, &size);
    EXPECT_EQ(allocator.AlignmentOf(copy), 16u);
    ExpectSameController(*copy, fixture, reinterpret_cast<const uint8_t*>(copy), size);

    // Moved byte for byte, the snapshot still reads the same where it lands.
    void* moved = allocator.Allocate(size, 16);
    std::memcpy(moved, copy, size);
    // With the first copy zeroed, a pointer in the moved blob that still led back to it would read
    // zeros and fail the checks.
    std::memset(static_cast<void*>(copy), 0, size);
    ExpectSameController(*static_cast<ControllerMemory*>(moved), fixture, static_cast<const uint8_t*>(moved), size);
    allocator.Deallocate(moved);
    allocator.Deallocate(copy);
}
