/*
 * Tests the cloth component from set-up to the frame step, on a small skinned sheet of 16 vertices
 * whose top row is held. MakeCloth builds the object, renderer, mesh and cloth in the order set-up
 * needs. Tests then either hand skinned vertices to the cloth themselves through
 * SetSkinnedTargets, or let Frame run the whole frame-end step. Results are read from the kit
 * cloth, from the renderer's output or from the buffer the step wrote into. The fixture puts a
 * recording graphics device in place for the length of each test and restores the former one.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Registration/IPhysics.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Graphics/Meshes/SharedMeshData.h"
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Physics/Cloth/Cloth.h"
#include "Runtime/Physics/Colliders/CapsuleCollider.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsSceneFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/MathTestHelpers.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

namespace
{
// The largest finite float, given below as a collision sphere distance that sets no limit.
constexpr float kUnlimited = 3.4028235e38f;
constexpr int kSide = 4;
constexpr int kStride = 24; // position and normal

// A sheet of kSide x kSide vertices 0.1 apart hanging from y = 0 in the x-y plane, normals +z,
// every vertex on bone 0 with an identity bind pose.
Mesh* CreateSheetMesh()
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetName("Sheet");
    std::vector<BoneInfluence> influences(kSide * kSide);
    for (BoneInfluence& influence : influences)
    {
        // Full weight on bone 0 and an identity bind pose leave the skinned sheet exactly where
        // the mesh has it while the bone is at the origin, which is what lets SkinnedSheet stand
        // in for real skinning.
        influence.weight[0] = 1.0f;
        influence.boneIndex[0] = 0;
    }
    mesh->SetBoneWeights(influences.data(), uint32_t(influences.size()));
    std::vector<Vector3f> positions, normals;
    for (int row = 0; row < kSide; ++row)
        for (int column = 0; column < kSide; ++column)
        {
            positions.emplace_back(column * 0.1f, -row * 0.1f, 0.0f);
            normals.emplace_back(0.0f, 0.0f, 1.0f);
        }
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetNormals(normals.data(), uint32_t(normals.size()));
    std::vector<uint32_t> triangles;
    // The loop stops one short of the side, since a quad needs the next row and column: 3 x 3
    // quads, 18 triangles.
    for (uint32_t row = 0; row + 1 < kSide; ++row)
        for (uint32_t column = 0; column + 1 < kSide; ++column)
        {
            // For row 0, column 0 these are a = 0, b = 1, c = 4 and d = 5, giving triangles 0 4 1
            // and 1 4 5. Both run counter-clockwise seen from +z, in keeping with the +z normals.
            const uint32_t a = row * kSide + column, b = a + 1, c = a + kSide, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
    const Matrix4x4f bindPose = Matrix4x4f::identity;
    mesh->SetBindPoses(&bindPose, 1);
    return mesh;
}

// Positions and normals of every sheet vertex, interleaved as a skinned output is.
std::vector<uint8_t> SkinnedSheet(const Vector3f& offset = Vector3f(0, 0, 0))
{
    std::vector<uint8_t> bytes(size_t(kSide * kSide * kStride));
    for (int v = 0; v < kSide * kSide; ++v)
    {
        // Must keep the vertex order of CreateSheetMesh, row by row from the top. Vertex 5 is row
        // 1, column 1, at (0.1, -0.1, 0), and vertex 15 is the bottom corner at (0.3, -0.3, 0).
        const Vector3f position = Vector3f((v % kSide) * 0.1f, -(v / kSide) * 0.1f, 0.0f) + offset;
        const Vector3f normal(0.0f, 0.0f, 1.0f);
        // Copied as bytes because the buffer has no vertex type; 12 is three floats, so the normal
        // starts right after the position.
        std::memcpy(&bytes[size_t(v * kStride)], &position, 12);
        std::memcpy(&bytes[size_t(v * kStride + 12)], &normal, 12);
    }
    return bytes;
}

Vector3f OutputPosition(const std::vector<uint8_t>& bytes, int vertex)
{
    Vector3f position;
    std::memcpy(&position, &bytes[size_t(vertex * kStride)], 12);
    return position;
}

class ClothTest : public PhysicsSceneTest
{
protected:
    // The registry and the recording device must be there before MakeCloth adds the first
    // renderer. The former device is kept so that TearDown can put it back.
    void SetUp() override
    {
        PhysicsSceneTest::SetUp();
        CreateRendererSceneRegistryIfNeeded();
        m_PreviousDevice = GetGfxDeviceUnchecked();
        SetGfxDevice(&m_Device);
    }
    // Order matters: the base class goes first, then the meshes the renderers pointed at. Pending
    // renderer updates are flushed while the registry and the recording device still exist, and
    // the cloth scene is released last.
    void TearDown() override
    {
        PhysicsSceneTest::TearDown();
        for (Mesh* mesh : m_Meshes)
            DestroyObject(mesh);
        ProcessPendingRendererUpdates(true);
        SetGfxDevice(m_PreviousDevice);
        DestroyRendererSceneRegistry();
        ReleaseClothScene();
    }
    void RegisterMoreMessageHandlers() override
    {
        Renderer::InitializeClass();
        SkinnedMeshRenderer::InitializeClass();
    }

    // A skinned sheet on its own game object (its own transform the only bone), with a cloth
    // whose top row is held (max distance 0) and the rest free to move maxDistance.
    Cloth& MakeCloth(const char* name = "Cloth", float maxDistance = 0.5f)
    {
        GameObject& object = MakeObject(name);
        SkinnedMeshRenderer& renderer = Add<SkinnedMeshRenderer>(object);
        // The only bone is the object's own transform, so moving or scaling the object moves the
        // skin with it.
        const PPtr<Transform> bone(object.GetTransformComponent());
        renderer.SetBones(&bone, 1);
        Mesh* mesh = CreateSheetMesh();
        m_Meshes.push_back(mesh);
        renderer.SetSharedMesh(PPtr<Mesh>(mesh));
        ProcessPendingRendererUpdates(false);
        auto& cloth = *static_cast<Cloth*>(CreateObjectOfClass(Cloth::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        std::vector<ClothSkinningCoefficient> coefficients(size_t(kSide * kSide));
        for (size_t i = 0; i < coefficients.size(); ++i)
            coefficients[i].maxDistance = i < size_t(kSide) ? 0.0f : maxDistance;
        cloth.SetCoefficients(coefficients.data(), coefficients.size());
        object.AttachComponent(cloth);
        // This is where the kit cloth gets built, so it comes after the coefficients and after the
        // component is attached: set-up looks for the renderer on the same object and refuses a
        // sheet with no free particle.
        cloth.AwakeAfterLoad(0);
        return cloth;
    }

    // One presented frame of dt: the clock moves, then the frame-end cloth step.
    void Frame(float dt = 0.02f)
    {
        Time().Frame(dt);
        Manager().FinishClothFrame();
    }

    RecordingGfxDevice m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
    std::vector<Mesh*> m_Meshes;
};

TEST_F(ClothTest, SetUpNeedsASkinnedMeshWithAFreeParticleAndSaysWhyNot)
{
    LogCapture log;
    GameObject& bare = MakeObject("Bare");
    auto& alone = *static_cast<Cloth*>(CreateObjectOfClass(Cloth::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    bare.AttachComponent(alone);
    // The object has no renderer at all, which is an error worth a message; a renderer without a
    // mesh, tried next, is passed over in silence.
    alone.AwakeAfterLoad(0);
    EXPECT_EQ(log.Count("Cannot initialize Cloth: Missing SkinnedMeshRenderer component"), 1);
    EXPECT_EQ(alone.GetKitCloth(), nullptr);

    GameObject& meshless = MakeObject("Meshless");
    SkinnedMeshRenderer& emptyRenderer = Add<SkinnedMeshRenderer>(meshless);
    auto& quiet = *static_cast<Cloth*>(CreateObjectOfClass(Cloth::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    meshless.AttachComponent(quiet);
    log.Clear();
    quiet.AwakeAfterLoad(0);
    EXPECT_TRUE(log.Entries().empty()) << "no mesh: nothing to say";
    EXPECT_EQ(emptyRenderer.GetCloth(), &quiet) << "the renderer is linked all the same";

    // Every particle held: the fixed-particles line, as a plain log entry, and no kit cloth.
    log.Clear();
    Cloth& fixed = MakeCloth("Fixed", 0.0f);
    EXPECT_EQ(fixed.GetKitCloth(), nullptr);
    ASSERT_EQ(log.Count("All cloth particles are fixed so the Cloth component is not initialized"), 1);
    // Compared for equality, so any further bit in the mode, such as an error bit, fails the test.
    for (const CapturedLogEntry& entry : log.Entries())
        EXPECT_EQ(entry.mode, int(kLogModeLog)) << entry.message;

    // A mesh whose submesh has no indices cannot give a collision mesh.
    Cloth& cloth = MakeCloth("NoIndices");
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    Mesh* broken = cloth.GetLinkedRenderer()->GetMesh();
    // The second submesh is new and has no indices, which is enough to make the extraction fail
    // although the first one is still complete.
    broken->SetSubMeshCount(2);
    log.Clear();
    // Setting up again gives up the kit cloth made before: after the failure the cloth has none,
    // not the old one.
    cloth.Setup();
    EXPECT_EQ(log.Count("Cannot initialize Cloth: Unable to extract collision mesh"), 1);
    EXPECT_EQ(cloth.GetKitCloth(), nullptr);
}

TEST_F(ClothTest, EachSettingClampsWithItsMessageAndReachesTheKitCloth)
{
    Cloth& cloth = MakeCloth();
    // Read once and used to the end of the test, so it relies on the setters changing this kit
    // cloth in place. A setter that rebuilt the cloth would leave the pointer stale.
    physx::PxCloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->getScene(), GetClothSceneIfCreated());
    EXPECT_EQ(kit->userData, &cloth);
    EXPECT_EQ(cloth.GetParticleCount(), uint32_t(kSide * kSide));
    EXPECT_TRUE(cloth.HasFixedParticles());
    EXPECT_EQ(kit->getTetherConfig().stiffness, 1.0f) << "tethers on, and the cloth has held particles";

    // One row sets a value and reads back what was stored. A null message means the value is in
    // range and nothing may be logged.
    struct Case
    {
        const char* name;
        std::function<void(float)> set;
        std::function<float()> stored;
        float value, expected;
        const char* message;
    };
    // The order of rows counts, because the kit checks after the loop see the last value given to
    // each setting: bending and stretching end at 1, damping at 0.25, friction at 1, the solver at
    // 1 and the sleep threshold at 0.
    const Case cases[] = {
        {"bending", [&](float v) { cloth.SetBendingStiffness(v); }, [&] { return cloth.GetBendingStiffness(); }, -0.5f, 0.0f,
         "value must be greater than or equal to 0"},
        {"bending", [&](float v) { cloth.SetBendingStiffness(v); }, [&] { return cloth.GetBendingStiffness(); }, 2.0f, 1.0f,
         "value must be smaller than or equal to 1"},
        {"stretching", [&](float v) { cloth.SetStretchingStiffness(v); }, [&] { return cloth.GetStretchingStiffness(); }, -1.0f, 0.0f,
         "value must be greater than 0"},
        {"stretching", [&](float v) { cloth.SetStretchingStiffness(v); }, [&] { return cloth.GetStretchingStiffness(); }, 0.0f, 0.0f,
         "value must be greater than 0"},
        {"stretching", [&](float v) { cloth.SetStretchingStiffness(v); }, [&] { return cloth.GetStretchingStiffness(); }, 1.5f, 1.0f,
         "value must be smaller than or equal to 1"},
        {"damping", [&](float v) { cloth.SetDamping(v); }, [&] { return cloth.GetDamping(); }, -2.0f, 0.0f, "value must be greater than or equal to 0"},
        {"friction", [&](float v) { cloth.SetFriction(v); }, [&] { return cloth.GetFriction(); }, 3.0f, 1.0f, "value must be smaller than or equal to 1"},
        {"collision mass", [&](float v) { cloth.SetCollisionMassScale(v); }, [&] { return cloth.GetCollisionMassScale(); }, -1.0f, 0.0f,
         "value must be greater than or equal to 0"},
        {"sleep", [&](float v) { cloth.SetSleepThreshold(v); }, [&] { return cloth.GetSleepThreshold(); }, -0.1f, 0.0f,
         "value must be greater than or equal to 0"},
        {"solver", [&](float v) { cloth.SetSolverFrequency(uint32_t(v)); }, [&] { return float(cloth.GetSolverFrequency()); }, 0.0f, 1.0f,
         "value must be greater than or equal to 1"},
        {"damping", [&](float v) { cloth.SetDamping(v); }, [&] { return cloth.GetDamping(); }, 0.25f, 0.25f, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        // A fresh capture for each row, so one row's message is not counted in the next.
        LogCapture log;
        c.set(c.value);
        EXPECT_EQ(c.stored(), c.expected);
        if (c.message != nullptr)
        {
            ASSERT_EQ(log.Entries().size(), 1u);
            EXPECT_EQ(log.Entries()[0].message, c.message);
            // Only the error bit is tested here, so other bits may be set beside it.
            EXPECT_EQ(log.Entries()[0].mode & kLogModeError, int(kLogModeError));
        }
        else
            EXPECT_TRUE(log.Entries().empty());
    }
    // What the kit cloth was given.
    EXPECT_EQ(kit->getStretchConfig(physx::PxClothFabricPhaseType::eVERTICAL).stiffness, 1.0f);
    // One stretching value drives both the vertical and the horizontal phase, while bending has a
    // setting of its own.
    EXPECT_EQ(kit->getStretchConfig(physx::PxClothFabricPhaseType::eHORIZONTAL).stiffness, 1.0f);
    EXPECT_EQ(kit->getStretchConfig(physx::PxClothFabricPhaseType::eBENDING).stiffness, 1.0f);
    // The single damping value is spread over all three axes.
    EXPECT_EQ(kit->getDampingCoefficient(), physx::PxVec3(0.25f));
    EXPECT_EQ(kit->getFrictionCoefficient(), 1.0f);
    EXPECT_EQ(kit->getSolverFrequency(), 1.0f);
    EXPECT_EQ(kit->getSleepLinearVelocity(), 0.0f);
    cloth.SetUseGravity(false);
    // The kit's flag is the reverse of the setting: gravity off means the flag is on.
    EXPECT_TRUE(kit->getActorFlags() & physx::PxActorFlag::eDISABLE_GRAVITY);
    cloth.SetUseContinuousCollision(true);
    EXPECT_TRUE(kit->getClothFlags() & physx::PxClothFlag::eSWEPT_CONTACT);
    cloth.SetWorldVelocityScale(Vector3f(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(kit->getLinearInertiaScale(), physx::PxVec3(0.1f, 0.2f, 0.3f));
    cloth.SetUseVirtualParticles(true);
    // 3 x 3 quads of two triangles each make 18.
    EXPECT_EQ(kit->getNbVirtualParticles(), uint32_t((kSide - 1) * (kSide - 1) * 2)) << "one in each triangle";
    cloth.SetUseVirtualParticles(false);
    EXPECT_EQ(kit->getNbVirtualParticles(), 0u);
    cloth.SetUseTethers(false);
    // Tethers are switched off by a stiffness of 0, where it was 1 at the start of the test.
    EXPECT_EQ(kit->getTetherConfig().stiffness, 0.0f);
}

TEST_F(ClothTest, TheSkinGivesMotionAndSeparationConstraintsScaledByTheRoot)
{
    Cloth& cloth = MakeCloth();
    GameObject& object = cloth.GetGameObject();
    // A scale of 2 on every axis makes the average scale 2, so a maximum distance of 0.3 becomes a
    // radius of 0.6.
    object.GetTransformComponent()->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    std::vector<ClothSkinningCoefficient> coefficients(size_t(kSide * kSide));
    for (size_t i = 0; i < coefficients.size(); ++i)
    {
        coefficients[i].maxDistance = i < size_t(kSide) ? 0.0f : 0.3f;
        // One limited particle is enough: separation constraints are then set for all 16, as the
        // kit takes one for each particle or none.
        coefficients[i].collisionSphereDistance = i == 5 ? 0.05f : kUnlimited;
    }
    cloth.SetCoefficients(coefficients.data(), coefficients.size());
    std::vector<uint8_t> skin = SkinnedSheet();
    // Positions and normals share one interleaved buffer, so the normals pointer starts 12 bytes
    // in and both use the same stride of 24.
    cloth.SetSkinnedTargets(skin.data(), skin.data() + 12, kStride);
    physx::PxCloth& kit = *cloth.GetKitCloth();
    ASSERT_EQ(kit.getNbMotionConstraints(), uint32_t(kSide * kSide));
    std::vector<physx::PxClothParticleMotionConstraint> motion(size_t(kSide * kSide));
    kit.getMotionConstraints(motion.data());
    EXPECT_EQ(motion[0].radius, 0.0f) << "a held particle stays on its skin";
    EXPECT_FLOAT_EQ(motion[5].radius, 0.6f) << "0.3 times the average scale";
    // The centre is the skinned position as handed in; the root's scale goes into the radius only.
    EXPECT_EQ(motion[5].pos, physx::PxVec3(0.1f, -0.1f, 0.0f));
    // Particle 5 has a collision sphere behind it: the separation constraints are set.
    EXPECT_EQ(kit.getNbSeparationConstraints(), uint32_t(kSide * kSide));

    // Unlimited coefficients with a full fade remove the constraints.
    for (ClothSkinningCoefficient& coefficient : coefficients)
        coefficient = ClothSkinningCoefficient();
    cloth.SetCoefficients(coefficients.data(), coefficients.size());
    // New coefficients show up in the kit's constraints when skinned targets next arrive, so each
    // change in this test is followed by another call.
    cloth.SetSkinnedTargets(skin.data(), skin.data() + 12, kStride);
    EXPECT_EQ(kit.getNbMotionConstraints(), 0u);
    EXPECT_EQ(kit.getNbSeparationConstraints(), 0u);
    // Below a full fade the unlimited set stays: it carries the skin to fade towards.
    cloth.SetFadeFactor(0.5f);
    cloth.SetSkinnedTargets(skin.data(), skin.data() + 12, kStride);
    // The coefficients are the same as in the check before, where the count was 0; the fade of 0.5
    // alone brings the constraints back.
    EXPECT_EQ(kit.getNbMotionConstraints(), uint32_t(kSide * kSide));
}

// A root with an infinity or NaN in its pose leaves the kit cloth where it was, and is said once,
// until a finite pose comes, however many frames it lasts.
TEST_F(ClothTest, ARootPoseThatIsNotFiniteIsSaidOnceUntilAFiniteOneComes)
{
    Cloth& cloth = MakeCloth();
    Transform& root = *cloth.GetGameObject().GetTransformComponent();
    std::vector<uint8_t> skin = SkinnedSheet();
    cloth.SetSkinnedTargets(skin.data(), skin.data() + 12, kStride);
    physx::PxCloth& kit = *cloth.GetKitCloth();
    // A copy of the position, taken while the pose is finite, against which each bad pose is
    // checked.
    const physx::PxVec3 before = kit.getGlobalPose().p;
    const std::string fragment = "Infinity or NaN floating point numbers appear when calculating the transform matrix for a Cloth.";
    for (float bad : {NAN, INFINITY, -INFINITY})
    {
        SCOPED_TRACE(bad);
        LogCapture capture;
        root.SetPosition(Vector3f(bad, 0, 0));
        // Three frames with the same bad pose stand for a fault that lasts; the count below must
        // still be 1.
        for (int frame = 0; frame < 3; ++frame)
            cloth.SetSkinnedTargets(skin.data(), skin.data() + 12, kStride);
        EXPECT_EQ(capture.CountContaining(fragment), 1);
        EXPECT_EQ(capture.Entries().size(), 1u) << "the kit is not handed the pose";
        EXPECT_EQ(kit.getGlobalPose().p, before);
        root.SetPosition(Vector3f(0, 0, 0));
        // The finite pose arms the message again. Without it the next bad value in the loop would
        // log nothing and its expected count of 1 would fail.
        cloth.SetSkinnedTargets(skin.data(), skin.data() + 12, kStride);
        EXPECT_EQ(capture.CountContaining(fragment), 1) << "a finite pose is not said";
    }
}

TEST_F(ClothTest, TheFrameStepSimulatesTheSkinnedClothAndWritesItBackBlendedByTheFade)
{
    Cloth& cloth = MakeCloth();
    SkinnedMeshRenderer& renderer = *cloth.GetLinkedRenderer();
    ASSERT_EQ(renderer.GetCloth(), &cloth);
    // A soft sheet without tethers sags far enough in ten frames of 0.02, a fifth of a second, for
    // the bottom row to be measured.
    cloth.SetStretchingStiffness(0.1f);
    cloth.SetUseTethers(false);
    for (int i = 0; i < 10; ++i)
        Frame();
    // The renderer's CPU output holds the simulated sheet: the held row in place, the bottom
    // row fallen below its skinned place but within its 0.5 reach.
    const dynamic_array<uint8_t>& output = renderer.GetCPUOutput();
    ASSERT_FALSE(output.empty());
    // The renderer's output follows the mesh's own vertex layout, so its stride is asked for here
    // and kStride is not assumed.
    const size_t stride = renderer.GetMesh()->GetVertexData().GetStream(0).stride;
    // Reads the first 12 bytes of a vertex, so it counts on the position coming first in the
    // stream.
    auto positionOf = [&](int vertex) {
        Vector3f position;
        std::memcpy(&position, output.data() + size_t(vertex) * stride, 12);
        return position;
    };
    // Vertex 1 is in the held top row, whose skinned height is 0.
    EXPECT_NEAR(positionOf(1).y, 0.0f, 1e-5f);
    const Vector3f bottom = positionOf(kSide * kSide - 1);
    // The corner's skinned height is -0.3; the extra 0.01 makes sure it has really fallen and not
    // just drifted by rounding.
    EXPECT_LT(bottom.y, -0.3f - 0.01f);
    // Reach is measured from the skinned place of vertex 15, (0.3, -0.3, 0), with a small
    // allowance for the solver.
    EXPECT_LE(Magnitude(bottom - Vector3f(0.3f, -0.3f, 0.0f)), 0.5f + 1e-4f);
    // The renderer's bounds follow the simulated cloth.
    EXPECT_NEAR(GetIPhysics()->GetClothWorldBounds(&cloth).GetMin().y, bottom.y, 1e-4f);
    EXPECT_EQ(cloth.GetParticlePositions().size(), size_t(kSide * kSide));

    // With the fade at a half, the written vertex lies halfway between the simulation and the skin.
    cloth.SetFadeFactor(0.5f);
    std::vector<uint8_t> skin = SkinnedSheet();
    // The step writes its result back through these pointers, so the buffer has to stay alive and
    // unmoved until the simulation below is done.
    cloth.SetSkinnedTargets(skin.data(), skin.data() + 12, kStride);
    Manager().SimulateClothScene();
    physx::PxClothParticleData* data = cloth.GetKitCloth()->lockParticleData();
    // Copied out before the unlock, since the locked particle data must not be read afterwards.
    const Vector3f simulated(data->particles[kSide * kSide - 1].pos.x, data->particles[kSide * kSide - 1].pos.y,
                             data->particles[kSide * kSide - 1].pos.z);
    data->unlock();
    const Vector3f written = OutputPosition(skin, kSide * kSide - 1);
    // At a fade of 0.5 the written place is the mean of the two: a simulated height of -0.5 with a
    // skinned one of -0.3 would be written as -0.4.
    EXPECT_TRUE(VectorsNear(written, (simulated + Vector3f(0.3f, -0.3f, 0.0f)) * 0.5f, 1e-5f));

    // Once the last cloth goes, the next frame step releases the cloth scene.
    DestroyObjectImmediate(&cloth.GetGameObject(), true);
    // Destroying the cloth does not take the scene with it; the scene goes in the frame step that
    // finds no cloth left.
    EXPECT_NE(GetClothSceneIfCreated(), nullptr);
    Frame();
    EXPECT_EQ(GetClothSceneIfCreated(), nullptr);
}

TEST_F(ClothTest, ListedSphereAndCapsuleCollidersBecomeTheClothsCollisionShapes)
{
    Cloth& cloth = MakeCloth();
    GameObject& a = MakeObject("A", Vector3f(0.0f, -1.0f, 0.0f));
    GameObject& b = MakeObject("B", Vector3f(0.0f, -2.0f, 0.0f));
    SphereCollider& first = Add<SphereCollider>(a);
    SphereCollider& second = Add<SphereCollider>(b);
    // The same radius is used in the distance check at the end of the test.
    first.SetRadius(0.25f);
    GameObject& c = MakeObject("C", Vector3f(1.0f, 0.0f, 0.0f));
    CapsuleCollider& capsule = Add<CapsuleCollider>(c);
    // One pair of two spheres (a capsule between them), one pair naming a sphere twice, one capsule.
    const ClothSphereColliderPair pairs[2] = {{PPtr<SphereCollider>(&first), PPtr<SphereCollider>(&second)},
                                              {PPtr<SphereCollider>(&first), PPtr<SphereCollider>(&first)}};
    cloth.SetSphereColliders(pairs, 2);
    const PPtr<CapsuleCollider> capsules[1] = {PPtr<CapsuleCollider>(&capsule)};
    cloth.SetCapsuleColliders(capsules, 1);
    physx::PxCloth& kit = *cloth.GetKitCloth();
    // The first pair gives two spheres and the second pair names one of them again, adding none;
    // the capsule collider adds its two ends, making 4.
    EXPECT_EQ(kit.getNbCollisionSpheres(), 4u) << "each sphere once, two for the capsule";
    // One capsule joins the two spheres of the first pair and one is the capsule collider. The
    // pair naming a sphere twice gives none.
    EXPECT_EQ(kit.getNbCollisionCapsules(), 2u);

    // A sphere in the middle of the sheet pushes its free particles out (the top row stays held).
    std::vector<ClothSkinningCoefficient> coefficients(size_t(kSide * kSide));
    // Default coefficients set no limit, so the 0.5 reach from MakeCloth cannot keep a particle
    // from being pushed clear of the sphere.
    cloth.SetCoefficients(coefficients.data(), coefficients.size());
    // The centre of the sheet. Its corners are about 0.21 away, inside the radius of 0.25, so
    // every particle starts within the sphere and the free ones must move.
    a.GetTransformComponent()->SetPosition(Vector3f(0.15f, -0.15f, 0.0f));
    // A pair with an empty second entry stands for a single sphere, with no capsule.
    const ClothSphereColliderPair middle[1] = {{PPtr<SphereCollider>(&first), PPtr<SphereCollider>()}};
    cloth.SetSphereColliders(middle, 1);
    cloth.SetCapsuleColliders(nullptr, 0);
    std::vector<uint8_t> skin = SkinnedSheet();
    cloth.SetSkinnedTargets(skin.data(), skin.data() + 12, kStride);
    Manager().SimulateClothScene();
    const dynamic_array<Vector3f>& particles = cloth.GetParticlePositions();
    ASSERT_EQ(particles.size(), size_t(kSide * kSide));
    // Starts at index 4 to pass over the top row, which is held in place inside the sphere.
    for (size_t i = kSide; i < particles.size(); ++i)
        EXPECT_GE(Magnitude(particles[i] - Vector3f(0.15f, -0.15f, 0.0f)), 0.25f - 1e-4f) << i;
}
} // namespace
