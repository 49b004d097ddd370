/*
 * Runs the quad rendering of particles against a recording device and checks the chunks and
 * vertices that arrive. Most tests place particles, draw through the system's renderer and decode
 * the one recorded chunk; others call the sorting or quad writing directly, or draw several
 * renderers as a batch. The fixture's view looks along +z, so a particle at z = 5 is 5 in front of
 * the camera. Sorting reorders the system's own storage, so later steps of a test see the new
 * order.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/Tests/CameraRegistryTestSupport.h"
#include "Runtime/Core/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Renderers/BatchInstance.h"
#include "Runtime/Particles/Rendering/ParticleQuads.h"
#include "Runtime/Particles/Rendering/ParticleRenderData.h"
#include "Runtime/Particles/Rendering/ParticleSorting.h"
#include "Runtime/Particles/Tests/ParticleRenderTestSupport.h"

namespace
{
// An unrotated camera at the origin: it looks along the world's +z, camera space looks down −z.
Matrix4x4f LookAlongZ()
{
    // Flipping z alone makes the matrix its own inverse, which is why the screen size test can use
    // it both as the view matrix and as the way back to the world.
    Matrix4x4f view;
    view.Get(2, 2) = -1.0f;
    return view;
}

int LiveTempAllocations()
{
    return GetMemoryManager().GetAllocatorForLabel(kMemTempAlloc)->GetNumberOfAllocations();
}

Vector3f QuadCentre(const std::vector<ParticleQuadVertex>& vertices, size_t particle)
{
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre however the quad is
    // turned.
    return (vertices[particle * 4].position + vertices[particle * 4 + 2].position) * 0.5f;
}

void ExpectNear(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}
} // namespace

class ParticleQuadTest : public ParticleRenderTest
{
protected:
    void SetUp() override
    {
        ParticleRenderTest::SetUp();
        Device().SetViewMatrix(LookAlongZ());
    }
    // The quads of the system's particles as the renderer writes them, from the one chunk.
    std::vector<ParticleQuadVertex> Draw(ParticleSystem& system)
    {
        Device().ClearDynamicChunks();
        system.GetRenderer()->Render(0, m_Channels);
        // ASSERT_EQ cannot be used in a function that returns a value, so a wrong count is
        // reported here and an empty result guards the access below. Use this with few enough
        // particles for one chunk.
        EXPECT_EQ(Device().DynamicChunks().size(), 1u);
        return Device().DynamicChunks().empty() ? std::vector<ParticleQuadVertex>() : QuadVertices(Device().DynamicChunks()[0]);
    }
};

TEST_F(ParticleQuadTest, ManyParticlesGoInChunksOf5333QuadsAndARefusedChunkStopsTheRest)
{
    ParticleSystem& system = MakeEmitter("Many");
    Place(system, 12000);
    const int tempBefore = LiveTempAllocations();
    system.GetRenderer()->Render(0, m_Channels);
    const std::vector<RecordedDynamicChunk>& chunks = Device().DynamicChunks();
    ASSERT_EQ(chunks.size(), 3u);
    // 12000 = 5333 + 5333 + 1334 quads of four vertices. The stride of 52 is position 12, normal
    // 12, colour 4, coordinates 8 and tangent 16.
    const uint32_t expected[] = {5333 * 4, 5333 * 4, 1334 * 4};
    for (size_t c = 0; c < 3; ++c)
    {
        EXPECT_EQ(chunks[c].vertexCount, expected[c]);
        EXPECT_EQ(chunks[c].stride, 52u);
        EXPECT_EQ(chunks[c].topology, kPrimitiveQuads);
        EXPECT_EQ(chunks[c].draws, 1);
    }
    // The last particle lies at x = 11999 in the last quad of the last chunk.
    EXPECT_NEAR(QuadCentre(QuadVertices(chunks[2]), 1333).x, 11999.0f, 1e-2f);

    Device().ClearDynamicChunks();
    // Clearing first leaves a single chunk in the list if the second request is refused and the
    // pass stops. The temporaries are compared with the count taken before the first draw, so a
    // leak in either pass shows.
    Device().FailDynamicChunkRequest(2);
    system.GetRenderer()->Render(0, m_Channels);
    EXPECT_EQ(Device().DynamicChunks().size(), 1u) << "the refused second chunk ends the pass";
    EXPECT_EQ(LiveTempAllocations(), tempBefore) << "the pass frees its temporaries either way";
}

// What one system costs the engine at the bound: its storage, and the quads of one frame (with the
// six 16-bit indices a quad becomes as triangles) that the GLES device keeps for four frames.
TEST_F(ParticleQuadTest, OneSystemAtTheBoundStaysWithinAHundredMegabytes)
{
    constexpr uint64_t kStatedBytes = 100ull << 20;
    constexpr uint64_t kFramesTheDeviceKeeps = 4;
    ParticleSystem& system = MakeSystem("Flood");
    system.GetInitialModule().maxNumParticles = 10000000;
    system.GetInitialModule().startLifetime.scalar = 1000.0f;
    // At 10,000,000 a second, three frames of 1/30 s ask for about 1,000,000 particles, and the
    // lifetime of 1000 s keeps them alive. The count must stop at kMaxParticleBudget although the
    // module asks for 10,000,000.
    system.GetEmissionModule().rate.scalar = 1e7f;
    for (int frame = 0; frame < 3; ++frame)
        system.UpdateImmediate(true, false, 0, 1.0f / 30.0f);
    EXPECT_EQ(system.GetParticleCount(), uint64_t(InitialModule::kMaxParticleBudget));

    Device().ClearDynamicChunks();
    system.GetRenderer()->Render(0, m_Channels);
    uint64_t frameBytes = 0, quads = 0;
    for (const RecordedDynamicChunk& chunk : Device().DynamicChunks())
    {
        // A quad costs 4 × 52 = 208 vertex bytes plus 6 × 2 = 12 index bytes. Those 220 bytes
        // count four times, so the frames weigh 880 bytes a particle before the storage is added.
        frameBytes += chunk.vertexBytes.size() + chunk.vertexCount / 4 * 6 * sizeof(uint16_t);
        quads += chunk.vertexCount / 4;
    }
    EXPECT_EQ(quads, system.GetParticleCount()) << "every particle is drawn";
    const uint64_t bytes = system.GetParticles().GetReservedBytes() + kFramesTheDeviceKeeps * frameBytes;
    EXPECT_LE(bytes, kStatedBytes) << bytes / system.GetParticleCount() << " bytes a particle";
}

TEST_F(ParticleQuadTest, BatchedRenderersShareChunksUpToTheLimitAndALargeOneDrawsAlone)
{
    const uint64_t counts[] = {3000, 2000, 1000, 6000};
    std::vector<BatchInstance> instances;
    for (uint64_t count : counts)
    {
        ParticleSystem& system = MakeEmitter("Batched");
        Place(system, count);
        BatchInstance instance;
        instance.renderer = system.GetRenderer();
        instances.push_back(instance);
    }
    BatchInstanceList list;
    // The list points into the vector, so it is filled in after the last push_back, which could
    // have moved the elements.
    list.instances = instances.data();
    list.count = uint32_t(instances.size());
    Device().ClearCalls();
    static_cast<ParticleSystemRenderer*>(instances[0].renderer)->RenderMultiple(&list, m_Channels);
    const std::vector<RecordedDynamicChunk>& chunks = Device().DynamicChunks();
    ASSERT_EQ(chunks.size(), 4u);
    // 3000 + 2000 = 5000 fits within 5333 quads, but another 1000 would not, so the group is
    // flushed. The 6000 exceed a chunk by themselves and split into 5333 + 667.
    EXPECT_EQ(chunks[0].vertexCount, 5000u * 4) << "3000 and 2000 share a chunk";
    EXPECT_EQ(chunks[1].vertexCount, 1000u * 4) << "1000 starts the next group";
    EXPECT_EQ(chunks[2].vertexCount, 5333u * 4) << "6000 are flushed alone, in chunks of their own";
    EXPECT_EQ(chunks[3].vertexCount, 667u * 4);
    EXPECT_EQ(Device().Count("AddDynamicBatchStats"), 1);
    for (const RecordedGfxCall& call : Device().Calls())
        if (call.name == "AddDynamicBatchStats")
        {
            // The shared group alone reports statistics: 5000 quads are 10000 triangles and 20000
            // vertices, from 2 renderers. A renderer drawn by itself adds no entry.
            EXPECT_EQ(call.arguments, "10000, 20000, 2");
        }
}

TEST_F(ParticleQuadTest, SortingByDistanceAndAgeReordersTheStoredParticles)
{
    ParticleSystem& system = MakeEmitter("Sorted");
    Place(system, 3);
    ParticleStorage& storage = system.GetParticles();
    const float depths[] = {1.0f, 5.0f, 3.0f};
    for (int i = 0; i < 3; ++i)
        storage.position[i] = Vector3f(0.0f, 0.0f, depths[i]);
    system.GetRenderer()->SetSortMode(kParticleSortByPlaneDistance);
    // Depths 1, 5, 3 come out as 5, 3, 1, farthest first, so that nearer quads are drawn over
    // farther ones.
    const std::vector<ParticleQuadVertex> quads = Draw(system);
    ASSERT_EQ(quads.size(), 12u);
    EXPECT_NEAR(QuadCentre(quads, 0).z, 5.0f, 1e-4f);
    EXPECT_NEAR(QuadCentre(quads, 1).z, 3.0f, 1e-4f);
    EXPECT_NEAR(QuadCentre(quads, 2).z, 1.0f, 1e-4f);
    EXPECT_EQ(storage.position[0].z, 5.0f) << "the system's own particles stay in the sorted order";
    EXPECT_EQ(storage.randomSeed[0], 1u) << "every array moves with its particle";

    struct Case
    {
        int mode;
        float firstAge;
    };
    for (const Case& c : {Case{kParticleSortYoungestDrawnFirst, 10.0f}, Case{kParticleSortOldestDrawnFirst, 90.0f}})
    {
        // The sort moves the stored ages, so both cases have to start from the same order again.
        storage.age[0] = 90.0f;
        storage.age[1] = 10.0f;
        storage.age[2] = 50.0f;
        SortParticles(Matrix4x4f::identity, storage, c.mode, nullptr);
        EXPECT_EQ(storage.age[0], c.firstAge) << c.mode;
        EXPECT_EQ(storage.age[1], 50.0f) << c.mode;
    }
}

TEST_F(ParticleQuadTest, FacingQuadsCarryTheirCornersNormalsAndSheetFrames)
{
    ParticleSystem& system = MakeEmitter("Facing");
    Place(system, 1);
    system.GetParticles().position[0] = Vector3f(0.0f, 0.0f, 5.0f);
    system.GetParticles().size[0] = 2.0f;
    std::vector<ParticleQuadVertex> quad = Draw(system);
    ASSERT_EQ(quad.size(), 4u);
    // Upper left, upper right, lower right, lower left as the camera sees them.
    ExpectNear(quad[0].position, Vector3f(-1.0f, 1.0f, 5.0f), "corner 0");
    ExpectNear(quad[1].position, Vector3f(1.0f, 1.0f, 5.0f), "corner 1");
    ExpectNear(quad[2].position, Vector3f(1.0f, -1.0f, 5.0f), "corner 2");
    const Vector2f uvs[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_EQ(quad[v].uv.x, uvs[v].x);
        EXPECT_EQ(quad[v].uv.y, uvs[v].y);
        // The tangent carries the next sheet frame's coordinates in x and y and the blend towards
        // it in z.
        EXPECT_EQ(quad[v].tangent.x, uvs[v].x) << "no sheet: the next frame is the same";
        EXPECT_EQ(quad[v].tangent.z, 0.0f);
        EXPECT_EQ(quad[v].color, ColorRGBA32(255, 255, 255, 255));
        ExpectNear(quad[v].normal, Vector3f(0.0f, 0.0f, -1.0f), "normal direction 1: facing the viewer");
    }

    // Normal direction 0 bends the normals out along the corners.
    system.GetRenderer()->SetNormalDirection(0.0f);
    quad = Draw(system);
    ExpectNear(quad[0].normal, Vector3f(-1.0f, 1.0f, 0.0f) * 0.70710677f, "bent normal");

    // A 4 × 2 sheet at position 0.7: frame 5 (column 1, row 1), the next frame 6, blend 0.6.
    UVModule& sheet = system.GetUVModule();
    sheet.enabled = true;
    sheet.tilesX = 4;
    sheet.tilesY = 2;
    sheet.frameOverTime.scalar = 0.7f;
    quad = Draw(system);
    // 0.7 × 8 = 5.6 gives frame 5 and blend 0.6. Column 1 of 4 spans u 0.25 to 0.5, and row 1 of
    // 2, counted from the top, spans v 0 to 0.5. Frame 6 is one column further, so its left edge
    // is at 0.5.
    EXPECT_FLOAT_EQ(quad[0].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(quad[0].uv.y, 0.5f);
    EXPECT_FLOAT_EQ(quad[2].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(quad[2].uv.y, 0.0f);
    EXPECT_FLOAT_EQ(quad[0].tangent.x, 0.5f);
    EXPECT_NEAR(quad[0].tangent.z, 0.6f, 1e-5f);
    EXPECT_EQ(quad[0].tangent.w, 0.0f);

    // A render mode outside the table draws as the first.
    sheet.enabled = false;
    system.GetRenderer()->SetNormalDirection(1.0f);
    system.GetRenderer()->SetRenderMode(7);
    quad = Draw(system);
    ExpectNear(quad[1].position, Vector3f(1.0f, 1.0f, 5.0f), "mode 7 as mode 0");
}

TEST_F(ParticleQuadTest, FlatStretchedAndLastFrameQuadsHaveTheirShapes)
{
    ParticleSystem& system = MakeEmitter("Shapes");
    Place(system, 1);
    ParticleStorage& storage = system.GetParticles();
    storage.position[0] = Vector3f(0.0f, 0.0f, 5.0f);
    storage.size[0] = 2.0f;
    ParticleSystemRenderer& renderer = *system.GetRenderer();

    renderer.SetRenderMode(kParticleRenderFlatHorizontal);
    std::vector<ParticleQuadVertex> quad = Draw(system);
    for (const ParticleQuadVertex& vertex : quad)
        EXPECT_NEAR(vertex.position.y, 0.0f, 1e-5f) << "in the horizontal plane";
    // The size 2 is the diagonal of a flat quad, which makes its edges 2 / √2 long.
    EXPECT_NEAR(Magnitude(quad[1].position - quad[0].position), 1.41421f, 1e-4f);
    // The product is zero when the edge has no extent along x or along z, so either direction
    // passes.
    EXPECT_NEAR(std::fabs(quad[1].position.x - quad[0].position.x) * std::fabs(quad[1].position.z - quad[0].position.z), 0.0f, 1e-5f)
        << "edges along the world's x and z axes";

    // Stretched with velocity scale 0 and length scale 2: a particle of size 1 is 1 wide and 2 long.
    renderer.SetRenderMode(kParticleRenderStretchedAlongVelocity);
    renderer.SetVelocityScale(0.0f);
    renderer.SetLengthScale(2.0f);
    storage.size[0] = 1.0f;
    storage.velocity[0] = Vector3f(3.0f, 0.0f, 0.0f);
    quad = Draw(system);
    // Speed 3 adds nothing because the velocity scale is 0, so the length is size 1 × length scale
    // 2. Corners 0 and 1 span the length here and corners 0 and 3 the width; the quad reaches from
    // the particle back to x = -2.
    EXPECT_NEAR(Magnitude(quad[0].position - quad[1].position), 2.0f, 1e-4f) << "length";
    EXPECT_NEAR(Magnitude(quad[0].position - quad[3].position), 1.0f, 1e-4f) << "width";
    EXPECT_NEAR(quad[1].position.x, -2.0f, 1e-4f) << "the tail trails the motion";
    storage.velocity[0] = Vector3f();
    quad = Draw(system);
    EXPECT_EQ(quad[0].position.x, quad[1].position.x) << "at rest: no area";

    // The last frame of a 2 × 2 sheet: the next frame lies one row below the texture.
    renderer.SetRenderMode(kParticleRenderFacingCamera);
    UVModule& sheet = system.GetUVModule();
    sheet.enabled = true;
    sheet.tilesX = sheet.tilesY = 2;
    sheet.frameOverTime.scalar = 0.99f;
    quad = Draw(system);
    // 0.99 × 4 = 3.96 is frame 3, and the next frame, 4, is not wrapped to 0: it counts as row 2,
    // whose v runs from 0 down to -0.5.
    EXPECT_FLOAT_EQ(quad[3].tangent.y, -0.5f);
    EXPECT_FLOAT_EQ(quad[0].tangent.y, 0.0f);
}

TEST_F(ParticleQuadTest, TheScreenSizeLimitHoldsParticlesToAShareOfTheViewWidth)
{
    // WriteQuads on its own: constant + slope × camera depth.
    ParticleStorage storage;
    storage.Resize(2);
    storage.position[0] = Vector3f(0.0f, 0.0f, 10.0f);  // in front: camera z −10
    storage.position[1] = Vector3f(0.0f, 0.0f, -10.0f); // behind: the limit does not apply
    storage.rotation[0] = storage.rotation[1] = 0.0f;
    ColorRGBA32 colors[2];
    float sizes[2] = {100.0f, 100.0f};
    ParticleRenderData data;
    data.colors = colors;
    data.sizes = sizes;
    data.capacity = 2;
    ParticleRenderParams params;
    params.viewMatrix = LookAlongZ();
    params.simulationToView = params.viewMatrix;
    params.viewToWorld = params.viewMatrix;
    // Camera z is negative in front, so the slope is negative too: -0.25 × -10 gives a limit of
    // 2.5. For the particle behind, the same sum would be -2.5, which cannot serve as a size, so
    // its 100 has to stay.
    params.maxSizeSlope = -0.25f;
    params.maxSizeConstant = 0.0f;
    ParticleQuadVertex quads[8];
    WriteQuads(params, storage, data, quads, 0, 2, kParticleRenderFacingCamera);
    EXPECT_NEAR(quads[1].position.x - quads[0].position.x, 2.5f, 1e-4f) << "0.25 × depth 10";
    EXPECT_NEAR(quads[5].position.x - quads[4].position.x, 100.0f, 1e-3f) << "behind the camera";

    // Through the pass with an orthographic camera: the same limit everywhere.
    CreateCameraRegistryForTests();
    GameObject& cameraObject = m_Scene->Create("Camera");
    LabelledString error;
    auto* camera = static_cast<Camera*>(AddComponentWithRequirements(cameraObject, kClassCamera, nullptr, &error));
    ASSERT_NE(camera, nullptr) << error.c_str();
    SceneBuilder::Activate(cameraObject);
    camera->SetOrthographic(true);
    // The orthographic size is half the view height, and a square screen makes the width 10 as
    // well. The expected 5 is therefore half the view, for the particle at depth 50 too.
    camera->SetOrthographicSize(5.0f); // 10 units across on the square screen
    GetCameraRegistry().SetCurrentCamera(camera);
    ParticleSystem& system = MakeEmitter("Limited");
    Place(system, 2);
    system.GetParticles().size[0] = system.GetParticles().size[1] = 100.0f;
    system.GetParticles().position[1] = Vector3f(0.0f, 0.0f, 50.0f);
    const std::vector<ParticleQuadVertex> quad = Draw(system);
    EXPECT_NEAR(quad[1].position.x - quad[0].position.x, 5.0f, 1e-3f) << "half of the view width";
    EXPECT_NEAR(quad[5].position.x - quad[4].position.x, 5.0f, 1e-3f) << "at any distance";
    // The registry lets go of the camera before the scene that owns it is destroyed. The system
    // made above goes with that scene, while the quads are a copy and stay valid.
    GetCameraRegistry().SetCurrentCamera(nullptr);
    m_Scene.reset(); // the camera goes before its registry

    DestroyCameraRegistryForTests();
    // The fixture gets a new scene in place of the one released above, so m_Scene is not left
    // empty when the test ends.
    m_Scene = std::make_unique<SceneBuilder>();
}
