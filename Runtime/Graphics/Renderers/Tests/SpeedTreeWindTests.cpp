/*
 * Exercises the wind state of SpeedTree trees from curve sampling up to the manager that feeds it.
 * The plain tests drive a SpeedTreeWind directly: one Advance sets the clock,
 * SetDirectionAndStrength gives a target, and later Advance calls move the state towards it and
 * fill the outputs. The fixture tests need the global manager and its player loop hook, so they
 * run between InitializeSpeedTreeWind and CleanupSpeedTreeWind. There, wind sources placed on
 * scene objects become each tree's target through the manager's Update. Times are passed in as
 * absolute seconds, which makes the expected values exact arithmetic instead of depending on a
 * real clock.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Renderers/SpeedTreeWind.h"
#include "Runtime/Graphics/Renderers/WindSources.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
using Parameters = SpeedTreeWindParameters;

// A curve whose point i is base + i.
Parameters::Curve Ramp(float base)
{
    Parameters::Curve curve;
    for (int i = 0; i < Parameters::kCurvePoints; ++i)
        curve[size_t(i)] = base + float(i);
    return curve;
}

// Uses EXPECT rather than ASSERT, so a mismatch in one component still lets the other three
// report. The comparison allows the few units of float rounding that EXPECT_FLOAT_EQ accepts, and
// the label tells which output failed.
void ExpectVector(const Vector4f& actual, const Vector4f& expected, const char* what)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
    EXPECT_FLOAT_EQ(actual.w, expected.w) << what;
}

class SpeedTreeWindTest : public ::testing::Test
{
protected:
    // The dispatch table and the scene are set up before the wind system, and TearDown undoes the
    // three steps in reverse, so the scene still exists while the wind is cleaned up.
    void SetUp() override
    {
        SceneTestEnvironment::BuildDispatchTable({});
        m_Scene = std::make_unique<SceneBuilder>();
        InitializeSpeedTreeWind();
    }
    void TearDown() override
    {
        // One test has already called this itself by the time TearDown runs, so the cleanup has to
        // tolerate a second call.
        CleanupSpeedTreeWind();
        m_Scene.reset();
        SceneTestEnvironment::DestroyDispatchTable();
    }

    std::unique_ptr<SceneBuilder> m_Scene;
};
} // namespace

TEST_F(SpeedTreeWindTest, StartUpRegistersTheSeventeenNamesInOrderAndInstallsTheHook)
{
    // Order matters because an index here is also the index into GetOutputs for the vectors: entry
    // 5 is the branch anchor, which the output test reads as out[5]. The loop below is bounded by
    // kSpeedTreeWindPropertyCount, so this list has to grow together with that constant.
    const char* expected[] = {"_ST_WindVector", "_ST_WindGlobal", "_ST_WindBranch", "_ST_WindBranchTwitch", "_ST_WindBranchWhip",
                              "_ST_WindBranchAnchor", "_ST_WindBranchAdherences", "_ST_WindTurbulences", "_ST_WindLeaf1Ripple",
                              "_ST_WindLeaf1Tumble", "_ST_WindLeaf1Twitch", "_ST_WindLeaf2Ripple", "_ST_WindLeaf2Tumble",
                              "_ST_WindLeaf2Twitch", "_ST_WindFrondRipple", "_ST_WindAnimation", "_WindEnabled"};
    const auto& ids = GetSpeedTreeWindPropertyIDs();
    for (int i = 0; i < kSpeedTreeWindPropertyCount; ++i)
        EXPECT_EQ(ids[size_t(i)], FastPropertyName::Init(expected[i])) << expected[i];
    EXPECT_EQ(GetPlayerLoopHook(kSpeedTreeWindHook), &SpeedTreeWindHook);
    ASSERT_NE(GetSpeedTreeWindManager(), nullptr);
    // Over empty lists the hook only samples the sources.
    GetPlayerLoopHooks().Call(kSpeedTreeWindHook);
    EXPECT_TRUE(GetSpeedTreeWindManager()->GetGlobalWinds().empty());
    CleanupSpeedTreeWind();
    EXPECT_EQ(GetPlayerLoopHook(kSpeedTreeWindHook), nullptr);
    EXPECT_EQ(GetSpeedTreeWindManager(), nullptr);
}

TEST(SpeedTreeWindCurves, SamplesMixNeighbouringPointsAndTheTopIsExact)
{
    const Parameters::Curve curve = Ramp(10.0f);
    struct Row
    {
        float strength;
        float value;
    };
    // With ten points there are nine intervals, so a strength s falls at position 9s. For example
    // 0.25 gives 2.25, a quarter of the way from 12 to 13, hence 12.25. A strength of 1.5 is held
    // at the last point, 19.
    const Row rows[] = {{0.0f, 10.0f}, {1.0f, 19.0f}, {0.5f, 14.5f}, {0.25f, 12.25f}, {1.0f / 9.0f, 11.0f}, {1.5f, 19.0f}};
    for (const Row& row : rows)
        EXPECT_NEAR(SpeedTreeWind::SampleCurve(curve, row.strength), row.value, 1e-5f) << row.strength;
}

TEST(SpeedTreeWindMotion, DirectionsTurnOverTheirResponseTimeAndStrengthsEaseIn)
{
    SpeedTreeWind wind;
    wind.parameters.directionResponse = 2.0f;
    wind.parameters.strengthResponse = 1.0f;
    // Sets the clock to 10 before a target is given, so that the change below is timed from here.
    wind.Advance(true, 10.0);
    // A reversal takes the whole response time, through the (zero) middle direction.
    wind.SetDirectionAndStrength(Vector3f(-1.0f, 0.0f, 0.0f), 1.0f);
    wind.Advance(true, 11.0);
    // One of the two seconds has passed. Halfway between (1, 0, 0) and (-1, 0, 0) the blend
    // cancels out, so callers can see a zero direction during a reversal.
    EXPECT_EQ(wind.GetCurrentDirection(), Vector3f::zero);
    EXPECT_FLOAT_EQ(wind.GetCurrentStrength(), 1.0f) << "a change of 1 takes R_s";
    wind.Advance(true, 12.0);
    EXPECT_EQ(wind.GetCurrentDirection(), Vector3f(-1.0f, 0.0f, 0.0f));
    // The same direction again starts nothing; a right angle takes three quarters.
    wind.SetDirectionAndStrength(Vector3f(-1.0f, 0.0f, 0.0f), 1.0f);
    // If the repeated target had restarted the turn, 0.1 s would not be enough to finish it and
    // the direction would be off here.
    wind.Advance(true, 12.1);
    EXPECT_EQ(wind.GetCurrentDirection(), Vector3f(-1.0f, 0.0f, 0.0f));
    wind.SetDirectionAndStrength(Vector3f(0.0f, 0.0f, 1.0f), 1.0f);
    // The turn lasts 0.75 × 2 = 1.5 s, so it is checked just before its end and then at its end.
    wind.Advance(true, 12.1 + 1.49);
    EXPECT_LT(wind.GetCurrentDirection().z, 1.0f);
    wind.Advance(true, 12.1 + 1.5);
    EXPECT_NEAR(wind.GetCurrentDirection().z, 1.0f, 1e-6f);

    // Half way through a change of 0.5 (R_s × 0.75): the smoothstep's middle.
    wind.SetDirectionAndStrength(Vector3f(0.0f, 0.0f, 1.0f), 0.5f);
    // The change started at 13.6 and lasts 0.75 s, so 0.375 s is its midpoint. The strength goes
    // from 1 to 0.5, and the midpoint value is 0.75.
    wind.Advance(true, 13.6 + 0.375);
    EXPECT_NEAR(wind.GetCurrentStrength(), 0.75f, 1e-5f);

    // A response time of 0 takes a new strength at once.
    SpeedTreeWind instant;
    instant.parameters.strengthResponse = 0.0f;
    instant.Advance(true, 1.0);
    instant.SetDirectionAndStrength(Vector3f(1.0f, 0.0f, 0.0f), 0.8f);
    // The same time as before, so no time elapses and the new strength must still arrive in full.
    instant.Advance(true, 1.0);
    EXPECT_FLOAT_EQ(instant.GetCurrentStrength(), 0.8f);
}

TEST(SpeedTreeWindOutputs, PhasesAnchorsAdherencesTwitchesAndRestValues)
{
    SpeedTreeWind wind;
    Parameters& parameters = wind.parameters;
    parameters.strengthResponse = 0.0f;
    parameters.curves[Parameters::kPhaseGlobal].fill(2.0f);
    parameters.curves[Parameters::kGlobalDistance] = Ramp(0.0f);
    parameters.curves[Parameters::kAdherenceBranch].fill(3.0f);
    parameters.curves[Parameters::kAdherenceLeaf].fill(5.0f);
    parameters.curves[Parameters::kPhaseLeaf1Twitch].fill(4.0f);
    // Far below 2^-23 (about 1.2e-7). Dividing 10 × 2 by this rate would give about 2e10, so the
    // output must be 0 instead.
    parameters.curves[Parameters::kPhaseLeaf2Twitch].fill(1e-9f);
    parameters.scalars[Parameters::kLeaf1TwitchSharpness] = 2.0f;
    parameters.scalars[Parameters::kLeaf2TwitchSharpness] = 2.0f;
    parameters.scalars[Parameters::kGlobalHeight] = 0.0f;
    parameters.anchorPosition = Vector3f(0.0f, 2.0f, 0.0f);
    parameters.anchorLength = 2.0f;
    parameters.anchorDistanceScale = 0.5f;
    parameters.branchAdherenceByAnchor = true;
    parameters.globalMotion = 1.0f;
    // Starts the clock at 0, so the next call covers exactly 0.25 s, the interval behind the phase
    // and motion values below.
    wind.Advance(true, 0.0);
    wind.SetDirectionAndStrength(Vector3f(1.0f, 0.0f, 0.0f), 0.5f);
    wind.Advance(true, 0.25);
    // Bound by reference and read again after the next Advance, where it has to show the rest
    // values.
    const auto& out = wind.GetOutputs();
    ExpectVector(out[0], Vector4f(1.0f, 0.0f, 0.0f, 0.5f), "direction and effective strength");
    EXPECT_FLOAT_EQ(out[1].x, 0.5f) << "0.25 s at the phase rate 2";
    EXPECT_FLOAT_EQ(out[1].y, 4.5f) << "the distance curve at 0.5";
    EXPECT_FLOAT_EQ(out[1].z, 1.0f) << "1 over a height of 0 is 1";
    // The anchor (0, 2, 0) + (1, 0, 0) × 2 × 0.5, as direction and length.
    ExpectVector(out[5], Vector4f(1.0f / std::sqrt(5.0f), 2.0f / std::sqrt(5.0f), 0.0f, std::sqrt(5.0f)), "anchor");
    EXPECT_FLOAT_EQ(out[6].y, 6.0f) << "the branch adherence times the anchor length";
    EXPECT_FLOAT_EQ(out[6].z, 5.0f) << "the leaf adherence as it is";
    EXPECT_FLOAT_EQ(out[10].y, 5.0f) << "10 × 2 / 4";
    EXPECT_FLOAT_EQ(out[13].y, 0.0f) << "a phase rate below 2^-23 gives 0";
    // Equals 0.25 s × strength 0.5 × global motion 1.
    EXPECT_FLOAT_EQ(wind.GetGlobalMotionX(), 0.125f);
    EXPECT_FLOAT_EQ(wind.GetGlobalMotionY(), 0.0f);

    // Disabled wind writes fixed rest values, although the target strength is still 0.5 and the
    // curves are unchanged.
    wind.Advance(false, 0.5);
    ExpectVector(out[0], Vector4f(1.0f, 0.0f, 0.0f, 0.0f), "rest direction");
    ExpectVector(out[1], Vector4f(0.0f, 0.0f, 1.0f, 1.0f), "rest global");
    ExpectVector(out[5], Vector4f(0.0f, 0.0f, 0.0f, 2.0f), "rest anchor keeps the anchor length");
    EXPECT_FLOAT_EQ(out[8].z, 1.0f);
    EXPECT_FLOAT_EQ(out[11].z, 1.0f);
    EXPECT_FLOAT_EQ(out[14].w, 1.0f);
    EXPECT_FLOAT_EQ(out[6].y, 0.0f);
    EXPECT_FLOAT_EQ(out[10].y, 0.0f);
}

TEST(SpeedTreeWindGusts, AGustRisesWithinTheRoomLeftAndFallsAway)
{
    SpeedTreeWind wind;
    Parameters& parameters = wind.parameters;
    parameters.gusting = true;
    parameters.gustChance = 100.0f;
    // Equal minimum and maximum remove the random spread, so strength and duration are known
    // whatever the random numbers are.
    parameters.gustStrengthMin = parameters.gustStrengthMax = 0.9f;
    parameters.gustDurationMin = parameters.gustDurationMax = 1.0f;
    parameters.strengthResponse = 0.0f;
    wind.Advance(true, 0.0);
    wind.SetDirectionAndStrength(Vector3f(1.0f, 0.0f, 0.0f), 0.5f);
    wind.Advance(true, 0.01);
    wind.Advance(true, 0.02);
    // The target 0.9 is lowered to the room the strength leaves (0.5); the wind stays within 1.
    float highest = 0.0f;
    // Covers almost four seconds in steps of 0.01 s, several times the gust duration of 1 s, so a
    // gust has time to rise and fall.
    for (int step = 3; step < 400; ++step)
    {
        wind.Advance(true, 0.01 * step);
        highest = std::max(highest, wind.GetGust());
        EXPECT_LE(wind.GetGust(), 0.5f + 1e-6f);
        EXPECT_LE(wind.GetOutputs()[0].w, 1.0f);
    }
    // The bounds in the loop would also hold if no gust ever came, so this check keeps them from
    // passing on a wind that stays at 0.
    EXPECT_GT(highest, 0.4f) << "a gust rose";

    // Without any chance no gust ever starts.
    SpeedTreeWind calm;
    calm.parameters.gusting = true;
    calm.parameters.gustChance = 0.0f;
    for (int step = 0; step < 100; ++step)
        calm.Advance(true, 0.01 * step);
    EXPECT_EQ(calm.GetGust(), 0.0f);
}

TEST_F(SpeedTreeWindTest, TheManagerTurnsTheSourcesIntoEachTreesTarget)
{
    SpeedTreeWindManager& manager = *GetSpeedTreeWindManager();
    SpeedTreeWind global;
    // With both response times at 0 a new target applies at once.
    global.parameters.strengthResponse = 0.0f;
    global.parameters.directionResponse = 0.0f;
    manager.AddGlobalWind(&global);
    // No sources: the target direction stays, at strength 0.
    manager.Update(1.0);
    EXPECT_EQ(global.GetTargetDirection(), Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(global.GetTargetStrength(), 0.0f);

    // A directional source turned to blow along +x, strength 3.
    GameObject& blower = m_Scene->Create("Blower");
    // A quarter turn about y carries the forward axis +z onto +x.
    blower.GetTransformComponent()->SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 3.14159265f * 0.5f));
    WindSource directional;
    directional.gameObject = &blower;
    directional.windMain = 3.0f;
    AddWindSource(directional);
    // A spherical source at (10, 0, 0), radius 4.
    GameObject& fan = m_Scene->Create("Fan");
    fan.GetTransformComponent()->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    WindSource spherical;
    spherical.gameObject = &fan;
    spherical.mode = WindSource::kSpherical;
    spherical.radius = 4.0f;
    spherical.windMain = 2.0f;
    AddWindSource(spherical);

    // Not marked: only its time moves.
    manager.Update(2.0);
    EXPECT_EQ(global.GetTargetStrength(), 0.0f);
    // Sources added after a wind was last updated reach it only once it is marked, as the
    // unchanged strength of 0 above shows.
    manager.MarkForUpdate(&global);
    manager.Update(3.0);
    EXPECT_NEAR(global.GetTargetStrength(), 3.0f, 1e-5f);
    EXPECT_NEAR(global.GetTargetDirection().x, 1.0f, 1e-5f);
    EXPECT_EQ(manager.GetLastUpdateTime(), 3.0);

    // A tree the fan reaches, pushed towards its upper middle; one beyond it feels only the global.
    SpeedTreeLocalWind* near = manager.CreateLocalWind(AABB(Vector3f(10.0f, 0.0f, 3.0f), Vector3f(1.0f, 2.0f, 1.0f)));
    SpeedTreeLocalWind* far = manager.CreateLocalWind(AABB(Vector3f(10.0f, 0.0f, 9.0f), Vector3f(1.0f, 2.0f, 1.0f)));
    ASSERT_NE(near, nullptr);
    const Vector3f reach = SampleWindSources(WindSource::kSpherical, &near->bounds);
    EXPECT_NEAR(Magnitude(reach), 2.0f, 1e-5f) << "the full main strength inside the radius";
    EXPECT_NEAR(reach.y / reach.z, 1.0f / 3.0f, 1e-5f) << "towards (10, 1, 3)";
    EXPECT_EQ(SampleWindSources(WindSource::kSpherical, &far->bounds), Vector3f::zero);
    // The new local winds receive their targets here without a call to MarkForUpdate.
    manager.Update(4.0);
    EXPECT_NEAR(far->wind.GetTargetStrength(), 3.0f, 1e-5f);
    // The directional source blows along x, so a positive z can only come from the fan.
    EXPECT_GT(near->wind.GetTargetDirection().z, 0.0f);
    manager.DestroyLocalWind(far);
    EXPECT_EQ(manager.GetLocalWinds().size(), 1u);
    // The manager holds a pointer to this stack object, and TearDown runs after the object is
    // gone, so it has to be taken out here.
    manager.RemoveGlobalWind(&global);
}
