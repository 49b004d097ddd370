/*
 * Runs managed cases for ray queries, 2-D bodies, mesh colliders and camera textures against
 * native state that each test sets up, and compares the report with an empty string, which is a
 * pass. The collision tests go the other way: they fill a native record by hand, have the module
 * turn it into a managed object and read its fields back by name through ManagedField. Several
 * tests change process-wide state such as manager slots, the raycast interface or the camera list,
 * and must put it back, because a later test asserts that no raycast interface is set.
 */
#include <gtest/gtest.h>
#include "Platform/Shell/CaptureDevice.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Colliders/MeshCollider.h"
#include "Runtime/Physics/PhysicsEvents.h"
#include "Runtime/Physics/PhysicsKitSetup.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Queries/PhysXRaycast.h"
#include "Runtime/Physics2D/Contacts/CollisionEvent2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Testing/Foundation/AnalyticRaycastWorld.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Physics/TestBoxCollider2D.h"
#include "Runtime/Testing/Scripting/ManagedCaseTables.h"

namespace
{
std::string RunPhysicsQueryCase(const char* method) { return RunManagedCaseTable("OrlenTests.Physics", "PhysicsQueryCases", method); }

TEST(PhysicsQueryBindings, ScriptsRayQueriesGoThroughThePhysicsModule)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    AnalyticRaycastWorld world;
    // The ground is a plane through the origin with its normal pointing up. The test makes no
    // collider and no physics scene, so the managed case depends on this plane alone for its hits.
    world.AddPlane(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), 11, 11);
    EXPECT_EQ(RunPhysicsQueryCase("RaysHitTheGroundPlane"), "");
}

TEST(PhysicsQueryBindings, ScriptsRayQueriesHitTheCollidersOfThePhysicsScene)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    // The physics manager's class start-up brings the kit up (this level runs no class start-ups).
    PhysicsManager::InitializeClass();
    // Stops here if the start-up gave no scene, before a manager is made or put in its slot.
    ASSERT_NE(GetPhysicsScene(), nullptr);
    auto* manager = static_cast<PhysicsManager*>(CreateObjectOfClass(kClassPhysicsManager, 0, kMemBaseObject, kCreateObjectDefault));
    // The slot and the raycast interface below are both global. The end of the test clears them
    // again, so that neither outlives the manager and the scene behind them.
    SetManagerInSlot(kPhysicsManagerSlot, manager);
    SetIRaycast(GetPhysXRaycast());
    GameObject* ground = CreateGameObject("Ground", "Transform", "BoxCollider", nullptr);
    auto* box = static_cast<BoxCollider*>(ground->FindComponentByExactClass(kClassBoxCollider));
    box->SetSize(Vector3f(100, 1, 100));
    // With a height of 1 and its centre at y = -0.5 the box spans y from -1 to 0, so its top face
    // lies at y = 0. In x and z it reaches 50 units to each side of the centre.
    box->SetCenter(Vector3f(0, -0.5f, 0));
    EXPECT_EQ(RunPhysicsQueryCase("RaysHitTheGroundCollider"), "");
    // Undone from the inside out: the collider goes while the scene still exists, then the raycast
    // interface and the slot are cleared, and only then is the manager destroyed, so the slot
    // never points to a dead object. The class clean-up comes last, as the counterpart of
    // InitializeClass.
    DestroyObjectImmediate(ground, true);
    SetIRaycast(nullptr);
    SetManagerInSlot(kPhysicsManagerSlot, nullptr);
    DestroyObject(manager);
    PhysicsManager::CleanupClass();
}

TEST(PhysicsQueryBindings, Scripts2DRaysAndBodiesMeetThe2DWorld)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    // The 2-D module and the settings' class start-up make the world (this level runs neither).
    InitializePhysics2DModule();
    Physics2DSettings::InitializeClass();
    // The near object gets a box and no body; the far one gets both. The managed case therefore
    // meets one collider with a rigidbody and one without.
    GameObject* near = CreateGameObject("Near", "Transform", nullptr);
    near->GetTransformComponent()->SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    AddComponentWithRequirements(*near, TestBoxCollider2D::kClassID, nullptr, nullptr);
    GameObject* far = CreateGameObject("Far", "Transform", nullptr);
    // The far box also differs in depth: its z is 3 while the near one has z = 0.
    far->GetTransformComponent()->SetPosition(Vector3f(5.0f, 0.0f, 3.0f));
    // The body is added before the box, and the check below expects the box to have attached
    // itself to it.
    AddComponentWithRequirements(*far, Rigidbody2D::kClassID, nullptr, nullptr);
    AddComponentWithRequirements(*far, TestBoxCollider2D::kClassID, nullptr, nullptr);
    // Looked up through the base class, since the component that was added is of the test's own
    // collider class.
    auto* farCollider = static_cast<Collider2D*>(far->FindComponentDerivedFrom(kClassCollider2D));
    ASSERT_NE(farCollider, nullptr);
    EXPECT_NE(farCollider->GetAttachedRigidbody(), nullptr) << "the far box sits on its body";
    EXPECT_EQ(RunPhysicsQueryCase("TwoDimensionalRaysAndBodies"), "");
    // Only the collider is expected to be gone. The game object itself is still used here and
    // destroyed below.
    EXPECT_EQ(near->FindComponentDerivedFrom(kClassCollider2D), nullptr) << "the script destroyed it";
    DestroyObjectImmediate(near, true);
    DestroyObjectImmediate(far, true);
    // Clean-up runs in the reverse of the start-up order and after both game objects are
    // destroyed, so their colliders and bodies do not outlive the 2-D world.
    Physics2DSettings::CleanupClass();
    CleanupPhysics2DModule();
}

TEST(PhysicsQueryBindings, ScriptsSetAMeshCollidersMeshAndEnabledState)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    // The mesh is an object of its own and not a component, so destroying the shape does not cover
    // it and the test destroys it separately at the end.
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetName("Cube");
    GameObject* shape = CreateGameObject("Shape", "Transform", "MeshCollider", nullptr);
    auto* collider = static_cast<MeshCollider*>(shape->FindComponentByExactClass(kClassMeshCollider));
    ASSERT_NE(collider, nullptr);
    collider->SetSharedMesh(PPtr<Mesh>(mesh));
    // Makes sure that a mesh is really set before the script runs. Otherwise the later check for
    // instance ID 0 would pass even if the script changed nothing.
    ASSERT_EQ(collider->GetSharedMesh().GetInstanceID(), mesh->GetInstanceID());
    EXPECT_EQ(RunPhysicsQueryCase("MeshColliderStateFromScripts"), "");
    EXPECT_EQ(collider->GetSharedMesh().GetInstanceID(), 0) << "null from a script is instance ID 0";
    EXPECT_FALSE(collider->GetEnabled());
    DestroyObjectImmediate(shape, true);
    DestroyObject(mesh);
}

TEST(PhysicsQueryBindings, WithoutPhysicsNothingIsHit)
{
    // A precondition: a raycast interface left behind by another test would make this one
    // meaningless.
    ASSERT_EQ(GetIRaycast(), nullptr);
    LogCapture log;
    EXPECT_EQ(RunPhysicsQueryCase("NothingIsHitWithoutAPhysicsScene"), "") << log.Console();
}

TEST(PhysicsQueryBindings, CameraTexturesWithoutACameraPlayButNeverUpdate)
{
    // Hides the cameras of the machine the test runs on, so the result does not depend on its
    // hardware.
    plat::SetSystemCaptureDevicesListed(false);
    LogCapture log;
    EXPECT_EQ(RunPhysicsQueryCase("CameraTexturesWithoutACamera"), "") << log.Console();
    // The managed case itself reports no error; the missing camera shows up as this log message.
    EXPECT_TRUE(log.Contains("Cannot find webcam device Back Camera.")) << log.Console();
    // The checks above are EXPECTs, which do not leave the test, so the listing is turned on again
    // even when one of them fails.
    plat::SetSystemCaptureDevicesListed(true);
}

TEST(PhysicsQueryBindings, CameraTexturesListTheCamerasAndTakeTheFirstByDefault)
{
    plat::SetSystemCaptureDevicesListed(false);
    // Both cameras carry the same name and the same format and differ only in their position. The
    // back one is added first, which makes it the one to expect as the default.
    plat::AddCaptureDevice(std::make_shared<plat::CaptureDevice>("Cam", plat::CaptureDevicePosition::Back, 640, 480,
                                                                 std::vector<plat::FrameRateRange>{{1.0, 30.0}}));
    plat::AddCaptureDevice(std::make_shared<plat::CaptureDevice>("Cam", plat::CaptureDevicePosition::Front, 640, 480,
                                                                 std::vector<plat::FrameRateRange>{{1.0, 30.0}}));
    LogCapture log;
    EXPECT_EQ(RunPhysicsQueryCase("CameraTexturesWithTwoCameras"), "") << log.Console();
    // The added cameras are taken out before the system's own are listed again, so later tests see
    // neither of them.
    plat::RemoveAddedCaptureDevices();
    plat::SetSystemCaptureDevicesListed(true);
}
} // namespace

namespace
{
// Reads a managed field by name into a native value. The runtime writes straight into the memory
// of value, so T has to match the field's type and layout: ScriptingObjectPtr for a reference,
// Vector3f for a vector. A missing field fails the test without ending it and yields a
// zero-initialised T.
template<class T>
T ManagedField(ScriptingObjectPtr object, const char* name)
{
    T value{};
    ScriptingFieldPtr field = GetScriptingFieldFromName(GetScriptingObjectClass(object), name);
    EXPECT_NE(field, nullptr) << name;
    if (field != nullptr)
        GetScriptingFieldValue(object, field, &value);
    return value;
}

// Feeds one hand-made contact record to the module twice, once for each receiving side, without
// running a simulation. Since only the side changes between the rounds, each difference in the
// managed object comes from it.
TEST(PhysicsCollisionScripts, TheManagedCollisionShowsTheRecordFromTheReceivingSide)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning());
    GameObject* first = CreateGameObject("First", "Transform", "BoxCollider", nullptr);
    GameObject* second = CreateGameObject("Second", "Transform", "BoxCollider", nullptr);
    Object* firstCollider = first->FindComponentDerivedFrom(kClassCollider);
    Object* secondCollider = second->FindComponentDerivedFrom(kClassCollider);
    ContactEventRecord record;
    record.events = 4;
    // Only index 1 of each pair is filled, with the collider. Index 0 is left as the record's
    // constructor made it, and the body read back below is null.
    record.collision.pairs[0][1] = firstCollider;
    record.collision.pairs[1][1] = secondCollider;
    record.collision.relativeVelocity = Vector3f(1, 2, 3);
    record.collision.impulse = Vector3f(0, 5, 0);
    record.collision.contacts.push_back(NativeContact{firstCollider, secondCollider, Vector3f(1, 1, 1), Vector3f(0, 1, 0)});
    record.collision.contactCount = 1;

    PhysicsModule module;
    // A null record is accepted and gives a null collision.
    EXPECT_EQ(module.CreateScriptCollision(nullptr), nullptr);
    for (const bool secondSide : {false, true})
    {
        SCOPED_TRACE(secondSide ? "the second side" : "the first side");
        record.collision.side = secondSide;
        auto collision = static_cast<ScriptingObjectPtr>(module.CreateScriptCollision(&record));
        ASSERT_NE(collision, nullptr);
        EXPECT_STREQ(GetScriptingClassName(GetScriptingObjectClass(collision)), "Collision");
        // Each side sees the other's collider and no body (both are static).
        EXPECT_EQ(GetCachedPtrFromScriptingWrapper(ManagedField<ScriptingObjectPtr>(collision, "m_Collider")),
                  secondSide ? firstCollider : secondCollider);
        EXPECT_EQ(ManagedField<ScriptingObjectPtr>(collision, "m_Rigidbody"), nullptr);
        // The impulse is the same for both sides; it is not negated.
        EXPECT_EQ(ManagedField<Vector3f>(collision, "m_Impulse"), Vector3f(0, 5, 0));
        // The record holds the velocity as the second side sees it: (1, 2, 3) arrives there
        // unchanged and reaches the first side as (-1, -2, -3). The contact normal below works the
        // other way round, stored for the first side and negated for the second.
        EXPECT_EQ(ManagedField<Vector3f>(collision, "m_RelativeVelocity"), secondSide ? Vector3f(1, 2, 3) : Vector3f(-1, -2, -3));
        auto contacts = static_cast<ScriptingArrayPtr>(ManagedField<ScriptingObjectPtr>(collision, "m_Contacts"));
        // An ASSERT, because the next step reads element 0 directly.
        ASSERT_EQ(GetScriptingArrayLength(contacts), 1);
        // The element is read in place as a native struct, so ScriptContactPoint must keep the
        // size and field order of the managed contact struct.
        const auto& point = *static_cast<const ScriptContactPoint*>(GetScriptingArrayElementPtr(contacts, 0, sizeof(ScriptContactPoint)));
        EXPECT_EQ(point.point, Vector3f(1, 1, 1));
        EXPECT_EQ(point.normal, secondSide ? Vector3f(0, -1, 0) : Vector3f(0, 1, 0));
        // "This" is the receiver's own collider and "other" the one it touched, so the two IDs
        // change places with the side.
        EXPECT_EQ(point.thisColliderInstanceID, (secondSide ? secondCollider : firstCollider)->GetInstanceID());
        EXPECT_EQ(point.otherColliderInstanceID, (secondSide ? firstCollider : secondCollider)->GetInstanceID());
    }
    DestroyObjectImmediate(first, true);
    DestroyObjectImmediate(second, true);
}
} // namespace

namespace
{
// The 2-D counterpart: one event with two contact points is converted twice, with only the flipped
// flag changed.
TEST(PhysicsCollisionScripts, TheManaged2DCollisionShowsTheFlippedSide)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning());
    CollisionEvent2D event;
    event.contactCount = 2;
    event.normal = Vector2f(0.0f, 1.0f);
    event.points[0] = Vector2f(1.0f, 2.0f);
    event.points[1] = Vector2f(3.0f, 2.0f);
    event.relativeVelocity = Vector2f(0.5f, -1.0f);
    event.enabled = 1;
    Physics2DManager module;
    EXPECT_EQ(module.CreateScriptCollision2D(nullptr), nullptr);
    // The unflipped event is what B's receivers get, the flipped one what A's receivers get.
    for (const uint8_t flipped : {uint8_t(0), uint8_t(1)})
    {
        SCOPED_TRACE(flipped ? "A's receivers" : "B's receivers");
        event.flipped = flipped;
        auto collision = static_cast<ScriptingObjectPtr>(module.CreateScriptCollision2D(&event));
        ASSERT_NE(collision, nullptr);
        EXPECT_STREQ(GetScriptingClassName(GetScriptingObjectClass(collision)), "Collision2D");
        // Flipping negates the velocity and, further down, the normal as well. In the 2-D event
        // both are stored for the same side, unlike in the 3-D record.
        EXPECT_EQ(ManagedField<Vector2f>(collision, "m_RelativeVelocity"), flipped ? Vector2f(-0.5f, 1.0f) : Vector2f(0.5f, -1.0f));
        EXPECT_TRUE(ManagedField<bool>(collision, "m_Enabled"));
        auto contacts = static_cast<ScriptingArrayPtr>(ManagedField<ScriptingObjectPtr>(collision, "m_Contacts"));
        ASSERT_EQ(GetScriptingArrayLength(contacts), 2);
        // Takes the second element, which is found only with the right element size; here it is
        // given as 32 bytes. The element starts with the point, followed directly by the normal,
        // so they read as two consecutive Vector2f.
        const auto* second = static_cast<const Vector2f*>(GetScriptingArrayElementPtr(contacts, 1, 32));
        EXPECT_EQ(second[0], Vector2f(3.0f, 2.0f));
        EXPECT_EQ(second[1], flipped ? Vector2f(0.0f, -1.0f) : Vector2f(0.0f, 1.0f));
    }
}
} // namespace
