/*
 * Tests how box, sphere, capsule and mesh colliders build their kit shapes and keep them up to
 * date. Most tests make a collider through the fixture, change its transform, body or settings,
 * and read the result straight from the kit shape: its actor, pose, flags, geometry and filter
 * words. Others cover what is logged for poses and meshes the kit is not given, and the stored
 * form of a collider, including an older version of the box. Shapes may be rebuilt by a change, so
 * many checks ask the collider for its shape again.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "Runtime/Graphics/Meshes/Tests/MeshTestSupport.h"
#include "Runtime/Core/Foundation/Registration/IPhysics.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Physics/Colliders/CapsuleCollider.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/CollisionFiltering.h"
#include "Runtime/Physics/Tests/PhysicsSceneFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

namespace
{
using ColliderTest = PhysicsSceneTest;

// The collider's address is split over two 32-bit words, the low half in word1 and the high half
// in word3. With word1 = 0x1000 and word3 = 0x7f it is 0x7f00001000. The high word is widened
// before the shift, as shifting a 32-bit value by 32 is undefined.
uint64_t AddressInFilter(const physx::PxFilterData& data) { return uint64_t(data.word1) | (uint64_t(data.word3) << 32); }

// A unit quad in the xz plane (two triangles), readable; an apex above it that no triangle uses
// gives its hull a volume.
Mesh& MakeQuadMesh(std::vector<Object*>& owned)
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    // Handed to the owner at once, so the mesh is destroyed even if a later check ends the test
    // early.
    owned.push_back(mesh);
    const Vector3f vertices[] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0}};
    const uint32_t indices[] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(vertices, 5);
    EXPECT_TRUE(mesh->SetIndices(indices, 6, 0, 0, 0));
    mesh->SetName("Quad");
    return *mesh;
}

// Destroys the meshes when the test body ends, also on an early return from a failed assertion.
// The colliders still exist at that moment, so this depends on mesh deletion releasing their
// shapes.
struct OwnedObjects
{
    std::vector<Object*> objects;
    ~OwnedObjects()
    {
        for (Object* object : objects)
            DestroyObject(object);
    }
};

TEST_F(ColliderTest, ABoxOnAStaticActorCarriesItsFilterWordsFlagsAndWorldPose)
{
    BoxCollider& box = MakeBox("Wall", Vector3f(1, 2, 3), Vector3f(2, 4, 6));
    box.GetGameObject().SetLayer(5);
    box.LayersChanged();
    physx::PxShape* shape = box.GetShape();
    ASSERT_NE(shape, nullptr);
    // The kit answers null here for an actor of another kind, so a non-null result proves the
    // actor static.
    EXPECT_NE(shape->getActor()->isRigidStatic(), nullptr);
    // The static actor carries no owner; the way back to the collider is the shape's user data or
    // the address in the filter words.
    EXPECT_EQ(shape->getActor()->userData, nullptr);
    EXPECT_EQ(shape->userData, &box);
    EXPECT_EQ(shape->getFlags(), physx::PxShapeFlag::eSIMULATION_SHAPE | physx::PxShapeFlag::eSCENE_QUERY_SHAPE | physx::PxShapeFlag::eVISUALIZATION);
    const physx::PxFilterData simulation = shape->getSimulationFilterData();
    // Word 0 holds the layer together with the report flags, so with no reports wanted it is the
    // bare layer number.
    EXPECT_EQ(simulation.word0, 5u) << "layer 5, no reports wanted";
    EXPECT_EQ(simulation.word2, uint32_t(kFilterStaticActor));
    EXPECT_EQ(AddressInFilter(simulation), reinterpret_cast<uintptr_t>(&box));
    // Only the simulation data says what kind of actor the shape is on; the query data leaves that
    // word at 0.
    EXPECT_EQ(shape->getQueryFilterData().word2, 0u);
    EXPECT_EQ(AddressInFilter(shape->getQueryFilterData()), reinterpret_cast<uintptr_t>(&box));
    EXPECT_FLOAT_EQ(shape->getContactOffset(), 0.01f);
    EXPECT_FLOAT_EQ(shape->getRestOffset(), 0.0f);
    physx::PxBoxGeometry geometry;
    ASSERT_TRUE(shape->getBoxGeometry(geometry));
    // The kit takes half sizes: a height of 4 gives 2.
    EXPECT_FLOAT_EQ(geometry.halfExtents.y, 2.0f);
    EXPECT_FLOAT_EQ(shape->getActor()->getGlobalPose().p.z, 3.0f);

    // Moving the transform moves the static actor; a report wish of the game object reaches word 0.
    box.GetGameObject().GetTransformComponent()->SetPosition(Vector3f(0, 7, 0));
    EXPECT_FLOAT_EQ(shape->getActor()->getGlobalPose().p.y, 7.0f);
    Listen(box.GetGameObject(), 0x1);
    // The report flag joins the layer in word 0 and does not replace it.
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word0, 5u | kFilterReportsStay);
}

// A pose with an infinity or NaN, which a script may give its object every frame, is said once
// per collider, naming it, until a finite pose comes, on a static actor and under a body alike;
// the kit is not handed it, and the shape keeps its last pose meanwhile.
TEST_F(ColliderTest, ANonFinitePoseIsSaidOnceUntilAFiniteOneComes)
{
    const std::string message = "Infinity or NaN floating point numbers appear when calculating the transform matrix for a Collider.";
    // Six rounds, each bad value once on a static actor and once under a body, with new objects
    // each time so that no collider has already had its message.
    for (float bad : {NAN, INFINITY, -INFINITY})
        for (bool onBody : {false, true})
        {
            SCOPED_TRACE(testing::Message() << bad << (onBody ? " under a body" : " on a static actor"));
            // The cart stands at x = 10 and the box at 11, so under the body the shape's local x
            // is 1 and shapeX adds the 10 back.
            GameObject* cart = onBody ? &MakeObject("Cart", Vector3f(10, 0, 0)) : nullptr;
            if (cart != nullptr)
                Add<Rigidbody>(*cart);
            BoxCollider& box = MakeBox("Crate", Vector3f(11, 2, 3), Vector3f(1, 1, 1), cart);
            ASSERT_NE(box.GetShape(), nullptr);
            // Where the shape is: its static actor's pose, or its pose on the body.
            auto shapeX = [&] { return onBody ? box.GetShape()->getLocalPose().p.x + 10 : box.GetShape()->getActor()->getGlobalPose().p.x; };
            Transform& transform = *box.GetGameObject().GetTransformComponent();
            LogCapture capture;
            // Three rounds of two changes give six bad poses in a row, of which only the first may
            // be logged.
            for (int frame = 0; frame < 3; ++frame)
            {
                transform.SetPosition(Vector3f(bad, 2, 3));
                transform.SetRotation(Quaternionf(bad, 0, 0, 1));
            }
            EXPECT_EQ(capture.CountContaining(message), 1);
            ASSERT_EQ(capture.Entries().size(), 1u) << capture.Entries().back().message;
            const std::string path = onBody ? "\"Cart/Crate\"" : "\"Crate\"";
            EXPECT_EQ(capture.Entries()[0].message, message + " Scene hierarchy path " + path);
            // The entry points at the collider itself, so the message can be traced to its object.
            EXPECT_EQ(capture.Entries()[0].instanceID, box.GetInstanceID());
            EXPECT_FLOAT_EQ(shapeX(), 11.0f) << "the last finite pose is kept";

            // Two calls mend the pose, position first and then rotation, and neither may log
            // again: the count stays at 1.
            transform.SetPosition(Vector3f(14, 2, 3));
            transform.SetRotation(Quaternionf(0, 0, 0, 1));
            EXPECT_FLOAT_EQ(shapeX(), 14.0f);
            EXPECT_EQ(capture.CountContaining(message), 1);
            // Two bad poses in a row after the finite one bring the count from 1 to 2, not 3.
            transform.SetPosition(Vector3f(bad, 2, 3));
            transform.SetPosition(Vector3f(bad, 2, 3));
            EXPECT_EQ(capture.CountContaining(message), 2) << "a finite pose makes the next one worth saying";
            EXPECT_EQ(capture.Entries().size(), 2u);
            // The child goes before its cart, while the pointer to the cart is still good.
            DestroyObjectImmediate(&box.GetGameObject(), true);
            if (cart != nullptr)
                DestroyObjectImmediate(cart, true);
        }
}

TEST_F(ColliderTest, BoxHalfExtentsFollowTheScaleAndNeverReachZero)
{
    BoxCollider& box = MakeBox("Flat", Vector3f(0, 0, 0), Vector3f(0, 1, 1));
    physx::PxBoxGeometry geometry;
    ASSERT_TRUE(box.GetShape()->getBoxGeometry(geometry));
    // A size of 0 becomes a tiny positive half extent, because the kit does not accept a box with
    // a half extent of 0.
    EXPECT_FLOAT_EQ(geometry.halfExtents.x, 1.1920929e-7f);
    EXPECT_FLOAT_EQ(geometry.halfExtents.y, 0.5f);
    box.GetGameObject().GetTransformComponent()->SetLocalScale(Vector3f(1, -3, 1));
    ASSERT_TRUE(box.GetShape()->getBoxGeometry(geometry));
    // Half of 1 x |-3| is 1.5; the sign is dropped for the size.
    EXPECT_FLOAT_EQ(geometry.halfExtents.y, 1.5f) << "a negative scale still gives a positive extent";
    box.SetCenter(Vector3f(0, 1, 0));
    // Here the sign stays: a centre at y = 1 under a scale of -3 lies at world y = -3.
    EXPECT_FLOAT_EQ(box.GetShape()->getActor()->getGlobalPose().p.y, -3.0f) << "the centre is a point in the scaled space";
}

TEST_F(ColliderTest, TriggersLoseSimulationAndKeepQueries)
{
    BoxCollider& box = MakeBox("Zone", Vector3f(0, 0, 0));
    box.SetIsTrigger(true);
    // The kit does not allow a shape to be a trigger and a simulation shape at once, so the one
    // flag must take the other's place. The scene query flag stays, and rays can still find the
    // trigger.
    EXPECT_EQ(box.GetShape()->getFlags(), physx::PxShapeFlag::eTRIGGER_SHAPE | physx::PxShapeFlag::eSCENE_QUERY_SHAPE | physx::PxShapeFlag::eVISUALIZATION);
    box.SetIsTrigger(false);
    EXPECT_EQ(box.GetShape()->getFlags(), physx::PxShapeFlag::eSIMULATION_SHAPE | physx::PxShapeFlag::eSCENE_QUERY_SHAPE | physx::PxShapeFlag::eVISUALIZATION);
}

TEST_F(ColliderTest, DisablingReleasesTheShapeAndEnablingMakesANewOne)
{
    BoxCollider& box = MakeBox("Toggle", Vector3f(0, 0, 0));
    ASSERT_NE(box.GetShape(), nullptr);
    box.SetEnabled(false);
    EXPECT_EQ(box.GetShape(), nullptr);
    // The static actor made for this collider leaves the scene with the shape.
    EXPECT_EQ(CountActors(), 0u);
    AABB bounds = box.GetBounds();
    // Without a shape the bounds have no extent, and asking for them is still allowed.
    EXPECT_EQ(bounds.GetExtent(), Vector3f(0, 0, 0));
    box.SetEnabled(true);
    ASSERT_NE(box.GetShape(), nullptr);
    bounds = box.GetBounds();
    // Half of the unit box, with room for the bounds to be slightly larger than the box.
    EXPECT_NEAR(bounds.GetExtent().x, 0.5f, 0.02f);
}

TEST_F(ColliderTest, AColliderUnderABodyOnAParentTakesALocalPoseAndMovesOnlyTheShape)
{
    GameObject& parent = MakeObject("Cart", Vector3f(10, 0, 0));
    Rigidbody& body = Add<Rigidbody>(parent);
    BoxCollider& wheel = MakeBox("Wheel", Vector3f(12, 1, 0), Vector3f(1, 1, 1), &parent);
    physx::PxShape* shape = wheel.GetShape();
    ASSERT_NE(shape, nullptr);
    // The shape sits on the body's own actor; no static actor is made for it.
    EXPECT_EQ(shape->getActor(), body.GetActor());
    EXPECT_EQ(wheel.GetAttachedBody(), &body);
    EXPECT_EQ(shape->getSimulationFilterData().word2, uint32_t(kFilterDynamicActor));
    // World x of 12 less the cart's 10 gives the local 2, and moving the wheel to 13 below makes
    // it 3.
    EXPECT_NEAR(shape->getLocalPose().p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(shape->getLocalPose().p.y, 1.0f, 1e-5f);

    wheel.GetGameObject().GetTransformComponent()->SetPosition(Vector3f(13, 1, 0));
    EXPECT_NEAR(shape->getLocalPose().p.x, 3.0f, 1e-5f);
    EXPECT_NEAR(body.GetActor()->getGlobalPose().p.x, 10.0f, 1e-5f) << "the body stays";

    // Leaving the body's hierarchy puts the collider on a static actor of its own.
    wheel.GetGameObject().GetTransformComponent()->SetParent(nullptr);
    // Asked for again and not read through the old pointer, since changing actors may have
    // replaced the shape.
    ASSERT_NE(wheel.GetShape(), nullptr);
    EXPECT_NE(wheel.GetShape()->getActor()->isRigidStatic(), nullptr);
    EXPECT_EQ(wheel.GetAttachedBody(), nullptr);
}

TEST_F(ColliderTest, DeactivatingOneOfTwoCollidersThatIgnoreEachOtherClearsBothSets)
{
    BoxCollider& a = MakeBox("A", Vector3f(0, 0, 0));
    BoxCollider& b = MakeBox("B", Vector3f(0, 0, 0));
    // Each collider keeps a set of its own, so the pair is entered on both sides.
    a.AddIgnoredCollider(b);
    b.AddIgnoredCollider(a);
    physx::PxFilterData dataA = a.GetShape()->getSimulationFilterData(), dataB = b.GetShape()->getSimulationFilterData();
    EXPECT_TRUE(IsCollisionIgnoredBetween(dataA, dataB));
    physx::PxPairFlags pairFlags = 0;
    // The shader is called directly, without a step. Suppressing a pair, unlike killing it, lets
    // the kit filter it again once the filter data changes.
    EXPECT_EQ(PhysicsFilterShader(0, dataA, 0, dataB, pairFlags, nullptr, 0), physx::PxFilterFlag::eSUPPRESS);

    // Only a is deactivated, yet b has to forget it too, or b would go on naming a collider that
    // no longer has a shape.
    a.GetGameObject().SetActive(false);
    EXPECT_TRUE(a.GetIgnoredColliders().empty());
    EXPECT_TRUE(b.GetIgnoredColliders().empty());
    EXPECT_EQ(a.GetShape(), nullptr);
    EXPECT_FALSE(b.IgnoresCollisionWith(a));
}

TEST_F(ColliderTest, ConcaveMeshCollidersQueueTheirRefusalsForTheNextFixedStep)
{
    OwnedObjects owned;
    Mesh& mesh = MakeQuadMesh(owned.objects);
    GameObject& floor = MakeObject("Floor");
    MeshCollider& collider = Add<MeshCollider>(floor);
    collider.SetSharedMesh(PPtr<Mesh>(mesh.GetInstanceID()));
    ASSERT_NE(collider.GetShape(), nullptr) << "a concave mesh is fine on a static actor";
    EXPECT_EQ(collider.GetShape()->getGeometryType(), physx::PxGeometryType::eTRIANGLEMESH);
    // With no scale on the object the collider can use the kit mesh cooked for the mesh itself;
    // the mirrored collider in the next test cannot.
    EXPECT_TRUE(collider.UsesSharedKitMesh());

    {
        LogCapture capture;
        // The request is refused with a message and the setting stays false, so the collider
        // remains a solid one.
        collider.SetIsTrigger(true);
        EXPECT_EQ(capture.Count("Triggers on concave MeshColliders are not supported"), 1);
        EXPECT_FALSE(collider.GetIsTrigger());
    }

    // Under a moving body the concave mesh has no shape; the manager says why once, at the next step.
    Rigidbody& body = Add<Rigidbody>(floor);
    // Rebuilds the collider now that the object has a body, which is what makes it refuse and
    // queue its message.
    collider.Create(nullptr);
    EXPECT_EQ(collider.GetShape(), nullptr);
    // Opened after the refusal was queued, so the entry it sees was logged by the step.
    LogCapture capture;
    Step();
    const std::string expected =
        "Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Orlen 5.\n"
        "If you want to use a non-convex mesh either make the Rigidbody kinematic or remove the Rigidbody component. "
        "Scene hierarchy path \"Floor\", Mesh asset path \"\" Mesh name \"Quad\"";
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].message, expected);
    EXPECT_EQ(capture.Entries()[0].instanceID, collider.GetInstanceID());
    Step();
    EXPECT_EQ(capture.Entries().size(), 1u) << "logged once";

    // A kinematic body takes the triangles; a convex collider is fine either way.
    body.SetIsKinematic(true);
    // The queued message was already logged, and from here on the shape comes and goes with the
    // kinematic setting.
    ASSERT_NE(collider.GetShape(), nullptr) << "turning kinematic rebuilds the hierarchy's colliders";
    EXPECT_EQ(collider.GetShape()->getActor(), body.GetActor());
    body.SetIsKinematic(false);
    EXPECT_EQ(collider.GetShape(), nullptr);
    // A convex hull is allowed on a moving body, so the shape comes back although the body is
    // still not kinematic.
    collider.SetConvex(true);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetShape()->getGeometryType(), physx::PxGeometryType::eCONVEXMESH);
    Step();
    EXPECT_EQ(capture.Entries().size(), 1u) << "the refusal queued again on leaving kinematic was taken off when the shape came";
}

TEST_F(ColliderTest, AMirroredMeshColliderCooksItsOwnKitMeshAndTheMeshDeletionReleasesTheShape)
{
    OwnedObjects owned;
    Mesh& mesh = MakeQuadMesh(owned.objects);
    GameObject& floor = MakeObject("Mirror");
    // The negative x factor mirrors the mesh, which is the case that needs a kit mesh of its own.
    floor.GetTransformComponent()->SetLocalScale(Vector3f(-2, 1, 1));
    MeshCollider& collider = Add<MeshCollider>(floor);
    collider.SetSharedMesh(PPtr<Mesh>(mesh.GetInstanceID()));
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_FALSE(collider.UsesSharedKitMesh());
    physx::PxTriangleMeshGeometry geometry;
    ASSERT_TRUE(collider.GetShape()->getTriangleMeshGeometry(geometry));
    // The vertices were scaled before cooking, so a scale on the geometry as well would apply it
    // twice.
    EXPECT_TRUE(geometry.scale.isIdentity()) << "the scale is cooked in";
    EXPECT_NE(geometry.triangleMesh, mesh.GetCookedTriangleCollisionMesh());

    // The list is emptied first because the mesh is destroyed by hand on the next line; left in
    // it, the mesh would be destroyed a second time at the end of the test.
    owned.objects.clear();
    DestroyObject(&mesh);
    EXPECT_EQ(collider.GetShape(), nullptr) << "OnDidModifyMeshDelete cleans the collider up";
}

TEST_F(ColliderTest, StoredFormsListTheirFieldsAndOlderBoxesTheirHalfSize)
{
    BoxCollider& box = MakeBox("Stored", Vector3f(0, 0, 0), Vector3f(2, 3, 4));
    box.SetCenter(Vector3f(1, 0, 0));
    box.SetIsTrigger(true);
    const std::vector<std::string> tree = DescribeObjectTree(box);
    // Lines are matched whole, so a change in a field's type, size, flags or version fails the
    // check, not just a missing name.
    const auto has = [&tree](const std::string& line) { return std::find(tree.begin(), tree.end(), line) != tree.end(); };
    EXPECT_TRUE(has("1 m_Material PPtr<PhysicMaterial> 12 0x800 v1")) << ::testing::PrintToString(tree);
    EXPECT_TRUE(has("1 m_IsTrigger bool 1 0x800 v1"));
    EXPECT_TRUE(has("1 m_Enabled bool 1 0x4101 v1")) << "the stream is aligned after it";
    EXPECT_TRUE(has("1 m_Size Vector3f 12 0x800 v1"));
    EXPECT_TRUE(has("1 m_Center Vector3f 12 0x0 v1"));
    // The first line describes the object itself, and its last two characters are the version.
    EXPECT_EQ(tree[0].substr(tree[0].size() - 2), "v2") << "box colliders are stored in version 2";

    StoredObject stored = StoreObject(box);
    auto* copy = static_cast<BoxCollider*>(CreateObjectOfClass(kClassBoxCollider, 0, kMemBaseObject, kCreateObjectDefault));
    // The bytes go into a new collider with default values, so the fields that match must have
    // come from the stored form.
    ReadStoredObject(*copy, stored.tree, stored.bytes);
    EXPECT_EQ(copy->GetSize(), Vector3f(2, 3, 4));
    EXPECT_EQ(copy->GetCenter(), Vector3f(1, 0, 0));
    EXPECT_TRUE(copy->GetIsTrigger());

    // Version 1 stored "m_Extents", the half size.
    ASSERT_TRUE(RenameStoredField(stored, "m_Size", "m_Extents"));
    // With the field renamed and the version lowered, the same bytes are read as a half size: the
    // stored (2, 3, 4) becomes (4, 6, 8).
    stored.tree.NodeAt(0).version = 1;
    ReadStoredObject(*copy, stored.tree, stored.bytes);
    EXPECT_EQ(copy->GetSize(), Vector3f(4, 6, 8));
    // The copy was made without a game object, so it is destroyed here by hand.
    DestroyObject(copy);

    GameObject& floor = MakeObject("Floor");
    MeshCollider& mesh = Add<MeshCollider>(floor);
    const std::vector<std::string> meshTree = DescribeObjectTree(mesh);
    EXPECT_NE(std::find(meshTree.begin(), meshTree.end(), "1 m_Convex bool 1 0x4000 v1"), meshTree.end()) << ::testing::PrintToString(meshTree);
    EXPECT_NE(std::find(meshTree.begin(), meshTree.end(), "1 m_Mesh PPtr<Mesh> 12 0x0 v1"), meshTree.end());
}
} // namespace

namespace
{
using RoundColliderTest = PhysicsSceneTest;

TEST_F(RoundColliderTest, SpheresScaleByTheLargestFactorAndFollowTheirCentre)
{
    GameObject& ball = MakeObject("Ball", Vector3f(1, 0, 0));
    // Three different factors, one of them negative, so that taking the wrong axis or keeping the
    // sign would change the radius.
    ball.GetTransformComponent()->SetLocalScale(Vector3f(1, -3, 2));
    SphereCollider& sphere = Add<SphereCollider>(ball);
    EXPECT_FLOAT_EQ(sphere.GetScaledRadius(), 1.5f) << "0.5 x |-3|";
    // The argument picks the axes that count: with y at 0 the largest of 1 and 2 is taken.
    EXPECT_FLOAT_EQ(sphere.GetScaledRadius(Vector3f(1, 0, 1)), 1.0f) << "0.5 x 2 with y left out";
    physx::PxSphereGeometry geometry;
    ASSERT_TRUE(sphere.GetShape()->getSphereGeometry(geometry));
    EXPECT_FLOAT_EQ(geometry.radius, 1.5f);
    sphere.SetCenter(Vector3f(0, 1, 0));
    // The ball is at x = 1, and the centre's y of 1 times the scale of -3 gives -3.
    EXPECT_EQ(sphere.GetWorldCenter(), Vector3f(1, -3, 0));
    EXPECT_FLOAT_EQ(sphere.GetShape()->getActor()->getGlobalPose().p.y, -3.0f);
    sphere.SetRadius(0.0f);
    ASSERT_TRUE(sphere.GetShape()->getSphereGeometry(geometry));
    // A radius of 0 would not be a valid sphere for the kit, so a small positive one takes its
    // place.
    EXPECT_FLOAT_EQ(geometry.radius, 1e-5f) << "never below 1e-5";
}

TEST_F(RoundColliderTest, CapsulesLieAlongTheirDirectionAndTakeAHeightFromThePhysicsModule)
{
    GameObject& pill = MakeObject("Pill", Vector3f(0, 0, 0));
    pill.GetTransformComponent()->SetLocalScale(Vector3f(2, 3, 1));
    CapsuleCollider& capsule = Add<CapsuleCollider>(pill);
    float radius = 0.0f, cylinder = 0.0f;
    // Along y the height takes the y scale and the radius the larger of the other two. The radius
    // is 0.5 x 2 = 1, and the cylinder is 2 x 3 = 6 less two caps of 1, which leaves 4.
    capsule.GetScaledDimensions(radius, cylinder);
    EXPECT_FLOAT_EQ(radius, 1.0f) << "0.5 x the larger of x's and z's scales";
    EXPECT_FLOAT_EQ(cylinder, 4.0f) << "2 x 3 less both caps";
    physx::PxCapsuleGeometry geometry;
    ASSERT_TRUE(capsule.GetShape()->getCapsuleGeometry(geometry));
    // The kit wants half the cylinder's length without the caps, so 4 becomes 2.
    EXPECT_FLOAT_EQ(geometry.halfHeight, 2.0f);
    // Along y: the kit's x axis turned onto y.
    const physx::PxTransform pose = capsule.GetShape()->getActor()->getGlobalPose();
    // The absolute value accepts either end pointing up, as a capsule is the same both ways.
    EXPECT_NEAR(std::fabs(pose.rotate(physx::PxVec3(1, 0, 0)).y), 1.0f, 1e-5f);

    // Set through the module interface and not on the collider, and the shape must follow just the
    // same.
    GetIPhysics()->SetCapsuleColliderHeight(capsule, 4.0f);
    EXPECT_FLOAT_EQ(capsule.GetHeight(), 4.0f);
    ASSERT_TRUE(capsule.GetShape()->getCapsuleGeometry(geometry));
    EXPECT_FLOAT_EQ(geometry.halfHeight, 5.0f) << "(4 x 3 - 2) / 2";
    EXPECT_FLOAT_EQ(geometry.radius, 1.0f);
    // Direction 2 lies along z. The kit's capsule runs along x, so a quarter turn about y brings
    // it there, and 0.70710677 is both the sine and the cosine of half that turn.
    EXPECT_EQ(CapsuleCollider::DirectionRotation(2), Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f));
}
} // namespace
