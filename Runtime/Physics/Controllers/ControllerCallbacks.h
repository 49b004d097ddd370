#pragma once
#include "Platform/PhysicsKit/Controllers.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

class Object;

// What one controller hit during a move: the other object (the hit shape's collider, or the other
// controller's owner), where and how it was hit, and the move that hit it.
struct ControllerHitRecord
{
    Object* other = nullptr;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength = 0.0f;
};

// Whether two controllers collide: never when the layer matrix separates their game objects'
// layers, else unless their first shapes' words say their layers or colliders ignore each other.
// Controllers' user data is their owning component (a Component*).
class ControllerFilterCallback : public physx::PxControllerFilterCallback
{
public:
    bool filter(const physx::PxController& a, const physx::PxController& b) override;
};

// Records the hits of controllers whose game object handles "OnControllerColliderHit"; the list
// is the owning component's to consume (nothing here empties it).
class ControllerHitReport : public physx::PxUserControllerHitReport
{
public:
    void onShapeHit(const physx::PxControllerShapeHit& hit) override;
    void onControllerHit(const physx::PxControllersHit& hit) override;
    void onObstacleHit(const physx::PxControllerObstacleHit&) override {}

    dynamic_array<ControllerHitRecord>& GetHits() { return m_Hits; }

private:
    void Record(const physx::PxControllerHit& hit, Object* other);

    dynamic_array<ControllerHitRecord> m_Hits{kMemPhysics};
};

ControllerFilterCallback& GetControllerFilterCallback();
ControllerHitReport& GetControllerHitReport();

// The kit controller manager of the current scene; null without one.
physx::PxControllerManager* GetControllerManager();
void CreateControllerManager(physx::PxScene& scene);
void ReleaseControllerManager();
// Released and made anew for the scene (scene creation does it).
void RecreateControllerManager(physx::PxScene& scene);
