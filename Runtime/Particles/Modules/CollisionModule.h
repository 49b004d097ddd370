#pragma once
#include <cstdint>
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Particles/Modules/ParticleSystemModule.h"
#include "Runtime/Serialization/Transfer/Transfers/BitField.h"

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
};
