/*
 * Finds where particles met planes or world colliders during a step, bounces, ages or kills them,
 * and reports the contacts as messages. Apply fills one hit slot per particle through DetectPlanes
 * or DetectWorld, and Respond turns those slots into new positions, velocities and events. Plane
 * mode reads the list PreparePlanes left in the state, so that has to run first. World mode spends
 * a ray budget, which AssignRaycastBudgets divides among systems, and fills in from a voxel cache.
 * SendCollisionMessages later empties the event buffer and relies on the order Respond sorted it
 * into.
 */
#include "Runtime/Particles/Modules/CollisionModule.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/Foundation/Registration/IRaycast.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Particles/Modules/ClampStored.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
// Marks an empty hit slot: Respond skips a hit whose distance equals this value exactly, so it
// must not be rounded or recomputed.
constexpr float kNoHit = 3.4028235e38f;
// World contacts are shifted this far along the normal, so that a particle comes to rest just in
// front of the surface instead of exactly on it.
constexpr float kContactLift = 1e-5f;

// Unit length with each component within ±1e-5 read as 0; a zero vector becomes (0, 1, 0) and
// reports the factor 0.
Vector3f NormalizePlaneNormal(const Vector3f& n, float& factor)
{
    Vector3f v = n;
    for (int a = 0; a < 3; ++a)
        if (std::fabs(v[a]) <= 1e-5f)
            v[a] = 0.0f;
    const float length = Magnitude(v);
    if (length == 0.0f)
    {
        // With factor 0 PreparePlanes stores distance 0, so a degenerate normal ends up as the
        // plane y = 0 of simulation space.
        factor = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }
    factor = 1.0f / length;
    return v * factor;
}

// Mirrors u at the plane with normal n, which must have unit length: (1, -2, 0) at (0, 1, 0) has
// dot product -2 and gives (1, 2, 0).
Vector3f Reflect(const Vector3f& u, const Vector3f& n) { return u - n * (2.0f * Dot(u, n)); }

// The game object behind an instance ID, without loading: the object itself or a component's.
GameObject* LiveGameObject(int instanceID)
{
    Object* object = FindInstanceIDInMap(instanceID);
    if (object == nullptr)
        return nullptr;
    if (object->IsDerivedFrom(kClassGameObject))
        return static_cast<GameObject*>(object);
    if (object->IsDerivedFrom(kClassComponent))
    {
        Component& component = *static_cast<Component*>(object);
        return component.IsAttached() ? &component.GetGameObject() : nullptr;
    }
    return nullptr;
}

// Without quality settings the shared budget is 0, so systems with a quality above 0 cast no rays
// and depend on their cache.
int32_t CurrentRaycastBudget()
{
    const QualitySettings* settings = GetQualitySettingsPointer();
    return settings != nullptr ? settings->GetCurrent().particleRaycastBudget : 0;
}
} // namespace

void CollisionModule::CheckConsistency()
{
    // These ranges keep the factors in Respond bounded: 1 - dampen stays within 0 to 1, and 1 -
    // bounce within -1 to 1, where -1 doubles the speed along the normal.
    dampen = ClampStored(dampen, 0.0f, 1.0f);
    bounce = ClampStored(bounce, 0.0f, 2.0f);
    energyLossOnCollision = ClampStored(energyLossOnCollision, 0.0f, 1.0f);
    // The negated test also replaces a NaN radius.
    if (!(particleRadius >= 0.01f))
        particleRadius = 0.01f;
}

// Rebuilds the list DetectPlanes reads, in the space the particles are simulated in. A plane is
// the transform's position and its rotated up axis; references that don't resolve are skipped, so
// list indices need not match those of planes.
void CollisionModule::PreparePlanes(const ParticleSystemSettings& settings, ParticleSystemState& state) const
{
    state.collisionPlanes.clear();
    const Matrix4x4f identity;
    const Matrix4x4f& worldToSimulation = settings.moveWithTransform ? state.worldToLocal : identity;
    for (const PPtr<Transform>& reference : planes)
    {
        Transform* transform = reference.Resolve();
        if (transform == nullptr)
            continue;
        const Vector3f n = worldToSimulation.MultiplyVector3(RotateVectorByQuat(transform->GetRotation(), Vector3f(0.0f, 1.0f, 0.0f)));
        const Vector3f p = worldToSimulation.MultiplyPoint3(transform->GetPosition());
        float factor;
        const Vector3f normal = NormalizePlaneNormal(n, factor);
        // The factor scales the distance along with the normal. For p = (0, 2, 0) and n = (0, 2,
        // 0) the dot product is 4 and the factor 0.5, giving distance -2, which is zero at y = 2
        // as it should be.
        state.collisionPlanes.push_back({normal, -Dot(p, n) * factor});
    }
}

void CollisionModule::ReleasePlanes(ParticleSystemState& state) { state.collisionPlanes.clear_dealloc(); }

// Writes just the slots of colliding particles, so the caller has to reset hits beforehand. With
// radius 0.5 and the plane y = 2 stored as distance -2, a particle at y = 2.4 measures 0.4 and
// collides.
bool CollisionModule::DetectPlanes(const ParticleSystemState& state, const ParticleStorage& particles, uint64_t first,
                                   CollisionHit* hits) const
{
    bool any = false;
    for (uint64_t i = first; i < particles.GetCount(); ++i)
    {
        CollisionHit& hit = hits[i - first];
        for (const CollisionPlane& plane : state.collisionPlanes)
        {
            // Infinite planes: anywhere behind one collides too. The first colliding plane wins.
            if (plane.distance + Dot(plane.normal, particles.position[i]) <= particleRadius)
            {
                hit.normal = plane.normal;
                hit.distance = plane.distance;
                any = true;
                break;
            }
        }
    }
    return any;
}

// Without a cache (quality 0 or below) each particle from first on gets its own ray. Otherwise a
// window of at most rayBudget particles, starting at the cursor, casts rays that feed the cache,
// and the remaining particles are answered from it.
bool CollisionModule::DetectWorld(const ParticleSystemSettings& settings, ParticleSystemState& state, const ParticleStorage& particles,
                                  uint64_t first, float dt, CollisionHit* hits)
{
    IRaycast* raycast = GetIRaycast();
    if (raycast == nullptr)
        return false; // no physics module: world collision is off
    const uint64_t count = particles.GetCount();
    CollisionVoxelCache* cache = quality > 0 ? &m_Cache : nullptr;
    const int64_t budget = std::max<int64_t>(state.rayBudget, 0);
    uint64_t b0 = first;
    // A cursor outside the particle array restarts the window at first. With 100 particles, first
    // 0, cursor 90 and budget 30, particles 90 to 99 get rays, the cursor becomes 120, and the
    // next call starts over at 0.
    if (state.rayCursor >= 0 && uint64_t(state.rayCursor) < count)
        b0 = std::max(uint64_t(state.rayCursor), first);
    const uint64_t rayEnd = cache == nullptr ? count : std::min(count, b0 + uint64_t(budget));
    const uint64_t rayFirst = cache == nullptr ? first : std::min(b0, rayEnd);
    const bool local = settings.moveWithTransform;

    // Positions have already been advanced when collision runs, so the start of the step is
    // recovered by going back along the velocity.
    auto stepStart = [&](uint64_t i) { return particles.position[i] - (particles.velocity[i] + particles.animatedVelocity[i]) * dt; };
    auto toWorldPoint = [&](const Vector3f& p) { return local ? state.localToWorld.MultiplyPoint3(p) : p; };

    std::vector<BatchQuerySegment> segments;
    segments.reserve(rayEnd - rayFirst);
    for (uint64_t i = rayFirst; i < rayEnd; ++i)
    {
        const Vector3f start = stepStart(i);
        Vector3f end = particles.position[i];
        if (cache != nullptr)
        {
            // A fixed reach, so the plane found serves the whole cell.
            const Vector3f delta = end - start;
            const float length = Magnitude(delta);
            // With voxelSize 0.5 the segment is 2 long whatever the step's length, so a hit may
            // lie beyond this step; Respond sorts those out. A particle that did not move has no
            // direction, and the test avoids dividing by zero.
            end = length > 0.0f ? start + delta * (4.0f * voxelSize / length) : start;
        }
        hits[i - first] = CollisionHit();
        // A direct ray spans exactly this step, so Respond accepts its hit without checking the
        // fraction travelled.
        hits[i - first].direct = cache == nullptr;
        segments.push_back({int32_t(i), toWorldPoint(start), toWorldPoint(end)});
    }
    bool any = !segments.empty();
    if (!segments.empty())
    {
        std::vector<BatchQueryHit> found(segments.size());
        const int hitCount = raycast->BatchQuery(segments.data(), int(segments.size()), found.data(), collidesWith.m_Bits, cache != nullptr,
                                                 kQueryTriggerUseGlobal);
        for (int h = 0; h < hitCount && h < int(segments.size()); ++h)
        {
            const BatchQueryHit& result = found[h];
            // The hit count and the segment index come from the raycast interface, so both are
            // bounded before they index the local arrays.
            if (result.segmentIndex < 0 || result.segmentIndex >= int(segments.size()))
                continue;
            const BatchQuerySegment& segment = segments[result.segmentIndex];
            Vector3f point = result.point, normal = result.normal;
            if (local)
            {
                // Rays are cast in world space, but Respond compares the plane with particle
                // positions, so the result goes back to simulation space first.
                point = state.worldToLocal.MultiplyPoint3(point);
                normal = state.worldToLocal.MultiplyVector3(normal);
            }
            CollisionHit& hit = hits[uint64_t(segment.userIndex) - first];
            hit.normal = normal;
            // The plane is stored so that distance + Dot(normal, point) is 0 on it: a hit at (0,
            // 3, 0) with normal (0, 1, 0) gives -3.
            hit.distance = -Dot(point, normal);
            hit.colliderID = result.colliderInstanceID;
            hit.bodyID = result.bodyInstanceID;
            // The key is the world-space segment while the plane is in simulation space; the
            // lookup below uses the same pairing, so its plane goes into the hit unconverted.
            if (cache != nullptr)
                cache->Insert(segment.start, segment.end - segment.start, {normal, hit.distance}, hit.colliderID, hit.bodyID, voxelSize);
        }
    }
    if (cache != nullptr)
    {
        // Everyone without a ray of their own this step asks the cache.
        for (uint64_t i = first; i < count; ++i)
        {
            if (i >= rayFirst && i < rayEnd)
                continue;
            // Set before the lookup is known to succeed. It merely makes Apply call Respond, which
            // passes over slots still marked as empty.
            any = true;
            const Vector3f start = toWorldPoint(stepStart(i));
            const Vector3f end = toWorldPoint(particles.position[i]);
            CollisionHit& hit = hits[i - first];
            hit = CollisionHit();
            CollisionPlane plane;
            if (cache->Lookup(start, end - start, plane, hit.colliderID, hit.bodyID, voxelSize))
            {
                hit.normal = plane.normal;
                hit.distance = plane.distance;
            }
        }
    }
    // Advances by the whole budget even if fewer rays were cast, which pushes the cursor past the
    // end and so triggers the restart at first.
    state.rayCursor = int64_t(b0) + budget;
    // Rays cast are taken off, so a further call before the budget is set again has just the rest
    // to spend.
    state.rayBudget = std::max<int64_t>(state.rayBudget - int64_t(segments.size()), 0);
    return any;
}

void CollisionModule::Apply(ParticleSystem& system, const ParticleSystemSettings& settings, ParticleSystemState& state,
                            ParticleStorage& particles, uint64_t first, float dt)
{
    const uint64_t count = particles.GetCount();
    if (first >= count)
        return;
    // Slot k belongs to particle first + k. All slots are reset on each call because the detection
    // may leave some unwritten.
    m_Hits.assign(count - first, CollisionHit());
    const bool any = type == kCollideWorld ? DetectWorld(settings, state, particles, first, dt, m_Hits.data())
                                           : DetectPlanes(state, particles, first, m_Hits.data());
    if (any)
        Respond(system, settings, state, particles, first, dt, m_Hits.data());
}

void CollisionModule::Respond(ParticleSystem& system, const ParticleSystemSettings& settings, ParticleSystemState& state,
                              ParticleStorage& particles, uint64_t first, float dt, CollisionHit* hits) const
{
    const bool world = type == kCollideWorld;
    const bool recordEvents = particles.UsesCollisionEvents();
    dynamic_array<ParticleCollisionEvent>& events = particles.GetCollisionEvents(particles.GetCurrentCollisionEventBuffer());
    // With dampen 0.25 and bounce 0.5, a velocity of (4, -4, 0) hitting a floor mirrors to (4, 4,
    // 0), keep 0.75 makes it (3, 3, 0), and flatten 0.5 takes half of the normal part, leaving (3,
    // 1.5, 0).
    const float keep = 1.0f - dampen;
    const float flatten = 1.0f - bounce;
    const float killSpeedSquared = minKillSpeed * minKillSpeed;
    uint64_t count = particles.GetCount();
    // The loop has no increment of its own: after a kill the index must stay, because another
    // particle has moved into the slot.
    for (uint64_t i = first; i < count;)
    {
        const CollisionHit& hit = hits[i - first];
        if (hit.distance == kNoHit)
        {
            ++i;
            continue;
        }
        const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
        const Vector3f& n = hit.normal;
        const Vector3f position = particles.position[i];
        Vector3f contact;
        if (world)
        {
            const Vector3f delta = v * dt;
            const float h = Dot(n, delta);
            // No approach, no collision: a direct hit along a step parallel to the surface too, so
            // the fraction below never divides by zero.
            if ((h >= 0.0f && !hit.direct) || h == 0.0f)
            {
                ++i;
                continue;
            }
            // Fraction of the step at which the plane is met. From y = 1 to y = -3 with the floor
            // at 0, h is -4 and f is 0.25. For a cached plane a value outside 0 to 1 means that
            // this step did not cross it.
            const float f = -(hit.distance + Dot(n, position - delta)) / h;
            if (!hit.direct && (f < 0.0f || f > 1.0f))
            {
                ++i;
                continue;
            }
            contact = (position - delta) + delta * f + n * kContactLift;
        }
        else
        {
            const float s = hit.distance + Dot(n, position);
            const float h = Dot(n, v);
            if (s > particleRadius || h == 0.0f)
            {
                ++i;
                continue;
            }
            // Moves back along the velocity until the centre is one radius from the plane: with
            // radius 0.5, s = 0.2 and v = (0, -2, 0) the factor is -0.15, which raises the
            // particle by 0.3.
            contact = position + v * (-(s - particleRadius) / h);
        }
        // q is the part of the move past the contact, mirrored and damped; position and velocity
        // then lose the same share along the normal.
        const Vector3f q = Reflect(position - contact, n) * keep;
        particles.position[i] = contact + q - n * (flatten * Dot(q, n));
        const Vector3f w = Reflect(v, n) * keep;
        // The animated velocity is subtracted again because it is added back wherever the total is
        // used; the total is what must equal the bounced velocity.
        particles.velocity[i] = w - n * (flatten * Dot(w, n)) - particles.animatedVelocity[i];

        // Runs after the new position and velocity are stored and before the particle can be
        // killed, while slot i still holds the particle that collided.
        system.EmitEventSubEmitters(particles, SubModule::kSubEmitterCollision, i);
        // Age counts in percent of the lifetime, with death above 100: a loss of 0.25 adds 25.
        particles.age[i] += energyLossOnCollision * 100.0f;
        if (recordEvents && hit.colliderID != 0)
        {
            const bool local = settings.moveWithTransform;
            ParticleCollisionEvent event;
            event.intersection = local ? state.localToWorld.MultiplyPoint3(contact) : contact;
            event.normal = local ? state.localToWorld.MultiplyVector3(n) : n;
            event.velocity = local ? state.localToWorld.MultiplyVector3(v) : v;
            event.colliderInstanceID = hit.colliderID;
            event.rigidBodyInstanceID = hit.bodyID;
            events.push_back(event);
        }
        const Vector3f after = particles.velocity[i] + particles.animatedVelocity[i];
        if (particles.age[i] > 100.0f || SqrMagnitude(after) < killSpeedSquared)
        {
            // The hit has to follow its particle. With first 0, count 10 and i = 3, slot 9 is
            // copied to slot 3 and index 3 is handled again, now for the particle that was last.
            hits[i - first] = hits[count - 1 - first];
            system.KillParticle(particles, i, count); // slot i now holds the last particle
            continue;
        }
        ++i;
    }
    particles.Resize(count);
    // Groups events by body, which lets SendCollisionMessages skip repeats by comparing
    // neighbours; the stable sort keeps the recorded order within a body.
    if (recordEvents)
        std::stable_sort(events.begin(), events.end(),
                         [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) { return a.rigidBodyInstanceID < b.rigidBodyInstanceID; });
}

void AssignRaycastBudgets(ParticleSystem* const* systems, uint64_t count)
{
    uint64_t sharing = 0;
    for (uint64_t s = 0; s < count; ++s)
    {
        ParticleSystem& system = *systems[s];
        const CollisionModule& module = system.GetCollisionModule();
        ParticleSystem::CollisionBudget& budget = system.GetCollisionBudget();
        if (module.quality != budget.qualitySeen)
        {
            // At quality 2 a system sits out while the countdown runs 4, 3, 2, 1 and takes part at
            // 0, so once in five calls. Other qualities keep it at 0 and can take part in each
            // call.
            budget.skipInterval = budget.skipCountdown = module.quality == 2 ? 4 : 0;
            budget.qualitySeen = module.quality;
        }
        budget.rayBudget = 0;
        budget.takesPart = system.IsActiveInHierarchy() && module.enabled && module.type == CollisionModule::kCollideWorld &&
                           budget.skipCountdown == 0;
        if (!budget.takesPart)
            continue;
        if (module.quality <= 0)
            budget.rayBudget = int64_t(system.GetParticleCount());
        else
            ++sharing;
    }
    if (sharing > 0)
    {
        int64_t left = CurrentRaycastBudget();
        const int64_t share = std::max<int64_t>(left / int64_t(sharing), 0);
        // The first pass hands out equal shares, the second gives leftovers in array order. With a
        // budget of 100 and systems of 20 and 200 particles, the share is 50: they get 20 and 50,
        // then the second takes the remaining 30.
        for (int pass = 0; pass < 2; ++pass)
        {
            for (uint64_t s = 0; s < count; ++s)
            {
                ParticleSystem& system = *systems[s];
                ParticleSystem::CollisionBudget& budget = system.GetCollisionBudget();
                if (!budget.takesPart || system.GetCollisionModule().quality <= 0)
                    continue;
                const int64_t particlesLeft = int64_t(system.GetParticleCount()) - budget.rayBudget;
                const int64_t more = pass == 0 ? std::min(share, int64_t(system.GetParticleCount())) : std::min(particlesLeft, left);
                budget.rayBudget += std::max<int64_t>(more, 0);
                left = std::max<int64_t>(left - std::max<int64_t>(more, 0), 0);
            }
        }
    }
    for (uint64_t s = 0; s < count; ++s)
    {
        ParticleSystem::CollisionBudget& budget = systems[s]->GetCollisionBudget();
        // Runs after the budgets are given out, since takesPart reads the countdown, and also for
        // systems that took no part, or theirs would never reach 0.
        budget.skipCountdown = budget.skipCountdown > 0 ? budget.skipCountdown - 1 : budget.skipInterval;
    }
}

void SendCollisionMessages(ParticleSystem& system)
{
    if (!system.IsAttached())
        return;
    // A copy of the events and ids only: the messages run scripts, which may play, stop or destroy
    // this system or the objects hit.
    ParticleStorage& storage = system.GetParticles();
    const int toSend = storage.GetCurrentCollisionEventBuffer();
    // Switches to the other buffer and empties it before any message goes out, so that collisions
    // recorded from now on don't mix with those being sent.
    storage.SetCurrentCollisionEventBuffer(toSend ^ 1);
    storage.GetCollisionEvents(toSend ^ 1).clear();
    const dynamic_array<ParticleCollisionEvent>& sent = storage.GetCollisionEvents(toSend);
    const std::vector<ParticleCollisionEvent> events(sent.begin(), sent.end());
    const int systemObjectID = system.GetGameObject().GetInstanceID();
    bool sentAny = false;
    int lastBody = 0;
    for (const ParticleCollisionEvent& event : events)
    {
        // One pair of messages per run of equal bodies: 7, 7, 9 sends two pairs. sentAny keeps a
        // first body ID of 0 from being taken for a repeat.
        if (sentAny && event.rigidBodyInstanceID == lastBody)
            continue;
        // Both objects are looked up by ID for each event, since an earlier message may have
        // destroyed either one.
        GameObject* other = LiveGameObject(event.rigidBodyInstanceID);
        GameObject* own = LiveGameObject(systemObjectID);
        if (other == nullptr || own == nullptr)
            continue;
        MessageData toOwn = MessageData::FromObject(other, kClassGameObject);
        own->DispatchMessage(kOnParticleCollision, &toOwn);
        // Looked up again because the message just sent may have destroyed either object.
        if (GameObject* stillOther = LiveGameObject(event.rigidBodyInstanceID))
        {
            if (GameObject* stillOwn = LiveGameObject(systemObjectID))
            {
                MessageData toOther = MessageData::FromObject(stillOwn, kClassGameObject);
                stillOther->DispatchMessage(kOnParticleCollision, &toOther);
            }
        }
        sentAny = true;
        lastBody = event.rigidBodyInstanceID;
    }
}
