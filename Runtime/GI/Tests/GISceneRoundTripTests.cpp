/*
 * Checks the GI scene precompute in two ways: by the physics its transfers must obey, and by
 * sending a room through the files. The round trip writes the precomputed room to a temporary
 * folder, loads it through the data store, commits, and solves the loaded system next to the one
 * still in memory. The fixture compares the solver library's live allocation count before and
 * after, so whatever the store loaded must be freed by the end of the test body.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "Platform/GIKit/GeoMemory.h"
#include "Platform/GIKit/Solver.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/GI/GIDataStore.h"
#include "Runtime/GI/Tests/GIDataFileTestSupport.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Tools/ContentBuilder/GIScenePrecompute.h"

namespace
{
const Hash128 kRoomSystem(0xabcdef, 0x123456), kRoomProbes(0x777, 0x888);

// A room of four quads facing inwards (floor, glowing ceiling, two walls), two probes inside.
GISceneDescription Room()
{
    GISceneDescription room = MakeGISceneRoom({0.6f, 0.5f, 0.7f, 0.4f}, 0.3f, 3);
    room.probes = {Vector3f(1, 1, 1), Vector3f(0.5f, 0.5f, 1.5f)};
    return room;
}
} // namespace

TEST(GIScenePrecompute, FacingPointsPassLightBothWaysInProportionToTheirAreas)
{
    GISceneDescription pair;
    pair.samplesPerSide = 2;
    // The two edges come in opposite order, which turns the quads towards each other. Their areas
    // are 1 and 2, so with four points each a point stands for 0.25 or 0.5, and a weight into the
    // smaller quad is twice the weight going back. Equal areas would not show a mix-up of the two
    // directions.
    pair.quads = {MakeGreyGISceneQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.5f), MakeGreyGISceneQuad({0, 3, 0}, {1, 0, 0}, {0, 0, 2}, 0.5f)};
    const GIScenePrecompute precompute = PrecomputeGIScene(pair);
    ASSERT_EQ(precompute.system.points.size(), 8u);
    EXPECT_EQ(precompute.system.outputWidth, 4);
    std::map<std::pair<int, int>, float> weights;
    std::vector<float> received(8, 0.0f);
    for (const Enlighten::PointTransfer& t : precompute.system.transfers)
    {
        weights[{t.from, t.to}] = t.weight;
        received[size_t(t.to)] += t.weight;
    }
    // Points of one quad do not see each other; across, A_to F(to ← from) = A_from F(from ← to).
    for (const auto& [key, weight] : weights)
    {
        const auto [from, to] = key;
        // Points 0 to 3 belong to the first quad and 4 to 7 to the second, so dividing by 4 gives
        // the quad.
        EXPECT_NE(from / 4, to / 4);
        // Also guards the lookup below: operator[] would insert a missing key with weight 0 into
        // the map being iterated.
        ASSERT_TRUE(weights.count({to, from}));
        const float back = weights[{to, from}];
        EXPECT_NEAR(precompute.pointAreas[size_t(to)] * weight, precompute.pointAreas[size_t(from)] * back, 1e-6f);
    }
    // A point gathers less than the whole of what the others send, so light shrinks from bounce to
    // bounce and repeated solving settles.
    for (float share : received)
        EXPECT_LE(share, 0.95f + 1e-6f);
}

// The room's seven files written by the content builder, loaded back through the data store, solve
// as the precompute in memory does; the probe set and the materials' runs come back too.
class GISceneRoundTrip : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        m_RoomFolder = m_Folder.Join("GI/Room");
        // Taken after the base set-up and compared before the base tear-down, so the difference
        // covers the test body and its local data store.
        m_Allocations = Geo::GetLiveAllocationCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(Geo::GetLiveAllocationCount(), m_Allocations);
        FilesTest::TearDown();
    }
    void Write(const Hash128& guid, const std::string& extension, const std::vector<uint8_t>& bytes)
    {
        WriteGIDataFile(m_RoomFolder, guid, extension, bytes);
    }
    std::string m_RoomFolder;
    int64_t m_Allocations = 0;
};

TEST_F(GISceneRoundTrip, TheStoredRoomSolvesAsTheOneInMemory)
{
    const GIScenePrecompute precompute = PrecomputeGIScene(Room());
    for (const GISceneFile& file : MakeGISceneFiles(precompute))
    {
        const std::string kind = file.kind;
        // The probe file gets its own guid because the store loads it by a separate call,
        // LoadProbeSet.
        Write(kind == "rpc" ? kRoomProbes : kRoomSystem, GetGIFileExtensionOfKind(kind), file.bytes);
    }
    GIDataStore store;
    ASSERT_TRUE(store.LoadInputWorkspace(m_RoomFolder, kRoomSystem));
    ASSERT_TRUE(store.LoadVisibility(m_RoomFolder, kRoomSystem));
    ASSERT_TRUE(store.LoadCore(m_RoomFolder, kRoomSystem));
    ASSERT_TRUE(store.LoadAlbedoWorkspace(m_RoomFolder, kRoomSystem));
    ASSERT_TRUE(store.LoadProbeSet(m_RoomFolder, kRoomProbes));
    store.Commit();
    RadiosityData* record = store.GetSystemData(kRoomSystem);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->chartMap->width, 12);
    // The map is 12 wide, 3 texels for each of four quads, so texel 5 of the first row is the last
    // one of quad 1, the ceiling.
    EXPECT_EQ(record->chartMap->values[5], 1u);

    Enlighten::SolveSystem loaded;
    ASSERT_TRUE(Enlighten::ReadSolveSystem(*record->inputWorkspace, *record->systemCore, loaded));
    ASSERT_EQ(loaded.points.size(), precompute.system.points.size());
    ASSERT_EQ(loaded.transfers.size(), precompute.system.transfers.size());

    Enlighten::InputLight lamp;
    lamp.type = Enlighten::kInputLightPoint;
    lamp.position[0] = lamp.position[1] = lamp.position[2] = 1.0f;
    lamp.range = 5.0f;
    lamp.colour[0] = lamp.colour[1] = lamp.colour[2] = 1.0f;
    const Enlighten::SolveResult fromFiles = Enlighten::SolveRadiosity(loaded, &lamp, 1, Enlighten::EnvironmentInput(), 4);
    const Enlighten::SolveResult inMemory = Enlighten::SolveRadiosity(precompute.system, &lamp, 1, Enlighten::EnvironmentInput(), 4);
    // Compared without a tolerance: the same solver runs on both, so one changed bit in the stored
    // points or weights may show.
    EXPECT_EQ(fromFiles.indirect, inMemory.indirect);
    // The floor receives bounced light, from the glowing ceiling above all.
    EXPECT_GT(fromFiles.indirect[0], 0.05f);

    // The output image at a row pitch wider than the texels.
    const int32_t pitch = loaded.outputWidth * 4 + 16;
    std::vector<uint8_t> image(size_t(pitch) * size_t(loaded.outputHeight), 0xEE);
    Enlighten::WriteSystemOutput(loaded, fromFiles, image.data(), pitch);
    float decoded[3];
    Enlighten::DecodeRGBM(&image[4], decoded);
    // Texel 1 is compared with the red of point 1, at index 3. The margin grows with the value, as
    // the 8-bit encoding loses precision.
    EXPECT_NEAR(decoded[0], fromFiles.indirect[3], 0.05f * fromFiles.indirect[3] + 0.02f);
    EXPECT_EQ(image[size_t(loaded.outputWidth) * 4], 0xEE) << "the padding past a row is not written";

    int32_t probeCount = 0;
    std::vector<Enlighten::ProbeWeight> probeWeights;
    ASSERT_TRUE(Enlighten::ReadProbeWeights(**store.GetProbeSetCore(kRoomProbes), probeCount, probeWeights));
    EXPECT_EQ(probeCount, 2);
    std::vector<float> records(size_t(probeCount) * 12);
    Enlighten::WriteProbeOutput(probeWeights, probeCount, fromFiles, records.data());
    EXPECT_GT(records[0], 0.0f);

    // The ceiling's material reaches exactly the ceiling's texels.
    const Hash128 ceiling(precompute.materials[1].a, precompute.materials[1].b);
    ASSERT_TRUE(ApplyEmissiveColour(ceiling, record, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f)));
    // In the first row this expects 255 for texels 3 to 5 and 0 for the others.
    for (int32_t texel = 0; texel < 12 * 3; ++texel)
        EXPECT_EQ(record->emissiveTexels[size_t(texel) * 4], precompute.chartIds[size_t(texel)] == 1 ? 255 : 0) << texel;
}
