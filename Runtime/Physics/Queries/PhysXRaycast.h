#pragma once
#include "Runtime/Core/Foundation/Registration/IRaycast.h"

// The engine's ray questions answered by the kit scene of the physics manager. It keeps no state
// of its own: the single queries use the manager's buffers, the batch its own scratch memory.
class PhysXRaycast final : public IRaycast
{
public:
    int BatchQuery(const BatchQuerySegment* segments, int segmentCount, BatchQueryHit* hits, uint32_t layerMask, bool staticOnly,
                   QueryTriggerInteraction triggerInteraction) override;
    bool Raycast(const Ray& ray, uint32_t layerMask, int queryTriggerMode, RaycastHit& hit, float distance) override;
    void RaycastAll(const Ray& ray, uint32_t layerMask, int queryTriggerMode, dynamic_array<RaycastHit>& hits, float distance) override;
    Object* GetHitGameObject(const RaycastHit& hit) override;
};

// The one set of queries, for the engine's IRaycast slot, which the player's composition sets.
// Without a physics manager every query misses.
IRaycast* GetPhysXRaycast();
