/*
 * These tests move animation values between flat clip samples, typed value arrays and skeleton
 * poses, and check each direction. A shared fixture supplies two values of every type, defaults
 * that differ from the sampled data, and a mask. Binding maps turn a value's index into its first
 * curve, and binding triples turn a node or slot into value indices, with -1 meaning unbound in
 * both. Sentinel numbers such as -9 and 50 show whether a result was written and where it came
 * from.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include "Runtime/Animation/Kinetra/ClipTransfers.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestMath.h"
#include "Runtime/Animation/Kinetra/Tests/SkeletonBuilder.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

using namespace kinetra;

namespace
{
// Two values of each transfer type, with a mask and defaults.
struct Values
{
    KinetraTestAllocator allocator;
    ValueTable* table = nullptr;
    ValueArray* defaults = nullptr;
    ValueArray* target = nullptr;
    ValueArrayMask* mask = nullptr;

    Values()
    {
        // Types come in consecutive pairs, which is why i % 2 below gives each entry its index
        // within its own type: entry 5, the second scale, becomes scale 1.
        const uint32_t types[] = {kPositionType, kPositionType, kQuaternionType, kQuaternionType, kScaleType,
                                  kScaleType,    kFloatType,    kFloatType,      kIntType,        kIntType};
        table = CreateValueTable(kFloatType, 10, allocator);
        for (uint32_t i = 0; i < 10; ++i)
            table->entries[i] = {100 + i, 0, types[i], i % 2};
        defaults = CreateValueArray(*table, allocator);
        target = CreateValueArray(*table, allocator);
        mask = CreateValueArrayMask(*table, allocator);
        // Each type gets its own recognisable default, so a value that falls back cannot be
        // mistaken for a sampled one.
        for (uint32_t i = 0; i < 2; ++i)
        {
            defaults->m_PositionValues[i] = float4(-1, -1, -1, 0);
            defaults->m_QuaternionValues[i] = float4(0, 0, 0, 1);
            defaults->m_ScaleValues[i] = float4(3, 3, 3, 1);
            defaults->m_FloatValues[i] = -5.0f;
            defaults->m_IntValues[i] = -7;
        }
    }
    ~Values()
    {
        // Everything here came from the member allocator, which outlives this body, so the frees
        // must stay in the destructor and use that same allocator.
        DestroyValueArrayMask(mask, allocator);
        DestroyValueArray(target, allocator);
        DestroyValueArray(defaults, allocator);
        DestroyValueTable(table, allocator);
    }
};
} // namespace

TEST(ClipTransfers, SamplesIntoValuesWithDefaultsAndIntTables)
{
    Values v;
    //                       0  1  2  3  4  5  6  7  8    9     10
    const float samples[] = {1, 2, 3, 0, 0, 0, 2, 4, 2.7f, -3.0f, 99.0f};
    // Each number is the first curve of a value in the samples: rotation 0 starts at 3 and reads
    // 0, 0, 0, 2, while int 1 reads sample 9, which is -3. Position 0 and scale 1 share curves 0
    // to 2.
    const int16_t positions[] = {0, -1}, rotations[] = {3, -1}, scales[] = {-1, 0}, floats[] = {7, -1}, ints[] = {8, 9};
    const int32_t table[] = {10, 11, 12, 13};
    ClipValueBindingMap map;
    map.positions = positions;
    map.rotations = rotations;
    map.scales = scales;
    map.floats = floats;
    map.ints = ints;
    // The table travels as raw bytes, so the entry size passed to the call must match the element
    // type used here.
    map.intTable = reinterpret_cast<const uint8_t*>(table);
    map.intTableCount = 4;

    ValuesFromClipSamples(*v.defaults, samples, map, sizeof(int32_t), *v.target, *v.mask, false);
    EXPECT_EQ(v.target->m_PositionValues[0], float4(1, 2, 3, 0));
    EXPECT_EQ(v.target->m_PositionValues[1], float4(-1, -1, -1, 0)) << "not animated: the default";
    EXPECT_EQ(v.mask->m_PositionValues[0], 1);
    EXPECT_EQ(v.mask->m_PositionValues[1], 0) << "with the caller's flag";
    EXPECT_EQ(v.target->m_QuaternionValues[0], float4(0, 0, 0, 2)) << "stored as sampled, not normalised";
    // Only three curves feed a scale: w comes out as 1, where a position made from the same
    // samples has 0.
    EXPECT_EQ(v.target->m_ScaleValues[1], float4(1, 2, 3, 1));
    EXPECT_EQ(v.target->m_FloatValues[0], 4.0f);
    EXPECT_EQ(v.target->m_IntValues[0], 12) << "2.7 truncates to entry 2";
    EXPECT_EQ(v.target->m_IntValues[1], 10) << "below the table: its first entry";

    // Sample 10 is 99, far past the four entries, and the second int loses its curve.
    const int16_t lastInt[] = {10, -1};
    map.ints = lastInt;
    ValuesFromClipSamples(*v.defaults, samples, map, sizeof(int32_t), *v.target, *v.mask, true);
    EXPECT_EQ(v.target->m_IntValues[0], 13) << "past the table: its last entry";
    EXPECT_EQ(v.target->m_IntValues[1], -7);
    EXPECT_EQ(v.mask->m_IntValues[1], 1) << "unanimated, flagged as the caller asks";
    // With no entries there is no last one to clamp to, so sample 99 must not reach the table at
    // all.
    map.intTableCount = 0;
    ValuesFromClipSamples(*v.defaults, samples, map, sizeof(int32_t), *v.target, *v.mask, true);
    EXPECT_EQ(v.target->m_IntValues[0], -7) << "no table to read: the default";
}

TEST(ClipTransfers, StartAndStopValuesOfMaskedValues)
{
    Values v;
    ClipDescription description;
    // Curve i climbs from i to 10 + i over one second and then holds. Start and stop values
    // therefore differ by 10, and the units digit names the curve.
    for (int i = 0; i < 4; ++i)
        description.streamCurves.push_back({ClipCurveSegment::Linear(0, float(i), 1, float(10 + i)), ClipCurveSegment::Constant(1, float(10 + i))});
    ClipConstant* clip = BuildClipConstant(description, v.allocator);
    ASSERT_NE(clip, nullptr);
    const int16_t positions[] = {0, 1}, none[] = {-1, -1}, rotations[] = {0, -1}, floats[] = {-1, 3};
    ClipValueBindingMap map;
    map.positions = positions;
    map.rotations = rotations;
    map.scales = none;
    map.floats = floats;
    map.ints = none;
    ValueArrayMask::Fill(*v.mask, true);
    // Position 1 stays bound to curve 1 and would otherwise start at (1, 2, 3), so only the mask
    // can keep it out.
    v.mask->m_PositionValues[1] = 0;
    ValueArray* stop = CreateValueArray(*v.table, v.allocator);
    ValuesFromClipValueDeltas(*clip, map, *v.mask, *v.target, *stop);
    EXPECT_EQ(v.target->m_PositionValues[0], float4(0, 1, 2, 0));
    EXPECT_EQ(stop->m_PositionValues[0], float4(10, 11, 12, 0));
    EXPECT_EQ(v.target->m_PositionValues[1], float4()) << "masked out";
    EXPECT_EQ(stop->m_QuaternionValues[0], float4(10, 11, 12, 13));
    EXPECT_EQ(v.target->m_FloatValues[1], 3.0f);
    EXPECT_EQ(stop->m_FloatValues[1], 13.0f);
    DestroyValueArray(stop, v.allocator);
    DestroyClipConstant(clip, v.allocator);
}

TEST(ClipTransfers, SkeletonPosesAndValuesWholeAndByChain)
{
    Values v;
    // root 0 ← 1 ← 2, and 3 under the root.
    SkeletonBuilder skeleton({-1, 0, 1, 0});
    std::vector<xform> defaults(4), targetStore(4);
    for (int i = 0; i < 4; ++i)
        defaults[i].t = float4(float(i), 0, 0, 0);
    // The poses point at the vectors' storage instead of holding transforms, so the vectors must
    // not be resized while the poses are in use.
    SkeletonPose defaultPose{4, {}}, target{4, {}};
    defaultPose.transforms.Set(defaults.data());
    target.transforms.Set(targetStore.data());
    for (uint32_t i = 0; i < 2; ++i)
        v.target->m_PositionValues[i] = float4(50.0f + float(i), 0, 0, 0);
    v.target->m_QuaternionValues[0] = AxisAngle(0, 1, 0, 1.0f);
    // A triple holds the position, rotation and scale index. Nodes 0 and 3 share position 0, and
    // node 2 binds nothing.
    const NodeBindingTriple triples[4] = {{0, -1, -1}, {1, 0, -1}, {-1, -1, -1}, {0, -1, 1}};

    for (xform& x : targetStore)
        x.t = float4(-9, 0, 0, 0);
    // Node 3 is bound to position 0, yet its entry other than -1 here makes the call leave it
    // alone. Node 0 is bound too and is also skipped.
    const int32_t humanNodes[4] = {-1, -1, -1, 5};
    SkeletonPoseFromValues(skeleton, defaultPose, *v.target, triples, target, humanNodes, 1);
    EXPECT_EQ(targetStore[0].t.x, -9.0f) << "the root is the avatar's";
    EXPECT_EQ(targetStore[1].t.x, 51.0f);
    EXPECT_EQ(targetStore[1].q, v.target->m_QuaternionValues[0]);
    EXPECT_EQ(targetStore[2].t.x, 2.0f) << "unbound: the default pose";
    EXPECT_EQ(targetStore[3].t.x, -9.0f) << "driven by the human";

    // By chain through slots: node 2 is slot 0, node 1 slot 1; the stop node is not written.
    for (xform& x : targetStore)
        x.t = float4(-9, 0, 0, 0);
    // The chain calls look triples up by slot, not by node. Node 2 goes through slot 0 to position
    // 0 and gets 50, although triples[2] is empty; node 1 goes through slot 1 and gets 51.
    const int32_t nodeToSlot[4] = {3, 1, 0, 2};
    SkeletonPoseFromValuesChain(skeleton, defaultPose, *v.target, triples, nodeToSlot, target, 2, 0);
    EXPECT_EQ(targetStore[0].t.x, -9.0f);
    EXPECT_EQ(targetStore[1].t.x, 51.0f);
    EXPECT_EQ(targetStore[2].t.x, 50.0f);
    SkeletonPoseFromValuesChain(skeleton, defaultPose, *v.target, triples, nodeToSlot, target, 3, 3);
    EXPECT_EQ(targetStore[3].t.x, -9.0f) << "the node is the stop node: nothing";

    // Back into values: bound components only.
    targetStore[1].t = float4(7, 0, 0, 0);
    targetStore[2].t = float4(8, 0, 0, 0);
    // Neither slot on the chain from node 2 to node 1 binds a scale, so this 4 has to survive the
    // call.
    v.target->m_ScaleValues[0] = float4(4, 4, 4, 1);
    ValuesFromSkeletonPoseChain(skeleton, target, triples, nodeToSlot, *v.target, 2, 0);
    EXPECT_EQ(v.target->m_PositionValues[0].x, 8.0f);
    EXPECT_EQ(v.target->m_PositionValues[1].x, 7.0f);
    EXPECT_EQ(v.target->m_ScaleValues[0].x, 4.0f);
    // The whole-skeleton call indexes triples by node again, so scale 1 is filled from node 3, the
    // one node bound to it.
    ValuesFromSkeletonPose(skeleton, target, triples, *v.target);
    EXPECT_EQ(v.target->m_PositionValues[0].x, targetStore[3].t.x) << "node 3 writes position 0 last";
    EXPECT_EQ(v.target->m_ScaleValues[1], targetStore[3].s);
}
