/*
 * Tests cloth from the cooked fabric up to the simulated particles: edge phases and tethers,
 * motion and separation constraints, collision, frame inertia, clamped settings and sleep. Sheet
 * generates a particle grid and its triangles, and ClothScene turns one into a fabric and a cloth
 * placed in the fixture's scene. Tests configure that cloth, step the scene, then compare copies
 * of the particles with positions worked out from the grid. Particle positions are local to the
 * cloth's frame, which matters once the frame moves.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/Tests/KitFixture.h"

namespace physicskit_test
{
namespace
{
using KitCloth = KitTest;

// A square sheet of n x n particles, spacing 0.1, in the x-y plane hanging down from y = 0; the
// top row held unless told otherwise.
struct Sheet
{
    explicit Sheet(int n_, bool holdTopRow = true) : n(n_)
    {
        // Particles are stored row by row, so the one at (row, column) has index row * n + column,
        // and the tests address particles by that rule. The fourth value is an inverse weight: 0
        // makes a particle immovable, which is how the top row is held.
        for (int row = 0; row < n; ++row)
            for (int column = 0; column < n; ++column)
                particles.push_back(PxClothParticle(PxVec3(column * 0.1f, -row * 0.1f, 0.0f), holdTopRow && row == 0 ? 0.0f : 1.0f));
        for (int row = 0; row + 1 < n; ++row)
            for (int column = 0; column + 1 < n; ++column)
            {
                // Each grid cell gives two triangles that share the edge from b to c. For n = 3,
                // the first cell has a = 0, b = 1, c = 3 and d = 4, giving (0, 3, 1) and (1, 3,
                // 4). Sixteen-bit indices limit n to 256.
                const uint16_t a = uint16_t(row * n + column), b = uint16_t(a + 1), c = uint16_t(a + n), d = uint16_t(c + 1);
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
    }
    // The descriptor points into this sheet's vectors, so it is usable only while the sheet lives
    // and neither vector reallocates.
    PxClothMeshDesc Desc() const
    {
        PxClothMeshDesc desc;
        desc.points = {uint32_t(particles.size()), sizeof(PxClothParticle), particles.data()};
        // The stride of 6 bytes is three 16-bit indices and has to agree with the flag set below.
        desc.triangles = {uint32_t(indices.size() / 3), 6, indices.data()};
        desc.flags = PxClothMeshFlag::e16_BIT_INDICES;
        return desc;
    }
    int n;
    std::vector<PxClothParticle> particles;
    std::vector<uint16_t> indices;
};

// Owns a fabric and the cloth made from it for the length of a scope. Creation failure leaves
// cloth null without reporting it here, so a test asserts on cloth before using it.
struct ClothScene
{
    // This gravity merely tells the fabric which edges count as vertical. The force on the
    // particles comes from the scene, and the tests set that separately.
    ClothScene(PxPhysics& physics, PxScene& scene, const Sheet& sheet, const PxVec3& gravity = PxVec3(0.0f, -1.0f, 0.0f))
    {
        fabric = PxClothFabricCreate(physics, sheet.Desc(), gravity, true);
        cloth = fabric != nullptr ? physics.createCloth(PxTransform(PxVec3(0.0f)), *fabric, sheet.particles.data(), 0) : nullptr;
        if (cloth != nullptr)
            scene.addActor(*cloth);
    }
    ~ClothScene()
    {
        // The cloth is built on the fabric, so it goes first.
        if (cloth != nullptr)
            cloth->release();
        if (fabric != nullptr)
            fabric->release();
    }
    // Copies the particles out between lock and unlock, so the result stays valid through later
    // steps and is a snapshot that does not follow the cloth. Needs a non-null cloth.
    std::vector<PxClothParticle> Particles()
    {
        PxClothParticleData* data = cloth->lockParticleData();
        std::vector<PxClothParticle> copy(data->particles, data->particles + cloth->getNbParticles());
        data->unlock();
        return copy;
    }
    PxClothFabric* fabric = nullptr;
    PxCloth* cloth = nullptr;
};

TEST_F(KitCloth, TheFabricSortsEdgesByGravityAndTiesEveryParticleToTheHeldRow)
{
    const Sheet sheet(3);
    PxClothFabric* fabric = PxClothFabricCreate(*physics, sheet.Desc(), PxVec3(0.0f, -1.0f, 0.0f), true);
    ASSERT_NE(fabric, nullptr);
    EXPECT_EQ(fabric->getNbParticles(), 9u);
    // 3 x 3 particles: 6 vertical and 6 horizontal edges and 4 diagonals (the diagonals lean 45
    // degrees and count as horizontal), 8 triangles sharing 8 inner edges.
    EXPECT_EQ(fabric->getPhase(PxClothFabricPhaseType::eVERTICAL).size(), 6u);
    EXPECT_EQ(fabric->getPhase(PxClothFabricPhaseType::eHORIZONTAL).size(), 10u);
    EXPECT_EQ(fabric->getPhase(PxClothFabricPhaseType::eBENDING).size(), 8u);
    for (const auto& constraint : fabric->getPhase(PxClothFabricPhaseType::eVERTICAL))
        EXPECT_NEAR(constraint.restLength, 0.1f, 1e-6f);
    // The bottom middle particle (index 7) is 0.2 below its nearest held particle along the edges.
    const auto& tethers = fabric->getTethers();
    ASSERT_EQ(tethers.size(), 9u);
    // Index 7 is row 2, column 1. The held particle straight above it is index 1, two edges of 0.1
    // away.
    EXPECT_EQ(tethers[7].anchor, 1u);
    EXPECT_NEAR(tethers[7].length, 0.2f, 1e-6f);
    // A held particle is its own anchor.
    EXPECT_EQ(tethers[0].anchor, 0u);
    fabric->release();

    const Sheet loose(3, false);
    fabric = PxClothFabricCreate(*physics, loose.Desc(), PxVec3(0.0f, -1.0f, 0.0f), false);
    ASSERT_NE(fabric, nullptr);
    // The all-ones index marks a particle without an anchor; here that is the centre one.
    EXPECT_EQ(fabric->getTethers()[4].anchor, 0xFFFFFFFFu) << "nothing to tie to without a held particle";
    fabric->release();

    Sheet broken(2);
    // A 2 x 2 sheet has particles 0 to 3, so index 9 in the first triangle points past the end and
    // the whole fabric is refused.
    broken.indices[1] = 9;
    EXPECT_EQ(PxClothFabricCreate(*physics, broken.Desc(), PxVec3(0.0f, -1.0f, 0.0f), true), nullptr);
    EXPECT_TRUE(errors.has(PxErrorCode::eINVALID_PARAMETER));
}

TEST_F(KitCloth, AHangingSheetFallsOnlyAsFarAsItsConstraintsLetAndTheSameRunGivesTheSameParticles)
{
    std::vector<std::vector<PxClothParticle>> runs;
    for (int run = 0; run < 2; ++run)
    {
        const Sheet sheet(5);
        // The cloth is destroyed at the end of each pass, so the second run starts with a scene
        // free of the first cloth. The actor count of 1 below confirms it.
        ClothScene cloth(*physics, *scene, sheet);
        ASSERT_NE(cloth.cloth, nullptr);
        scene->setGravity(PxVec3(0.0f, -9.81f, 0.0f));
        // Full stiffness with a stretch limit of 1 lets a tether grow no longer than its rest
        // length, which the lower bound on the bottom row relies on.
        cloth.cloth->setTetherConfig(PxClothTetherConfig{1.0f, 1.0f});
        EXPECT_EQ(scene->getNbActors(PxActorTypeSelectionFlag::eCLOTH), 1u);
        EXPECT_EQ(scene->getNbActors(PxActorTypeSelectionFlag::eRIGID_DYNAMIC | PxActorTypeSelectionFlag::eRIGID_STATIC), 0u);
        Step(100);
        runs.push_back(cloth.Particles());
    }
    const std::vector<PxClothParticle>& particles = runs[0];
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(particles[size_t(column)].pos, PxVec3(column * 0.1f, 0.0f, 0.0f)) << "held particles stay";
    // The tethers keep the bottom row within its rest distance of the held row (and gravity
    // pulled it there).
    for (int column = 0; column < 5; ++column)
    {
        // In a 5 x 5 sheet the bottom row is indices 20 to 24, four edges of 0.1 below the held
        // row. That gives the limit of -0.4, with 0.001 of tolerance.
        const PxVec3 bottom = particles[size_t(20 + column)].pos;
        EXPECT_LE(bottom.y, -0.35f);
        EXPECT_GE(bottom.y, -0.4f - 1e-3f);
    }
    ASSERT_EQ(runs[1].size(), particles.size());
    // The comparison is exact on purpose: equal input must give identical floats, not merely close
    // ones.
    for (size_t i = 0; i < particles.size(); ++i)
        EXPECT_EQ(runs[1][i].pos, particles[i].pos) << "particle " << i;
}

TEST_F(KitCloth, MotionConstraintsHoldParticlesNearTheirTargetsAndSeparationKeepsThemOut)
{
    // Nothing is held, so only the motion constraints can stop this sheet from falling.
    const Sheet sheet(3, false);
    ClothScene cloth(*physics, *scene, sheet);
    ASSERT_NE(cloth.cloth, nullptr);
    scene->setGravity(PxVec3(0.0f, -9.81f, 0.0f));
    // The setter receives a pointer without a count, so the array must hold one entry per
    // particle.
    std::vector<PxClothParticleMotionConstraint> motion(9);
    for (size_t i = 0; i < 9; ++i)
        motion[i] = {sheet.particles[i].pos, 0.05f};
    cloth.cloth->setMotionConstraints(motion.data());
    EXPECT_EQ(cloth.cloth->getNbMotionConstraints(), 9u);
    Step(30);
    for (size_t i = 0; i < 9; ++i)
    {
        const PxVec3 at = cloth.Particles()[i].pos;
        EXPECT_LE((at - sheet.particles[i].pos).magnitude(), 0.05f + 1e-5f);
        EXPECT_LT(at.y, sheet.particles[i].pos.y - 0.04f) << "it fell to the edge of its sphere";
    }

    std::vector<PxClothParticleSeparationConstraint> apart(9);
    // Each forbidden sphere is centred 0.1 below a particle's rest place with radius 0.08. A
    // particle hanging about 0.05 down is only 0.05 from that centre and must move out. Straight
    // above the centre it may sit no lower than 0.02 below its rest place, which is still inside
    // its motion sphere, so both constraints can be met together.
    for (size_t i = 0; i < 9; ++i)
        apart[i] = {sheet.particles[i].pos - PxVec3(0.0f, 0.1f, 0.0f), 0.08f};
    cloth.cloth->setSeparationConstraints(apart.data());
    Step(10);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_GE((cloth.Particles()[i].pos - apart[i].pos).magnitude(), 0.08f - 1e-5f);
    // Null removes the constraints instead of supplying an empty set.
    cloth.cloth->setMotionConstraints(nullptr);
    EXPECT_EQ(cloth.cloth->getNbMotionConstraints(), 0u);
}

TEST_F(KitCloth, SpheresAndCapsulesPushParticlesOutAndSweptContactStopsAFastParticle)
{
    // The four particles lie at (0, 0), (0.1, 0), (0, -0.1) and (0.1, -0.1). The first sits
    // exactly on its sphere's centre, where no outward direction is defined, and the last sits on
    // the capsule's axis.
    const Sheet sheet(2, false);
    ClothScene cloth(*physics, *scene, sheet);
    ASSERT_NE(cloth.cloth, nullptr);
    scene->setGravity(PxVec3(0.0f));
    // A sphere around the first particle and a capsule through the last.
    const PxClothCollisionSphere spheres[3] = {{PxVec3(0.0f, 0.0f, 0.0f), 0.05f}, {PxVec3(0.1f, -0.2f, 0.0f), 0.02f}, {PxVec3(0.1f, 0.0f, 0.0f), 0.02f}};
    cloth.cloth->setCollisionSpheres(spheres, 3);
    // A capsule is named by two indices into the sphere array, here the two spheres of radius
    // 0.02.
    cloth.cloth->addCollisionCapsule(1, 2);
    EXPECT_EQ(cloth.cloth->getNbCollisionSpheres(), 3u);
    EXPECT_EQ(cloth.cloth->getNbCollisionCapsules(), 1u);
    Step();
    const std::vector<PxClothParticle> after = cloth.Particles();
    EXPECT_GE(after[0].pos.magnitude(), 0.05f - 1e-5f);
    // The capsule's axis is vertical at x = 0.1, so comparing with the axis point at the
    // particle's own height measures the sideways distance.
    EXPECT_GE((after[3].pos - PxVec3(0.1f, after[3].pos.y, 0.0f)).magnitude(), 0.02f - 1e-5f) << "out of the capsule's side";
    cloth.cloth->addCollisionCapsule(1, 7);
    EXPECT_EQ(cloth.cloth->getNbCollisionCapsules(), 1u) << "a capsule must name two spheres";

    // A particle moving 1 per step would pass a sphere of radius 0.1 between two steps (with the
    // fabric slack, the others out of the way).
    const PxClothCollisionSphere wall = {PxVec3(0.5f, -1.0f, 0.0f), 0.1f};
    // Zero stiffness in every phase stops the edges from pulling the fast particle towards the
    // other three.
    for (uint32_t phase = PxClothFabricPhaseType::eVERTICAL; phase < PxClothFabricPhaseType::eCOUNT; ++phase)
        cloth.cloth->setStretchConfig(PxClothFabricPhaseType::Enum(phase), PxClothStretchConfig{0.0f, 1.0f, 1.0f, 1.0f});
    for (bool swept : {false, true})
    {
        cloth.cloth->setCollisionSpheres(&wall, 1);
        cloth.cloth->setClothFlag(PxClothFlag::eSWEPT_CONTACT, swept);
        std::vector<PxClothParticle> fast(4), previous(4);
        // The other three have zero inverse weight and equal current and previous positions, so
        // they neither move nor come near the sphere.
        for (int i = 0; i < 4; ++i)
            fast[size_t(i)] = previous[size_t(i)] = PxClothParticle(PxVec3(5.0f + i, 5.0f, 0.0f), 0.0f);
        fast[0] = PxClothParticle(PxVec3(0.0f, -1.0f, 0.0f), 1.0f);
        // Velocity is implied by the difference between the two positions: from x = -1 to 0 is 1
        // per step. The next step would end near x = 1, beyond the sphere that spans 0.4 to 0.6,
        // so a test of end positions alone finds no contact.
        previous[0] = PxClothParticle(PxVec3(-1.0f, -1.0f, 0.0f), 1.0f);
        cloth.cloth->setParticles(fast.data(), previous.data());
        cloth.cloth->setSolverFrequency(1.0f);
        Step();
        // One comparison covers both passes: x must stay below the sphere's centre with swept
        // contact and must not without it.
        EXPECT_EQ(cloth.Particles()[0].pos.x < 0.5f, swept) << (swept ? "stopped at the sphere" : "passed through");
    }
}

TEST_F(KitCloth, TheFrameCarriesParticlesByTheInertiaScaleAndSettingsAreKept)
{
    const Sheet sheet(2, false);
    ClothScene cloth(*physics, *scene, sheet);
    ASSERT_NE(cloth.cloth, nullptr);
    scene->setGravity(PxVec3(0.0f));
    // No inertia: the particles move with the frame, keeping their local places.
    cloth.cloth->setLinearInertiaScale(PxVec3(0.0f));
    cloth.cloth->setTargetPose(PxTransform(PxVec3(1.0f, 0.0f, 0.0f)));
    Step();
    EXPECT_EQ(cloth.cloth->getGlobalPose().p, PxVec3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(cloth.Particles()[0].pos.x, 0.0f, 1e-5f);
    // Full inertia: they stay where they were in the world.
    cloth.cloth->setLinearInertiaScale(PxVec3(1.0f));
    cloth.cloth->setTargetPose(PxTransform(PxVec3(2.0f, 0.0f, 0.0f)));
    Step();
    // The particle was at world x = 1 and stays there while the frame moves to 2, so its local x
    // becomes 1 - 2 = -1. The world bounds add the frame back: 2 - 1 = 1.
    EXPECT_NEAR(cloth.Particles()[0].pos.x, -1.0f, 1e-4f);
    EXPECT_NEAR(cloth.cloth->getWorldBounds(1.0f).minimum.x, 1.0f, 1e-4f);

    // Out-of-range settings are clamped, not refused: a frequency of 0 becomes 1, and a damping of
    // 2 becomes 1.
    cloth.cloth->setSolverFrequency(0.0f);
    EXPECT_EQ(cloth.cloth->getSolverFrequency(), 1.0f);
    cloth.cloth->setDampingCoefficient(PxVec3(2.0f));
    EXPECT_EQ(cloth.cloth->getDampingCoefficient(), PxVec3(1.0f));
    cloth.cloth->setStretchConfig(PxClothFabricPhaseType::eBENDING, PxClothStretchConfig{0.25f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(cloth.cloth->getStretchConfig(PxClothFabricPhaseType::eBENDING).stiffness, 0.25f);
    // The first three entries are the triangle's particles and the fourth selects a row of the
    // weight table. Equal weights of 1/3 place the virtual particle at the triangle's centroid.
    const uint32_t triangle[4] = {0, 1, 2, 0};
    const PxVec3 weight(1.0f / 3.0f);
    cloth.cloth->setVirtualParticles(1, triangle, 1, &weight);
    EXPECT_EQ(cloth.cloth->getNbVirtualParticles(), 1u);

    // A still cloth with a sleep threshold goes to sleep and wakes when its frame moves.
    cloth.cloth->setSleepLinearVelocity(0.01f);
    // Discards the motion left over from the frame moves, so that a single step finds the
    // particles slower than the threshold.
    cloth.cloth->clearInertia();
    Step();
    EXPECT_TRUE(cloth.cloth->isSleeping());
    cloth.cloth->setTargetPose(PxTransform(PxVec3(3.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(cloth.cloth->isSleeping());
}
} // namespace
} // namespace physicskit_test
