/*
 * The renderer is tested at four points: its stored fields, its entry into the scene, its walks
 * over child systems and its mesh cache. A child system without a renderer is drawn by the nearest
 * one above it, so counting and bounding must descend through such children and stop at a child
 * that has its own renderer. The scene tests need the pending updates processed before they look
 * at scene membership, and the mesh tests call CacheMeshes after changing slots.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "Runtime/Graphics/Meshes/Tests/MeshTestSupport.h"
#include "Runtime/Particles/Tests/ParticleRenderTestSupport.h"
#include "Runtime/Testing/Foundation/SmallStackThread.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Transfer/StoredLayoutWalk.h"

namespace
{
// Fills the mesh with one unit quad, as a six-index triangle list or a four-index strip, so both
// forms should expand to the same number of triangle indices.
void MakeQuadMesh(Mesh& mesh, int32_t topology = kMeshTopologyTriangles)
{
    const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.SetVertices(positions, 4);
    if (topology == kMeshTopologyTriangleStrip)
    {
        // A strip shares edges between neighbours: 0, 1, 3 is the first triangle and 1, 3, 2 the
        // second, which together cover the quad. The order 0, 1, 2, 3 would overlap instead.
        const uint32_t strip[] = {0, 1, 3, 2};
        mesh.SetTriangles(strip, 4, 0, kMeshTopologyTriangleStrip);
    }
    else
    {
        const uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
        mesh.SetTriangles(triangles, 6, 0);
    }
}
} // namespace

TEST_F(ParticleRenderTest, StoredFieldsRoundTripInEveryReadKindAndAreHeldInRange)
{
    ParticleSystemRenderer& written = *static_cast<ParticleSystemRenderer*>(
        CreateObjectOfClass(kClassParticleSystemRenderer, 0, kMemBaseObject, kCreateObjectDefault));
    written.SetRenderMode(kParticleRenderStretchedAlongVelocity);
    written.SetSortMode(kParticleSortOldestDrawnFirst);
    written.SetLengthScale(3.5f);
    written.SetMesh(2, PPtr<Mesh>(987));
    TypeTree tree;
    BuildTypeTreeOfObject(written, tree, 0);
    std::vector<std::string> fields;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
        fields.push_back(std::string(field.Name()) + " " + field.Type());
    // Asserted, not expected, because the comparison below steps back twelve entries from the end
    // and would leave the vector if there were fewer.
    ASSERT_GE(fields.size(), 12u);
    const std::vector<std::string> expected = {"m_RenderMode int", "m_MaxParticleSize float", "m_CameraVelocityScale float",
                                               "m_VelocityScale float", "m_LengthScale float", "m_SortingFudge float",
                                               "m_NormalDirection float", "m_SortMode int", "m_Mesh PPtr<Mesh>", "m_Mesh1 PPtr<Mesh>",
                                               "m_Mesh2 PPtr<Mesh>", "m_Mesh3 PPtr<Mesh>"};
    EXPECT_EQ(std::vector<std::string>(fields.end() - 12, fields.end()), expected) << "the renderer's fields end the stored form";
    const StoredObject stored = StoreObject(written);
    auto expectSame = [](const ParticleSystemRenderer& read) {
        EXPECT_EQ(read.GetStoredRenderMode(), kParticleRenderStretchedAlongVelocity);
        EXPECT_EQ(read.GetSortMode(), kParticleSortOldestDrawnFirst);
        EXPECT_EQ(read.GetLengthScale(), 3.5f);
    };
    // Kind 0 reads the bytes as written, kind 1 reads them with the byte order reversed, and kind
    // 2 reads them guided by the stored type tree. The three must end in the same object.
    for (int kind = 0; kind < 3; ++kind)
    {
        auto* read = static_cast<ParticleSystemRenderer*>(CreateObjectOfClass(kClassParticleSystemRenderer, 0, kMemBaseObject, kCreateObjectDefault));
        if (kind == 0)
            ReadObjectStream<LinearRead>(*read, stored.bytes);
        else if (kind == 1)
            ReadObjectStream<LinearReadSwapped>(*read, SwapStreamByteOrder(stored.tree, stored.bytes.data(), stored.bytes.size()));
        else
            ReadStoredObject(*read, stored.tree, stored.bytes);
        expectSame(*read);
        // Comparing the whole stream also covers what expectSame leaves out, such as the reference
        // 987 in mesh slot 2.
        EXPECT_EQ(WriteObjectStream(*read), stored.bytes) << kind;
        DestroyObject(read);
    }

    struct Case
    {
        float maxSize, normal, expectedMaxSize, expectedNormal;
    };
    // Both values are clamped: a size of -1 becomes 0, while a normal direction of 1.7 becomes 1
    // and -0.2 becomes 0. NaN must land on the lower end; every ordered comparison with NaN is
    // false, so a clamp written the wrong way round would let it through.
    for (const Case& c : {Case{-1.0f, 1.7f, 0.0f, 1.0f}, Case{0.25f, -0.2f, 0.25f, 0.0f}, Case{NAN, NAN, 0.0f, 0.0f}})
    {
        written.SetMaxParticleSize(c.maxSize);
        written.SetNormalDirection(c.normal);
        written.CheckConsistency();
        EXPECT_EQ(written.GetMaxParticleSize(), c.expectedMaxSize);
        EXPECT_EQ(written.GetNormalDirection(), c.expectedNormal);
    }
    // Modes outside their tables draw as the first entry (the stored value is kept).
    written.SetRenderMode(9);
    written.SetSortMode(-3);
    EXPECT_EQ(written.GetRenderMode(), kParticleRenderFacingCamera);
    EXPECT_EQ(written.GetSortMode(), kParticleSortUnsorted);
    EXPECT_EQ(written.GetStoredRenderMode(), 9);
    // Follows from the fallback: stored mode 9 counts as facing the camera, which can be drawn in
    // multiples, whereas mesh instances cannot.
    EXPECT_TRUE(written.SupportsRenderMultiple());
    written.SetRenderMode(kParticleRenderMeshInstances);
    EXPECT_FALSE(written.SupportsRenderMultiple());
    DestroyObject(&written);
}

TEST_F(ParticleRenderTest, OnlyARendererBesideASystemIsRenderableAndItsBoxFollowsTheUpdate)
{
    GameObject& lonely = m_Scene->Create("Lonely");
    SceneBuilder::Activate(lonely);
    LabelledString error;
    auto* alone = static_cast<ParticleSystemRenderer*>(AddComponentWithRequirements(lonely, kClassParticleSystemRenderer, nullptr, &error));
    ASSERT_NE(alone, nullptr) << error.c_str();
    ProcessPendingRendererUpdates(true);
    EXPECT_FALSE(alone->IsInScene()) << "no particle system, never renderable";
    // Called directly although the renderer is not in the scene, to show that Render itself copes
    // with having no system and submits nothing.
    alone->Render(0, m_Channels);
    EXPECT_TRUE(Device().DynamicChunks().empty());

    ParticleSystem& system = MakeEmitter("Emitter");
    SceneBuilder::TransformOf(system.GetGameObject()).SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    Place(system, 3);
    // The box must be computed from the placed particles before FinishUpdate passes it on; the
    // renderer is then queued, and enters the scene when the pending updates are processed.
    system.UpdateBounds(system.GetParticles());
    system.FinishUpdate();
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    EXPECT_TRUE(renderer.IsQueuedForSceneUpdate()) << "a new box queues the scene update";
    ProcessPendingRendererUpdates(true);
    EXPECT_TRUE(renderer.IsInScene());
    renderer.RefreshTransformInfo();
    // Local-space particles at x 0…2, z 5, size 1: the box moved by the emitter, no scale.
    const AABB& world = renderer.GetTransformInfo().worldAABB;
    // The particle centres span 10 to 12 in world x after the emitter's offset, and the margin of
    // 0.71 on either side gives 9.29 to 12.71.
    EXPECT_NEAR(world.GetMin().x, 10.0f - 0.71f, 1e-4f);
    EXPECT_NEAR(world.GetMax().x, 12.0f + 0.71f, 1e-4f);
    EXPECT_NEAR(world.GetCenter().z, 5.0f, 1e-4f);
}

TEST_F(ParticleRenderTest, ChildSystemsWithoutARendererAreCountedAndBoundedByTheParent)
{
    ParticleSystem& root = MakeEmitter("Root");
    ParticleSystem& bare = MakeEmitter("Bare", &root);
    DestroyComponentOf(bare, kClassParticleSystemRenderer);
    ParticleSystem& drawnAlone = MakeEmitter("Own renderer", &root);
    ParticleSystem& belowOwn = MakeEmitter("Below own", &drawnAlone);
    DestroyComponentOf(belowOwn, kClassParticleSystemRenderer);
    Place(root, 2);
    Place(bare, 3);
    Place(drawnAlone, 5);
    Place(belowOwn, 7);
    uint64_t count = 0;
    // The walk takes 2 from the root and 3 from the bare child, then stops at the child with its
    // own renderer. The 7 particles below that child are left out too, although their system has
    // no renderer, because they belong to the renderer above them.
    ParticleSystemRenderer::CountParticles(root, count, true);
    EXPECT_EQ(count, 5u) << "root 2 + bare child 3";
    count = 0;
    ParticleSystemRenderer::CountParticles(drawnAlone, count, true);
    EXPECT_EQ(count, 12u) << "a child with a renderer draws its own children";

    // The boxes are written straight into the state, so the expected union does not depend on the
    // placed particles. Merging root and bare child gives a maximum of (4, 2, 1); the 50-unit box
    // would be plain to see if it were merged by mistake.
    root.GetState().boundsMin = Vector3f(-1, -1, -1);
    root.GetState().boundsMax = Vector3f(1, 1, 1);
    bare.GetState().boundsMin = Vector3f(0, 0, 0);
    bare.GetState().boundsMax = Vector3f(4, 2, 1);
    drawnAlone.GetState().boundsMin = Vector3f(-50, -50, -50);
    drawnAlone.GetState().boundsMax = Vector3f(50, 50, 50);
    MinMaxAABB box;
    ParticleSystemRenderer::ComputeSystemBounds(root, box, true);
    EXPECT_EQ(box.GetMin(), Vector3f(-1, -1, -1));
    EXPECT_EQ(box.GetMax(), Vector3f(4, 2, 1)) << "the renderer-less child widens the box; the one with a renderer does not";
}

// A stored chain of renderer-less systems, each the only child of the one before, is drawn by the
// root's renderer: the walks over it run on a small stack, which one taking stack per level
// overflows at this depth.
TEST_F(ParticleRenderTest, AChainOfRendererlessSystemsThousandsDeepIsCountedAndBoundedWithoutRecursion)
{
    constexpr int kDepth = 5000;
    ParticleSystem& root = MakeEmitter("Root");
    ParticleSystem* father = &root;
    // Starts at 1 because the root is already the first level: 4999 links with one particle each,
    // plus the root's own, make 5000. When the loop ends, father is the deepest link.
    for (int level = 1; level < kDepth; ++level)
    {
        father = &MakeEmitter("Link", father);
        DestroyComponentOf(*father, kClassParticleSystemRenderer);
        Place(*father, 1);
    }
    Place(root, 1);
    root.GetState().boundsMin = Vector3f(-1, -1, -1);
    root.GetState().boundsMax = Vector3f(1, 1, 1);
    // Only the root and the deepest link get boxes here, so a maximum x of 5000 shows that the
    // walk reached the bottom of the chain.
    father->GetState().boundsMin = Vector3f(0, 0, 0);
    father->GetState().boundsMax = Vector3f(float(kDepth), 1, 1);
    uint64_t count = 0;
    MinMaxAABB box;
    // Asserted to return 0 so that count and box are compared only after the walks have run to
    // their end on the small stack.
    ASSERT_EQ(RunOnSmallStack(
                  [&] {
                      ParticleSystemRenderer::CountParticles(root, count, true);
                      ParticleSystemRenderer::ComputeSystemBounds(root, box, true);
                  },
                  kSmallTestStackBytes / 4),
              0);
    EXPECT_EQ(count, uint64_t(kDepth));
    EXPECT_EQ(box.GetMax().x, float(kDepth)) << "the deepest system's box counts";
}

TEST_F(ParticleRenderTest, TheMeshCacheHoldsTheUsableSlotsInOrderAndDropsADeletedMesh)
{
    TestMesh strip, twoParts, quad;
    MakeQuadMesh(*strip, kMeshTopologyTriangleStrip);
    MakeQuadMesh(*twoParts);
    // A second sub-mesh makes this mesh unusable for particles, so its slot is passed over when
    // the cache is filled.
    twoParts->SetSubMeshCount(2, false);
    MakeQuadMesh(*quad);
    ParticleSystem& system = MakeEmitter("Meshes");
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    // Slot 0 is left unset on purpose. With slot 1 unusable as well, slots 2 and 3 move up to
    // cache entries 0 and 1, so a cache index is not a slot number.
    renderer.SetMesh(1, PPtr<Mesh>(twoParts.get()));
    renderer.SetMesh(2, PPtr<Mesh>(strip.get()));
    renderer.SetMesh(3, PPtr<Mesh>(quad.get()));
    renderer.CacheMeshes();
    EXPECT_EQ(renderer.GetCachedMesh(0), strip.get()) << "the null slot and the two-part mesh are skipped";
    EXPECT_EQ(renderer.GetCachedMesh(1), quad.get());
    EXPECT_EQ(renderer.GetCachedMesh(2), nullptr);
    // A strip of n indices holds n - 2 triangles, so 4 strip indices become 2 triangles and 6 list
    // indices.
    EXPECT_EQ(renderer.GetCachedMeshIndices(0).size(), 6u) << "the strip as two triangles";
    EXPECT_EQ(renderer.GetCachedMeshIndices(1).size(), 6u);

    // Deleting a mesh clears its entry and leaves the others; the gap ends the meshes drawn.
    {
        // The inner scope ends the mesh's life while the renderer still has it cached. CacheMeshes
        // is not called again afterwards, so the cleared entry must come from the deletion itself,
        // and the later entries keep their indices.
        TestMesh doomed;
        MakeQuadMesh(*doomed);
        renderer.SetMesh(0, PPtr<Mesh>(doomed.get()));
        renderer.CacheMeshes();
        ASSERT_EQ(renderer.GetCachedMesh(0), doomed.get());
    }
    EXPECT_EQ(renderer.GetCachedMesh(0), nullptr);
    EXPECT_EQ(renderer.GetCachedMesh(1), strip.get());
    EXPECT_EQ(renderer.GetCachedMesh(2), quad.get());
}
