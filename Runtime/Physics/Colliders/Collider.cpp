/*
 * Ties a collider component to one kit shape, which sits either on the actor of the nearest usable
 * Rigidbody at or above the game object, or on a static actor the collider owns alone. The actor's
 * userData tells the two apart: it holds the body, or null for a static one. Derived classes
 * supply geometry through Create, which ends in CreateActorAndShape. Transform, layer and
 * message-mask changes then update the shape's pose or filter words, and a change of parent that
 * leads to another body rebuilds it. A null m_Shape means the collider is not in the simulation,
 * and most methods then just return.
 */
#include "Runtime/Physics/Colliders/Collider.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/Loading/Unloading/GarbageCollector.h"
#include "Runtime/Physics/Bodies/Rigidbody.h"
#include "Runtime/Physics/CollisionFiltering.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsKitSetup.h"
#include "Runtime/Physics/Vehicles/VehicleManager.h"

namespace
{

// Word 0's report bits for what the game objects want.
uint32_t ReportBitsFor(uint32_t wantedMask)
{
    // Stay is tested first, so an object that wants both kinds gets only the stay bits.
    if (wantedMask & kWantsCollisionStay)
        return kFilterReportsStay;
    if (wantedMask & kWantsCollisionEnterExit)
        return kFilterReportsEnterExit;
    return 0;
}

uint32_t WantedMaskOf(const Component* component)
{
    // A null component counts as wanting nothing; CreateShape relies on this for static actors,
    // which have no body.
    const GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->GetWantedMessageMask() : 0;
}

// Words 1 and 3 name the collider; the filter and the queries find it again through them.
void WriteColliderAddress(physx::PxFilterData& data, const Collider& collider)
{
    // The pointer is split into its low half in word1 and high half in word3, so the filter data
    // is valid only while the collider stays at this address.
    const uint64_t address = reinterpret_cast<uintptr_t>(&collider);
    data.word1 = static_cast<uint32_t>(address);
    data.word3 = static_cast<uint32_t>(address >> 32);
}

physx::PxMaterial* DefaultKitMaterial()
{
    physx::PxPhysics* sdk = GetPhysicsSDK();
    // Stays null when the kit is not up or has no material, and the callers check for that.
    physx::PxMaterial* material = nullptr;
    if (sdk != nullptr)
        sdk->getMaterials(&material, 1);
    return material;
}

bool IsKinematicActor(const physx::PxRigidActor& actor)
{
    const physx::PxRigidDynamic* dynamic = const_cast<physx::PxRigidActor&>(actor).isRigidDynamic();
    return dynamic != nullptr && (dynamic->getRigidBodyFlags() & physx::PxRigidBodyFlag::eKINEMATIC);
}

void HandleLayersChanged(Component* receiver, int, MessageData*) { static_cast<Collider*>(receiver)->LayersChanged(); }

void HandleForceRecreateCollider(Component* receiver, int, MessageData*)
{
    auto* collider = static_cast<Collider*>(receiver);
    // Create does not test these itself, so without the check a disabled or inactive collider
    // would get a shape.
    if (collider->IsActiveInHierarchy() && collider->GetEnabled())
        collider->Create(nullptr);
}

// Unloading's scan of a box collider: its game object and material.
void MarkBoxColliderReferences(Object& object, bool loadedFromFile, GarbageCollectorMarkingContext& context)
{
    const Collider& collider = static_cast<const Collider&>(object);
    MarkOwningGameObjectIfLoaded(collider, loadedFromFile, context);
    MarkObjectReachable(collider.GetMaterial().GetInstanceID(), context);
}

void HandleTransformChanged(Component* receiver, int, MessageData* data)
{
    // A message without data counts as an empty mask, for which nothing is recreated or rescaled.
    static_cast<Collider*>(receiver)->TransformChanged(data != nullptr ? data->GetInt() : 0);
}
} // namespace

Collider::Collider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Taken once at construction; a later change of the manager's default does not reach this
    // collider.
    m_ContactOffset = manager != nullptr ? manager->GetDefaultContactOffset() : 0.0f;
}

Collider::~Collider()
{
    if (m_Shape != nullptr)
        ReleaseShape();
}

void Collider::InitializeClass()
{
    RegisterClassMessageHandler(kClassID, kOnLayersChanged, &HandleLayersChanged, kMessageParameterNone);
    RegisterClassMessageHandler(kClassID, kForceRecreateCollider, &HandleForceRecreateCollider, kMessageParameterNone);
    RegisterClassMessageHandler(kClassID, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
}

template<class Kind>
void Collider::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    // The derived class decides whether the field is in the stream at all, so its answer has to be
    // the same when writing and when reading.
    if (SupportsMaterial())
        transfer.Transfer(m_Material, "m_Material", 0x800);
    if (SupportsIsTrigger())
        transfer.Transfer(m_IsTrigger, "m_IsTrigger", 0x800);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(Collider)

// ---- life cycle ----

void Collider::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Loading can also switch a collider off, so a shape left from before is dropped here.
    if (!IsActiveInHierarchy() || !m_Enabled)
    {
        Cleanup();
        return;
    }
    if (m_Shape != nullptr)
    {
        // Running the loaded values through the setters brings them onto a shape that already
        // exists; a shape made by CreateIfNeeded below picks them up on its own.
        SetMaterial(m_Material);
        SetIsTrigger(m_IsTrigger);
    }
    CreateIfNeeded();
    RefreshBodyMass();
}

void Collider::Deactivate(int deactivateMode)
{
    Cleanup();
    // The sets hold raw pointers, so this collider has to be taken out of each partner's set
    // before its own is cleared; otherwise they would keep a pointer to it after it is gone.
    for (Collider* other : m_IgnoredColliders)
    {
        auto& theirs = other->m_IgnoredColliders;
        // The sets are sorted by address, which is what lets the binary search find the entry.
        auto found = std::lower_bound(theirs.begin(), theirs.end(), this);
        if (found != theirs.end() && *found == this)
            theirs.erase(found);
    }
    m_IgnoredColliders.clear();
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->RemoveTriggerPairs(*this);
    Super::Deactivate(deactivateMode);
}

void Collider::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    // One of the two calls does nothing: enabling finds no shape to clean up, and disabling finds
    // m_Enabled false and creates none.
    Cleanup();
    CreateIfNeeded();
}

void Collider::Cleanup()
{
    if (m_Shape == nullptr)
        return;
    // Wheel contacts that refer to this collider are cleared while its shape still exists.
    ClearWheelContactsWithCollider(*this);
    ReleaseShape();
}

void Collider::ReleaseShape()
{
    physx::PxRigidActor* actor = m_Shape->getActor();
    physx::PxShape* shape = m_Shape;
    // The member is cleared before the kit calls, so the collider already counts as having no
    // shape while they run.
    m_Shape = nullptr;
    // A body's actor is shared with other colliders and loses just this shape. A static actor was
    // made for this collider alone and is released whole, its shape with it.
    if (actor->userData != nullptr)
        actor->detachShape(*shape);
    else
        actor->release();
}

void Collider::Recreate()
{
    // Only replaces a shape that is there; CreateIfNeeded is the counterpart that fills in a
    // missing one.
    if (m_Shape == nullptr)
        return;
    // Create is virtual, so the new shape gets the derived class's geometry and looks up its body
    // afresh.
    Cleanup();
    Create(nullptr);
}

void Collider::CreateIfNeeded()
{
    if (m_Shape == nullptr && IsActiveInHierarchy() && m_Enabled)
        Create(nullptr);
}

void Collider::RecreateIgnoringRigidbody(const Rigidbody* body)
{
    // Works with or without a present shape. The given body is passed over in the search, so the
    // collider lands on the next body up, or on a static actor when there is none.
    if (IsActiveInHierarchy() && m_Enabled)
        Create(body);
}

// ---- the shape ----

Rigidbody* Collider::FindAttachedRigidbody(const Rigidbody* ignoreBody) const
{
    const auto usable = [ignoreBody](GameObject& gameObject) -> Rigidbody* {
        auto* body = static_cast<Rigidbody*>(gameObject.FindComponentByExactClass(kClassRigidbody));
        // A body on an inactive object is passed over and the search goes on upwards.
        return body != nullptr && body != ignoreBody && gameObject.IsActive() ? body : nullptr;
    };
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    if (Rigidbody* body = usable(*gameObject))
        return body;
    // The nearest ancestor wins: with bodies on both the parent and the grandparent, the shape
    // joins the parent's.
    for (Transform* parent = gameObject->GetTransformComponent()->GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        if (Rigidbody* body = usable(parent->GetGameObject()))
            return body;
    }
    return nullptr;
}

void Collider::CreateActorAndShape(const physx::PxGeometry& geometry, const Rigidbody* ignoreBody)
{
    physx::PxPhysics* sdk = GetPhysicsSDK();
    physx::PxScene* scene = GetPhysicsScene();
    // Without the kit or a scene the collider quietly stays without a shape.
    if (sdk == nullptr || scene == nullptr)
        return;
    static const char* const kNoActor = "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";
    if (Rigidbody* body = FindAttachedRigidbody(ignoreBody))
    {
        // The body may not have its actor yet, so it is asked to create one before any shape can
        // be attached.
        if (!body->Create(true, ignoreBody) || body->GetActor() == nullptr)
        {
            ErrorStringObject(kNoActor, GetInstanceID());
            return;
        }
        physx::PxRigidDynamic& actor = *body->GetActor();
        const int mode = body->GetCollisionDetectionMode();
        // Modes 1 and 2 both need the kit's continuous detection on the actor; the shape's filter
        // bits, written in CreateShape, tell them apart.
        if (mode == 1 || mode == 2)
            actor.setRigidBodyFlag(physx::PxRigidBodyFlag::eENABLE_CCD, true);
        CreateShape(geometry, actor, mode, !body->GetDetectCollisions());
        if (m_Shape == nullptr)
            return;
        // Has to follow CreateShape, because the pose is set on the shape.
        ApplyLocalPose(*body);
        // Mass and inertia are recomputed from the shapes only when the body has no explicit
        // values. A trigger has no simulation flag and so does not lead to an update, and a
        // kinematic body is left out too.
        if (body->HasImplicitMassProperties() && (m_Shape->getFlags() & physx::PxShapeFlag::eSIMULATION_SHAPE) && !body->IsKinematic())
            physx::PxRigidBodyExt::setMassAndUpdateInertia(actor, body->GetMass());
        body->MarkVehicleDirty();
        return;
    }
    physx::PxRigidStatic* actor = sdk->createRigidStatic(physx::PxTransform());
    if (actor == nullptr)
    {
        ErrorStringObject(kNoActor, GetInstanceID());
        return;
    }
    // Null marks the actor as the collider's own; ReleaseShape and GetAttachedBody depend on it.
    actor->userData = nullptr;
    CreateShape(geometry, *actor, 0, false);
    if (m_Shape == nullptr)
    {
        // The actor is not in the scene yet and nothing else points to it, so it has to be
        // released here or it would leak.
        actor->release();
        return;
    }
    // The pose is set before the actor joins the scene, so it is never simulated or queried at the
    // origin.
    SetStaticActorPose();
    scene->addActor(*actor);
    // CreateShape has already written the report bits; this call also adds the trigger pairs for
    // an object that wants stay messages.
    WantedMessageMaskChanged(WantedMaskOf(this));
}

// On failure m_Shape stays null, which is how CreateActorAndShape notices. The actor's userData
// must be set before the call, as it is read here as the owning body or null.
void Collider::CreateShape(const physx::PxGeometry& geometry, physx::PxRigidActor& actor, int collisionDetectionMode, bool collisionsOff)
{
    physx::PxMaterial* material = DefaultKitMaterial(); // no class of this system is a PhysicMaterial
    if (material == nullptr)
        return;
    m_Shape = actor.createShape(geometry, *material,
                                physx::PxShapeFlag::eSIMULATION_SHAPE | physx::PxShapeFlag::eSCENE_QUERY_SHAPE | physx::PxShapeFlag::eVISUALIZATION);
    if (m_Shape == nullptr)
        return;
    m_Shape->userData = this;
    // Replaces the flags given at creation, since triggers and meshes on moving bodies must not be
    // simulated.
    ApplyShapeFlags();

    const Rigidbody* body = static_cast<const Rigidbody*>(actor.userData);
    physx::PxFilterData simulation;
    // Word 0 joins the layer with the report bits; wishes of the collider's object and of the
    // body's object both count, so either one is enough to get reports.
    simulation.word0 = (GetGameObject().GetLayer() & kFilterLayerMask) | ReportBitsFor(WantedMaskOf(this) | WantedMaskOf(body));
    WriteColliderAddress(simulation, *this);
    simulation.word2 = actor.isRigidStatic() != nullptr ? kFilterStaticActor : kFilterDynamicActor;
    // Mode 1 sets one continuous bit and mode 2 sets both, so a test for the first bit matches
    // either mode.
    if (collisionDetectionMode == 1)
        simulation.word2 |= kFilterContinuous;
    else if (collisionDetectionMode == 2)
        simulation.word2 |= kFilterContinuous | kFilterContinuousDynamic;
    physx::PxFilterData query = simulation;
    // Queries keep the layer and the collider's address but none of the bits about actor kind or
    // continuous detection.
    query.word2 = 0;
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
    m_Shape->setRestOffset(0.0f);
    m_Shape->setContactOffset(m_ContactOffset);
    // Reads the simulation data back and changes one bit, so it must come after that data has been
    // set.
    SetCollisionsOff(collisionsOff);
}

void Collider::ApplyShapeFlags()
{
    // Only the visualization bit is carried over; the others are decided anew, so a former trigger
    // loses its trigger flag.
    physx::PxShapeFlags flags = m_Shape->getFlags() & physx::PxShapeFlag::eVISUALIZATION;
    // The kit does not allow the trigger and simulation flags on the same shape, hence the two
    // separate branches.
    if (m_IsTrigger)
        flags |= physx::PxShapeFlag::eSCENE_QUERY_SHAPE | physx::PxShapeFlag::eTRIGGER_SHAPE;
    else
    {
        flags |= physx::PxShapeFlag::eSCENE_QUERY_SHAPE;
        // The kit does not simulate meshes and height fields on a body that moves by itself.
        const physx::PxGeometryType::Enum type = m_Shape->getGeometryType();
        const bool mesh = type == physx::PxGeometryType::eTRIANGLEMESH || type == physx::PxGeometryType::eHEIGHTFIELD;
        physx::PxRigidActor& actor = *m_Shape->getActor();
        if (!(mesh && actor.isRigidDynamic() != nullptr && !IsKinematicActor(actor)))
            flags |= physx::PxShapeFlag::eSIMULATION_SHAPE;
    }
    m_Shape->setFlags(flags);
}

void Collider::SetCollisionsOff(bool off)
{
    if (m_Shape == nullptr)
        return;
    physx::PxFilterData data = m_Shape->getSimulationFilterData();
    // Touches only its own bit, so the actor kind and continuous bits in word 2 survive switching
    // off and on.
    data.word2 = off ? (data.word2 | kFilterCollisionsOff) : (data.word2 & ~uint32_t(kFilterCollisionsOff));
    m_Shape->setSimulationFilterData(data);
}

Matrix4x4f Collider::GetGlobalPose() const
{
    const Transform& transform = *GetGameObject().GetTransformComponent();
    Matrix4x4f pose;
    pose.SetTR(transform.GetPosition(), transform.GetRotation());
    return pose;
}

bool Collider::ComputeLocalPose(const Rigidbody& body, physx::PxTransform& localPose)
{
    // The body's matrix leaves out scale because the geometry already includes it. With an
    // unrotated body at (10, 0, 0) and the collider at (12, 0, 0), the local position is (2, 0, 0)
    // whatever the body's scale.
    const Matrix4x4f bodyWorldToLocal = body.GetGameObject().GetTransformComponent()->GetWorldToLocalMatrixNoScale();
    Matrix4x4f local = bodyWorldToLocal;
    local *= GetGlobalPose();
    // A pose with NaN or infinity is not handed to the kit, so the shape keeps the last one it
    // had.
    if (!m_NonFinitePose.IsFinite(local, *this, "Collider"))
        return false;
    localPose = ToKitPose(local);
    return true;
}

void Collider::ApplyLocalPose(const Rigidbody& body)
{
    physx::PxTransform localPose;
    if (m_Shape == nullptr || !ComputeLocalPose(body, localPose))
        return;
    m_Shape->setLocalPose(localPose);
    // The kit does not wake an actor when a shape's local pose changes, so a sleeping body would
    // not react to the move.
    WakeUpKitActor(*m_Shape->getActor());
}

void Collider::SetStaticActorPose()
{
    if (m_Shape == nullptr || m_Shape->getActor()->isRigidStatic() == nullptr)
        return;
    const Matrix4x4f pose = GetGlobalPose();
    if (m_NonFinitePose.IsFinite(pose, *this, "Collider"))
        m_Shape->getActor()->setGlobalPose(ToKitPose(pose));
}

// ---- settings ----

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    if (!SupportsMaterial())
    {
        ErrorStringObject(std::string("Setting the Material property is not supported for Colliders of type ") + GetClassName() + ".", GetInstanceID());
        return;
    }
    m_Material = material;
    // No physic material resolves here: the shape keeps the kit's default one.
    if (m_Shape != nullptr)
    {
        physx::PxMaterial* kitMaterial = DefaultKitMaterial();
        if (kitMaterial != nullptr)
            m_Shape->setMaterials(&kitMaterial, 1);
    }
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    // A trigger is not a simulation shape, so the switch changes which shapes can count for the
    // body's mass; the flags are therefore set before the refresh.
    if (m_Shape != nullptr)
        ApplyShapeFlags();
    RefreshBodyMass();
}

Rigidbody* Collider::GetAttachedBody() const
{
    // Tells where the shape is now, not where it belongs: without a shape the result is null even
    // if a parent has a Rigidbody.
    return m_Shape != nullptr ? static_cast<Rigidbody*>(m_Shape->getActor()->userData) : nullptr;
}

void Collider::RefreshBodyMass()
{
    if (Rigidbody* body = GetAttachedBody())
        body->UpdateMassDistribution();
}

AABB Collider::GetBounds() const
{
    // Without a shape the bounds are a point at the object's position, not at the collider's
    // centre.
    if (m_Shape == nullptr)
        return AABB(GetGameObject().GetTransformComponent()->GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    const physx::PxBounds3 bounds = physx::PxShapeExt::getWorldBounds(*m_Shape, *m_Shape->getActor());
    // Turns corners into centre and half size: 1 to 5 on an axis becomes centre 3 and extent 2.
    return AABB(FromKit((bounds.minimum + bounds.maximum) * 0.5f), FromKit((bounds.maximum - bounds.minimum) * 0.5f));
}

std::string Collider::GetMessageDescription() const { return GetHierarchyPathMessage(const_cast<Collider*>(this)); }

// ---- ignore sets ----

bool Collider::IgnoresCollisionWith(const Collider& other) const
{
    return std::binary_search(m_IgnoredColliders.begin(), m_IgnoredColliders.end(), const_cast<Collider*>(&other));
}

void Collider::AddIgnoredCollider(Collider& other)
{
    // Inserting at the lower bound keeps the set sorted and free of duplicates. Only this side is
    // written, and Deactivate finds partners through its own set, so the other collider needs the
    // matching entry as well.
    auto found = std::lower_bound(m_IgnoredColliders.begin(), m_IgnoredColliders.end(), &other);
    if (found == m_IgnoredColliders.end() || *found != &other)
        m_IgnoredColliders.insert(found, &other);
}

// ---- messages ----

void Collider::WantedMessageMaskChanged(uint32_t newMask)
{
    // A body keeps the report bits of its own colliders.
    if (m_Shape == nullptr || m_Shape->getActor()->isRigidStatic() == nullptr)
        return;
    if (newMask & kWantsTriggerStay)
    {
        if (PhysicsManager* manager = GetPhysicsManagerPtr())
            manager->AddTriggerStayPairs(*this);
    }
    physx::PxFilterData data = m_Shape->getSimulationFilterData();
    // Keeps the layer and replaces the report bits, so wishes that have ended are removed too.
    data.word0 = (data.word0 & kFilterLayerMask) | ReportBitsFor(newMask);
    m_Shape->setSimulationFilterData(data);
}

void Collider::RefreshReportBits(uint32_t bodyWantedMask)
{
    if (m_Shape == nullptr)
        return;
    physx::PxFilterData data = m_Shape->getSimulationFilterData();
    // Joins the body's wishes with the collider's own, as CreateShape does; using just one would
    // lose reports the other object still wants.
    data.word0 = (data.word0 & kFilterLayerMask) | ReportBitsFor(bodyWantedMask | WantedMaskOf(this));
    m_Shape->setSimulationFilterData(data);
}

void Collider::LayersChanged()
{
    if (m_Shape == nullptr)
        return;
    const uint32_t layer = GetGameObject().GetLayer() & kFilterLayerMask;
    // Simulation and query data each hold their own copy of the layer, so both are rewritten; the
    // report bits in word 0 stay.
    for (const bool simulation : {false, true})
    {
        physx::PxFilterData data = simulation ? m_Shape->getSimulationFilterData() : m_Shape->getQueryFilterData();
        data.word0 = (data.word0 & ~uint32_t(kFilterLayerMask)) | layer;
        WriteColliderAddress(data, *this);
        if (simulation)
            m_Shape->setSimulationFilterData(data);
        else
            m_Shape->setQueryFilterData(data);
    }
}

void Collider::TransformChanged(int mask)
{
    if ((mask & kParentChanged) && m_Shape != nullptr)
    {
        // Compares the body the hierarchy now gives with the one the shape sits on. A static
        // collider moved under a Rigidbody finds a body where it had null, and is rebuilt on that
        // body's actor.
        if (FindAttachedRigidbody(nullptr) != GetAttachedBody())
            Recreate();
    }
}

void Collider::FollowTransform(int mask, bool refreshMass)
{
    if (m_Shape == nullptr)
        return;
    if (mask & kScaleChanged)
        ScaleChanged();
    // Tested again because ScaleChanged is virtual and an override may rebuild the shape and end
    // up without one.
    if (m_Shape == nullptr)
        return;
    Rigidbody* body = GetAttachedBody();
    if (body == nullptr)
    {
        SetStaticActorPose();
        return;
    }
    ApplyLocalPose(*body);
    // A collider on the body's own object moves along with it, so a plain move leaves the mass
    // distribution alone. One on a child object may have shifted against the body, which moves the
    // centre of mass, so it is refreshed each time.
    if (refreshMass || body->GetGameObjectPtr() != GetGameObjectPtr())
        body->UpdateMassDistribution();
}

void RegisterClassCallbacks_Collider()
{
    // The message handlers are entered under this class's ID through InitializeClass; the box and
    // capsule registrations pass no such function.
    RegisterClassCallbacks(Collider::kClassID, &RegisterObjectClass<Collider>, &Collider::InitializeClass, nullptr, nullptr);
}

CollectorScanShortcut GetBoxColliderScanShortcut() { return &MarkBoxColliderReferences; }
