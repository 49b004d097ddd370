/*
 * These tests follow a particle system from its stored form through playback to the data handed to
 * drawing. Reading and writing both hold settings to their ranges, and a read also resets the
 * state that decides whether the closed form may be used. Playback is driven by Play, Stop, Clear
 * and activation, which together decide whether the system is in the manager's list. Most systems
 * are made inactive, with a second argument of false, so that nothing plays while fields are
 * changed by hand. The rest checks the particle budget, the conditions for the closed form and the
 * modules applied at render time.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Particles/Rendering/ParticleRenderData.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Particles/Tests/ParticleTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Transfer/StoredLayoutWalk.h"

namespace
{
// Lists the direct children of the root as name and type, in stored order; the fields inside a
// module are not descended into.
std::vector<std::string> TopFields(Object& object)
{
    TypeTree tree;
    BuildTypeTreeOfObject(object, tree, 0);
    std::vector<std::string> fields;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
        fields.push_back(std::string(field.Name()) + " " + field.Type());
    return fields;
}
} // namespace

TEST_F(ParticleSystemTest, StoredFormHoldsTheSettingsFlatAndTheSixteenModulesInOrder)
{
    ParticleSystem& system = MakeSystem("Stored", false);
    // The list is one game object reference, eight settings and sixteen modules. The settings
    // stand directly at the top level instead of inside a field of their own. Order counts as much
    // as names, because a linear read takes the bytes in sequence without looking at names.
    const std::vector<std::string> expected = {
        "m_GameObject PPtr<GameObject>", "lengthInSec float", "startDelay float", "speed float", "randomSeed unsigned int",
        "looping bool", "prewarm bool", "playOnAwake bool", "moveWithTransform bool", "InitialModule InitialModule",
        "ShapeModule ShapeModule", "EmissionModule EmissionModule", "SizeModule SizeModule", "RotationModule RotationModule",
        "ColorModule ColorModule", "UVModule UVModule", "VelocityModule VelocityModule", "ForceModule ForceModule",
        "ExternalForcesModule ExternalForcesModule", "ClampVelocityModule ClampVelocityModule", "SizeBySpeedModule SizeBySpeedModule",
        "RotationBySpeedModule RotationBySpeedModule", "ColorBySpeedModule ColorBySpeedModule", "CollisionModule CollisionModule",
        "SubModule SubModule"};
    EXPECT_EQ(TopFields(system), expected);
    // Compared with the literal number and not the class constant, so a change to the constant is
    // noticed: stored objects are identified by it.
    EXPECT_EQ(system.GetClassIDVirtual(), 198);
    EXPECT_STREQ(system.GetSubModule().GetTypeString(), "SubModule");
}

TEST_F(ParticleSystemTest, EveryReadKindRoundTripsAndClampsTheSettings)
{
    ParticleSystem& written = MakeSystem("Written", false);
    written.GetSettings().lengthInSec = 0.05f;
    written.GetSettings().randomSeed = 77;
    written.GetSettings().looping = false;
    written.GetInitialModule().maxNumParticles = 321;
    written.GetEmissionModule().m_BurstCount = 2;
    written.GetShapeModule().type = ShapeModule::kBox;
    // Both ends are equal, an empty range. The consistency check lowers the start by 0.001, so the
    // range is read back beginning at 2.999.
    written.GetColorBySpeedModule().range = Vector2f(3.0f, 3.0f);
    written.GetSubModule().subEmitterDeath1 = PPtr<ParticleSystem>(4321);
    const StoredObject stored = StoreObject(written);
    EXPECT_EQ(written.GetSettings().lengthInSec, 0.1f) << "the write ran the consistency check too";

    auto expectSame = [](ParticleSystem& read) {
        EXPECT_EQ(read.GetSettings().lengthInSec, 0.1f);
        EXPECT_EQ(read.GetSettings().randomSeed, 77u);
        EXPECT_FALSE(read.GetSettings().looping);
        EXPECT_EQ(read.GetInitialModule().maxNumParticles, 321);
        EXPECT_EQ(read.GetEmissionModule().m_BurstCount, 2);
        EXPECT_EQ(read.GetShapeModule().type, ShapeModule::kBox);
        EXPECT_EQ(read.GetColorBySpeedModule().range.x, 3.0f - 0.001f);
        EXPECT_EQ(read.GetSubModule().subEmitterDeath1.GetInstanceID(), 4321);
        // Neither flag is among the stored fields, so the read itself must set them: the closed
        // form is supported by these settings but has to be set up again before use.
        EXPECT_TRUE(read.GetState().proceduralInvalid);
        EXPECT_TRUE(read.GetState().supportsProcedural);
    };
    ParticleSystem& linear = MakeSystem("Linear", false);
    ReadObjectStream<LinearRead>(linear, stored.bytes);
    expectSame(linear);
    ParticleSystem& swapped = MakeSystem("Swapped", false);
    ReadObjectStream<LinearReadSwapped>(swapped, SwapStreamByteOrder(stored.tree, stored.bytes.data(), stored.bytes.size()));
    expectSame(swapped);
    ParticleSystem& matching = MakeSystem("Matching", false);
    ReadStoredObject(matching, stored.tree, stored.bytes);
    expectSame(matching);
    // Also shows that the clamps settle after one pass: values already held in range, such as 0.1
    // and 2.999, are not moved again by the second write.
    EXPECT_EQ(WriteObjectStream(linear), stored.bytes) << "a read object writes the same stream";

    struct Case
    {
        float length, delay, speed;
        float expectedLength, expectedDelay, expectedSpeed;
    };
    // Length is held between 0.1 and 100000, while delay and speed are held at 0 or above. The
    // middle case passes through unchanged, and NaN falls to each lower bound.
    for (const Case& c : {Case{200000.0f, -1.0f, -2.0f, 100000.0f, 0.0f, 0.0f}, Case{3.0f, 0.5f, 2.0f, 3.0f, 0.5f, 2.0f},
                          Case{NAN, NAN, NAN, 0.1f, 0.0f, 0.0f}})
    {
        ParticleSystemSettings settings;
        settings.lengthInSec = c.length;
        settings.startDelay = c.delay;
        settings.speed = c.speed;
        settings.CheckConsistency();
        EXPECT_EQ(settings.lengthInSec, c.expectedLength);
        EXPECT_EQ(settings.startDelay, c.expectedDelay);
        EXPECT_EQ(settings.speed, c.expectedSpeed);
    }
}

TEST_F(ParticleSystemTest, AStoredBudgetPastTheBoundIsHeldToItAndReportedOnceWithTheSystemsName)
{
    // Writing holds the budget to the bound too, so the stored value is put in afterwards, in the
    // place of a marker value found once in the stream.
    constexpr int32_t kMarker = 54321, kStoredBudget = 10000000;
    ParticleSystem& written = MakeSystem("Flood", false);
    written.GetInitialModule().maxNumParticles = kMarker;
    StoredObject stored = StoreObject(written);
    int markers = 0;
    // The search steps byte by byte, so it does not rely on the field's alignment. Every match is
    // counted but only the first is overwritten; the assertion after the loop then rejects a
    // stream where the marker's bytes also occur elsewhere and the wrong field might have been
    // changed.
    for (size_t at = 0; at + sizeof kMarker <= stored.bytes.size(); ++at)
        if (std::memcmp(stored.bytes.data() + at, &kMarker, sizeof kMarker) == 0 && ++markers == 1)
            std::memcpy(stored.bytes.data() + at, &kStoredBudget, sizeof kStoredBudget);
    ASSERT_EQ(markers, 1);
    const std::string message = "ParticleSystem 'Flood' stores maxNumParticles 10000000, more than a system may hold; it holds at most " +
                                std::to_string(InitialModule::kMaxParticleBudget) + ".";

    struct Case
    {
        const char* kind;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*read)(ParticleSystem&, const StoredObject&);
    };
    const Case cases[] = {
        {"linear", [](ParticleSystem& system, const StoredObject& from) { ReadObjectStream<LinearRead>(system, from.bytes); }},
        {"swapped",
         [](ParticleSystem& system, const StoredObject& from) {
             ReadObjectStream<LinearReadSwapped>(system, SwapStreamByteOrder(from.tree, from.bytes.data(), from.bytes.size()));
         }},
        {"matching", [](ParticleSystem& system, const StoredObject& from) { ReadStoredObject(system, from.tree, from.bytes); }},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& read = MakeSystem("Flood", false);
        // Begins after the system has been made, so the entry counts cover just the read and the
        // awakes.
        LogCapture log;
        c.read(read, stored);
        // The value is already held to the bound here, before the awake. Only the report waits,
        // because the name it needs comes from the game object.
        EXPECT_EQ(read.GetInitialModule().maxNumParticles, InitialModule::kMaxParticleBudget) << c.kind;
        // The awake names the system by its game object.
        read.AwakeAfterLoad(kAwakeDefault);
        EXPECT_EQ(log.Count(message), 1) << c.kind;
        EXPECT_EQ(log.Entries().size(), 1u) << c.kind;
        // Awake again, or written, read and awake again, the system holds the bound and says
        // nothing more.
        read.AwakeAfterLoad(kAwakeDefault);
        // The write stores the held value, so the read that follows finds nothing above the bound
        // and leaves no new report for the next awake.
        ReadObjectStream<LinearRead>(read, WriteObjectStream(read));
        read.AwakeAfterLoad(kAwakeDefault);
        EXPECT_EQ(log.Entries().size(), 1u) << c.kind;
    }

    ParticleSystem& atBound = MakeSystem("Full", false);
    atBound.GetInitialModule().maxNumParticles = InitialModule::kMaxParticleBudget;
    LogCapture log;
    // Exactly the bound goes through the same write, read and awake; a comparison that also caught
    // equality would log here.
    ReadObjectStream<LinearRead>(atBound, StoreObject(atBound).bytes);
    atBound.AwakeAfterLoad(kAwakeDefault);
    EXPECT_TRUE(log.Entries().empty()) << "the bound itself is no fault";
}

TEST_F(ParticleSystemTest, PlaybackFollowsTheStateTable)
{
    SteppedTimeManager time;
    ParticleSystem& idle = MakeSystem("Idle", false);
    EXPECT_FALSE(idle.GetState().playing);
    EXPECT_TRUE(idle.GetState().needsRestart);
    // Play on an inactive object must change nothing: the system neither starts nor joins the
    // manager's list.
    idle.Play();
    EXPECT_FALSE(idle.GetState().playing) << "an inactive game object does not play";
    EXPECT_FALSE(idle.IsInManager());

    ParticleSystem& system = MakeSystem("Playing");
    EXPECT_TRUE(system.GetState().playing) << "played on awake";
    EXPECT_TRUE(system.IsInManager());
    EXPECT_NE(system.GetRenderer(), nullptr) << "the renderer comes with the system";
    // The three values are set by hand to tell a restart from a resume. Play finds the restart
    // flag set, so the cycle time falls from 1.5 to 0 and the remaining delay is loaded from
    // startDelay.
    system.GetSettings().startDelay = 2.0f;
    system.GetState().cycleTime = 1.5f;
    system.GetState().delayLeft = 0.0f;
    system.Play();
    EXPECT_EQ(system.GetState().cycleTime, 0.0f) << "needs restart is still set: the cycle starts again";
    EXPECT_EQ(system.GetState().delayLeft, 2.0f);

    system.AddParticles(system.GetParticles(), 5);
    // Stopping ends emission, not the life of existing particles, so the system stays in the
    // manager's list and is still marked to restart on the next Play.
    system.Stop();
    EXPECT_TRUE(system.GetState().stopEmitting);
    EXPECT_TRUE(system.GetState().needsRestart);
    EXPECT_EQ(system.GetParticleCount(), 5u) << "Stop keeps the particles";
    EXPECT_TRUE(system.IsInManager());

    // With emission already stopped and no particles left there is nothing to update, so this
    // clear also ends playing and takes the system off the list.
    system.Clear(true);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_FALSE(system.GetState().playing) << "a clear with stop emitting set stops";
    EXPECT_FALSE(system.IsInManager());
    // The renderer's local box has to shrink along with the particles, or the emptied system would
    // keep its old extent.
    EXPECT_EQ(system.GetRenderer()->GetTransformInfo().localAABB.GetExtent().x, 0.0f);

    system.Play();
    // Deactivation does the work of Stop and Clear in one step, even for a system that was just
    // started.
    system.GetGameObject().SetActive(false);
    EXPECT_FALSE(system.IsInManager()) << "deactivation stops, clears and leaves the list";
    EXPECT_TRUE(system.GetState().stopEmitting);
}

TEST_F(ParticleSystemTest, AddingParticlesStaysWithinTheBudgetAndReservesInSixtyFours)
{
    ParticleSystem& system = MakeSystem("Budget", false);
    system.GetInitialModule().maxNumParticles = 100;
    ParticleStorage& storage = system.GetParticles();
    // The return value is the index of the first new particle, which is the count before the call:
    // 0 here and 10 for the next one.
    EXPECT_EQ(system.AddParticles(storage, 10), 0u);
    EXPECT_EQ(storage.GetCount(), 10u);
    // Capacity is rounded up to a multiple of 64: 10 particles reserve 64, and 100 reserve 128.
    EXPECT_EQ(storage.position.capacity(), 64u);
    // 1000 are asked for but the budget of 100 has room for 90, so the caller must read the new
    // count to learn how many it got.
    EXPECT_EQ(system.AddParticles(storage, 1000), 10u);
    EXPECT_EQ(storage.GetCount(), 100u) << "room for only part of n";
    EXPECT_EQ(storage.age.capacity(), 128u);
    // Adding first and comparing afterwards would wrap, since 100 + UINT64_MAX is 99 in 64 bits
    // and would pass as within the budget.
    EXPECT_EQ(system.AddParticles(storage, UINT64_MAX), 100u) << "no wrap for any n";
    EXPECT_EQ(storage.GetCount(), 100u);
    storage.Resize(150);
    EXPECT_EQ(system.AddParticles(storage, 5), 100u) << "a storage above the budget is cut and gets none";
    EXPECT_EQ(storage.GetCount(), 100u);

    // Killing the last particle copies it onto itself.
    storage.age[99] = 7.0f;
    // KillParticle lowers this count, which the caller keeps, so it is carried from one call to
    // the next.
    uint64_t count = 100;
    system.KillParticle(storage, 99, count);
    EXPECT_EQ(count, 99u);
    storage.age[3] = 1.0f;
    storage.age[98] = 2.0f;
    // The last live particle fills the gap: with count at 99 that is slot 98, so slot 3 takes age
    // 2. A 7 here would mean the already dead slot 99 had been used.
    system.KillParticle(storage, 3, count);
    EXPECT_EQ(storage.age[3], 2.0f);
}

TEST_F(ParticleSystemTest, TheClosedFormNeedsLocalSpaceAndModulesWithoutSideEffects)
{
    ParticleSystem& system = MakeSystem("Procedural", false);
    EXPECT_TRUE(system.ComputeSupportsProcedural());
    struct Case
    {
        const char* what;
        void (*change)(ParticleSystem&);
    };
    // Each entry makes one change to a fresh system, so a failure names the single condition that
    // was missed.
    const Case cases[] = {
        {"world space", [](ParticleSystem& s) { s.GetSettings().moveWithTransform = false; }},
        {"random lifetimes", [](ParticleSystem& s) { s.GetInitialModule().startLifetime.minMaxState = kMinMaxCurveTwoConstants; }},
        {"distance emission", [](ParticleSystem& s) { s.GetEmissionModule().m_Type = 1; }},
        {"collision", [](ParticleSystem& s) { s.GetCollisionModule().enabled = true; }},
        {"sub-emitters", [](ParticleSystem& s) { s.GetSubModule().enabled = true; }},
        {"per-frame forces", [](ParticleSystem& s) {
             s.GetForceModule().enabled = true;
             s.GetForceModule().randomizePerFrame = true;
         }},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& changed = MakeSystem(c.what, false);
        c.change(changed);
        EXPECT_FALSE(changed.ComputeSupportsProcedural()) << c.what;
    }
    // IsProcedural reads these two state flags, so they are set by hand to leave the render mode
    // as the one thing that changes below.
    system.GetState().supportsProcedural = true;
    system.GetState().proceduralInvalid = false;
    EXPECT_TRUE(system.IsProcedural());
    // Makes sure that GetRenderer has a renderer to return before its mode is set.
    system.EnsureRenderer();
    system.GetRenderer()->SetRenderMode(kParticleRenderStretchedAlongVelocity);
    EXPECT_FALSE(system.IsProcedural()) << "stretched particles are never culled";
}

TEST_F(ParticleSystemTest, RenderDataAppliesTheColourSizeAndSheetModulesWithoutTouchingTheParticles)
{
    ParticleSystem& system = MakeSystem("Drawn", false);
    ParticleStorage& storage = system.GetParticles();
    storage.Resize(4);
    for (uint64_t i = 0; i < 4; ++i)
    {
        storage.color[i] = ColorRGBA32(200, 200, 200, 200);
        storage.size[i] = 2.0f;
        storage.age[i] = 50.0f;
        storage.randomSeed[i] = uint32_t(i);
        storage.velocity[i] = storage.animatedVelocity[i] = Vector3f();
    }
    system.GetColorModule().enabled = true;
    // Red is scaled by 127/255, and 200 * 127 / 255 = 99.6 rounds to 100; the other channels are
    // multiplied by one and stay at 200.
    system.GetColorModule().gradient.maxColor = ColorRGBA32(127, 255, 255, 255);
    system.GetSizeModule().enabled = true;
    // A constant curve, so the drawn size is 2 * 0.5 = 1 whatever the particle's age.
    system.GetSizeModule().curve.scalar = 0.5f;
    system.GetUVModule().enabled = true;
    system.GetUVModule().tilesX = system.GetUVModule().tilesY = 2;
    system.GetUVModule().frameOverTime.scalar = 0.5f;
    ColorRGBA32 colors[4];
    float sizes[4];
    ParticleRenderData data;
    data.colors = colors;
    data.sizes = sizes;
    // Must match the length of the two local arrays, which PrepareRenderData writes into. The
    // sheet positions are not supplied here; the call provides that array itself.
    data.capacity = 4;
    // Prepares particles 1 to 3; the end index is exclusive.
    system.PrepareRenderData(storage, data, 1, 4);
    EXPECT_EQ(colors[2], ColorRGBA32(100, 200, 200, 200));
    EXPECT_EQ(sizes[3], 1.0f);
    ASSERT_NE(data.sheetPositions, nullptr);
    EXPECT_EQ(data.sheetPositions[0], 0.0f) << "entries before first are zeroed";
    EXPECT_EQ(data.sheetPositions[1], 0.5f);
    // The modules act on the copies in the render data. If the stored colour changed, the tint
    // would be applied again on every draw.
    EXPECT_EQ(storage.color[2], ColorRGBA32(200, 200, 200, 200));
    int32_t tilesX = 0, tilesY = 0;
    system.GetTileCounts(tilesX, tilesY);
    EXPECT_EQ(tilesX * tilesY, 4);
    // The sheet array from the first call is still attached and holds 0.5, so the second call has
    // to overwrite it with zeros, or the old frame would still be drawn.
    system.GetUVModule().enabled = false;
    system.PrepareRenderData(storage, data, 0, 4);
    EXPECT_EQ(data.sheetPositions[1], 0.0f) << "a disabled sheet module clears existing positions";
    system.GetTileCounts(tilesX, tilesY);
    // With the module off the sheet counts as a single tile, even though tilesX still holds 2.
    EXPECT_EQ(tilesX, 1);
    // The sheet array is heap memory that the caller frees under its allocation label, before
    // Clear resets the structure. The colours and sizes are local arrays and need no freeing.
    ORLEN_FREE(kMemTempAlloc, data.sheetPositions);
    data.Clear();
    EXPECT_EQ(data.capacity, 0u);
}
