/*
 * Exercises the value table, the arrays, masks and weights created from it and the functions that
 * copy and blend them, then some quaternion helpers and the relative pointer. A fixture turns a
 * list of types into a table, hands out arrays shaped by it and frees them when the test ends.
 * Blending runs in stages: weighted inputs are accumulated into a sum, a finishing step fills in
 * missing weight and normalises rotations, and a layer can then be blended over a base. Masks
 * carry state between these calls, marking what was touched or is still pending.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestMath.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

using namespace kinetra;

namespace
{
// A table with one entry per listed type, indices counted per array as the runtime lays them out.
class Fixture
{
public:
    // The allocator is kept by reference and used again in the destructor, so it must outlive the
    // fixture. The tests declare it first, which makes it the last to be destroyed.
    Fixture(std::initializer_list<uint32_t> types, KinetraTestAllocator& allocator) : m_Allocator(allocator)
    {
        const uint32_t count = static_cast<uint32_t>(types.size());
        table = CreateValueTable(kFloatType, count, allocator);
        // One running count per type code. The list float, position, float gives the indices 0, 0
        // and 1, because each type has an array of its own.
        uint32_t perArray[16] = {};
        uint32_t i = 0;
        for (uint32_t type : types)
        {
            ValueTableEntry& entry = table->entries[i];
            entry.id = 100 + i;
            entry.type = type;
            // Unknown codes (a test's 42) get index 0: no operation reads them.
            const uint32_t slot = type == kTriggerType ? uint32_t(kBoolType) : type;
            entry.index = slot < 16 ? perArray[slot]++ : 0;
            ++i;
        }
    }
    ~Fixture()
    {
        for (ValueArray* values : m_Arrays)
            DestroyValueArray(values, m_Allocator);
        for (ValueArrayMask* mask : m_Masks)
            DestroyValueArrayMask(mask, m_Allocator);
        for (ValueArrayWeight* weights : m_Weights)
            DestroyValueArrayWeight(weights, m_Allocator);
        DestroyValueTable(table, m_Allocator);
    }

    // The vector stores pointers, so a reference returned here stays valid when later calls make
    // the vector grow.
    ValueArray& Values() { return *m_Arrays.emplace_back(CreateValueArray(*table, m_Allocator)); }
    ValueArrayMask& Mask(bool value)
    {
        ValueArrayMask& mask = *m_Masks.emplace_back(CreateValueArrayMask(*table, m_Allocator));
        ValueArrayMask::Fill(mask, value);
        return mask;
    }
    ValueArrayWeight& Weights() { return *m_Weights.emplace_back(CreateValueArrayWeight(*table, m_Allocator)); }

    ValueTable* table = nullptr;

private:
    KinetraTestAllocator& m_Allocator;
    std::vector<ValueArray*> m_Arrays;
    std::vector<ValueArrayMask*> m_Masks;
    std::vector<ValueArrayWeight*> m_Weights;
};

// Each type appears once, so index 0 is the right slot in every array made from this list. The
// array behind a namespace-scope initializer_list lives as long as the list itself, so it can be
// passed to any number of fixtures.
const std::initializer_list<uint32_t> kOneOfEach = {kPositionType, kQuaternionType, kScaleType, kFloatType, kIntType};
} // namespace

TEST(ValueTable, CreationCloneAndLookup)
{
    KinetraTestAllocator allocator;
    // A new table has zeroed identifiers and entries numbered in order within the one type given.
    // Callers that mix types have to renumber the indices, as the fixture does.
    ValueTable* table = CreateValueTable(kScaleType, 3, allocator);
    ASSERT_EQ(table->count, 3u);
    EXPECT_EQ(allocator.AlignmentOf(table->entries.Get()), 4u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(table->entries[i].id, 0u);
        EXPECT_EQ(table->entries[i].second, 0u);
        EXPECT_EQ(table->entries[i].type, uint32_t(kScaleType));
        EXPECT_EQ(table->entries[i].index, i);
    }
    table->entries[0].id = 7;
    table->entries[1].id = 9;
    table->entries[2].id = 9;
    EXPECT_EQ(ValueTable::FindValue(table, 9), 1) << "the first of two equal IDs";
    EXPECT_EQ(ValueTable::FindValue(table, 8), -1);
    EXPECT_EQ(ValueTable::FindValue(nullptr, 7), -1);

    // A clone takes the first entries into storage of its own, so changing one table leaves the
    // other alone. A count of 0 leaves the entries pointer null, and a lookup then returns -1
    // without reading through it.
    ValueTable* prefix = CloneValueTable(*table, 2, allocator);
    ASSERT_EQ(prefix->count, 2u);
    EXPECT_EQ(ValueTable::FindValue(prefix, 7), 0);
    EXPECT_NE(prefix->entries.Get(), table->entries.Get());
    ValueTable* empty = CloneValueTable(*table, 0, allocator);
    EXPECT_TRUE(empty->entries.IsNull());
    EXPECT_EQ(ValueTable::FindValue(empty, 7), -1);

    DestroyValueTable(empty, allocator);
    DestroyValueTable(prefix, allocator);
    DestroyValueTable(table, allocator);
    // Destroying a null table is accepted and does nothing, so callers need no check.
    DestroyValueTable(nullptr, allocator);
}

TEST(ValueArray, CreationCountsEachTypeAndSetsDefaults)
{
    KinetraTestAllocator allocator;
    // Nine entries give eight counted values: the unknown code 42 takes no space in any of the
    // arrays.
    Fixture fixture({kBoolType, kTriggerType, kIntType, kFloatType, kFloatType, kPositionType, kQuaternionType, kScaleType, 42},
                    allocator);
    ValueArray& values = fixture.Values();
    EXPECT_EQ(values.m_BoolCount, 2u) << "bools and triggers share the bool array";
    EXPECT_EQ(values.m_IntCount, 1u);
    EXPECT_EQ(values.m_FloatCount, 2u);
    EXPECT_EQ(values.m_PositionCount, 1u);
    EXPECT_EQ(values.m_QuaternionCount, 1u);
    EXPECT_EQ(values.m_ScaleCount, 1u);
    EXPECT_EQ(values.m_BoolValues[0], 0);
    EXPECT_EQ(values.m_IntValues[0], 0);
    EXPECT_EQ(values.m_FloatValues[1], 0.0f);
    // The defaults form a neutral transform: no translation, the identity rotation with w at 1,
    // and a scale of 1. A zeroed quaternion would not be a rotation, and a zeroed scale would
    // collapse whatever it is applied to.
    EXPECT_EQ(values.m_PositionValues[0], float4(0, 0, 0, 0));
    EXPECT_EQ(values.m_QuaternionValues[0], float4(0, 0, 0, 1));
    EXPECT_EQ(values.m_ScaleValues[0], float4(1, 1, 1, 1));
    EXPECT_EQ(allocator.AlignmentOf(&values), 8u);
    EXPECT_EQ(allocator.AlignmentOf(values.m_BoolValues.Get()), 1u);
    EXPECT_EQ(allocator.AlignmentOf(values.m_FloatValues.Get()), 4u);
    EXPECT_EQ(allocator.AlignmentOf(values.m_QuaternionValues.Get()), 16u);

    ValueArrayMask& mask = fixture.Mask(false);
    EXPECT_EQ(mask.m_BoolCount, 0u) << "masks carry no bools";
    EXPECT_TRUE(mask.m_BoolValues.IsNull());
    EXPECT_EQ(mask.m_FloatCount, 2u);
    EXPECT_EQ(mask.m_FloatValues[0], 0);
    ValueArrayWeight& weights = fixture.Weights();
    EXPECT_EQ(weights.m_BoolCount, 0u);
    // Weights have the same shape as masks and start at 0, since nothing has contributed yet.
    EXPECT_EQ(weights.m_ScaleCount, 1u);
    EXPECT_EQ(weights.m_ScaleValues[0], 0.0f);
}

TEST(ValueArray, CopiesPrefixMaskedAndThroughTables)
{
    KinetraTestAllocator allocator;
    // The two tables differ in length for each type and the small one has no int, so the copies
    // below run against unequal counts in both directions.
    Fixture small({kFloatType, kPositionType}, allocator);
    Fixture large({kFloatType, kFloatType, kFloatType, kPositionType, kPositionType, kIntType}, allocator);
    ValueArray& from = large.Values();
    for (uint32_t i = 0; i < 3; ++i)
        from.m_FloatValues[i] = float(i + 1);
    from.m_PositionValues[0] = float4(1, 2, 3, 0);
    from.m_PositionValues[1] = float4(4, 5, 6, 0);
    from.m_IntValues[0] = 12;

    ValueArray& to = small.Values();
    ValueArrayCopy(from, to);
    EXPECT_EQ(to.m_FloatValues[0], 1.0f);
    EXPECT_EQ(to.m_PositionValues[0], float4(1, 2, 3, 0));
    ValueArray& back = large.Values();
    // This target is a fresh array, so whatever lies beyond the one float and one position still
    // shows its default.
    ValueArrayCopy(to, back);
    EXPECT_EQ(back.m_FloatValues[0], 1.0f);
    EXPECT_EQ(back.m_FloatValues[1], 0.0f) << "only the common prefix is copied";
    EXPECT_EQ(back.m_PositionValues[1], float4(0, 0, 0, 0));
    EXPECT_EQ(back.m_IntValues[0], 0) << "the small array has no ints to give";

    ValueArrayMask& mask = large.Mask(false);
    // Mask slots follow the per-type index, not the table entry: float slot 2 selects the value 3
    // and int slot 0 selects the value 12.
    mask.m_FloatValues[2] = 1;
    mask.m_IntValues[0] = 1;
    ValueArray& masked = large.Values();
    ValueArrayCopyMasked(from, masked, mask);
    EXPECT_EQ(masked.m_FloatValues[0], 0.0f);
    EXPECT_EQ(masked.m_FloatValues[2], 3.0f);
    EXPECT_EQ(masked.m_IntValues[0], 12);
    EXPECT_EQ(masked.m_PositionValues[0], float4(0, 0, 0, 0));

    // Destination entry 0 (a float) takes source entry 2 (a float); entry 1 (a position) would
    // take source entry 0, a float: types differ, nothing moves.
    const int32_t byDestination[] = {2, 0};
    ValueArray& mapped = small.Values();
    // The map has one item per destination entry and holds source entry numbers, so a destination
    // takes at most one source.
    ValueArrayCopyByTable(*large.table, from, *small.table, mapped, byDestination);
    EXPECT_EQ(mapped.m_FloatValues[0], 3.0f);
    EXPECT_EQ(mapped.m_PositionValues[0], float4(0, 0, 0, 0));

    // Source entry 4 (the second position) goes to destination entry 1; the rest are skipped.
    const int32_t bySource[] = {-1, -1, 0, -1, 1, -1};
    ValueArray& sent = small.Values();
    // Here the map has one item per source entry and holds destination entry numbers, with -1 for
    // a source that is not sent. Entry 4 is the second position, so its per-type index is 1 and
    // the value (4, 5, 6) arrives.
    ValueArrayCopyToTable(*large.table, from, *small.table, sent, bySource);
    EXPECT_EQ(sent.m_FloatValues[0], 3.0f);
    EXPECT_EQ(sent.m_PositionValues[0], float4(4, 5, 6, 0));
}

TEST(ValueArrayMask, FillCopyAndInvert)
{
    KinetraTestAllocator allocator;
    Fixture fixture({kFloatType, kFloatType, kIntType}, allocator);
    ValueArrayMask& a = fixture.Mask(true);
    ValueArrayMask& b = fixture.Mask(false);
    b.m_FloatValues[1] = 1;
    // The result goes into the first argument: all ones combined with 0, 1 and 0 leave a with 0, 1
    // and 0, and b is unchanged.
    ValueArrayMask::And(a, b);
    EXPECT_EQ(a.m_FloatValues[0], 0);
    EXPECT_EQ(a.m_FloatValues[1], 1);
    EXPECT_EQ(a.m_IntValues[0], 0);
    ValueArrayMask::Invert(a);
    EXPECT_EQ(a.m_FloatValues[0], 1);
    EXPECT_EQ(a.m_FloatValues[1], 0);
    EXPECT_EQ(a.m_IntValues[0], 1);
    // The destination comes first here, the opposite of ValueArrayCopy, which takes the source
    // first. After the call b holds the inverted 1, 0 and 1.
    ValueArrayMask::Copy(b, a);
    EXPECT_EQ(b.m_FloatValues[0], 1);
    EXPECT_EQ(b.m_IntValues[0], 1);
    ValueArrayMask::Clear(b);
    EXPECT_EQ(b.m_FloatValues[0], 0);
    ValueArrayWeight& weights = fixture.Weights();
    ValueArrayWeight::Fill(weights, 0.5f);
    EXPECT_EQ(weights.m_FloatValues[1], 0.5f);
    // Weights are fractions for every type, so an int value also carries a float weight of 0.5.
    EXPECT_EQ(weights.m_IntValues[0], 0.5f);
}

TEST(ValueArrayBlend, AccumulateWeighsInputsAndIntsTakeTheHeaviest)
{
    KinetraTestAllocator allocator;
    Fixture fixture(kOneOfEach, allocator);
    ValueArray& a = fixture.Values();
    ValueArray& b = fixture.Values();
    a.m_PositionValues[0] = float4(1, 0, 0, 0);
    b.m_PositionValues[0] = float4(0, 2, 0, 0);
    a.m_FloatValues[0] = 10.0f;
    b.m_FloatValues[0] = 20.0f;
    a.m_IntValues[0] = 1;
    b.m_IntValues[0] = 2;
    const ValueArrayMask& all = fixture.Mask(true);

    // With weights 0.3 and 0.7 the float becomes 3 + 14 = 17, while the int is taken whole from
    // the second input. At 0.5 each the int stays 1: a later input has to be strictly heavier to
    // replace an earlier one.
    struct Case { float first, second; int32_t expectedInt; };
    for (const Case& c : {Case{0.3f, 0.7f, 2}, Case{0.7f, 0.3f, 1}, Case{0.5f, 0.5f, 1}})
    {
        ValueArray& sum = fixture.Values();
        ValueArrayWeight& weights = fixture.Weights();
        ValueArrayMask& touched = fixture.Mask(false);
        // Whatever the sum held before, the first input starts it afresh.
        sum.m_FloatValues[0] = 999.0f;
        // The cleared touched mask is what makes this first call overwrite the 999 instead of
        // adding to it. The call sets the mask, so the next one adds.
        ValueArrayAccumulate(sum, weights, touched, a, all, c.first);
        ValueArrayAccumulate(sum, weights, touched, b, all, c.second);
        ExpectNear4(sum.m_PositionValues[0], float4(c.first, 2 * c.second, 0, 0));
        EXPECT_NEAR(sum.m_FloatValues[0], 10 * c.first + 20 * c.second, 1e-5f);
        EXPECT_NEAR(weights.m_FloatValues[0], c.first + c.second, 1e-6f);
        EXPECT_EQ(sum.m_IntValues[0], c.expectedInt) << c.first << " then " << c.second;
        EXPECT_EQ(touched.m_FloatValues[0], 1);
    }

    // An input whose mask leaves a value out does not touch it.
    ValueArray& sum = fixture.Values();
    ValueArrayWeight& weights = fixture.Weights();
    ValueArrayMask& touched = fixture.Mask(false);
    ValueArrayMask& none = fixture.Mask(false);
    // Even at full weight the excluded values keep their defaults, and touched stays 0, so a later
    // input would still count as the first.
    ValueArrayAccumulate(sum, weights, touched, a, none, 1.0f);
    EXPECT_EQ(touched.m_PositionValues[0], 0);
    EXPECT_EQ(sum.m_ScaleValues[0], float4(1, 1, 1, 1));
}

TEST(ValueArrayBlend, OppositeQuaternionsAccumulateToOneRotation)
{
    KinetraTestAllocator allocator;
    Fixture fixture({kQuaternionType}, allocator);
    const float4 q = AxisAngle(0, 1, 0, 1.0f);
    ValueArray& a = fixture.Values();
    ValueArray& b = fixture.Values();
    // q and -q are the same rotation, yet adding half of each gives zero, which has no direction
    // to normalise. The accumulation therefore has to flip one of them to the other's side before
    // adding.
    a.m_QuaternionValues[0] = q;
    b.m_QuaternionValues[0] = -q;
    const ValueArrayMask& all = fixture.Mask(true);
    ValueArray& sum = fixture.Values();
    ValueArrayWeight& weights = fixture.Weights();
    ValueArrayMask& touched = fixture.Mask(false);
    ValueArrayAccumulate(sum, weights, touched, a, all, 0.5f);
    ValueArrayAccumulate(sum, weights, touched, b, all, 0.5f);
    // The weights already add up to 1, so no defaults are needed and this step just normalises.
    ValueArrayFinishAccumulate(sum, all, weights, nullptr);
    ExpectNear4(sum.m_QuaternionValues[0], q);
}

TEST(ValueArrayBlend, FinishFillsTheMissingWeightFromDefaults)
{
    KinetraTestAllocator allocator;
    Fixture fixture(kOneOfEach, allocator);
    ValueArray& input = fixture.Values();
    input.m_PositionValues[0] = float4(4, 0, 0, 0);
    input.m_FloatValues[0] = 8.0f;
    input.m_IntValues[0] = 5;
    input.m_QuaternionValues[0] = AxisAngle(1, 0, 0, 0.5f);
    ValueArray& defaults = fixture.Values();
    defaults.m_PositionValues[0] = float4(0, 4, 0, 0);
    defaults.m_FloatValues[0] = 4.0f;
    defaults.m_IntValues[0] = 9;
    const ValueArrayMask& all = fixture.Mask(true);

    for (bool withDefaults : {true, false})
    {
        ValueArray& sum = fixture.Values();
        ValueArrayWeight& weights = fixture.Weights();
        ValueArrayMask& touched = fixture.Mask(false);
        // One input at 0.25 leaves 0.75 of the weight unclaimed, which is what the finishing step
        // has to deal with.
        ValueArrayAccumulate(sum, weights, touched, input, all, 0.25f);
        ValueArrayFinishAccumulate(sum, all, weights, withDefaults ? &defaults : nullptr);
        if (withDefaults)
        {
            // The input gives 0.25 * 4 = 1 on x and the defaults give 0.75 * 4 = 3 on y.
            ExpectNear4(sum.m_PositionValues[0], float4(1, 3, 0, 0));
            EXPECT_NEAR(sum.m_FloatValues[0], 2.0f + 3.0f, 1e-5f);
            // 0.25 of the rotation and 0.75 of the identity, normalised.
            ExpectNear4(sum.m_QuaternionValues[0],
                        QuatNormalize(0.25f * AxisAngle(1, 0, 0, 0.5f) + float4(0, 0, 0, 0.75f)));
        }
        else
        {
            // Without defaults the sum is not divided by its weight: 0.25 * 4 stays 1 and 0.25 * 8
            // stays 2.
            ExpectNear4(sum.m_PositionValues[0], float4(1, 0, 0, 0));
            EXPECT_NEAR(sum.m_FloatValues[0], 2.0f, 1e-5f);
            ExpectNear4(sum.m_QuaternionValues[0], AxisAngle(1, 0, 0, 0.5f)); // normalised all the same
        }
        // The default int is 9 and would carry 0.75 of the weight, but defaults do not compete for
        // ints.
        EXPECT_EQ(sum.m_IntValues[0], 5) << "ints keep the heaviest input";
    }
}

TEST(ValueArrayBlend, LayersOverrideOrAddAndClearPending)
{
    KinetraTestAllocator allocator;
    Fixture fixture(kOneOfEach, allocator);
    ValueArray& base = fixture.Values();
    base.m_PositionValues[0] = float4(2, 0, 0, 0);
    base.m_ScaleValues[0] = float4(1, 1, 1, 0);
    base.m_FloatValues[0] = 2.0f;
    base.m_IntValues[0] = 1;
    base.m_QuaternionValues[0] = AxisAngle(0, 0, 1, 0.4f);
    ValueArray& layer = fixture.Values();
    layer.m_PositionValues[0] = float4(0, 4, 0, 0);
    layer.m_ScaleValues[0] = float4(3, 3, 3, 0);
    layer.m_FloatValues[0] = 6.0f;
    layer.m_IntValues[0] = 7;
    // Pointing away from the base: the override blend must take it with the aligning sign.
    layer.m_QuaternionValues[0] = -AxisAngle(0, 0, 1, 1.2f);
    const ValueArrayMask& all = fixture.Mask(true);

    struct Case
    {
        bool additive;
        float weight;
        float4 position, scale;
        float value;
        int32_t integer;
        float4 rotation;
    };
    const float4 baseQ = AxisAngle(0, 0, 1, 0.4f);
    const float4 layerQ = AxisAngle(0, 0, 1, 1.2f);
    for (const Case& c : {
             // At full weight an override yields the layer's quaternion with its own sign, while a
             // partial one blends towards the aligned sign. Ints are not mixed: 0.5 keeps the
             // base's 1 and 0.75 takes the layer's 7. Additive scale is summed as 1 + 0.5 * 3 =
             // 2.5, and an additive rotation multiplies the base by the weighted layer rotation.
             Case{false, 1.0f, float4(0, 4, 0, 0), float4(3, 3, 3, 0), 6.0f, 7, -layerQ},
             Case{false, 0.5f, float4(1, 2, 0, 0), float4(2, 2, 2, 0), 4.0f, 1,
                  QuatNormalize(baseQ + 0.5f * (layerQ - baseQ))},
             Case{false, 0.75f, float4(0.5f, 3, 0, 0), float4(2.5f, 2.5f, 2.5f, 0), 5.0f, 7,
                  QuatNormalize(baseQ + 0.75f * (layerQ - baseQ))},
             Case{true, 0.5f, float4(2, 2, 0, 0), float4(2.5f, 2.5f, 2.5f, 0), 5.0f, 1,
                  QuatMul(baseQ, QuatWeighted(-layerQ, 0.5f))},
         })
    {
        SCOPED_TRACE(testing::Message() << (c.additive ? "additive " : "override ") << c.weight);
        // Pending values read the lower value from base; the rest from what output holds.
        ValueArray& output = fixture.Values();
        // A new output and a full pending mask are needed for each case, because the blend writes
        // the one and clears the other.
        ValueArrayMask& pending = fixture.Mask(true);
        ValueArrayBlendLayer(base, layer, all, c.additive, output, pending, c.weight);
        ExpectNear4(output.m_PositionValues[0], c.position);
        ExpectNear4(output.m_ScaleValues[0], c.scale);
        EXPECT_NEAR(output.m_FloatValues[0], c.value, 1e-5f);
        EXPECT_EQ(output.m_IntValues[0], c.integer);
        ExpectNear4(output.m_QuaternionValues[0], c.rotation);
        // The blend clears the flags of the values it wrote, so a further layer using the same
        // mask would build on the output instead of starting from the base again.
        EXPECT_EQ(pending.m_FloatValues[0], 0);
        EXPECT_EQ(pending.m_QuaternionValues[0], 0);
    }

    // A value no longer pending blends over the output, not the base.
    ValueArray& output = fixture.Values();
    output.m_FloatValues[0] = 10.0f;
    ValueArrayMask& pending = fixture.Mask(false);
    ValueArrayBlendLayer(base, layer, all, true, output, pending, 1.0f);
    // The output's 10 plus the layer's 6 gives 16; starting from the base's 2 would give 8.
    EXPECT_NEAR(output.m_FloatValues[0], 16.0f, 1e-5f);
}

TEST(ValueArrayBlend, SubtractReferenceAndLoopCorrection)
{
    KinetraTestAllocator allocator;
    Fixture fixture(kOneOfEach, allocator);
    const ValueArrayMask& all = fixture.Mask(true);
    ValueArray& reference = fixture.Values();
    reference.m_PositionValues[0] = float4(1, 1, 0, 0);
    reference.m_FloatValues[0] = 3.0f;
    reference.m_IntValues[0] = 4;
    reference.m_QuaternionValues[0] = AxisAngle(0, 1, 0, 0.3f);
    ValueArray& values = fixture.Values();
    values.m_PositionValues[0] = float4(3, 1, 0, 0);
    values.m_FloatValues[0] = 5.0f;
    values.m_IntValues[0] = 9;
    values.m_QuaternionValues[0] = AxisAngle(0, 1, 0, 1.0f);
    // The difference replaces the values in place, and the reference is the first argument. The
    // floats give 5 - 3 = 2 and the angles 1.0 - 0.3 = 0.7 about the same axis. Ints have no
    // meaningful difference here and keep their 9.
    ValueArraySubtractReference(reference, values, all);
    ExpectNear4(values.m_PositionValues[0], float4(2, 0, 0, 0));
    EXPECT_NEAR(values.m_FloatValues[0], 2.0f, 1e-6f);
    EXPECT_EQ(values.m_IntValues[0], 9);
    ExpectSameRotation(values.m_QuaternionValues[0], AxisAngle(0, 1, 0, 0.7f));

    // At t = 1 the stop values become the start values; at t = 0 nothing moves.
    ValueArray& start = fixture.Values();
    start.m_PositionValues[0] = float4(0, 0, 0, 0);
    start.m_FloatValues[0] = 1.0f;
    start.m_QuaternionValues[0] = AxisAngle(1, 0, 0, 0.2f);
    ValueArray& stop = fixture.Values();
    stop.m_PositionValues[0] = float4(5, 0, 0, 0);
    stop.m_FloatValues[0] = 4.0f;
    stop.m_QuaternionValues[0] = AxisAngle(1, 0, 0, 0.9f);
    for (float t : {0.0f, 0.5f, 1.0f})
    {
        ValueArray& looped = fixture.Values();
        // The correction is applied to what looped already holds, so it starts as a copy of the
        // stop values.
        ValueArrayCopy(stop, looped);
        // The gap between start and stop is added in proportion to t. At 0.5 the position is 5 -
        // 2.5 = 2.5 and the float is 4 - 1.5 = 2.5.
        ValueArrayLoopCorrection(start, stop, looped, all, t);
        ExpectNear4(looped.m_PositionValues[0], float4(5 - 5 * t, 0, 0, 0));
        EXPECT_NEAR(looped.m_FloatValues[0], 4 - 3 * t, 1e-5f);
        if (t != 0.5f) // in between, the weighted rotation only approximates the angle's fraction
            ExpectSameRotation(looped.m_QuaternionValues[0], AxisAngle(1, 0, 0, 0.9f - 0.7f * t));
    }
}

TEST(ValueArrayBlend, SteadyBlendingAllocatesNothing)
{
    KinetraTestAllocator allocator;
    Fixture fixture(kOneOfEach, allocator);
    ValueArray& input = fixture.Values();
    ValueArray& sum = fixture.Values();
    ValueArray& output = fixture.Values();
    ValueArrayWeight& weights = fixture.Weights();
    ValueArrayMask& all = fixture.Mask(true);
    ValueArrayMask& touched = fixture.Mask(false);
    // Creating arrays goes through the same allocator, so everything the loop uses has to exist
    // before this count is taken.
    const size_t before = allocator.Allocations();
    for (int frame = 0; frame < 10; ++frame)
    {
        ValueArrayMask::Clear(touched);
        ValueArrayAccumulate(sum, weights, touched, input, all, 0.5f);
        ValueArrayFinishAccumulate(sum, all, weights, &input);
        // The mask filled by the accumulation serves as the pending mask here, so the values just
        // summed are blended over the input and their flags cleared.
        ValueArrayBlendLayer(input, sum, all, false, output, touched, 0.5f);
    }
    EXPECT_EQ(allocator.Allocations(), before);
}

TEST(KinetraMath, ZeroLengthQuaternionNormalisesToIdentity)
{
    // Dividing by a zero length would produce invalid numbers, so the identity is returned
    // instead.
    EXPECT_EQ(QuatNormalize(float4(0, 0, 0, 0)), float4(0, 0, 0, 1));
    // Normalising keeps the sign: a w of -2 becomes -1, not the identity's 1.
    ExpectNear4(QuatNormalize(float4(0, 0, 0, -2)), float4(0, 0, 0, -1));
    const float4 q = AxisAngle(0, 1, 0, 0.8f);
    ExpectNear4(QuatMul(q, QuatConj(q)), float4(0, 0, 0, 1));
    // The weighted rotation only approximates the scaled angle, hence the wider tolerance of 1e-2
    // for half of 0.8.
    ExpectNear4(QuatWeighted(q, 0.5f), AxisAngle(0, 1, 0, 0.4f), 1e-2f);
}

TEST(OffsetPtr, SurvivesAMoveOfTheWholeBlock)
{
    // The pointer and its target sit in one block, so the distance between them is the same
    // wherever the block is copied.
    struct Block
    {
        OffsetPtr<int> pointer;
        int value = 0;
    };
    Block original;
    original.value = 41;
    original.pointer.Set(&original.value);
    alignas(Block) unsigned char moved[sizeof(Block)];
    std::memcpy(moved, &original, sizeof(Block));
    Block* copy = reinterpret_cast<Block*>(moved);
    // The bytes were copied without any fix-up, yet the pointer leads to the copy's own value and
    // not back to the original.
    EXPECT_EQ(copy->pointer.Get(), &copy->value);
    EXPECT_EQ(*copy->pointer, 41);
    OffsetPtr<int> assigned;
    // Assignment has to work out a new distance, because assigned lies at another address than the
    // pointer it is copied from. Taking over the stored offset unchanged would lead to a different
    // place.
    assigned = original.pointer;
    EXPECT_EQ(assigned.Get(), &original.value) << "a copied pointer keeps its target";
    EXPECT_TRUE(OffsetPtr<int>().IsNull());
}
