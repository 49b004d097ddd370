/*
 * Tests the physics manager from kit start-up to the pair filter. The class initialiser and
 * cleanup own the shared kit, so a test that takes it down or makes it fail has to bring it up
 * again for the tests that follow. Manager objects are made per test and must work with or without
 * the kit. Stored settings are tested by writing a manager to bytes, patching those at known
 * offsets and reading them into a second manager. The filter shader is called directly on a table
 * of actor pairs.
 */
#include <gtest/gtest.h>
#include "Platform/PhysicsKit/KitTestHooks.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Physics/CollisionFiltering.h"
#include "Runtime/Physics/PhysicsKitSetup.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

namespace
{
// A physics manager made for the test and destroyed with it.
class TestPhysicsManager
{
public:
    TestPhysicsManager()
        : m_Manager(static_cast<PhysicsManager*>(CreateObjectOfClass(kClassPhysicsManager, 0, kMemBaseObject, kCreateObjectDefault)))
    {
    }
    // The wrapper owns the manager, so the pointers and references it hands out are valid only
    // until the end of its scope.
    ~TestPhysicsManager() { DestroyObject(m_Manager); }
    PhysicsManager* operator->() const { return m_Manager; }
    PhysicsManager& operator*() const { return *m_Manager; }

private:
    PhysicsManager* m_Manager;
};

TEST(PhysicsManagerSetUp, TheClassInitialiserBringsTheKitUpWithItsSceneCookingAndDefaultMaterial)
{
    // The test does not start the kit itself; the class initialiser must have run before it.
    ASSERT_NE(GetPhysicsSDK(), nullptr);
    ASSERT_NE(GetPhysicsScene(), nullptr);
    ASSERT_NE(GetPhysicsCooking(), nullptr);
    EXPECT_EQ(GetPhysicsCooking()->getParams().targetPlatform, physx::PxPlatform::eARM);
    EXPECT_NEAR(GetPhysicsCooking()->getParams().skinWidth, 0.025f, 1e-6f);
    // The flag is masked out first because the scene may have other flags set too.
    EXPECT_EQ(GetPhysicsScene()->getFlags() & physx::PxSceneFlag::eENABLE_CCD, uint32_t(physx::PxSceneFlag::eENABLE_CCD));
    EXPECT_EQ(GetPhysicsSDK()->getRegisteredModules(), 15u) << "articulations, height fields, cloth and particles";
    TestPhysicsManager manager;
    physx::PxMaterial* material = nullptr;
    // There is room for one material, so a result of 1 means that at least one exists, and the
    // first is the one examined.
    ASSERT_EQ(GetPhysicsSDK()->getMaterials(&material, 1), 1u);
    EXPECT_FLOAT_EQ(material->getDynamicFriction(), 0.6f);
    EXPECT_FLOAT_EQ(material->getStaticFriction(), 0.6f);
    EXPECT_FLOAT_EQ(material->getRestitution(), 0.0f);
    EXPECT_EQ(GetPhysicsScene()->getSimulationEventCallback(), &*manager) << "the manager hears the scene's events";
}

TEST(PhysicsManagerSetUp, AFailedFoundationOrSdkLogsCouldNotLoadPhysicsAndLeavesTheKitDown)
{
    for (const bool foundation : {true, false})
    {
        // The kit is already up when a round begins. It has to come down before the faults are
        // set, so that the next initialisation runs into them.
        PhysicsManager::CleanupClass();
        physicskit::KitFaults faults;
        // The first round fails the foundation, the second lets it succeed and fails the physics
        // object made after it.
        faults.failFoundation = foundation;
        faults.failPhysics = !foundation;
        physicskit::SetKitFaultsForTesting(faults);
        {
            LogCapture capture;
            PhysicsManager::InitializeClass();
            EXPECT_EQ(capture.Count("Couldn't load physics"), 1);
            EXPECT_EQ(capture.Entries()[0].mode, uint32_t(kLogModeFatal));
        }
        EXPECT_EQ(GetPhysicsSDK(), nullptr);
        EXPECT_EQ(GetPhysicsScene(), nullptr);
        {
            // A manager must survive creation, awakening and destruction while there is neither
            // SDK nor scene. The inner scope ends its life before the kit is started again.
            TestPhysicsManager manager;
            manager->AwakeAfterLoad(0);
            EXPECT_FALSE(manager->GetIgnoreLayerCollision(0, 1)) << "the settings still answer";
        }
        // Faults are cleared before the restart, so the next round, and the tests after this one,
        // find a working kit. The cleanup in between also has to cope with a start-up that failed.
        physicskit::SetKitFaultsForTesting(physicskit::KitFaults());
        PhysicsManager::CleanupClass();
        PhysicsManager::InitializeClass();
    }
    physicskit::KitFaults faults;
    faults.failExtensions = true;
    PhysicsManager::CleanupClass();
    physicskit::SetKitFaultsForTesting(faults);
    LogCapture capture;
    PhysicsManager::InitializeClass();
    // Cleared straight after the one initialisation they are meant for, so that no later one fails
    // because of them.
    physicskit::SetKitFaultsForTesting(physicskit::KitFaults());
    EXPECT_EQ(capture.Count("PxInitExtensions failed!"), 1);
    EXPECT_NE(GetPhysicsSDK(), nullptr) << "the kit works on without its extensions";
}

TEST(PhysicsManagerSettings, DefaultsContactOffsetAndLayerMatrix)
{
    TestPhysicsManager manager;
    EXPECT_EQ(manager->GetGravity(), Vector3f(0.0f, -9.81f, 0.0f));
    EXPECT_FLOAT_EQ(manager->GetBounceThreshold(), 2.0f);
    EXPECT_FLOAT_EQ(manager->GetSleepThreshold(), 0.005f);
    EXPECT_FLOAT_EQ(manager->GetDefaultContactOffset(), 0.01f);
    EXPECT_EQ(manager->GetSolverIterationCount(), 6);
    EXPECT_TRUE(manager->GetQueriesHitTriggers());
    ASSERT_EQ(manager->GetLayerCollisionMatrix().size(), 32u);
    {
        LogCapture capture;
        // Zero is the limit itself and is refused: the setter logs and the earlier value of 0.01
        // stays.
        manager->SetDefaultContactOffset(0.0f);
        EXPECT_EQ(capture.Count("The default contact offset must be greater than zero"), 1);
        EXPECT_FLOAT_EQ(manager->GetDefaultContactOffset(), 0.01f);
    }
    EXPECT_FALSE(manager->GetIgnoreLayerCollision(3, 7));
    // The nearest values outside the range, 32 above and -1 below, one in each argument. An
    // invalid layer is logged and answered with false, as if the pair collides.
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{32, 0}, {0, -1}})
    {
        LogCapture capture;
        EXPECT_FALSE(manager->GetIgnoreLayerCollision(a, b));
        EXPECT_EQ(capture.Count("layer numbers must be between 0 and 31"), 1);
    }
}

// Where a field sits in the stream: gravity (12 bytes), the material reference (file and path IDs,
// 12 bytes), then the bounce threshold, sleep threshold, contact offset and iteration count.
constexpr size_t kBounceAt = 24;
// From 24 on, the bounce threshold, sleep threshold and contact offset take 4 bytes each, which
// puts the count at 24 + 3 * 4 = 36.
constexpr size_t kIterationsAt = 36;

// Copies the bytes out, because the offset need not be aligned for T. The caller must keep `at`
// plus the size of T within the array, since nothing here checks it.
template<class T>
T ValueAt(const std::vector<uint8_t>& bytes, size_t at)
{
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

TEST(PhysicsManagerStoredForm, SolverIterationsAreClampedAndTheOldBounceNameIsRead)
{
    TestPhysicsManager written;
    const StoredObject object = StoreObject(*written);
    // These two checks compare known defaults at the offsets. If a stored field is added or moved,
    // the test stops here and does not patch the wrong bytes.
    ASSERT_EQ(ValueAt<int32_t>(object.bytes, kIterationsAt), 6) << "the stream holds the fields where this test looks";
    ASSERT_EQ(ValueAt<float>(object.bytes, kBounceAt), 2.0f);
    // The count is held between 1 and 100 on reading: 0 is raised to 1, 500 is lowered to 100, and
    // 12 passes unchanged.
    for (const auto& [stored, expected] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {500, 100}, {12, 12}})
    {
        std::vector<uint8_t> bytes = object.bytes;
        std::memcpy(bytes.data() + kIterationsAt, &stored, 4);
        TestPhysicsManager read;
        ReadStoredObject(*read, object.tree, bytes);
        EXPECT_EQ(read->GetSolverIterationCount(), expected) << stored;
    }
    StoredObject renamed = StoreObject(*written);
    // Only the name in the type description changes; the value keeps its place in the bytes, so
    // the same offset still works below.
    ASSERT_TRUE(RenameStoredField(renamed, "m_BounceThreshold", "m_BounceTreshold"));
    // Differs from the default of 2, so the reading manager can have it only from the renamed
    // field.
    const float bounce = 7.5f;
    std::memcpy(renamed.bytes.data() + kBounceAt, &bounce, 4);
    TestPhysicsManager read;
    ReadStoredObject(*read, renamed.tree, renamed.bytes);
    EXPECT_FLOAT_EQ(read->GetBounceThreshold(), 7.5f);
}

// After the iteration count: two bools, the stream aligned to 4, then the matrix's size and rows.
constexpr size_t kMatrixSizeAt = 44;

TEST(PhysicsManagerStoredForm, AStoredMatrixOfFewerRowsCollidesOnTheMissingOnes)
{
    TestPhysicsManager written;
    StoredObject object = StoreObject(*written);
    // The iteration count ends at 40, the two bools at 42, and aligning to 4 gives 44.
    ASSERT_EQ(ValueAt<int32_t>(object.bytes, kMatrixSizeAt), 32) << "the stream holds the matrix where this test looks";
    // Three rows; row 0 ignores every layer.
    object.bytes.resize(kMatrixSizeAt + 4 + 3 * 4);
    // The stream was cut to 44 + 4 + 12 = 60 bytes, so the stored row count must drop from 32 to 3
    // as well; otherwise it would promise 128 bytes of rows.
    const int32_t rows = 3;
    // A set bit means that the two layers collide, so 0 ignores all 32 layers and 0xFFFFFFFF none.
    const uint32_t values[3] = {0u, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::memcpy(object.bytes.data() + kMatrixSizeAt, &rows, 4);
    std::memcpy(object.bytes.data() + kMatrixSizeAt + 4, values, sizeof(values));
    TestPhysicsManager read;
    ReadStoredObject(*read, object.tree, object.bytes);
    EXPECT_EQ(read->GetLayerCollisionMatrix().size(), 32u);
    // Row 5 is not in the stream and is filled in as colliding, so this answer can come only from
    // row 0.
    EXPECT_TRUE(read->GetIgnoreLayerCollision(0, 5));
    EXPECT_FALSE(read->GetIgnoreLayerCollision(1, 5));
    EXPECT_FALSE(read->GetIgnoreLayerCollision(20, 5)) << "a row the file lacks collides";
    EXPECT_FALSE(read->GetIgnoreLayerCollision(31, 31));
}

// One pair of actors, each with its attributes and filter data, followed by the return value and
// the pair flags expected from the shader.
struct FilterCase
{
    const char* name;
    physx::PxFilterObjectAttributes attributes0;
    physx::PxFilterData data0;
    physx::PxFilterObjectAttributes attributes1;
    physx::PxFilterData data1;
    physx::PxFilterFlags result;
    uint32_t flags;
};

TEST(PhysicsFilterShader, LayersTriggersReportsAndContinuousContactsDecideThePair)
{
    TestPhysicsManager manager;
    constexpr uint32_t dynamicActor = physx::PxFilterObjectFlag::eRIGID_DYNAMIC, trigger = physx::PxFilterObjectFlag::eTRIGGER;
    // In the third data word, 4 is set in the continuous rows, 4 and 8 in the continuous-dynamic
    // one and 16 where collisions are off. Against a static actor 4 is enough to add 0x801 to the
    // plain 0x401; against a dynamic one 8 is needed as well. In the "reports join" row each actor
    // asks for a different report, and the pair gets the flags of both.
    const FilterCase cases[] = {
        {"plain", 0, {0, 0, 1, 0}, dynamicActor, {0, 0, 2, 0}, 0, 0x401},
        {"trigger", trigger, {0, 0, 1, 0}, dynamicActor, {0, 0, 2, 0}, 0, 0x14},
        {"reports join", 0, {kFilterReportsEnterExit, 0, 1, 0}, dynamicActor, {kFilterReportsStay, 0, 2, 0}, 0, 0x21C | 0x401},
        {"continuous against static", 0, {0, 0, 1, 0}, dynamicActor, {0, 0, 2 | 4, 0}, 0, 0x401 | 0x801},
        {"continuous-dynamic against dynamic", dynamicActor, {0, 0, 2, 0}, dynamicActor, {0, 0, 2 | 4 | 8, 0}, 0, 0x401 | 0x801},
        {"continuous against dynamic", dynamicActor, {0, 0, 2, 0}, dynamicActor, {0, 0, 2 | 4, 0}, 0, 0x401},
        {"collisions off", 0, {0, 0, 1, 0}, dynamicActor, {0, 0, 2 | 16, 0}, physx::PxFilterFlag::eSUPPRESS, 0},
    };
    for (const FilterCase& c : cases)
    {
        physx::PxPairFlags flags = 0;
        EXPECT_EQ(PhysicsFilterShader(c.attributes0, c.data0, c.attributes1, c.data1, flags, nullptr, 0), c.result) << c.name;
        // A suppressed pair is judged by its return value alone, so the 0 in its flags column is
        // not compared.
        if (c.result == 0)
        {
            EXPECT_EQ(flags, c.flags) << c.name;
        }
    }
}
} // namespace
