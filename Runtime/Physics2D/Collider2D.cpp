/*
 * Keeps a collider's Box2D fixtures in step with its game object by destroying and rebuilding
 * them. Loading, entering the manager lists and transform messages lead to Recreate, which gets
 * the body and the relative pose from ComputeBodyPose, caches the pose and the body's position,
 * and passes body and pose to the shape's CreateFixtures. TransformChanged compares against those
 * cached values to avoid needless rebuilds. Before fixtures go, their contacts are marked in the
 * collision listener, so a rebuild is not reported as a separation.
 */
#include "Runtime/Physics2D/Collider2D.h"
#include <box2d/box2d.h>
#include <cmath>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Physics2D/AngleAboutZ.h"
#include "Runtime/Physics2D/Box2DTuning.h"
#include "Runtime/Physics2D/Contacts/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// Compared with a squared distance: movement up to about 1e-5 units counts as none.
constexpr float kSamePositionSquared = 9.9999994e-11f;
constexpr float kSamePoseElement = 1e-5f;

// The rigid body of a game object that can carry fixtures.
Rigidbody2D* SimulatedBodyOf(GameObject& gameObject, const Rigidbody2D* excluded)
{
    auto* body = static_cast<Rigidbody2D*>(gameObject.FindComponentByExactClass(kClassRigidbody2D));
    // A component without a Box2D body is passed over like a missing one, so ComputeBodyPose goes
    // on to the parent.
    if (body == nullptr || body == excluded || !gameObject.IsActive() || body->GetBody() == nullptr)
        return nullptr;
    return body;
}

bool SamePose(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a[i] - b[i]) > kSamePoseElement)
            return false;
    return true;
}

// A component the contact handler class (248) would be; none is built, so none is.
Component* AsContactHandler2D(Object* object)
{
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), kClassContactHandler2D) ? static_cast<Component*>(object) : nullptr;
}

void HandleTransformChanged(Component* receiver, int, MessageData* data)
{
    static_cast<Collider2D*>(receiver)->TransformChanged(data != nullptr ? data->GetInt() : 0);
}

void HandleLayersChanged(Component* receiver, int, MessageData*) { static_cast<Collider2D*>(receiver)->RefilterFixtures(); }

void HandleDidAddComponent(Component* receiver, int, MessageData* data)
{
    if (Component* handler = AsContactHandler2D(data != nullptr ? reinterpret_cast<Object*>(data->payload) : nullptr))
        static_cast<Collider2D*>(receiver)->SetContactHandler(handler);
}

void HandleDidRemoveComponent(Component* receiver, int, MessageData* data)
{
    auto* collider = static_cast<Collider2D*>(receiver);
    if (AsContactHandler2D(data != nullptr ? reinterpret_cast<Object*>(data->payload) : nullptr) != nullptr && collider->GetContactHandler() != nullptr)
        collider->SetContactHandler(nullptr);
}
} // namespace

Collider2D::Collider2D(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_CachedBodyPosition(0.0f, 0.0f, 0.0f) {}

// Fixtures go first, because Box2D calls EndContact while destroying touching ones and the
// listener then reads this collider through their user data. After that the contact map and the
// ignored pairs drop their raw pointers to it.
Collider2D::~Collider2D()
{
    DestroyFixtures(false);
    if (CollisionListener2D* listener = GetCollisionListener2D())
        listener->ForgetCollider(*this);
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->ForgetIgnoredPairsOf(*this);
}

void Collider2D::InitializeClass()
{
    RegisterClassMessageHandler(kClassID, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
    RegisterClassMessageHandler(kClassID, kOnLayersChanged, &HandleLayersChanged, kMessageParameterNone);
    RegisterClassMessageHandler(kClassID, kOnDidAddComponent, &HandleDidAddComponent, kClassComponent);
    RegisterClassMessageHandler(kClassID, kOnDidRemoveComponent, &HandleDidRemoveComponent, kClassComponent);
}

void Collider2D::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    Recreate(true);
}

void Collider2D::EnterManagerLists() { Recreate(true); }

void Collider2D::LeaveManagerLists() { DestroyFixtures(false); }

void Collider2D::Recreate(bool create)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
    {
        DestroyFixtures(false);
        return;
    }
    // With true the contacts are marked Changed and can go on as stays once the new fixtures
    // touch; a disabled collider's contacts are marked None and end without an Exit message.
    DestroyFixtures(GetEnabled() && create);
    if (!GetEnabled() || GetPhysics2DWorld() == nullptr)
        return;
    b2Body* body = nullptr;
    Matrix4x4f pose;
    ComputeBodyPose(body, pose, nullptr);
    if (body == nullptr)
        return;
    // Stored after DestroyFixtures, which resets the cached pose to identity.
    m_CachedPose = pose;
    const Rigidbody2D* owner = reinterpret_cast<const Rigidbody2D*>(body->GetUserData().pointer);
    m_CachedBodyPosition = owner != nullptr ? owner->GetGameObject().GetTransformComponent()->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    CreateFixtures(*body, pose);
}

// The user data is how the contact filter and the listener get from a fixture back to its
// collider; the filter refuses a fixture without it. Setting it after the fixture was created is
// in time, since Box2D looks for new contacts at the next step.
void Collider2D::AddFixture(b2Fixture& fixture)
{
    fixture.GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    // The one pushed tuning value Box2D 2.4.1 takes at run time, per fixture.
    fixture.SetRestitutionThreshold(GetBox2DTuning().velocityThreshold);
    m_Fixtures.push_back(&fixture);
}

void Collider2D::DestroyFixtures(bool recreating)
{
    if (!m_Fixtures.empty())
    {
        // Must come before DestroyFixture, which ends touching contacts at once: EndContact leaves
        // pairs marked Changed or None without an Exit, while an unmarked pair could be turned
        // into one.
        if (CollisionListener2D* listener = GetCollisionListener2D())
            listener->MarkColliderContacts(*this, recreating ? kCollision2DChanged : kCollision2DNone);
        b2Body* body = m_Fixtures[0]->GetBody();
        b2Body* from = body->GetType() == b2_staticBody ? GetPhysics2DGroundBody() : body;
        for (b2Fixture* fixture : m_Fixtures)
            (from != nullptr ? from : body)->DestroyFixture(fixture);
        m_Fixtures.clear();
    }
    m_CachedPose.SetIdentity();
}

// The search starts at the collider's own object, so a body there wins over one on a parent. For
// an unrotated body at (10, 0) and a collider on a child at (12, 0), the pose has the translation
// (2, 0).
void Collider2D::ComputeBodyPose(b2Body*& body, Matrix4x4f& pose, const Rigidbody2D* excluded) const
{
    Transform& transform = *GetGameObject().GetTransformComponent();
    const Matrix4x4f world = transform.GetLocalToWorldMatrix();
    for (Transform* holder = &transform; holder != nullptr; holder = holder->GetParent())
    {
        if (Rigidbody2D* rigidbody = SimulatedBodyOf(holder->GetGameObject(), excluded))
        {
            body = rigidbody->GetBody();
            // The inverse of the body's 2-D frame (its position, its rotation about z) times the world matrix.
            pose.SetTRInverse(holder->GetPosition(), RotationAboutZ(AngleAboutZ(holder->GetRotation())));
            pose *= world;
            return;
        }
    }
    body = GetPhysics2DGroundBody();
    pose = world;
}

void Collider2D::TransformChanged(int mask)
{
    const Physics2DManager* manager = GetPhysics2DManager();
    // Moves made while the manager has transform messages switched off leave the fixtures as they
    // are.
    if (!IsAddedToManager() || (manager != nullptr && !manager->GetTransformMessagesEnabled()))
        return;
    if (mask & kParentChanged)
    {
        b2Body* now = nullptr;
        Matrix4x4f pose;
        ComputeBodyPose(now, pose, nullptr);
        // Reparenting can put another body above the collider, and fixtures cannot move between
        // bodies. Without fixtures GetBody is null, so finding a body here also rebuilds.
        if (now != GetBody())
        {
            Recreate(true);
            return;
        }
    }
    b2Body* body = nullptr;
    Matrix4x4f pose;
    ComputeBodyPose(body, pose, nullptr);
    const Rigidbody2D* owner = body != nullptr ? reinterpret_cast<const Rigidbody2D*>(body->GetUserData().pointer) : nullptr;
    const Vector3f bodyPosition = owner != nullptr ? owner->GetGameObject().GetTransformComponent()->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    // Both must match. If a body moves from (10, 0) to (11, 0) and carries its collider along, the
    // relative pose is the same, but the squared distance of 1 exceeds the limit and the fixtures
    // are rebuilt.
    if (SqrMagnitude(bodyPosition - m_CachedBodyPosition) <= kSamePositionSquared && SamePose(pose, m_CachedPose))
        return;
    if (mask & (kScaleChanged | kPositionChanged | kRotationChanged))
        Recreate(true);
}

bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    if (!IsActiveInHierarchy())
        return false;
    for (const b2Fixture* fixture : m_Fixtures)
        if (fixture->TestPoint(b2Vec2(point.x, point.y)))
            return true;
    return false;
}

// The fixtures are made on one body, so the first answers for the rest.
b2Body* Collider2D::GetBody() const { return m_Fixtures.empty() ? nullptr : m_Fixtures[0]->GetBody(); }

Rigidbody2D* Collider2D::GetAttachedRigidbody() const
{
    b2Body* body = GetBody();
    if (body == nullptr || body->GetType() == b2_staticBody)
        return nullptr;
    return reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);
}

// Refilter flags the existing contacts and makes Box2D look for new pairs, so a layer change can
// both end and start contacts at the next step.
void Collider2D::RefilterFixtures()
{
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
}

void RegisterClassCallbacks_Collider2D()
{
    RegisterClassCallbacks(Collider2D::kClassID, &RegisterObjectClass<Collider2D>, &Collider2D::InitializeClass, nullptr, nullptr);
}
