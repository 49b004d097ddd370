/*
 * Drives the 2-D simulation and carries its results to Transforms and scripts. FixedUpdate steps
 * the world, writes awake bodies back to their Transforms and sends the contact messages last.
 * Update runs between steps and re-poses the bodies on the interpolation list from the poses the
 * write-back recorded. Both switch OnTransformChanged handling off while they write. The single
 * instance is created, installed as IPhysics2D and destroyed by the callbacks registered at the
 * end.
 */
#include "Runtime/Physics2D/Physics2DManager.h"
#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <iterator>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/StaticModuleCallbacks.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Physics2D/AngleAboutZ.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Contacts/CollisionListener2D.h"
#include "Runtime/Physics2D/Contacts/ContactMap2D.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"

namespace
{
Physics2DManager* gModule = nullptr;

// Does nothing; it fills the perModule entry in RegisterPhysics2DModule.
void PhysicsModule2DPerModule() {}
} // namespace

// Reads the instance IDs through the pointers, so both colliders of a stored pair must exist
// whenever the set hashes it.
size_t Physics2DManager::PairHash::operator()(const ColliderPair2D& pair) const
{
    return ContactMap2D::Hash(pair.first->GetInstanceID(), pair.second->GetInstanceID());
}

// The set is keyed by whole pairs, so finding one collider on either side takes a walk over all of
// them.
void Physics2DManager::ForgetIgnoredPairsOf(const Collider2D& collider)
{
    for (auto it = m_IgnoredPairs.begin(); it != m_IgnoredPairs.end();)
        it = it->first == &collider || it->second == &collider ? m_IgnoredPairs.erase(it) : std::next(it);
}

Physics2DManager::Physics2DManager()
{
    for (Rigidbody2DListNode& list : m_BodyLists)
        list.MakeEmptyHead();
    m_InterpolationList.MakeEmptyHead();
    m_StepCallbacks.MakeEmptyHead();
    // Collected once, so a collider class registered after this point is not covered by
    // SetTransformMessagesEnabled.
    CollectDerivedClassIDs(kClassCollider2D, m_ColliderClassIDs, true);
}

Physics2DManager::~Physics2DManager()
{
    // The nodes live in bodies and callbacks that may outlast the manager; unlinking keeps them
    // from pointing at destroyed list heads.
    for (Rigidbody2DListNode& list : m_BodyLists)
        UnlinkAllInList(list);
    UnlinkAllInList(m_InterpolationList);
    UnlinkAllInList(m_StepCallbacks);
}

void Physics2DManager::AddStepCallback(Physics2DStepCallback& callback)
{
    // Unlinking first lets a callback be added twice and still be linked once.
    callback.stepNode.Unlink();
    callback.stepNode.InsertBefore(m_StepCallbacks);
}

void Physics2DManager::SetTransformMessagesEnabled(bool enabled, bool includeBodies)
{
    // The flag is recorded even when there is no dispatch table to change.
    m_TransformMessagesEnabled = enabled;
    MessageDispatchTable* table = GetMessageDispatchTable();
    if (table == nullptr)
        return;
    for (int classID : m_ColliderClassIDs)
        table->SetMessageCallbackEnabled(kOnTransformChanged.messageIndex, classID, enabled);
    if (includeBodies)
        table->SetMessageCallbackEnabled(kOnTransformChanged.messageIndex, kClassRigidbody2D, enabled);
}

void Physics2DManager::FixedUpdate()
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    const float dt = GetTimeManager().GetFixedDeltaTime();
    // Callbacks run before the step, so what they do to their Box2D objects counts in this step.
    ForEachInList(m_StepCallbacks, [dt](Physics2DStepCallback& callback) {
        if (callback.HasBox2DObject())
            callback.OnFixedStep(dt);
    });
    // This has to come before the step's write-back, while the record's current pose is still the
    // one from the previous step.
    ForEachInList(m_InterpolationList, [](Rigidbody2D& body) {
        if (body.GetBody() != nullptr)
            body.AdvanceInterpolationPose();
    });
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    // Without settings the step uses 8 velocity and 3 position iterations.
    world->Step(dt, settings != nullptr ? settings->GetVelocityIterations() : 8, settings != nullptr ? settings->GetPositionIterations() : 3);

    // Colliders are not told about Transform changes that come from the simulation itself. Body
    // messages stay on here, unlike in Update.
    SetTransformMessagesEnabled(false, false);
    // A dirty list is emptied here and refilled by WriteBackBodies, which tests the same flag;
    // clearing the flag before that call would leave the list empty.
    if (m_InterpolationDirty)
        UnlinkAllInList(m_InterpolationList);
    WriteBackBodies();
    m_InterpolationDirty = false;
    SetTransformMessagesEnabled(true, false);
    if (CollisionListener2D* listener = GetCollisionListener2D())
    {
        // Messages go out after the write-back, so receivers see Transforms that match this step.
        // The scope covers the whole dispatch, during which script code can run.
        DisallowImmediateDestroyScope noImmediateDestroy;
        listener->DispatchMessages();
    }
}

// Goes through the lists by rising depth, so a parent is placed before its children. In the other
// order, moving the parent would carry along a child already set to its world pose.
void Physics2DManager::WriteBackBodies()
{
    for (Rigidbody2DListNode& list : m_BodyLists)
    {
        ForEachInList(list, [this](Rigidbody2D& body) {
            b2Body* simulated = body.GetBody();
            if (simulated == nullptr || !simulated->IsEnabled())
                return;
            body.ApplyPendingVelocity();
            body.ApplyPendingAngularVelocity();
            Interpolation2DRecord& record = body.GetInterpolationRecord();
            // Relinking comes before the awake test, so a sleeping body keeps its place on a
            // rebuilt list.
            if (m_InterpolationDirty && body.GetInterpolation() != kInterpolate2DNone)
                record.InsertBefore(m_InterpolationList);
            if (!simulated->IsAwake())
                return;
            b2Vec2 position = simulated->GetPosition();
            float angle = simulated->GetAngle();
            // A NaN or infinite pose must not reach the Transform, so the body is reset and its
            // pose read again.
            if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(angle))
            {
                body.ResetInvalidPose();
                position = simulated->GetPosition();
                angle = simulated->GetAngle();
            }
            Transform& transform = *body.GetGameObject().GetTransformComponent();
            // Box2D knows only x and y, so the depth is taken from the Transform.
            const Vector3f worldPosition(position.x, position.y, transform.GetPosition().z);
            const Quaternionf worldRotation = WithAngleAboutZ(transform.GetRotation(), angle);
            // Raised just around the Transform write, so code that runs during it can tell this
            // change from an outside one.
            record.writing = 1;
            transform.SetPositionAndRotation(worldPosition, worldRotation);
            // Both poses start equal. Update then changes only the last written one, so the
            // current pose remains the simulated one to interpolate from.
            record.currentPosition = record.lastWrittenPosition = worldPosition;
            record.currentRotation = record.lastWrittenRotation = worldRotation;
            record.writing = 0;
        });
    }
}

void Physics2DManager::Update()
{
    if (m_InterpolationList.IsEmptyHead())
        return;
    // Bodies are included here because these poses are for display and are not new simulation
    // input.
    SetTransformMessagesEnabled(false, true);
    const TimeManager& time = GetTimeManager();
    const float fixedStep = time.GetFixedDeltaTime();
    const float elapsed = static_cast<float>(time.GetCurTime() - time.GetFixedTime());
    // The share of a fixed step that has passed, held to 0 to 1. With a step of 0.02, an elapsed
    // time of 0.005 gives 0.25 and 0.03 gives 1; a step of zero gives 1, which is the current
    // pose.
    const float factor = std::max(fixedStep > 0.0f ? std::min(elapsed / fixedStep, 1.0f) : 1.0f, 0.0f);
    ForEachInList(m_InterpolationList, [&](Rigidbody2D& body) {
        b2Body* simulated = body.GetBody();
        Interpolation2DRecord& record = body.GetInterpolationRecord();
        // A body without a recorded previous pose, or one that sleeps, keeps the Transform it has.
        if (simulated == nullptr || body.GetInterpolation() == kInterpolate2DNone || !record.hasPrevious || !simulated->IsAwake())
            return;
        Vector3f position;
        Quaternionf rotation;
        if (body.GetInterpolation() == kInterpolate2D)
        {
            // Blends between the last two simulated poses, so the shown pose trails the simulation
            // by up to one step.
            position = record.previousPosition + (record.currentPosition - record.previousPosition) * factor;
            rotation = QuaternionSlerp(record.previousRotation, record.currentRotation, factor);
        }
        else
        {
            const b2Vec2 velocity = simulated->GetLinearVelocity();
            // Extrapolation goes on from the current pose by the unclamped elapsed time: a
            // velocity of 2 after 0.01 seconds puts the body 0.02 ahead.
            position = record.currentPosition + Vector3f(velocity.x, velocity.y, 0.0f) * elapsed;
            rotation = RotationAboutZ(simulated->GetAngularVelocity() * elapsed) * record.currentRotation;
        }
        Transform& transform = *body.GetGameObject().GetTransformComponent();
        // Depth comes from the live Transform, so a z set since the last step is kept.
        position.z = transform.GetPosition().z;
        record.writing = 1;
        transform.SetPositionAndRotation(position, rotation);
        record.lastWrittenPosition = position;
        record.lastWrittenRotation = rotation;
        record.writing = 0;
    });
    SetTransformMessagesEnabled(true, true);
}

// Returns null when the record, either scripting class or the new object is missing.
void* Physics2DManager::CreateScriptCollision2D(const void* contactRecord)
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    if (contactRecord == nullptr || classes.collision2D == nullptr || classes.contactPoint2D == nullptr)
        return nullptr;
    const CollisionEvent2D& event = *static_cast<const CollisionEvent2D*>(contactRecord);
    ScriptingObjectPtr managed = NewScriptingObject(classes.collision2D);
    if (managed == nullptr)
        return nullptr;
    // The flipped flag: A's receivers see B as the other party.
    const bool flipped = event.flipped != 0;
    Collider2D* own = flipped ? event.colliderA : event.colliderB;
    Collider2D* other = flipped ? event.colliderB : event.colliderA;
    Rigidbody2D* otherBody = flipped ? event.bodyB : event.bodyA;
    struct ManagedContactPoint2D
    {
        Vector2f point;
        Vector2f normal;
        ScriptingObjectPtr collider;
        ScriptingObjectPtr otherCollider;
    };
    // Elements are written straight into the managed array, so size and field order must match the
    // managed struct: two 8-byte vectors and two 8-byte references.
    static_assert(sizeof(ManagedContactPoint2D) == 32, "the managed ContactPoint2D is 32 bytes");
    // The event has room for two points, the most a Box2D manifold holds.
    const int count = std::clamp(event.contactCount, 0, 2);
    ScriptingArrayPtr contacts = NewScriptingArray(classes.contactPoint2D, int(sizeof(ManagedContactPoint2D)), count);
    for (int i = 0; i < count; ++i)
    {
        auto& point = *static_cast<ManagedContactPoint2D*>(GetScriptingArrayElementPtr(contacts, i, int(sizeof(ManagedContactPoint2D))));
        point.point = event.points[i];
        // The event stores one direction for both sides, so the flipped side gets it negated: (0,
        // 1) becomes (0, -1). The relative velocity below is treated the same way.
        point.normal = flipped ? -event.normal : event.normal;
        point.collider = GetOrCreateScriptingWrapper(other);
        point.otherCollider = GetOrCreateScriptingWrapper(own);
    }
    const Vector2f velocity = flipped ? -event.relativeVelocity : event.relativeVelocity;
    const bool enabled = event.enabled != 0;
    // Reference fields take the object itself, value fields a pointer to the value.
    SetScriptingFieldValueByName(managed, "m_Rigidbody", GetOrCreateScriptingWrapper(otherBody));
    SetScriptingFieldValueByName(managed, "m_Collider", GetOrCreateScriptingWrapper(other));
    SetScriptingFieldValueByName(managed, "m_Contacts", contacts);
    SetScriptingFieldValueByName(managed, "m_RelativeVelocity", &velocity);
    SetScriptingFieldValueByName(managed, "m_Enabled", &enabled);
    return managed;
}

// Leaves hit untouched on a miss. Hits arrive ordered by depth along the ray, so the first is the
// nearest.
bool Physics2DManager::Raycast(const Ray& ray, uint32_t layerMask, RaycastHit& hit, float distance)
{
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    if (Physics2DQueries::RaycastFrom3DRay(ray, layerMask, hits, distance) == 0)
        return false;
    const RaycastHit2D& nearest = hits[0];
    // A 2-D hit has no depth, so z is that of the collider's Transform.
    hit.point = Vector3f(nearest.point.x, nearest.point.y, nearest.collider->GetGameObject().GetTransformComponent()->GetPosition().z);
    hit.normal = Vector3f(0.0f, 0.0f, 0.0f);
    hit.distance = nearest.distance;
    hit.collider = nearest.collider;
    return true;
}

Object* Physics2DManager::GetHitGameObject(const RaycastHit& hit)
{
    // The cast is unchecked, so the hit must come from a 2-D raycast and not from a 3-D one.
    auto* collider = static_cast<Collider2D*>(hit.collider);
    if (collider == nullptr)
        return nullptr;
    // A collider attached to a body reports the body's object, which may be a parent of its own.
    if (Rigidbody2D* body = collider->GetAttachedRigidbody())
        return body->GetGameObjectPtr();
    return collider->GetGameObjectPtr();
}

Physics2DManager* GetPhysics2DManager() { return gModule; }

void InitializePhysics2DModule()
{
    // A repeated call keeps the existing instance and just installs it again.
    if (gModule == nullptr)
        gModule = new (AllocateForNew(sizeof(Physics2DManager), kMemPhysics2D, 16, __FILE__, __LINE__)) Physics2DManager();
    SetIPhysics2D(gModule);
}

void CleanupPhysics2DModule()
{
    // The slot is cleared only while it holds this module, so another installed implementation
    // stays. It happens before the delete, so the slot never points at a destroyed manager.
    if (GetIPhysics2D() == gModule)
        SetIPhysics2D(nullptr);
    ORLEN_DELETE(gModule, kMemPhysics2D);
    gModule = nullptr;
}

void RegisterPhysics2DModule()
{
    StaticModuleCallbacks& callbacks = GetStaticModuleCallbacks();
    callbacks.initialize.Register(&InitializePhysics2DModule);
    callbacks.perModule.Register(&PhysicsModule2DPerModule);
    callbacks.cleanup.Register(&CleanupPhysics2DModule);
}
