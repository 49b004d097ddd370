/*
 * Advances the physics scene by fixed steps and carries the results to transforms and scripts.
 * FixedUpdate stores the poses of interpolated bodies, runs the kit and waits for it, copies awake
 * bodies to their transforms, then turns the records in m_Events into trigger, contact and joint
 * messages. Between steps, Update shows bodies at blended or predicted poses built from what the
 * last step left, and ResetInterpolations puts the simulated poses back. Transform messages are
 * switched off around the write-backs and must be switched on again after them.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Physics/Bodies/JointOwner.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/KitCallbacks.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsKitSetup.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Vehicles/VehicleManager.h"

namespace
{
// The component that receives a collider's messages: its body, or itself.
Component& OwnerOf(Collider& collider)
{
    if (Rigidbody* body = collider.GetAttachedBody())
        return *body;
    return collider;
}

// classID tells the receiver what kind of object the payload is, so it has to match the argument.
// The message data lives on the stack and lasts for this one dispatch.
void SendToComponent(Component& receiver, const MessageDefinition& message, Object& argument, int classID)
{
    MessageData data = MessageData::FromObject(&argument, classID);
    receiver.DispatchMessage(message, &data);
}

// T's game object hears of O; O's owner of T; O's own game object too when O is a trigger under
// a body elsewhere; T's owner when it sits elsewhere.
void SendTriggerMessage(Collider& trigger, Collider& other, const MessageDefinition& message)
{
    SendToComponent(trigger, message, other, kClassCollider);
    Component& otherOwner = OwnerOf(other);
    SendToComponent(otherOwner, message, trigger, kClassCollider);
    // Take a plain collider on child A of body B that enters a trigger T without a body. T hears
    // of the collider and B hears of T, while A hears nothing, because its collider is no trigger.
    // The last send is skipped too, since T is its own owner.
    if (otherOwner.GetGameObjectPtr() != other.GetGameObjectPtr() && other.GetIsTrigger())
        SendToComponent(other, message, trigger, kClassCollider);
    // Looked up after the earlier messages, so a body that a script attached or removed in them is
    // taken into account.
    Component& triggerOwner = OwnerOf(trigger);
    if (triggerOwner.GetGameObjectPtr() != trigger.GetGameObjectPtr())
        SendToComponent(triggerOwner, message, other, kClassCollider);
}

// The cast is unchecked: callers may pass only colliders or null.
bool StillHasShape(const Object* object) { return object != nullptr && static_cast<const Collider*>(object)->GetShape() != nullptr; }
} // namespace

// ---- queued collider messages ----

void PhysicsManager::QueueColliderMessage(PendingColliderMessage& node)
{
    // Unlinking first lets a node that is already queued be queued again without appearing twice.
    // It goes in at the front, so the newest message is logged first.
    node.Unlink();
    node.InsertBefore(*m_PendingMessages.next);
}

void PhysicsManager::LogPendingColliderMessages()
{
    while (!m_PendingMessages.IsEmptyHead())
    {
        PendingColliderMessage& node = *m_PendingMessages.next;
        // The node leaves the list before it is reported. The loop takes the head's next node each
        // time, so this is also what makes it end.
        node.Unlink();
        ErrorStringObject(std::string(node.message) + " " + node.owner->GetMessageDescription(), node.owner->GetInstanceID());
    }
}

// ---- the fixed step ----

void PhysicsManager::SetTransformMessagesEnabled(bool enabled, bool includeBodies)
{
    MessageDispatchTable* table = GetMessageDispatchTable();
    // The flag is stored even when there is no dispatch table yet; only the table entries are
    // skipped.
    m_TransformMessagesEnabled = enabled;
    if (table == nullptr)
        return;
    for (int classID : m_ColliderClassIDs)
        table->SetMessageCallbackEnabled(kOnTransformChanged.messageIndex, classID, enabled);
    // Bodies have a switch of their own because FixedUpdate silences the colliders alone, while
    // Update silences both.
    if (includeBodies)
        table->SetMessageCallbackEnabled(kOnTransformChanged.messageIndex, kClassRigidbody, enabled);
}

void PhysicsManager::FixedUpdate()
{
    // Comes before the early return, so queued messages are logged even when there is no scene to
    // step.
    LogPendingColliderMessages();
    physx::PxScene* scene = GetPhysicsScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return;
    const float dt = GetTimeManager().GetFixedDeltaTime();

    ForEachInList(m_InterpolationList, [](InterpolationNode& node) {
        // Clearing skip lets Update move this body again after the coming step.
        node.skip = 0;
        physx::PxRigidDynamic* actor = node.body->GetActor();
        if (node.body->GetInterpolation() == kInterpolate && actor != nullptr)
        {
            // The pose has to be taken before simulate, which overwrites it. It becomes the start
            // of the blend in Update, with the pose after the step as its end.
            const physx::PxTransform pose = actor->getGlobalPose();
            node.previousPosition = FromKit(pose.p);
            node.previousRotation = FromKit(pose.q);
        }
    });
    UpdateVehicles(dt);

    CompletionTask& completion = GetSceneCompletionTask();
    completion.Prepare(*scene);
    scene->simulate(dt, &completion, nullptr, 0, true);
    // A kit task runs once its reference count reaches zero. The reference held here must
    // therefore be given up before the wait, or the wait would not end.
    completion.removeReference();
    completion.WaitUntilDone();
    // Poses and velocities of the new step can be read only after this call, which is also where
    // the kit delivers its event callbacks.
    scene->fetchResults(true);
    m_SimulatedTime += dt;

    // The transforms are about to receive poses that came from the kit, so the collider classes
    // must not react to them as if a script had moved the objects.
    SetTransformMessagesEnabled(false, false);
    WriteBackBodies();
    SetTransformMessagesEnabled(true, false);

    // Holds until the function returns. Message handlers then cannot destroy objects immediately
    // while the event loops still refer to them; ProcessJointBreaks lifts the ban briefly for its
    // own destruction.
    DisallowImmediateDestroyScope noImmediateDestroy;
    ProcessRecordedEvents();
}

void PhysicsManager::WriteBackBodies()
{
    for (RigidbodyListNode& list : m_WriteBackLists)
    {
        ForEachInList(list, [](Rigidbody& body) {
            physx::PxRigidDynamic* actor = body.GetActor();
            // A sleeping body has not moved, so its transform is left alone and no change is
            // signalled.
            if (actor == nullptr || actor->isSleeping())
                return;
            // Runs before the pose is read, so that whatever it changes on the actor reaches the
            // transform in this same step.
            if (body.GetConstraints() != 0)
                body.ApplyConstraints();
            if (body.IsWriteBackSuppressed())
                return;
            GameObject& gameObject = body.GetGameObject();
            const physx::PxTransform pose = actor->getGlobalPose();
            gameObject.GetTransformComponent()->SetPositionAndRotation(FromKit(pose.p), FromKit(pose.q));
            if (gameObject.HandlesMessage(kOnDidVelocityChange))
            {
                Vector3f velocity = FromKit(actor->getLinearVelocity());
                MessageData data;
                data.type = kMessageParameterVelocity;
                // The payload points to a local variable, so a receiver has to copy the velocity
                // if it wants it after the dispatch.
                data.payload = reinterpret_cast<intptr_t>(&velocity);
                gameObject.DispatchMessage(kOnDidVelocityChange, &data);
            }
        });
    }
}

// ---- events ----

void PhysicsManager::ProcessRecordedEvents()
{
    // Joint breaks come last because they destroy components at once, after the trigger and
    // contact records have been worked through.
    ProcessTriggerEvents();
    ProcessContactEvents();
    ProcessJointBreaks();
}

void PhysicsManager::ProcessTriggerEvents()
{
    // Enter and exit, in arrival order. A message may destroy colliders: each record is checked
    // again before use.
    for (size_t i = 0; i < m_Events.triggers.size(); ++i)
    {
        // A copy, so the record stays intact even if the array changes while messages are sent.
        const TriggerEventRecord record = m_Events.triggers[i];
        if (!StillHasShape(record.trigger) || !StillHasShape(record.other))
            continue;
        auto& trigger = *static_cast<Collider*>(record.trigger);
        auto& other = *static_cast<Collider*>(record.other);
        const TriggerPairKey key(trigger.GetShape(), other.GetShape());
        if (record.status == physx::PxPairFlag::eNOTIFY_TOUCH_LOST)
        {
            // A pair can be in both sets, because AddTriggerStayPairs copies entries without
            // removing them from insidePairs. Both are erased before the message goes out, so exit
            // handlers run with the pair already gone.
            m_Events.stayPairs.erase(key);
            m_Events.insidePairs.erase(key);
            SendTriggerMessage(trigger, other, kOnTriggerExit);
        }
        else if (record.status == physx::PxPairFlag::eNOTIFY_TOUCH_FOUND)
        {
            // One interested side is enough to put the pair among those that get stay messages.
            // The masks are read only at entry; for a wish that arises later, AddTriggerStayPairs
            // copies the pair over.
            const bool wantsStay = (OwnerOf(other).GetGameObject().GetWantedMessageMask() & kWantsTriggerStay) ||
                                   (OwnerOf(trigger).GetGameObject().GetWantedMessageMask() & kWantsTriggerStay);
            TriggerPairEntry entry;
            entry.trigger = &trigger;
            entry.other = &other;
            (wantsStay ? m_Events.stayPairs : m_Events.insidePairs)[key] = entry;
            SendTriggerMessage(trigger, other, kOnTriggerEnter);
        }
    }
    m_Events.triggers.clear();

    // Runs after the enter and exit records, so a pair that entered above can get its first stay
    // message in the same step.
    for (auto it = m_Events.stayPairs.begin(); it != m_Events.stayPairs.end();)
    {
        TriggerPairEntry& entry = it->second;
        entry.newEntry = false;
        auto* trigger = static_cast<Collider*>(entry.trigger);
        auto* other = static_cast<Collider*>(entry.other);
        // The key holds the shapes the pair was made with. A collider that has since been given
        // another shape no longer matches, and its entry is dropped without a message.
        const bool current = StillHasShape(trigger) && StillHasShape(other) && trigger->GetShape() == it->first.first &&
                             other->GetShape() == it->first.second;
        if (!current)
        {
            it = m_Events.stayPairs.erase(it);
            continue;
        }
        // The message may change the set: the next key is found again afterwards.
        const TriggerPairKey key = it->first;
        SendTriggerMessage(*trigger, *other, kOnTriggerStay);
        // Finds the first key greater than the one just handled, which works even if the message
        // erased that pair. A pair added with a greater key is still visited in this pass; one
        // with a smaller key waits for the next step.
        it = m_Events.stayPairs.upper_bound(key);
    }
}

void PhysicsManager::ProcessContactEvents()
{
    // The order of this table is the order of sending: a record that carries both the found and
    // the persists flag sends enter before stay.
    static const struct
    {
        uint32_t event;
        const MessageDefinition* message;
    } kContactMessages[] = {
        {physx::PxPairFlag::eNOTIFY_TOUCH_FOUND, &kOnCollisionEnter},
        {physx::PxPairFlag::eNOTIFY_TOUCH_LOST, &kOnCollisionExit},
        {physx::PxPairFlag::eNOTIFY_TOUCH_PERSISTS, &kOnCollisionStay},
    };
    // Messages may add records (a script moving bodies does not step the kit, but stays safe).
    for (size_t i = 0; i < m_Events.contacts.size(); ++i)
    {
        for (const auto& contact : kContactMessages)
        {
            if (!(m_Events.contacts[i].events & contact.event))
                continue;
            for (int side = 0; side < 2; ++side)
            {
                // Fetched by index again for each side, because the previous message may have made
                // the array grow and move.
                ContactEventRecord& record = m_Events.contacts[i];
                record.collision.side = side != 0;
                // The first entry of the side's pair receives the message, and the second stands
                // in when the first is null.
                Object* receiver = record.collision.pairs[side][0] != nullptr ? record.collision.pairs[side][0] : record.collision.pairs[side][1];
                auto* component = dynamic_cast<Component*>(receiver);
                if (component == nullptr || component->GetGameObjectPtr() == nullptr)
                    continue;
                MessageData data;
                data.type = kMessageParameterCollision;
                data.payload = reinterpret_cast<intptr_t>(&record);
                component->DispatchMessage(*contact.message, &data);
            }
        }
    }
    m_Events.contacts.clear();
}

void PhysicsManager::ProcessJointBreaks()
{
    for (size_t i = 0; i < m_Events.brokenJoints.size(); ++i)
    {
        const int32_t instanceID = m_Events.brokenJoints[i];
        // Records hold instance IDs instead of pointers, so a joint destroyed since the break
        // resolves to nothing and is passed over.
        Object* object = PPtr<Object>(instanceID).Resolve();
        auto* joint = dynamic_cast<PhysicsJointOwner*>(object);
        auto* component = dynamic_cast<Component*>(object);
        if (joint == nullptr || component == nullptr || component->GetGameObjectPtr() == nullptr)
            continue;
        // Joints on inactive objects get no message, but their component is still destroyed below.
        if (component->GetGameObject().IsActive())
        {
            physx::PxVec3 linear(0.0f), angular(0.0f);
            if (physx::PxJoint* kitJoint = joint->GetKitJoint())
                kitJoint->getConstraint()->getForce(linear, angular);
            // Only the linear part is reported. Without a kit joint both vectors stay zero and the
            // message carries 0.
            const float force = linear.magnitude();
            MessageData data;
            data.type = kMessageParameterFloat;
            static_assert(sizeof(float) <= sizeof(data.payload));
            // The bytes of the float are copied unchanged into the integer payload. A plain
            // conversion would turn 2.5 into 2.
            std::memcpy(&data.payload, &force, sizeof(force));
            component->GetGameObject().DispatchMessage(kOnJointBreak, &data);
        }
        // The message may have destroyed it already.
        object = PPtr<Object>(instanceID).Resolve();
        component = dynamic_cast<Component*>(object);
        if (component != nullptr && component->GetGameObjectPtr() != nullptr)
        {
            const bool disallowed = GetDisallowImmediateDestroy();
            // The step forbids immediate destruction while events are processed. The earlier value
            // is saved and put back, rather than assumed to be true.
            SetDisallowImmediateDestroy(false);
            DestroyObjectImmediate(component, true);
            SetDisallowImmediateDestroy(disallowed);
        }
    }
    m_Events.brokenJoints.clear();
}

// ---- trigger pairs of one collider ----

void PhysicsManager::AddTriggerStayPairs(const Collider& collider)
{
    for (const auto& [key, entry] : m_Events.insidePairs)
    {
        // insert leaves an entry that is already in stayPairs as it is. The pair also remains in
        // insidePairs, which is why an exit erases from both.
        if (entry.trigger == &collider || entry.other == &collider)
            m_Events.stayPairs.insert({key, entry});
    }
}

void PhysicsManager::RemoveTriggerPairs(const Collider& collider)
{
    for (auto it = m_Events.insidePairs.begin(); it != m_Events.insidePairs.end();)
    {
        if (it->second.trigger == &collider || it->second.other == &collider)
            it = m_Events.insidePairs.erase(it);
        else
            ++it;
    }
}

// ---- interpolation ----

void PhysicsManager::LinkInterpolationNode(InterpolationNode& node)
{
    // As with queued messages, unlinking first allows a node to be linked again without being in
    // the list twice.
    node.Unlink();
    node.InsertBefore(*m_InterpolationList.next);
}

void PhysicsManager::Update()
{
    if (!m_RigidbodyClassRegistered)
        return;
    // Bodies are silenced too, because the poses set here are for display between steps and must
    // not be taken as moves of the simulated body.
    SetTransformMessagesEnabled(false, true);
    const TimeManager& time = GetTimeManager();
    const float fixedStep = time.GetFixedDeltaTime();
    const float elapsed = static_cast<float>(time.GetCurTime() - time.GetFixedTime());
    // With a step of 0.02 and 0.005 elapsed, the factor is 0.25, a quarter of the way from the
    // stored pose to the current one. A step of zero gives 1, the current pose, and avoids the
    // division.
    const float factor = fixedStep > 0.0f ? std::clamp(elapsed / fixedStep, 0.0f, 1.0f) : 1.0f;
    ForEachInList(m_InterpolationList, [&](InterpolationNode& node) {
        physx::PxRigidDynamic* actor = node.body->GetActor();
        if (node.skip != 0 || actor == nullptr || actor->isSleeping())
            return;
        const physx::PxTransform pose = actor->getGlobalPose();
        Vector3f position;
        Quaternionf rotation;
        if (node.body->GetInterpolation() == kExtrapolate)
        {
            // Prediction uses the unclamped elapsed time: at 10 units per second and 0.005
            // seconds, the body is shown 0.05 ahead of its simulated position.
            position = FromKit(pose.p + actor->getLinearVelocity() * elapsed);
            const physx::PxVec3 w = actor->getAngularVelocity();
            const float speed = w.magnitude();
            physx::PxQuat turn;
            if (speed > 1e-5f)
            {
                // A quaternion stores the sine and cosine of half the angle. Turning at 2 radians
                // per second for 0.01 seconds is an angle of 0.02, so half is 0.01.
                const float half = elapsed * speed * 0.5f;
                const physx::PxVec3 axis = w / speed * std::sin(half);
                turn = physx::PxQuat(axis.x, axis.y, axis.z, std::cos(half));
                const float length = turn.magnitude();
                turn = length < 1e-5f ? physx::PxQuat() : physx::PxQuat(turn.x / length, turn.y / length, turn.z / length, turn.w / length);
            }
            // Angular velocity is in world space, so the extra turn is multiplied on the left,
            // after the body's own rotation.
            rotation = FromKit(turn * pose.q);
        }
        else if (node.body->GetInterpolation() == kInterpolate)
        {
            position = FromKit(pose.p) * factor + node.previousPosition * (1.0f - factor);
            rotation = QuaternionSlerp(node.previousRotation, FromKit(pose.q), factor);
        }
        else
            return;
        node.body->GetGameObject().GetTransformComponent()->SetPositionAndRotation(position, rotation);
    });
    SetTransformMessagesEnabled(true, true);
}

// Replaces the poses shown by Update with those of the actors. It uses the silent setter, so the
// message table is not switched around the loop.
void PhysicsManager::ResetInterpolations()
{
    ForEachInList(m_InterpolationList, [](InterpolationNode& node) {
        physx::PxRigidDynamic* actor = node.body->GetActor();
        if (actor == nullptr || actor->isSleeping())
            return;
        const physx::PxTransform pose = actor->getGlobalPose();
        node.body->GetGameObject().GetTransformComponent()->SetPositionAndRotationSilently(FromKit(pose.p), FromKit(pose.q));
    });
}

void PhysicsManager::UpdateFrameTime()
{
    const float delta = GetTimeManager().GetDeltaTime();
    // Zero stands for no sample yet, and the first delta is taken whole. After that each frame
    // weighs one hundredth: 0.02 followed by a frame of 0.03 gives 0.0201.
    m_SmoothedFrameTime = m_SmoothedFrameTime == 0.0f ? delta : 0.99f * m_SmoothedFrameTime + 0.01f * delta;
}
