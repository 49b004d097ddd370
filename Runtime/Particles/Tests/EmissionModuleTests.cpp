/*
 * Checks how many particles an emission module asks for in a time step, and what clamping and
 * storage do to its settings. The tests set fields directly on a module and call Count, which
 * hands the two floats of an Accumulator to ComputeEmitCount. That call updates them in place, so
 * consecutive steps must share one Accumulator and an independent case needs a fresh one. The
 * result has a rate part and a total that also includes bursts. The last test runs
 * CheckConsistency, lists the stored fields, reads the stored bytes back in two ways and counts
 * again on the result.
 */
#include <cmath>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Particles/Modules/EmissionModule.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"

namespace
{
// State kept between steps: interval ends as the share of a step between two rate particles, carry
// as the fraction of a particle still owed.
struct Accumulator
{
    float interval = 0.0f;
    float carry = 0.0f;
};

EmitCounts Count(EmissionModule& module, Accumulator& accumulator, float t0, float t1, float dt, float length = 5.0f,
                 Vector3f velocity = Vector3f())
{
    return module.ComputeEmitCount(accumulator.interval, accumulator.carry, velocity, t0, t1, dt, length);
}

// The rate is zeroed so that totals come from bursts alone. Pass at most four pairs, one for each
// burst slot; slots beyond the list keep their defaults.
EmissionModule WithBursts(std::vector<std::pair<float, uint16_t>> bursts)
{
    EmissionModule module;
    module.rate.scalar = 0.0f;
    for (size_t i = 0; i < bursts.size(); ++i)
    {
        module.burstTimes[i] = bursts[i].first;
        module.burstCounts[i] = bursts[i].second;
    }
    module.m_BurstCount = uint8_t(bursts.size());
    return module;
}
} // namespace

TEST(EmissionModule, ARateOverTimeCarriesItsFraction)
{
    EmissionModule module;
    EXPECT_TRUE(module.enabled);
    EXPECT_EQ(module.rate.Evaluate(0.0f, 1.0f), 1.0f);
    module.rate.scalar = 10.0f;
    Accumulator accumulator;
    std::vector<uint64_t> counts;
    for (int step = 0; step < 6; ++step)
        counts.push_back(Count(module, accumulator, 0.25f * step, 0.25f * (step + 1), 0.25f).rate);
    // A step is worth 10 × 0.25 = 2.5 particles: the first emits 2 and carries 0.5, the second
    // reaches 3.0, emits 3 and carries nothing.
    EXPECT_EQ(counts, (std::vector<uint64_t>{2, 3, 2, 3, 2, 3}));
    EXPECT_FLOAT_EQ(accumulator.interval, 1.0f / 2.5f);

    // Two random constants: the max side.
    module.rate.minMaxState = kMinMaxCurveTwoConstants;
    // The minimum key is a factor on the scalar, 0.1 × 10 = 1, so a total of 10 shows that the
    // maximum was used.
    const Keyframe low(0.0f, 0.1f);
    module.rate.minCurve.Assign(&low, &low + 1);
    Accumulator fresh;
    EXPECT_EQ(Count(module, fresh, 0.0f, 1.0f, 1.0f).total, 10u);

    // Negative, not-a-number and absurd rates.
    module.rate.minMaxState = kMinMaxCurveConstant;
    for (float scalar : {-5.0f, NAN})
    {
        module.rate.scalar = scalar;
        Accumulator none;
        EXPECT_EQ(Count(module, none, 0.0f, 1.0f, 1.0f).total, 0u) << scalar;
        // The accumulator started at 0, so this 1 was written by the call even though nothing was
        // emitted.
        EXPECT_EQ(none.interval, 1.0f);
    }
    module.rate.scalar = 1e30f;
    Accumulator flood;
    EXPECT_EQ(Count(module, flood, 0.0f, 1.0f, 1.0f).rate, 4294967295u) << "capped before it becomes an integer";
    EXPECT_EQ(flood.carry, 0.0f);
}

TEST(EmissionModule, BurstsFireInsideTheStepsWindowIncludingTheWrap)
{
    struct Case
    {
        const char* what;
        float t0, t1;
        uint64_t expected;
    };
    // Bursts of 1, 10, 100 and 1000 at 0, 0.05, 4.95 and exactly the cycle end.
    EmissionModule module = WithBursts({{0.0f, 1}, {0.05f, 10}, {4.95f, 100}, {5.0f, 1000}});
    // Without a wrap a burst fires when t0 <= time < t1. When t0 > t1, the window runs from t0
    // through the cycle end, inclusive, and then from 0 up to but not including t1: 4.99 to 0.05
    // takes the bursts at 5 and 0 but not the one at 0.05.
    const Case cases[] = {
        {"first step from 0", 0.0f, 0.02f, 1},
        {"inside", 0.02f, 0.1f, 10},
        {"before the end", 4.9f, 4.99f, 100},
        {"a non-looping cycle clamped to its end", 4.99f, 5.0f, 0},
        {"the wrap from 4.9 to 0.1", 4.9f, 0.1f, 1 + 10 + 100 + 1000},
        {"the wrap stops before t1", 4.99f, 0.05f, 1 + 1000},
        {"a negative start counts from 0", -1.0f, 0.01f, 1},
    };
    for (const Case& c : cases)
    {
        Accumulator accumulator;
        EXPECT_EQ(Count(module, accumulator, c.t0, c.t1, 0.1f).total, c.expected) << c.what;
    }
    module.m_BurstCount = 0;
    Accumulator accumulator;
    EXPECT_EQ(Count(module, accumulator, 4.9f, 0.1f, 0.2f).total, 0u) << "no bursts in use";

    // The wrap samples the rate at the cycle end for the part before it.
    EmissionModule ramp;
    ramp.rate.minMaxState = kMinMaxCurveCurve;
    const Keyframe keys[] = {Keyframe(0.0f, 0.0f, 10.0f, 10.0f), Keyframe(1.0f, 10.0f, 10.0f, 10.0f)};
    ramp.rate.maxCurve.Assign(keys, keys + 2);
    Accumulator wrap;
    // One second lies before the cycle end at 5 and counts at the end rate of 10. The other 0.5 s
    // uses the rate at 0.5 / 5 = 0.1, which is 1. The sum of 10.5 truncates to 10.
    const EmitCounts counts = Count(ramp, wrap, 4.0f, 0.5f, 1.5f);
    EXPECT_EQ(counts.rate, uint64_t(0.5f * 1.0f + 1.0f * 10.0f));
}

TEST(EmissionModule, ARateOverDistanceFollowsTheEmitterSpeed)
{
    EmissionModule module;
    module.m_Type = 1;
    module.rate.scalar = 3.0f;
    module.burstTimes[0] = 0.0f;
    module.m_BurstCount = 1;
    Accumulator still;
    // A leftover value makes it visible that an emitter at rest resets the interval to 1.
    still.interval = 7.0f;
    EXPECT_EQ(Count(module, still, 0.0f, 0.5f, 0.5f).total, 0u);
    EXPECT_EQ(still.interval, 1.0f);
    Accumulator moving;
    const EmitCounts counts = Count(module, moving, 0.0f, 0.5f, 0.5f, 5.0f, Vector3f(0.0f, 3.0f, 4.0f));
    EXPECT_EQ(counts.total, 7u) << "3 per unit × 0.5 s × 5 units/s, bursts ignored";
    EXPECT_EQ(counts.rate, 7u);
    EXPECT_FLOAT_EQ(moving.carry, 0.5f);
}

TEST(EmissionModule, StoredFormClampsTheBurstCountAndConsistencyTheTimes)
{
    EmissionModule module = WithBursts({{-1.0f, 5}, {2.0f, 6}});
    module.burstTimes[3] = -3.0f; // not in use: left alone
    module.rate.scalar = -2.0f;
    module.CheckConsistency();
    EXPECT_EQ(module.burstTimes[0], 0.0f);
    EXPECT_EQ(module.burstTimes[1], 2.0f);
    EXPECT_EQ(module.burstTimes[3], -3.0f);
    EXPECT_EQ(module.rate.scalar, 0.0f);

    TypeTree tree;
    BuildTypeTreeOfValue(module, tree, 0);
    std::vector<std::string> fields;
    // Node 0 is the root, and depth 1 keeps its direct members, so the fields nested inside the
    // rate curve are left out.
    for (uint64_t i = 1; i < tree.GetNodeCount(); ++i)
        if (tree.NodeAt(i).depth == 1)
            fields.push_back(std::string(TypeTreeIterator(&tree, i).Name()) + " " + TypeTreeIterator(&tree, i).Type());
    EXPECT_EQ(fields, (std::vector<std::string>{"enabled bool", "m_Type int", "rate MinMaxCurve", "cnt0 UInt16", "cnt1 UInt16",
                                                "cnt2 UInt16", "cnt3 UInt16", "time0 float", "time1 float", "time2 float",
                                                "time3 float", "m_BurstCount UInt8"}));

    module.m_BurstCount = 200;
    const StoredData stored = StoreValue(module);
    // The last field is a single byte, so a multiple of four means the stored form is padded at
    // its end.
    EXPECT_EQ(stored.bytes.size() % 4, 0u);
    EmissionModule linear;
    LoadValueFromBytes(linear, stored.bytes);
    EXPECT_EQ(linear.m_BurstCount, 4);
    EXPECT_EQ(linear.burstCounts[1], 6);
    EmissionModule matching;
    ReadStored(matching, stored);
    EXPECT_EQ(matching.m_BurstCount, 4);
    EXPECT_EQ(matching.burstTimes[1], 2.0f);
    Accumulator accumulator;
    // Bursts 2 and 3 keep their defaults (time 0, 30) but burst 3 kept its negative time.
    EXPECT_EQ(Count(matching, accumulator, 0.0f, 4.0f, 4.0f).total, 5u + 6u + 30u);
}
