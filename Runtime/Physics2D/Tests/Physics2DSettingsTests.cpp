/*
 * Checks the 2-D physics settings: their defaults, how they are read from stored data, and how
 * they act on the shared tuning and the Box2D world. The storage tests write a settings object to
 * bytes with its type tree, patch both by field name and read the result into a second object.
 * Tuning and world are shared by all tests in the process, so what a test changes there has to be
 * put back.
 */
#include <gtest/gtest.h>
#include <box2d/box2d.h>
#include <cstring>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Physics2D/Box2DTuning.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

namespace
{
// Settings made for the test and destroyed with it.
struct TestSettings
{
    // Owns the settings from here to the end of the scope, so a failed ASSERT that leaves the test
    // early still destroys them.
    TestSettings() : settings(static_cast<Physics2DSettings*>(CreateObjectOfClass(kClassPhysics2DSettings, 0, kMemBaseObject, kCreateObjectDefault))) {}
    ~TestSettings() { DestroyObject(settings); }
    Physics2DSettings* operator->() const { return settings; }
    Physics2DSettings& operator*() const { return *settings; }
    Physics2DSettings* settings;
};

// Where a field of the stored form starts: the fields before it, in the stream's order.
size_t OffsetOf(const StoredObject& stored, const char* name)
{
    size_t offset = 0;
    for (TypeTreeIterator field = stored.tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
    {
        if (std::strcmp(field.Name(), name) == 0)
            return offset;
        // The sum holds only while the fields ahead of the wanted one have a fixed size; a
        // variable-length array before it would shift the result.
        offset += size_t(field.GetNode()->byteSize);
        // Rounds up to a multiple of 4: a one-byte field at 40 ends at 41, and the next field
        // starts at (41 + 3) & ~3 = 44.
        if (field.GetNode()->metaFlags & 0x4000) // the stream is aligned after this field
            offset = (offset + 3) & ~size_t(3);
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, so a value must still
    // be returned.
    ADD_FAILURE() << name << " is not stored";
    return 0;
}

TEST(Physics2DSettings, DefaultsPushTheirTuningAndEveryLayerPairCollides)
{
    TestSettings settings;
    EXPECT_EQ(settings->GetGravity(), Vector2f(0.0f, -9.81f));
    EXPECT_EQ(settings->GetVelocityIterations(), 8);
    EXPECT_EQ(settings->GetPositionIterations(), 3);
    EXPECT_TRUE(settings->GetQueriesHitTriggers());
    EXPECT_TRUE(settings->GetQueriesStartInColliders());
    EXPECT_FALSE(settings->GetChangeStopsCallbacks());
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            ASSERT_FALSE(settings->GetIgnoreLayerCollision(a, b)) << a << " " << b;
    const Box2DTuning& tuning = GetBox2DTuning();
    EXPECT_FLOAT_EQ(tuning.linearSlop, 0.01f);
    // The tuning holds radians, while the limit is 8 degrees; the sleep tolerance below is 2
    // degrees in the same way.
    EXPECT_FLOAT_EQ(tuning.maxAngularCorrection, 8.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(tuning.maxTranslationSquared, 10000.0f);
    EXPECT_FLOAT_EQ(tuning.angularSleepTolerance, 2.0f * 0.017453292f);

    LogCapture capture;
    // 32 is the first number past the last layer. The call answers false, as for layers that
    // collide, and logs one error.
    EXPECT_FALSE(settings->GetIgnoreLayerCollision(32, 0));
    EXPECT_EQ(capture.Count("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"), 1);
}

TEST(Physics2DSettings, StoredValuesAreClampedAndOlderNamesRead)
{
    TestSettings written;
    StoredObject stored = StoreObject(*written);
    const auto put = [&stored](const char* name, const auto& value) {
        // The value's own type decides how many bytes are written, so it must match the stored
        // field. A plain int put into a one-byte field would overwrite the three bytes after it.
        std::memcpy(stored.bytes.data() + OffsetOf(stored, name), &value, sizeof(value));
    };
    // The values are patched before the renames below, because put looks fields up by their
    // present names.
    put("m_VelocityIterations", int32_t(0));
    put("m_MinPenetrationForPenalty", 5.0f);
    put("m_TimeToSleep", 0.0f);
    put("m_MaxTranslationSpeed", 5e7f);
    // Both switches get the opposite of their default, so a field that was not read under its
    // older name would show.
    put("m_QueriesHitTriggers", uint8_t(0));
    put("m_ChangeStopsCallbacks", uint8_t(1));
    // Version 1 named the query switches after rays; the callback switch had another name before.
    ASSERT_TRUE(RenameStoredField(stored, "m_QueriesHitTriggers", "m_RaycastsHitTriggers"));
    ASSERT_TRUE(RenameStoredField(stored, "m_QueriesStartInColliders", "m_RaycastsStartInColliders"));
    ASSERT_TRUE(RenameStoredField(stored, "m_ChangeStopsCallbacks", "m_DeleteStopsCallbacks"));
    // Marks the root as version 1, the version to which the older query names belong.
    stored.tree.NodeAt(0).version = 1;
    TestSettings read;
    ReadStoredObject(*read, stored.tree, stored.bytes);
    read->CheckConsistency();
    // The out-of-range inputs end at the nearest limit: 0 iterations become 1, a penetration of 5
    // becomes 1 and a sleep time of 0 becomes 0.0001.
    EXPECT_EQ(read->GetVelocityIterations(), 1);
    EXPECT_FLOAT_EQ(read->GetMinPenetrationForPenalty(), 1.0f);
    EXPECT_FLOAT_EQ(read->GetTimeToSleep(), 0.0001f);
    EXPECT_FALSE(read->GetQueriesHitTriggers());
    EXPECT_TRUE(read->GetChangeStopsCallbacks());
    EXPECT_EQ(read->GetLayerCollisionMatrix().size(), 32u);
}

TEST(Physics2DSettings, AStoredMatrixOfFewerRowsCollidesOnTheMissingOnes)
{
    TestSettings written;
    StoredObject stored = StoreObject(*written);
    const size_t at = OffsetOf(stored, "m_LayerCollisionMatrix");
    // Cuts the stream to the row count and two rows, 4 + 2 * 4 = 12 bytes from the matrix's start.
    stored.bytes.resize(at + 4 + 2 * 4);
    const int32_t rows = 2;
    // A clear bit means the layer pair is ignored, so row 0 collides with nothing and row 1 with
    // everything.
    const uint32_t values[2] = {0u, 0xFFFFFFFFu};
    std::memcpy(stored.bytes.data() + at, &rows, 4);
    std::memcpy(stored.bytes.data() + at + 4, values, sizeof(values));
    TestSettings read;
    ReadStoredObject(*read, stored.tree, stored.bytes);
    // Answered from row 0, which was stored, even though row 7 is missing and filled in as
    // colliding.
    EXPECT_TRUE(read->GetIgnoreLayerCollision(0, 7));
    EXPECT_FALSE(read->GetIgnoreLayerCollision(1, 7));
    EXPECT_FALSE(read->GetIgnoreLayerCollision(30, 7)) << "a row the file lacks collides";
}

TEST(Physics2DSettings, ANewGravityReachesTheWorldAndWakesBodiesThatFeelIt)
{
    b2World* world = GetPhysics2DWorld();
    ASSERT_NE(world, nullptr) << "the class start-up made the world";
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    b2Body* feels = world->CreateBody(&definition);
    // CreateBody copies the definition, so the change affects only the second body; the first
    // keeps the default scale of 1.
    definition.gravityScale = 0.0f;
    b2Body* floats = world->CreateBody(&definition);
    feels->SetAwake(false);
    floats->SetAwake(false);
    TestSettings settings;
    settings->SetGravity(Vector2f(1.0f, 2.0f));
    EXPECT_EQ(world->GetGravity(), b2Vec2(1.0f, 2.0f));
    EXPECT_TRUE(feels->IsAwake());
    EXPECT_FALSE(floats->IsAwake());
    // Put to sleep again, so that the zero gravity below is the only thing that could wake it.
    feels->SetAwake(false);
    settings->SetGravity(Vector2f(0.0f, 0.0f));
    EXPECT_FALSE(feels->IsAwake()) << "no gravity wakes nothing";
    // These bodies have no component to own them. Left behind, they would break later tests that
    // expect an empty world.
    world->DestroyBody(feels);
    world->DestroyBody(floats);
    // Puts the default back in the shared world, as tests that let bodies fall depend on it.
    settings->SetGravity(Vector2f(0.0f, -9.81f));
}
} // namespace
