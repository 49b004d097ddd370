/*
 * Runs a PhysX-style scene on top of a Bullet dynamics world. PxScene::simulate starts a task that
 * steps the world, collects events and then signals a mutex-guarded flag; PxScene::fetchResults
 * waits for that flag and hands the events to the callback on the caller's thread. The scene state
 * keeps one record per shape pair with its filter verdict and touch state, and the Bullet
 * callbacks, the event collection and shape removal all go through it. Actors may be added or
 * removed only between a fetch and the next simulate.
 */
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>
#include "Platform/PhysicsKit/KitAccess.h"
#include "Platform/PhysicsKit/KitBroadphase.h"
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/SceneState.h"

namespace physx
{
using namespace physicskit;

namespace
{
bool IsTrigger(const PxShape& shape) { return (shape.getFlags() & PxShapeFlag::eTRIGGER_SHAPE) != 0; }

// The user index says which type the user pointer was stored as. A void pointer has to be cast
// back to that same type, so the index must be tested before the pointer is used.
PxRigidActor* ActorOf(const btCollisionObject& object)
{
    if (object.getUserIndex() == kBodyObject)
        return static_cast<PxRigidDynamic*>(object.getUserPointer());
    return static_cast<PxShape*>(object.getUserPointer())->getActor();
}

// The one kit shape the object is, or null for a body of several parts (or none).
PxShape* SingleShapeOf(const btCollisionObject& object)
{
    if (object.getUserIndex() == kShapeObject)
        return static_cast<PxShape*>(object.getUserPointer());
    const PxRigidDynamic& body = *static_cast<const PxRigidDynamic*>(object.getUserPointer());
    // Null tells the caller to decide part by part: the near callback then lets the object pair
    // through, and ChildPairAllowed judges each pair of parts.
    return PxActorAccess::PartsAreCompound(body) || PxActorAccess::Parts(body).empty() ? nullptr : PxActorAccess::Parts(body)[0];
}

// The collision object a shape is in: its own, or its body's.
btCollisionObject* CollisionObjectOf(const PxShape& shape)
{
    // A shape of a dynamic actor can also have an object of its own beside the body, so this is
    // tried before the actor's body. The result is null for a shape without own object whose actor
    // is missing or not dynamic.
    if (btCollisionObject* own = PxShapeAccess::OwnObject(const_cast<PxShape&>(shape)))
        return own;
    PxRigidDynamic* dynamic = shape.getActor() != nullptr ? shape.getActor()->isRigidDynamic() : nullptr;
    return dynamic != nullptr ? PxActorAccess::Body(*dynamic) : nullptr;
}

bool IsStaticActorsObject(const void* clientObject)
{
    return ActorOf(*static_cast<const btCollisionObject*>(clientObject))->getType() == PxActorType::eRIGID_STATIC;
}

// A body without parts is still added to the world, but it has no shape to filter or report, so
// the overlap filter keeps it out of pairs.
bool HasNoParts(const btCollisionObject& object)
{
    return object.getUserIndex() == kBodyObject && PxActorAccess::Parts(*static_cast<const PxRigidDynamic*>(object.getUserPointer())).empty();
}

// Bullet asks about the parts of compound bodies one pair at a time.
bool ChildPairAllowed(const btCollisionShape* shape0, const btCollisionShape* shape1)
{
    PxShape* a = static_cast<PxShape*>(shape0->getUserPointer());
    PxShape* b = static_cast<PxShape*>(shape1->getUserPointer());
    // A part without a kit shape behind it has no filter data, so Bullet's own decision stands.
    if (a == nullptr || b == nullptr)
        return true;
    // Bullet's callback carries no scene, so it is reached through the shape's actor. Parts of an
    // actor that is in no scene do not collide.
    PxScene* scene = a->getActor()->getScene();
    return scene != nullptr && scene->state().Filter(*a, *b).passes();
}

const PxMaterial* MaterialOf(const btCollisionObjectWrapper* wrapper)
{
    // For a part of a compound body the wrapper holds the part's own shape, so the part's material
    // is found first. The object is asked when the wrapper's shape carries no kit shape, which
    // gives a material only for a body that is not a compound.
    const PxShape* shape = static_cast<const PxShape*>(wrapper->getCollisionShape()->getUserPointer());
    if (shape == nullptr)
        shape = SingleShapeOf(*wrapper->getCollisionObject());
    return shape != nullptr ? shape->getMaterial() : nullptr;
}

// With inputs 0.2 and 0.6 the modes give 0.2 for the minimum, 0.12 for the product, 0.6 for the
// maximum and 0.4 for the average, which is also the result for any value not listed.
float Combine(float a, float b, PxCombineMode::Enum mode)
{
    switch (mode)
    {
    case PxCombineMode::eMIN: return std::min(a, b);
    case PxCombineMode::eMULTIPLY: return a * b;
    case PxCombineMode::eMAX: return std::max(a, b);
    default: return 0.5f * (a + b);
    }
}

// Each new contact point takes the friction and restitution of the two shapes' materials.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int, const btCollisionObjectWrapper* wrapper1, int,
                      int)
{
    const PxMaterial* m0 = MaterialOf(wrapper0);
    const PxMaterial* m1 = MaterialOf(wrapper1);
    // Without both materials the point keeps the friction and restitution Bullet has already
    // computed for it.
    if (m0 == nullptr || m1 == nullptr)
        return false;
    // If the materials name different combine modes, the one with the larger enum value wins, so
    // the result does not depend on which shape comes first. Only dynamic friction is used, as a
    // Bullet point has a single sliding friction value.
    point.m_combinedFriction = Combine(m0->getDynamicFriction(), m1->getDynamicFriction(),
                                       std::max(m0->getFrictionCombineMode(), m1->getFrictionCombineMode()));
    point.m_combinedRestitution =
        Combine(m0->getRestitution(), m1->getRestitution(), std::max(m0->getRestitutionCombineMode(), m1->getRestitutionCombineMode()));
    return true;
}

// Builds the attribute word the filter shader gets for one side of a pair. The shape must be
// attached to an actor. The kinematic bit is added only for dynamic actors, the trigger bit for
// either kind.
PxFilterObjectAttributes AttributesOf(const PxShape& shape)
{
    PxFilterObjectAttributes attributes = PxFilterObjectFlag::eRIGID_STATIC;
    const PxRigidActor& actor = *shape.getActor();
    if (actor.getType() == PxActorType::eRIGID_DYNAMIC)
    {
        attributes = PxFilterObjectFlag::eRIGID_DYNAMIC;
        if (static_cast<const PxRigidDynamic&>(actor).getRigidBodyFlags() & PxRigidBodyFlag::eKINEMATIC)
            attributes |= PxFilterObjectFlag::eKINEMATIC;
    }
    if (IsTrigger(shape))
        attributes |= PxFilterObjectFlag::eTRIGGER;
    return attributes;
}

// A shape with neither flag, such as one kept just for queries, takes no part in pairs; Filter
// suppresses them without asking the shader.
bool TakesPart(const PxShape& shape) { return (shape.getFlags() & (PxShapeFlag::eSIMULATION_SHAPE | PxShapeFlag::eTRIGGER_SHAPE)) != 0; }

// The pair as a trigger report: the trigger shape is the record's first.
PxTriggerPair TriggerReportOf(const PairRecord& record, PxPairFlag::Enum status)
{
    PxTriggerPair pair;
    pair.triggerShape = record.shapes[0];
    pair.triggerActor = record.shapes[0]->getActor();
    pair.otherShape = record.shapes[1];
    pair.otherActor = record.shapes[1]->getActor();
    pair.status = status;
    return pair;
}

// Leaves the contact points and the pair flags to the caller. The pointer to the points is set as
// late as fetchResults, because the report is still moved and copied between buffers until then.
EventBuffers::ContactReport ContactReportOf(const PairRecord& record, PxPairFlags events)
{
    EventBuffers::ContactReport report;
    report.header.actors[0] = record.shapes[0]->getActor();
    report.header.actors[1] = record.shapes[1]->getActor();
    report.pair.shapes[0] = record.shapes[0];
    report.pair.shapes[1] = record.shapes[1];
    report.pair.events = events;
    return report;
}

bool IsSelected(const PxActor& actor, PxActorTypeSelectionFlags types)
{
    switch (actor.getType())
    {
    case PxActorType::eRIGID_STATIC: return (types & PxActorTypeSelectionFlag::eRIGID_STATIC) != 0;
    case PxActorType::eRIGID_DYNAMIC: return (types & PxActorTypeSelectionFlag::eRIGID_DYNAMIC) != 0;
    case PxActorType::eCLOTH: return (types & PxActorTypeSelectionFlag::eCLOTH) != 0;
    }
    return false;
}

// With an overlap filter callback installed, Bullet asks that callback instead of comparing these
// groups and masks, so KitOverlapFilter is what keeps static objects apart.
void AddObject(btDiscreteDynamicsWorld& world, btCollisionObject* object, bool isStatic)
{
    world.addCollisionObject(object, isStatic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Static objects are not moved by the step: their bounds change only when their pose does.
    if (isStatic)
        object->setActivationState(ISLAND_SLEEPING);
}
} // namespace

void EventBuffers::clear()
{
    contacts.clear();
    triggers.clear();
    brokenConstraints.clear();
    woken.clear();
    slept.clear();
}

// ---- the Bullet world ----

bool KitOverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    // Asked every step about every overlapping pair: only the cheap tests here; the filter's
    // verdict is taken once per pair, when the dispatcher first meets it.
    ++pairsAsked;
    // Every proxy in this world must belong to an object whose user index and user pointer are set
    // as ActorOf expects; both are read here without a check.
    const btCollisionObject& o0 = *static_cast<btCollisionObject*>(proxy0->m_clientObject);
    const btCollisionObject& o1 = *static_cast<btCollisionObject*>(proxy1->m_clientObject);
    const PxRigidActor* a0 = ActorOf(o0);
    const PxRigidActor* a1 = ActorOf(o1);
    // Two static actors never meet: nothing moves them into each other, and neither contacts nor
    // trigger reports are made for such a pair. Keeping their pairs would make every static
    // collider added, reshaped or removed walk a pair cache that grows with the static scene.
    if (a0->getType() == PxActorType::eRIGID_STATIC && a1->getType() == PxActorType::eRIGID_STATIC)
        return false;
    // A body and the separate objects of its own shapes share one actor and would overlap all the
    // time, hence the test that the actors differ.
    return a0 != a1 && !HasNoParts(o0) && !HasNoParts(o1);
}

void KitDispatcher::FilteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    // The pair's spare word keeps the verdict: 0 not asked yet, 1 kept, 2 refused. A pair whose
    // shape is filtered anew leaves the pair cache and comes back unasked.
    if (pair.m_internalTmpValue == 0)
    {
        const btCollisionObject& o0 = *static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const btCollisionObject& o1 = *static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        // A null shape means a compound body. The pair is then kept as a whole, and the verdict
        // for each pair of parts comes from ChildPairAllowed.
        PxShape* s0 = SingleShapeOf(o0);
        PxShape* s1 = SingleShapeOf(o1);
        const bool kept = s0 == nullptr || s1 == nullptr || static_cast<KitDispatcher&>(dispatcher).m_scene.Filter(*s0, *s1).passes();
        pair.m_internalTmpValue = kept ? 1 : 2;
    }
    // A refused pair gets no collision algorithm and so no manifold: it can neither push anything
    // nor show up in CollectEvents.
    if (pair.m_internalTmpValue == 1)
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Decides whether existing contacts are also solved. This lets a pair be detected and reported
// while its shapes pass through each other, when its flags lack eSOLVE_CONTACT.
bool KitDispatcher::needsResponse(const btCollisionObject* body0, const btCollisionObject* body1)
{
    if (!btCollisionDispatcher::needsResponse(body0, body1))
        return false;
    // The counter holds the passing, non-trigger pairs that ask for no solving. While it is zero
    // Bullet's answer is enough, which saves a map lookup for each manifold.
    if (m_scene.unsolvedPairs == 0)
        return true;
    PxShape* s0 = SingleShapeOf(*body0);
    PxShape* s1 = SingleShapeOf(*body1);
    if (s0 == nullptr || s1 == nullptr)
        return true;
    const PairRecord& record = m_scene.Filter(*s0, *s1);
    return record.passes() && !record.trigger && (record.pairFlags & PxPairFlag::eSOLVE_CONTACT);
}

PxSceneState::PxSceneState(PxScene& owner_, const PxSceneDesc& desc_)
    : owner(owner_), desc(desc_), taskManager(desc_.cpuDispatcher), simulationTask(*this)
{
    // The dispatcher takes the configuration, and the world takes all four parts as raw pointers
    // it does not own. They must be built in this order and outlive the world.
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<KitDispatcher>(configuration.get(), *this);
    dispatcher->setNearCallback(&KitDispatcher::FilteredNearCallback);
    broadphase = std::make_unique<KitBroadphase>(&IsStaticActorsObject);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
    overlapFilter.scene = this;
    world->getPairCache()->setOverlapFilterCallback(&overlapFilter);
    // Bullet then refreshes the bounds of active objects only. Static objects are put to sleep
    // when added, so a change of their pose has to go through UpdateActorBounds.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBullet(desc.gravity));
    world->getSolverInfo().m_restitutionVelocityThreshold = desc.bounceThresholdVelocity;
    // This is a global of Bullet: creating a scene sets the time before sleep for every Bullet
    // world in the process.
    gDeactivationTime = desc.wakeCounterResetValue;
    // A body of mass 0 is static for Bullet. It gets an empty shape and is not added to the world
    // here, so it has no broadphase proxy and collides with nothing.
    worldBodyShape = std::make_unique<btEmptyShape>();
    worldBody = std::make_unique<btRigidBody>(0.0f, nullptr, worldBodyShape.get());
    // These three callbacks are Bullet globals without a user pointer, which is why the functions
    // find scene and materials from the shapes they are given. Bullet calls the contact callback
    // only for objects that carry its custom material callback flag.
    gCompoundChildShapePairCallback = ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = ChildPairAllowed;
    gContactAddedCallback = CombineMaterials;
}

PxSceneState::~PxSceneState()
{
    // The constraints must leave while the world still exists; the world is destroyed with the
    // members, after this body has run.
    for (PxJoint* joint : joints)
        RemoveJoint(*joint);
}

// May be called twice for one joint, since m_inWorld guards the removal. The joint stays in the
// joints list, so callers can walk that list while calling this.
void PxSceneState::RemoveJoint(PxJoint& joint)
{
    if (joint.m_inWorld)
        world->removeConstraint(joint.m_bulletConstraint);
    joint.m_inWorld = false;
}

// Returns the record of a pair, creating and filtering it on first use and reusing the verdict
// while filterValid holds. The map does not move its nodes, so the reference survives later
// insertions and ends only when the record is erased.
PairRecord& PxSceneState::Filter(PxShape& shape0, PxShape& shape1)
{
    // Ordering by address gives one key for both argument orders: Filter(a, b) and Filter(b, a)
    // reach the same record. The order in the key says nothing about which shape is the trigger;
    // record.shapes keeps that.
    const PairKey key = &shape0 < &shape1 ? PairKey{&shape0, &shape1} : PairKey{&shape1, &shape0};
    const auto [entry, inserted] = pairs.try_emplace(key);
    if (inserted)
    {
        pairsOfShape[key.a].push_back(key);
        pairsOfShape[key.b].push_back(key);
    }
    PairRecord& record = entry->second;
    // Stamping the step keeps the record from being pruned in CollectEvents, even when the cached
    // verdict is returned.
    record.lastUsedStep = step;
    if (record.filterValid)
        return record;
    record.filterValid = true;
    // Takes the old verdict out of the counters before anything it was counted by changes. A new
    // record has no shapes yet, so CountVerdict ignores it here.
    CountVerdict(record, -1);
    if (record.shapes[0] == nullptr)
    {
        record.shapes[0] = &shape0;
        record.shapes[1] = &shape1;
    }
    // The trigger goes first, as TriggerReportOf relies on it. This runs on each new filtering,
    // because the shapes' trigger flags may have changed since the last one.
    if (IsTrigger(*record.shapes[1]) && !IsTrigger(*record.shapes[0]))
        std::swap(record.shapes[0], record.shapes[1]);
    PxShape& a = *record.shapes[0];
    PxShape& b = *record.shapes[1];
    record.trigger = IsTrigger(a) || IsTrigger(b);
    const bool bothStatic = a.getActor()->getType() == PxActorType::eRIGID_STATIC && b.getActor()->getType() == PxActorType::eRIGID_STATIC;
    // These pairs are settled without the shader: a shape that takes no part, two triggers, two
    // shapes of one actor, or two static actors. Clearing the pair flags also takes the pair out
    // of the reporting count.
    if (!TakesPart(a) || !TakesPart(b) || (IsTrigger(a) && IsTrigger(b)) || a.getActor() == b.getActor() || bothStatic)
    {
        record.filterResult = PxFilterFlag::eSUPPRESS;
        record.pairFlags = 0;
        CountVerdict(record, +1);
        return record;
    }
    // The shader writes the wanted pair flags through this variable. It sees the shapes in record
    // order, so a trigger is its first argument.
    PxPairFlags flags = 0;
    if (desc.filterShader != nullptr)
        record.filterResult = desc.filterShader(AttributesOf(a), a.getSimulationFilterData(), AttributesOf(b), b.getSimulationFilterData(), flags,
                                                desc.filterShaderData, desc.filterShaderDataSize);
    else
    {
        // Without a shader every remaining pair passes: triggers report found and lost touches,
        // and other pairs are solved and report nothing.
        record.filterResult = 0;
        flags = record.trigger ? PxPairFlags(PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_LOST)
                               : PxPairFlags(PxPairFlag::eSOLVE_CONTACT | PxPairFlag::eDETECT_DISCRETE_CONTACT);
    }
    record.pairFlags = flags;
    CountVerdict(record, +1);
    return record;
}

// Keeps the two counters that let CollectEvents and needsResponse return early. Each change of a
// verdict must be bracketed by a call with -1 before and +1 after; a change made without them
// would leave the counters off for the rest of the scene's life.
void PxSceneState::CountVerdict(const PairRecord& record, int delta)
{
    if (record.shapes[0] == nullptr)
        return;
    constexpr PxPairFlags kReports =
        PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_PERSISTS | PxPairFlag::eNOTIFY_TOUCH_LOST | PxPairFlag::eNOTIFY_CONTACT_POINTS;
    if (record.pairFlags & kReports)
        reportingPairs += delta;
    if (record.passes() && !record.trigger && !(record.pairFlags & PxPairFlag::eSOLVE_CONTACT))
        unsolvedPairs += delta;
}

// Moves the iterator on to the next record, so a loop may go on with it. A pair whose bounds
// overlap without contact, filtered at step 10, is kept at step 11 (10 + 1 < 11 is false) and
// erased at step 12. Resetting Bullet's verdict then makes the near callback filter it again at
// step 13.
void PxSceneState::ErasePair(std::unordered_map<PairKey, PairRecord, PairKeyHash>::iterator& it)
{
    CountVerdict(it->second, -1);
    // Bullet's pair of the two objects, if it stays, asks again: the record comes back with it.
    btCollisionObject* a = CollisionObjectOf(*it->first.a);
    btCollisionObject* b = CollisionObjectOf(*it->first.b);
    if (a != nullptr && b != nullptr && a->getBroadphaseHandle() != nullptr && b->getBroadphaseHandle() != nullptr)
        if (btBroadphasePair* cached = world->getPairCache()->findPair(a->getBroadphaseHandle(), b->getBroadphaseHandle()))
            cached->m_internalTmpValue = 0;
    // The key sits in the list of both shapes and must leave both. The order within a list carries
    // no meaning, so the last key fills the gap instead of shifting the rest.
    for (const PxShape* shape : {it->first.a, it->first.b})
    {
        const auto found = pairsOfShape.find(shape);
        if (found == pairsOfShape.end())
            continue;
        std::vector<PairKey>& keys = found->second;
        const auto at = std::find(keys.begin(), keys.end(), it->first);
        if (at != keys.end())
        {
            *at = keys.back();
            keys.pop_back();
        }
        if (keys.empty())
            pairsOfShape.erase(found);
    }
    // This comes last because the loop above still reads the key inside the node.
    it = pairs.erase(it);
}

// Returns a copy on purpose: callers erase pairs while they walk it, which changes the stored
// list.
std::vector<PairKey> PxSceneState::PairsOf(const PxShape& shape) const
{
    const auto found = pairsOfShape.find(&shape);
    return found != pairsOfShape.end() ? found->second : std::vector<PairKey>();
}

// Drops all records without any lost-touch report. Unlike ErasePair it leaves the verdicts in
// Bullet's pair cache as they are.
void PxSceneState::ClearPairs()
{
    pairs.clear();
    pairsOfShape.clear();
    reportingPairs = unsolvedPairs = 0;
}

PxShape* PxSceneState::ShapeOf(const btCollisionObject& object, int childIndex)
{
    if (object.getUserIndex() == kShapeObject)
        return static_cast<PxShape*>(object.getUserPointer());
    const PxRigidDynamic& body = *static_cast<const PxRigidDynamic*>(object.getUserPointer());
    const std::vector<PxShape*>& parts = PxActorAccess::Parts(body);
    if (parts.empty())
        return nullptr;
    if (!PxActorAccess::PartsAreCompound(body))
        return parts[0];
    // The index is the child number Bullet stored in the contact point, so the parts must be in
    // the order of the compound's children. With three parts, index 2 gives the last one, while -1
    // and 3 give null.
    return childIndex >= 0 && size_t(childIndex) < parts.size() ? parts[size_t(childIndex)] : nullptr;
}

// Bullet has one iteration count for the whole world, so the most demanding body sets it for all,
// with 4 as the floor. Bodies asking for 4, 8 and 6 make every island run 8.
void PxSceneState::UpdateSolverIterations()
{
    uint32_t iterations = 4;
    for (PxRigidDynamic* body : dynamics)
        iterations = std::max(iterations, PxActorAccess::PositionIterations(*body));
    world->getSolverInfo().m_numIterations = static_cast<int>(iterations);
}

void SimulationTask::run() { m_scene.Step(); }

void SimulationTask::release()
{
    PxLightCpuTask::release();
    // Signalled under the lock: once the fetch has the lock, this thread is done with the scene.
    std::lock_guard<std::mutex> lock(m_scene.doneMutex);
    m_scene.done = true;
    m_scene.doneSignal.notify_all();
}

void PxSceneState::Step()
{
    // Raised before the world steps, so that records used by the callbacks during this step carry
    // its number.
    ++step;
    // A target is a pose of the actor, while Bullet places a body by its centre of mass. A target
    // at (0, 1, 0) without rotation and a centre of mass at (0, 0.5, 0) in the actor put the body
    // at (0, 1.5, 0).
    for (PxRigidDynamic* body : dynamics)
        if (PxActorAccess::HasKinematicTarget(*body))
            PxActorAccess::Body(*body)->setWorldTransform(
                ToBullet(PxActorAccess::KinematicTarget(*body).transform(body->getCMassLocalPose())));
    // Bullet breaks a joint by impulse, so the force limit is multiplied by the step time: a limit
    // of 600 becomes 12 for a step of 0.02 s. The cap at a quarter of the largest float keeps the
    // product finite for steps up to about four seconds.
    for (PxJoint* joint : joints)
        if (joint->m_inWorld)
            joint->m_bulletConstraint->setBreakingImpulseThreshold(std::min(joint->m_breakForce, 3.4028235e38f / 4.0f) * elapsedTime);
    // Zero substeps selects Bullet's variable step: the whole elapsed time is simulated at once,
    // and no remainder is carried into the next call.
    world->stepSimulation(elapsedTime, 0, elapsedTime);
    for (PxRigidDynamic* body : dynamics)
    {
        PxActorAccess::SyncOwnObjects(*body);
        // A target holds for a single step. Without a new one the body keeps the pose it has
        // reached.
        PxActorAccess::HasKinematicTarget(*body) = false;
        if (body->getActorFlags() & PxActorFlag::eSEND_SLEEP_NOTIFIES)
        {
            const bool sleeping = body->isSleeping();
            // Only a change against the last recorded state is an event. That state is followed
            // only while the actor asks for sleep notices.
            if (sleeping != PxActorAccess::WasSleeping(*body))
                (sleeping ? stepEvents.slept : stepEvents.woken).push_back(body);
            PxActorAccess::WasSleeping(*body) = sleeping;
        }
    }
    // Bullet disables a constraint whose impulse passes the threshold. The m_broken mark makes
    // this a single report, since the disabled constraint stays in the world and would be found
    // again each step.
    for (PxJoint* joint : joints)
        if (joint->m_inWorld && !joint->m_constraint.m_broken && !joint->m_bulletConstraint->isEnabled())
        {
            joint->m_constraint.m_broken = true;
            stepEvents.brokenConstraints.push_back({&joint->m_constraint, joint, PxJointConcreteType::eFIXED});
        }
    CollectEvents();
    const PxVec3 gravity = FromBullet(world->getGravity());
    // Cloths are not in the Bullet world and are advanced here, after the bodies have reached
    // their new poses.
    for (PxCloth* cloth : cloths)
        cloth->simulate(elapsedTime, gravity);
    // Bullet refreshed the bounds before it moved the bodies, so after the step they lag behind
    // the poses.
    aabbsStale = true;
}

// Works in three passes: it resets the marks of all records, marks the pairs that have a contact
// near enough, then compares each mark with the previous step to make events and prune unused
// records.
void PxSceneState::CollectEvents()
{
    if (reportingPairs == 0)
        return;
    for (auto& entry : pairs)
    {
        entry.second.seen = false;
        entry.second.points.clear();
    }
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i)
    {
        const btPersistentManifold& manifold = *dispatcher->getManifoldByIndexInternal(i);
        const int count = manifold.getNumContacts();
        if (count == 0)
            continue;
        const btManifoldPoint& first = manifold.getContactPoint(0);
        // The first point's child indices stand for the whole manifold, because Bullet keeps a
        // separate manifold for each pair of compound parts.
        PxShape* a = ShapeOf(*manifold.getBody0(), first.m_index0);
        PxShape* b = ShapeOf(*manifold.getBody1(), first.m_index1);
        if (a == nullptr || b == nullptr)
            continue;
        // This call also renews lastUsedStep, so a pair with contacts is not pruned.
        PairRecord& record = Filter(*a, *b);
        if (!record.passes())
            continue;
        // Bullet also keeps points whose shapes are still apart. With contact offsets of 0.02
        // each, a point at distance 0.03 counts as touching and one at 0.05 does not, so a touch
        // may be reported slightly before the surfaces meet.
        const float reach = a->getContactOffset() + b->getContactOffset();
        const bool withPoints = !record.trigger && (record.pairFlags & PxPairFlag::eNOTIFY_CONTACT_POINTS);
        // Bullet's normal points from its second object to its first; ours from shapes[1] to shapes[0].
        const float side = record.shapes[0] == a ? 1.0f : -1.0f;
        for (int p = 0; p < count; ++p)
        {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            if (point.getDistance() > reach)
                continue;
            record.seen = true;
            // If no points were asked for, one near point settles that the pair touches.
            if (!withPoints)
                break;
            PxContactPairPoint contact;
            contact.position = FromBullet(point.getPositionWorldOnB());
            contact.separation = point.getDistance();
            contact.normal = FromBullet(point.m_normalWorldOnB) * side;
            // Adds the normal impulse and the friction along both lateral directions. The same
            // sign turns all three parts, so the sum agrees with the direction of the reported
            // normal.
            contact.impulse = contact.normal * point.m_appliedImpulse + FromBullet(point.m_lateralFrictionDir1) * (side * point.m_appliedImpulseLateral1) +
                              FromBullet(point.m_lateralFrictionDir2) * (side * point.m_appliedImpulseLateral2);
            record.points.push_back(contact);
        }
    }
    for (auto it = pairs.begin(); it != pairs.end();)
    {
        PairRecord& record = it->second;
        const bool was = record.touching, now = record.seen;
        // A lost touch is judged by the flags the pair had when it last touched. Its filter may
        // have changed since, and the receiver that heard of the touch should still hear of its
        // end.
        const PxPairFlags flags = now ? record.pairFlags : record.touchFlags;
        if (now)
            record.touchFlags = record.pairFlags;
        PxPairFlags events = 0;
        if (now && !was)
            events |= flags & PxPairFlag::eNOTIFY_TOUCH_FOUND;
        if (now && was)
            events |= flags & PxPairFlag::eNOTIFY_TOUCH_PERSISTS;
        if (!now && was)
            events |= flags & PxPairFlag::eNOTIFY_TOUCH_LOST;
        if (events != 0 && record.trigger)
        {
            // A trigger pair reports its start and its end; a persisting touch makes no entry,
            // even when the flag is set.
            if (events & (PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_LOST))
            {
                stepEvents.triggers.push_back(TriggerReportOf(
                    record, (events & PxPairFlag::eNOTIFY_TOUCH_FOUND) ? PxPairFlag::eNOTIFY_TOUCH_FOUND : PxPairFlag::eNOTIFY_TOUCH_LOST));
            }
        }
        else if (events != 0)
        {
            EventBuffers::ContactReport report = ContactReportOf(record, events);
            if (flags & PxPairFlag::eSOLVE_CONTACT)
                report.pair.flags |= PxContactPairFlag::eINTERNAL_HAS_IMPULSES;
            // For a lost touch this copies an empty list, as the points were cleared at the start
            // and none were added.
            if (flags & PxPairFlag::eNOTIFY_CONTACT_POINTS)
                report.points = record.points;
            stepEvents.contacts.push_back(std::move(report));
        }
        record.touching = now;
        // Pairs that neither touch nor were asked about since the last step are filtered anew when needed.
        if (!now && record.lastUsedStep + 1 < step)
            ErasePair(it);
        else
            ++it;
    }
}

// Ends all pairs of a shape that leaves its actor or the scene. It must run while both shapes
// still have their actors, which the reports read, and before the Bullet objects are removed,
// because ErasePair looks up their broadphase handles.
void PxSceneState::ForgetShape(PxShape& shape, bool actorRemoved)
{
    for (const PairKey& key : PairsOf(shape))
    {
        auto it = pairs.find(key);
        if (it == pairs.end())
            continue;
        const PairRecord& record = it->second;
        // Only a pair that last touched with lost-touch reports wanted gets one. It goes to
        // pendingEvents, since simulate clears stepEvents, and the next successful fetchResults
        // delivers it.
        if (record.touching && (record.touchFlags & PxPairFlag::eNOTIFY_TOUCH_LOST))
        {
            // Tells the receiver which side is gone. The side follows record.shapes, where a
            // trigger comes first, and not the order in the key.
            const int removedSide = record.shapes[0] == &shape ? 0 : 1;
            if (record.trigger)
            {
                PxTriggerPair pair = TriggerReportOf(record, PxPairFlag::eNOTIFY_TOUCH_LOST);
                pair.flags = removedSide == 0 ? PxTriggerPairFlag::eREMOVED_SHAPE_TRIGGER : PxTriggerPairFlag::eREMOVED_SHAPE_OTHER;
                pendingEvents.triggers.push_back(pair);
            }
            else
            {
                EventBuffers::ContactReport report = ContactReportOf(record, PxPairFlag::eNOTIFY_TOUCH_LOST);
                if (actorRemoved)
                    report.header.flags = removedSide == 0 ? PxContactPairHeaderFlag::eREMOVED_ACTOR_0 : PxContactPairHeaderFlag::eREMOVED_ACTOR_1;
                report.pair.flags = removedSide == 0 ? PxContactPairFlag::eREMOVED_SHAPE_0 : PxContactPairFlag::eREMOVED_SHAPE_1;
                pendingEvents.contacts.push_back(std::move(report));
            }
        }
        ErasePair(it);
    }
}

// ---- the scene ----

PxSceneDesc::PxSceneDesc(const PxTolerancesScale& scale)
    : bounceThresholdVelocity(0.2f * scale.speed), contactCorrelationDistance(0.025f * scale.length), frictionOffsetThreshold(0.04f * scale.length),
      meshContactMargin(0.01f * scale.length), tolerancesScale(scale)
{
}

// A missing filter shader is valid, since Filter has defaults for it; a missing dispatcher is not.
// The finite tests are needed because infinity would pass the comparisons with zero.
bool PxSceneDesc::isValid() const
{
    return gravity.isFinite() && cpuDispatcher != nullptr && std::isfinite(bounceThresholdVelocity) && bounceThresholdVelocity > 0.0f &&
           std::isfinite(wakeCounterResetValue) && wakeCounterResetValue > 0.0f && tolerancesScale.isValid();
}

PxScene::PxScene(PxPhysics& physics, const PxSceneDesc& desc) : m_physics(&physics), m_state(new PxSceneState(*this, desc)) {}

PxScene::~PxScene() { delete m_state; }

// Ends a running step first, with its callbacks, because removeActor refuses to work during one
// and the loop below would then not end.
void PxScene::release()
{
    if (m_state->simulating)
        fetchResults(true);
    // Nobody hears about the pairs of a scene that goes away.
    m_state->ClearPairs();
    // Each call takes the last actor off the list. With the records cleared there are no lost
    // touches to report, and no neighbour is woken.
    while (!m_state->actors.empty())
        removeActor(*m_state->actors.back(), false);
    // Joints are not destroyed with the scene: they are taken out of the Bullet world and their
    // link to the scene is cut.
    for (PxJoint* joint : m_state->joints)
    {
        m_state->RemoveJoint(*joint);
        joint->m_scene = nullptr;
    }
    m_state->joints.clear();
    std::vector<PxScene*>& scenes = m_physics->m_scenes;
    scenes.erase(std::remove(scenes.begin(), scenes.end(), this), scenes.end());
    delete this;
}

void PxScene::addActor(PxActor& actor)
{
    if (RefuseWhileSimulating(*this, "PxScene::addActor"))
        return;
    if (actor.m_scene != nullptr)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_OPERATION, "PxScene::addActor: the actor is in a scene already");
        return;
    }
    actor.m_scene = this;
    m_state->actors.push_back(&actor);
    // A cloth has no Bullet objects, so it is done once it is listed.
    if (PxCloth* cloth = actor.isCloth())
    {
        m_state->cloths.push_back(cloth);
        return;
    }
    if (PxRigidDynamic* body = actor.isRigidDynamic())
        m_state->dynamics.push_back(body);
    AddActorObjects(*this, *actor.isRigidActor());
}

// The order matters: touched neighbours are noted before ForgetShape erases the records, pairs end
// before the Bullet objects go, joints leave before the body they hold, and neighbours wake once
// the actor is gone.
void PxScene::removeActor(PxActor& actor, bool wakeOnLostTouch)
{
    if (RefuseWhileSimulating(*this, "PxScene::removeActor"))
        return;
    if (actor.m_scene != this)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_OPERATION, "PxScene::removeActor: the actor is not in this scene");
        return;
    }
    std::vector<PxActor*>& actors = m_state->actors;
    if (PxCloth* cloth = actor.isCloth())
    {
        actors.erase(std::remove(actors.begin(), actors.end(), &actor), actors.end());
        m_state->cloths.erase(std::remove(m_state->cloths.begin(), m_state->cloths.end(), cloth), m_state->cloths.end());
        actor.m_scene = nullptr;
        return;
    }
    PxRigidActor& rigid = *actor.isRigidActor();
    std::vector<PxRigidDynamic*> touched;
    for (PxShape* shape : PxActorAccess::Shapes(rigid))
    {
        if (wakeOnLostTouch)
            for (const PairKey& key : m_state->PairsOf(*shape))
            {
                const auto entry = m_state->pairs.find(key);
                if (entry == m_state->pairs.end() || !entry->second.touching)
                    continue;
                PxShape* other = key.a == shape ? const_cast<PxShape*>(key.b) : const_cast<PxShape*>(key.a);
                // A body touched through several shapes is listed several times. Static neighbours
                // are left out, as they have nothing to wake.
                if (PxRigidDynamic* body = other->getActor()->isRigidDynamic())
                    touched.push_back(body);
            }
        m_state->ForgetShape(*shape, true);
    }
    // The joint stays in the scene's list, out of the Bullet world and with its link to this actor
    // cleared, so it keeps no pointer to an actor that may be destroyed.
    for (PxJoint* joint : m_state->joints)
        if (joint->m_actors[0] == &rigid || joint->m_actors[1] == &rigid)
        {
            m_state->RemoveJoint(*joint);
            joint->m_actors[joint->m_actors[0] == &rigid ? 0 : 1] = nullptr;
        }
    RemoveActorObjects(*this, rigid);
    actors.erase(std::remove(actors.begin(), actors.end(), &actor), actors.end());
    std::vector<PxRigidDynamic*>& dynamics = m_state->dynamics;
    // For a static actor the value to remove is null, which the list does not hold, so nothing is
    // erased.
    dynamics.erase(std::remove(dynamics.begin(), dynamics.end(), actor.isRigidDynamic()), dynamics.end());
    actor.m_scene = nullptr;
    for (PxRigidDynamic* body : touched)
        if (body != &actor)
            body->wakeUp();
}

uint32_t PxScene::getNbActors(PxActorTypeSelectionFlags types) const
{
    uint32_t count = 0;
    for (const PxActor* actor : m_state->actors)
        if (IsSelected(*actor, types))
            ++count;
    return count;
}

// The start index counts selected actors only, so a list can be read in pages. With five matches,
// a start of 2 and room for 2, the matches 2 and 3 are written and 2 is returned.
uint32_t PxScene::getActors(PxActorTypeSelectionFlags types, PxActor** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    uint32_t index = 0, written = 0;
    for (PxActor* actor : m_state->actors)
    {
        if (!IsSelected(*actor, types))
            continue;
        if (index++ < startIndex)
            continue;
        if (written == bufferSize)
            break;
        buffer[written++] = actor;
    }
    return written;
}

// The value is stored twice: the getter reads the descriptor and the step uses the world, so both
// must change together.
void PxScene::setGravity(const PxVec3& gravity)
{
    if (!CheckFinite(gravity, "PxScene::setGravity"))
        return;
    m_state->desc.gravity = gravity;
    m_state->world->setGravity(ToBullet(gravity));
}

PxVec3 PxScene::getGravity() const { return m_state->desc.gravity; }

void PxScene::setBounceThresholdVelocity(float velocity)
{
    if (!CheckFinite(velocity, "PxScene::setBounceThresholdVelocity"))
        return;
    m_state->desc.bounceThresholdVelocity = velocity;
    m_state->world->getSolverInfo().m_restitutionVelocityThreshold = velocity;
}

float PxScene::getBounceThresholdVelocity() const { return m_state->desc.bounceThresholdVelocity; }
void PxScene::setSimulationEventCallback(PxSimulationEventCallback* callback) { m_state->desc.simulationEventCallback = callback; }
PxSimulationEventCallback* PxScene::getSimulationEventCallback() const { return m_state->desc.simulationEventCallback; }
PxTaskManager* PxScene::getTaskManager() const { return &m_state->taskManager; }
PxSceneFlags PxScene::getFlags() const { return m_state->desc.flags; }

void PxScene::simulate(float elapsedTime, PxBaseTask* completionTask, void*, uint32_t, bool)
{
    if (!CheckFinite(elapsedTime, "PxScene::simulate"))
        return;
    // Written as a negated comparison so that anything not greater than zero is refused; the break
    // thresholds are also scaled by this time.
    if (!(elapsedTime > 0.0f))
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_PARAMETER, "PxScene::simulate: the elapsed time must be positive");
        return;
    }
    if (m_state->simulating)
    {
        PHYSICSKIT_REPORT(PxErrorCode::eINVALID_OPERATION, "PxScene::simulate: the previous step has not been fetched");
        return;
    }
    // Stays set until fetchResults succeeds, even when the task has long finished. Until then
    // other changes are refused, because the results have not been taken over yet.
    m_state->simulating = true;
    {
        std::lock_guard<std::mutex> lock(m_state->doneMutex);
        m_state->done = false;
    }
    m_state->elapsedTime = elapsedTime;
    // Clears the events of the step only. Those in pendingEvents come from removals since the last
    // fetch and must wait for the next one.
    m_state->stepEvents.clear();
    m_state->UpdateSolverIterations();
    m_state->simulationTask.setContinuation(m_state->taskManager, completionTask);
    // Dropping this reference lets the task be handed to the dispatcher, possibly on another
    // thread at once. Everything the step reads must be set before this line.
    m_state->simulationTask.removeReference();
}

// Without a running step the answer is false, even when asked to block, so the call does not wait
// for a signal nobody will send.
bool PxScene::checkResults(bool block)
{
    if (!m_state->simulating)
        return false;
    std::unique_lock<std::mutex> lock(m_state->doneMutex);
    if (block)
        m_state->doneSignal.wait(lock, [this] { return m_state->done; });
    return m_state->done;
}

bool PxScene::fetchResults(bool block, uint32_t* errorState)
{
    if (errorState != nullptr)
        *errorState = 0;
    if (!checkResults(block))
        return false;
    // Cleared before the callbacks run, so that they may add and remove actors. Events such a
    // removal makes go to pendingEvents and not into the lists being walked here.
    m_state->simulating = false;
    EventBuffers& events = m_state->deliveredEvents;
    events.clear();
    // Pending events come first because they happened before the step. The swap with the cleared
    // buffer also leaves the pending one empty.
    std::swap(events, m_state->pendingEvents);
    const EventBuffers& step = m_state->stepEvents;
    events.contacts.insert(events.contacts.end(), step.contacts.begin(), step.contacts.end());
    events.triggers.insert(events.triggers.end(), step.triggers.begin(), step.triggers.end());
    events.brokenConstraints.insert(events.brokenConstraints.end(), step.brokenConstraints.begin(), step.brokenConstraints.end());
    events.woken.insert(events.woken.end(), step.woken.begin(), step.woken.end());
    events.slept.insert(events.slept.end(), step.slept.begin(), step.slept.end());
    PxSimulationEventCallback* callback = m_state->desc.simulationEventCallback;
    // Without a callback the events are dropped, but the step still counts as fetched.
    if (callback == nullptr)
        return true;
    if (!events.brokenConstraints.empty())
        callback->onConstraintBreak(events.brokenConstraints.data(), static_cast<uint32_t>(events.brokenConstraints.size()));
    if (!events.woken.empty())
        callback->onWake(events.woken.data(), static_cast<uint32_t>(events.woken.size()));
    if (!events.slept.empty())
        callback->onSleep(events.slept.data(), static_cast<uint32_t>(events.slept.size()));
    for (EventBuffers::ContactReport& report : events.contacts)
    {
        // Set at this point because the report has reached its final place. The points stay valid
        // until the next fetch clears deliveredEvents, so a receiver that needs them longer must
        // copy them.
        report.pair.contactPoints = report.points.data();
        report.pair.contactCount = static_cast<uint32_t>(report.points.size());
        callback->onContact(report.header, &report.pair, 1);
    }
    if (!events.triggers.empty())
        callback->onTrigger(events.triggers.data(), static_cast<uint32_t>(events.triggers.size()));
    return true;
}

// Copies what fits and returns that number: with 4 contacts and room for 3, the first 3 are copied
// and 3 is returned.
uint32_t PxContactPair::extractContacts(PxContactPairPoint* userBuffer, uint32_t bufferSize) const
{
    const uint32_t count = std::min(bufferSize, contactCount);
    std::copy_n(contactPoints, count, userBuffer);
    return count;
}
} // namespace physx

namespace physicskit
{
void AddActorObjects(PxScene& scene, PxRigidActor& actor)
{
    btDiscreteDynamicsWorld& world = *scene.state().world;
    if (PxRigidDynamic* dynamic = actor.isRigidDynamic())
    {
        btRigidBody* body = PxActorAccess::Body(*dynamic);
        world.addRigidBody(body);
        // A kinematic body must stay active, or Bullet would stop refreshing its bounds while
        // targets move it.
        if (dynamic->getRigidBodyFlags() & PxRigidBodyFlag::eKINEMATIC)
            body->forceActivationState(DISABLE_DEACTIVATION);
        // Adding a body gives it the world's gravity, so the zero has to be set after
        // addRigidBody.
        if (dynamic->getActorFlags() & PxActorFlag::eDISABLE_GRAVITY)
            body->setGravity(btVector3(0, 0, 0));
    }
    for (PxShape* shape : PxActorAccess::Shapes(actor))
        if (btCollisionObject* object = PxShapeAccess::OwnObject(*shape))
            AddObject(world, object, actor.getType() == PxActorType::eRIGID_STATIC);
}

// A null broadphase handle means the object is not in the world, so a second call, or one for an
// object that was not added, does nothing.
void RemoveActorObjects(PxScene& scene, PxRigidActor& actor)
{
    btDiscreteDynamicsWorld& world = *scene.state().world;
    for (PxShape* shape : PxActorAccess::Shapes(actor))
        if (btCollisionObject* object = PxShapeAccess::OwnObject(*shape); object != nullptr && object->getBroadphaseHandle() != nullptr)
            world.removeCollisionObject(object);
    if (PxRigidDynamic* dynamic = actor.isRigidDynamic())
        if (btRigidBody* body = PxActorAccess::Body(*dynamic); body->getBroadphaseHandle() != nullptr)
            world.removeRigidBody(body);
}

// Needed after a pose or shape change outside the step, since Bullet does not refresh the bounds
// of sleeping objects by itself.
void UpdateActorBounds(PxScene& scene, PxRigidActor& actor)
{
    btDiscreteDynamicsWorld& world = *scene.state().world;
    if (PxRigidDynamic* dynamic = actor.isRigidDynamic())
        if (btRigidBody* body = PxActorAccess::Body(*dynamic); body->getBroadphaseHandle() != nullptr)
            world.updateSingleAabb(body);
    for (PxShape* shape : PxActorAccess::Shapes(actor))
        if (btCollisionObject* object = PxShapeAccess::OwnObject(*shape); object != nullptr && object->getBroadphaseHandle() != nullptr)
            world.updateSingleAabb(object);
}

void ForgetShape(PxScene& scene, PxShape& shape, bool actorRemoved) { scene.state().ForgetShape(shape, actorRemoved); }

void RefilterShape(PxScene& scene, PxShape& shape)
{
    PxSceneState& state = scene.state();
    // The pairs are filtered again now, so the scene's counts of reporting and unsolved pairs
    // follow the new words before the next step looks at them.
    for (const PairKey& key : std::vector<PairKey>(state.PairsOf(shape)))
    {
        auto entry = state.pairs.find(key);
        if (entry == state.pairs.end())
            continue;
        // Filter takes the old verdict out of the counters and adds the new one. Changing the
        // flags here directly would miscount.
        entry->second.filterValid = false;
        if (entry->second.shapes[0] != nullptr && entry->second.shapes[1] != nullptr)
            state.Filter(*entry->second.shapes[0], *entry->second.shapes[1]);
    }
    // The broadphase decided about the shape's object pairs once; it decides again.
    btCollisionObject* object = CollisionObjectOf(shape);
    if (object == nullptr || object->getBroadphaseHandle() == nullptr)
        return;
    btBroadphaseProxy* handle = object->getBroadphaseHandle();
    btBroadphasePairArray& cached = state.world->getPairCache()->getOverlappingPairArray();
    // Zero means not asked yet, so the near callback filters each of these object pairs again in
    // the next step.
    for (int i = 0; i < cached.size(); ++i)
        if (cached[i].m_pProxy0 == handle || cached[i].m_pProxy1 == handle)
            cached[i].m_internalTmpValue = 0;
    // The pairs stay in the cache, but their algorithms and manifolds are freed. Otherwise a pair
    // that is now refused would keep its old contacts, as the near callback no longer updates
    // them.
    state.world->getPairCache()->cleanProxyFromPairs(handle, state.dispatcher.get());
}

// Guards calls that change the scene. The scene counts as simulating from simulate until a
// successful fetchResults, so finishing the task is not enough.
bool RefuseWhileSimulating(const PxScene& scene, const char* call)
{
    if (!scene.state().simulating)
        return false;
    PHYSICSKIT_REPORT(PxErrorCode::eINVALID_OPERATION, "%s: not allowed while the scene simulates", call);
    return true;
}
} // namespace physicskit
