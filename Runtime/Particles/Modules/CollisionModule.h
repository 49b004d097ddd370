#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Particles/Modules/CollisionVoxelCache.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Serialization/Transfer/Transfers/BitField.h"

class ParticleStorage;
class ParticleSystem;

// What a step's detection found for one particle.
struct CollisionHit
{
    Vector3f normal;                 // simulation space
    float distance = 3.4028235e38f;  // the plane's d; the largest float is no hit
    bool direct = false;             // from a ray along the particle's own step: used as it comes
    int32_t colliderID = 0;          // 0 for planes
    int32_t bodyID = 0;
};

// Particles bouncing off up to six planes or the world's colliders.
class CollisionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxPlanes = 6;
    enum CollisionType : int32_t
    {
        kCollidePlanes = 0,
        kCollideWorld = 1,
    };

    CollisionModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "CollisionModule"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        static const char* const kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
        TransferBase(transfer);
        transfer.Transfer(type, "type");
        for (int i = 0; i < kMaxPlanes; ++i)
            transfer.Transfer(planes[i], kPlaneNames[i]);
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(minKillSpeed, "minKillSpeed");
        transfer.Transfer(particleRadius, "particleRadius");
        transfer.Align();
        transfer.Transfer(collidesWith, "collidesWith");
        transfer.Transfer(quality, "quality");
        transfer.Align();
        transfer.Transfer(voxelSize, "voxelSize");
        transfer.Transfer(collisionMessages, "collisionMessages");
    }

    // dampen and energy loss in [0, 1], bounce in [0, 2], the radius at least 0.01.
    void CheckConsistency();

    // Main thread, before the jobs: the resolved plane transforms as planes of the simulation space.
    void PreparePlanes(const ParticleSystemSettings& settings, ParticleSystemState& state) const;
    static void ReleasePlanes(ParticleSystemState& state);
    // Detection and response for the particles [first, count) after a step has moved them; kills
    // through the system and lets its collision sub-emitters emit.
    void Apply(ParticleSystem& system, const ParticleSystemSettings& settings, ParticleSystemState& state, ParticleStorage& particles,
               uint64_t first, float dt);
    CollisionVoxelCache& GetVoxelCache() { return m_Cache; }

    int32_t type = kCollidePlanes;
    float dampen = 0.0f;                // of the speed, lost at a collision
    float bounce = 1.0f;                // on the speed along the normal
    float energyLossOnCollision = 0.0f; // of the lifetime, per collision
    float minKillSpeed = 0.0f;
    float particleRadius = 0.01f;       // for the planes
    BitField collidesWith = BitField(0xFFFFFFFFu);
    int32_t quality = 0;                // 0 high, 1 medium, 2 low
    float voxelSize = 0.5f;
    bool collisionMessages = false;     // record contacts, send "OnParticleCollision"
    PPtr<Transform> planes[kMaxPlanes];

private:
    // The world's colliders through the physics module's batched rays, for [first, count).
    bool DetectWorld(const ParticleSystemSettings& settings, ParticleSystemState& state, const ParticleStorage& particles, uint64_t first,
                     float dt, CollisionHit* hits);
    bool DetectPlanes(const ParticleSystemState& state, const ParticleStorage& particles, uint64_t first, CollisionHit* hits) const;
    void Respond(ParticleSystem& system, const ParticleSystemSettings& settings, ParticleSystemState& state, ParticleStorage& particles,
                 uint64_t first, float dt, CollisionHit* hits) const;

    CollisionVoxelCache m_Cache; // never stored
    std::vector<CollisionHit> m_Hits; // one per particle of a step, kept between steps
};

// The world-collision rays of one frame shared out over the systems, in list order.
void AssignRaycastBudgets(ParticleSystem* const* systems, uint64_t count);
// Main thread, after the jobs: "OnParticleCollision" to the system's object and to each collided
// object, once per body per frame, from a copy of the frame's events.
void SendCollisionMessages(ParticleSystem& system);
