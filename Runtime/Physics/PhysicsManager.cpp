/*
 * Holds the project's physics settings, passes them to the PhysX scene and turns the scene's
 * callbacks into queued records. The constructor makes the manager the scene's event receiver, and
 * AwakeAfterLoad writes gravity, bounce threshold and default material to the kit. The contact,
 * trigger and joint-break callbacks fill m_Events, which the step empties later, so they send no
 * messages themselves. The player loop reaches the manager through small hook functions that look
 * it up at each call and do nothing without one. InitializeClass starts the kit and CleanupClass
 * stops it.
 */
#include "Runtime/Physics/PhysicsManager.h"
#include <utility>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsKitSetup.h"
#include "Runtime/Physics/Queries/PhysXRaycast.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"

namespace
{
constexpr float kDefaultFriction = 0.6f;

// The kit hands back the pointer without a type, so userData must have been stored as an Object
// pointer.
Object* UserObject(const void* userData) { return static_cast<Object*>(const_cast<void*>(userData)); }

// A scene whose objects are all gone is replaced by a fresh one with the current settings.
void PhysicsSceneUnloadCallback()
{
    physx::PxScene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr)
    {
        // These sets are keyed by shape pointers, which must not be matched after the shapes are
        // gone.
        manager->GetEventQueues().stayPairs.clear();
        manager->GetEventQueues().insidePairs.clear();
    }
    // Waits for a running step to end, so the actors are not counted or released in the middle of
    // it.
    scene->fetchResults(true);
    const physx::PxActorTypeSelectionFlags rigid = physx::PxActorTypeSelectionFlag::eRIGID_STATIC | physx::PxActorTypeSelectionFlag::eRIGID_DYNAMIC;
    if (scene->getNbActors(rigid) != 0)
        return;
    // The old scene is released in the next call and should not report to the manager on its way
    // out.
    scene->setSimulationEventCallback(nullptr);
    SetPhysicsScene(CreatePhysicsScene(manager != nullptr && manager->GetEnableAdaptiveForce()));
    if (manager != nullptr)
    {
        GetPhysicsScene()->setSimulationEventCallback(manager);
        // The new scene starts from built-in values; this writes the manager's gravity and bounce
        // threshold to it.
        manager->AwakeAfterLoad(0);
    }
}
} // namespace

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    m_Gravity = Vector3f(0.0f, -9.81f, 0.0f);
    m_BounceThreshold = 2.0f;
    m_SleepThreshold = 0.005f;
    m_DefaultContactOffset = 0.01f;
    m_SolverIterationCount = 6;
    m_QueriesHitTriggers = true;
    m_EnableAdaptiveForce = false;
    m_LayerCollisionMatrix.resize_initialized(kPhysicsLayerCount, 0xFFFFFFFFu);
    m_InterpolationList.MakeEmptyHead();
    for (RigidbodyListNode& list : m_WriteBackLists)
        list.MakeEmptyHead();
    m_PendingMessages.MakeEmptyHead();
    if (GetPhysicsSDK() != nullptr)
    {
        ApplyDefaultMaterial();
        GetPhysicsScene()->setSimulationEventCallback(this);
        CollectDerivedClassIDs(kClassCollider, m_ColliderClassIDs, false);
        m_RigidbodyClassRegistered = FindClassRecord(kClassRigidbody) != nullptr;
    }
}

PhysicsManager::~PhysicsManager() = default;

void PhysicsManager::Reset()
{
    Super::Reset();
    m_Gravity = Vector3f(0.0f, -9.81f, 0.0f);
    m_BounceThreshold = 2.0f;
    // The resize fills just the rows it adds, so the old ones are dropped first to get all 32 back
    // to the default.
    m_LayerCollisionMatrix.clear();
    m_LayerCollisionMatrix.resize_initialized(kPhysicsLayerCount, 0xFFFFFFFFu);
    m_SolverIterationCount = 6;
    if (GetPhysicsSDK() != nullptr)
    {
        m_Events.stayPairs.clear();
        m_Events.insidePairs.clear();
    }
}

void PhysicsManager::CleanupBeforeDestroy()
{
    m_Events.Clear();
    // The nodes belong to colliders and bodies that can outlive the manager; left linked, they
    // would point into freed list heads.
    UnlinkAllInList(m_InterpolationList);
    for (RigidbodyListNode& list : m_WriteBackLists)
        UnlinkAllInList(list);
    UnlinkAllInList(m_PendingMessages);
    // Another manager may have taken over as receiver, and its registration must stay.
    if (physx::PxScene* scene = GetPhysicsScene(); scene != nullptr && scene->getSimulationEventCallback() == this)
        scene->setSimulationEventCallback(nullptr);
    Super::CleanupBeforeDestroy();
}

void PhysicsManager::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    physx::PxScene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return;
    scene->setGravity(ToKit(m_Gravity));
    scene->setBounceThresholdVelocity(m_BounceThreshold);
    // The kit has one default material, so a manager outside the slot leaves it alone.
    if (GetPhysicsManagerPtr() == this)
        ApplyDefaultMaterial();
}

void PhysicsManager::ApplyDefaultMaterial()
{
    physx::PxPhysics* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return;
    // The first material the kit lists serves as the default. Repeated calls find it again instead
    // of creating another.
    physx::PxMaterial* kitDefault = nullptr;
    if (sdk->getMaterials(&kitDefault, 1) == 0)
        kitDefault = sdk->createMaterial(kDefaultFriction, kDefaultFriction, 0.0f);
    // No class of this system is a PhysicMaterial, so a stored default material never resolves and
    // the kit's default keeps the built-in friction.
    kitDefault->setDynamicFriction(kDefaultFriction);
    kitDefault->setStaticFriction(kDefaultFriction);
    kitDefault->setRestitution(0.0f);
}

void PhysicsManager::SetDefaultContactOffset(float offset)
{
    // Written as a negated test so that NaN, for which offset > 0 is false, is refused too. The
    // old offset stays.
    if (!(offset > 0.0f))
    {
        ErrorStringObject("The default contact offset must be greater than zero", GetInstanceID());
        return;
    }
    m_DefaultContactOffset = offset;
}

bool PhysicsManager::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    if (layerA < 0 || layerA >= kPhysicsLayerCount || layerB < 0 || layerB >= kPhysicsLayerCount)
    {
        ErrorString(Format("layer numbers must be between 0 and %d", kPhysicsLayerCount - 1));
        return false;
    }
    // With layers 8 and 9 the mask is 1 << 9 = 0x200; a row 8 of 0xFFFFFDFF has that bit clear, so
    // the answer is true.
    return (m_LayerCollisionMatrix[size_t(layerA)] & (1u << layerB)) == 0;
}

void PhysicsManager::SetIgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (layerA < 0 || layerA >= kPhysicsLayerCount || layerB < 0 || layerB >= kPhysicsLayerCount)
    {
        ErrorString(Format("layer numbers must be between 0 and %d", kPhysicsLayerCount - 1));
        return;
    }
    // Both rows: the matrix is symmetric.
    for (const auto& [row, bit] : {std::pair{layerA, layerB}, std::pair{layerB, layerA}})
    {
        // Ignoring layers 8 and 9 turns row 8 from 0xFFFFFFFF into 0xFFFFFDFF and row 9 into
        // 0xFFFFFEFF. With equal layers the second pass repeats the first without effect.
        uint32_t& word = m_LayerCollisionMatrix[size_t(row)];
        word = ignore ? (word & ~(1u << bit)) : (word | (1u << bit));
    }
}

// ---- the kit's simulation events, recorded for the step ----

void PhysicsManager::onConstraintBreak(physx::PxConstraintInfo* constraints, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t type = 0;
        // The kit passes constraints; the joint behind one is its external reference, and the
        // joint's userData leads to the owning object.
        const auto* joint = static_cast<const physx::PxJoint*>(constraints[i].constraint->getExternalReference(type));
        Object* owner = joint != nullptr ? UserObject(joint->userData) : nullptr;
        const int32_t instanceID = owner != nullptr ? owner->GetInstanceID() : 0;
        // The ID is queued rather than the pointer, as the object may be destroyed before the step
        // handles the queue.
        if (instanceID != 0 && PPtr<Object>(instanceID).Resolve() != nullptr)
            m_Events.brokenJoints.push_back(instanceID);
    }
}

void PhysicsManager::onWake(physx::PxActor**, uint32_t) {}

void PhysicsManager::onSleep(physx::PxActor**, uint32_t) {}

void PhysicsManager::onContact(const physx::PxContactPairHeader& header, const physx::PxContactPair* pairs, uint32_t count)
{
    // A removed actor must not be dereferenced, so the whole report is dropped; below, a removed
    // shape drops its pair alone.
    if (header.flags & (physx::PxContactPairHeaderFlag::eREMOVED_ACTOR_0 | physx::PxContactPairHeaderFlag::eREMOVED_ACTOR_1))
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const physx::PxContactPair& pair = pairs[i];
        if (pair.flags & (physx::PxContactPairFlag::eREMOVED_SHAPE_0 | physx::PxContactPairFlag::eREMOVED_SHAPE_1))
            continue;
        ContactEventRecord& record = m_Events.contacts.emplace_back();
        record.events = pair.events;
        NativeCollision& collision = record.collision;
        for (int side = 0; side < 2; ++side)
        {
            // Slot 0 is the object of the actor, slot 1 that of the shape; the contacts below take
            // their colliders from slot 1.
            collision.pairs[side][0] = UserObject(header.actors[side]->userData);
            collision.pairs[side][1] = UserObject(pair.shapes[side]->userData);
        }
        m_ContactPoints.resize_uninitialized(pair.contactCount);
        pair.extractContacts(m_ContactPoints.data(), pair.contactCount);
        Vector3f impulse(0.0f, 0.0f, 0.0f);
        for (const physx::PxContactPairPoint& point : m_ContactPoints)
        {
            NativeContact contact;
            contact.colliderA = collision.pairs[0][1];
            contact.colliderB = collision.pairs[1][1];
            contact.point = FromKit(point.position);
            contact.normal = FromKit(point.normal);
            collision.contacts.push_back(contact);
            // Point impulses hold values just when the pair carries this flag; without it the sum
            // stays zero.
            if (pair.flags & physx::PxContactPairFlag::eINTERNAL_HAS_IMPULSES)
                impulse += FromKit(point.impulse);
        }
        collision.contactCount = static_cast<int32_t>(collision.contacts.size());
        collision.impulse = impulse;
        // Velocity of side 0 minus that of side 1. With 2 and -1 along x the result is 3; a side
        // that is not a dynamic body adds nothing.
        physx::PxVec3 velocity(0.0f);
        for (int side = 0; side < 2; ++side)
            if (physx::PxRigidDynamic* body = header.actors[side]->isRigidDynamic())
                velocity += body->getLinearVelocity() * (side == 0 ? 1.0f : -1.0f);
        collision.relativeVelocity = FromKit(velocity);
    }
}

void PhysicsManager::onTrigger(physx::PxTriggerPair* pairs, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const physx::PxTriggerPair& pair = pairs[i];
        if (pair.flags & (physx::PxTriggerPairFlag::eREMOVED_SHAPE_TRIGGER | physx::PxTriggerPairFlag::eREMOVED_SHAPE_OTHER))
        {
            // The pointers serve as a key here and are not dereferenced. Dropping the pair keeps a
            // later shape at the same address from matching it.
            const TriggerPairKey key(pair.triggerShape, pair.otherShape);
            m_Events.stayPairs.erase(key);
            m_Events.insidePairs.erase(key);
            continue;
        }
        m_Events.triggers.push_back({static_cast<uint32_t>(pair.status), UserObject(pair.triggerShape->userData), UserObject(pair.otherShape->userData)});
    }
}

// ---- class set-up ----

namespace
{
void PhysicsFixedUpdateHook()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->FixedUpdate();
}

void PhysicsUpdateHook()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->Update();
}

// With time standing still nothing moves; the manager is only looked up.
void PhysicsZeroTimeScaleHook() { GetPhysicsManagerPtr(); }

void PhysicsFrameEndHook()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
    {
        manager->UpdateFrameTime();
        manager->FinishClothFrame();
    }
}

void PhysicsResetInterpolationHook()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ResetInterpolations();
}
} // namespace

void PhysicsManager::InitializeClass()
{
    RegisterFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    BringUpPhysicsKit();
    GetCallbackListRegistry().afterSceneObjectsUnloaded.Register(&PhysicsSceneUnloadCallback);
}

void PhysicsManager::CleanupClass()
{
    // Unhooked before the kit goes, so no unload can ask for a new scene during shutdown.
    GetCallbackListRegistry().afterSceneObjectsUnloaded.Unregister(&PhysicsSceneUnloadCallback);
    ShutDownPhysicsKit();
}

namespace
{
// Install, uninstall and check share this table, so they cannot disagree about which hooks belong
// to physics.
constexpr PlayerLoopHookEntry kPhysicsLoopHooks[] = {
    {kPhysicsFixedUpdateHook, &PhysicsFixedUpdateHook}, {kPhysicsUpdateHook, &PhysicsUpdateHook},
    {kPhysicsZeroTimeScaleHook, &PhysicsZeroTimeScaleHook}, {kPhysicsFrameEndHook, &PhysicsFrameEndHook},
    {kPhysicsResetInterpolationHook, &PhysicsResetInterpolationHook},
};
} // namespace

void InstallPhysicsLoopHooks() { SetPlayerLoopHooks(kPhysicsLoopHooks); }
void UninstallPhysicsLoopHooks() { ClearPlayerLoopHooks(kPhysicsLoopHooks); }
bool ArePhysicsLoopHooksInstalled() { return ArePlayerLoopHooksSet(kPhysicsLoopHooks); }

PhysicsManager* GetPhysicsManagerPtr() { return ObjectCast<PhysicsManager>(GetManagerFromSlot(kPhysicsManagerSlot)); }

// For callers that know the manager exists; the null case is left to GetPhysicsManagerPtr.
PhysicsManager& GetPhysicsManager() { return *GetPhysicsManagerPtr(); }

void RegisterClassCallbacks_PhysicsManager()
{
    RegisterClassCallbacks(PhysicsManager::kClassID, &RegisterObjectClass<PhysicsManager>, &PhysicsManager::InitializeClass, nullptr,
                           &PhysicsManager::CleanupClass);
}
