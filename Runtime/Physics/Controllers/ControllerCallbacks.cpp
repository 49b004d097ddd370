#include "Runtime/Physics/Controllers/ControllerCallbacks.h"
#include "Runtime/Core/Foundation/Utilities/ProcessLifetime.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Physics/Colliders/Collider.h"
#include "Runtime/Physics/CollisionFiltering.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
physx::PxControllerManager* gControllerManager = nullptr;

Component* OwnerOf(const physx::PxController& controller) { return static_cast<Component*>(controller.getUserData()); }

physx::PxFilterData FirstShapeWords(const physx::PxController& controller)
{
    physx::PxShape* shape = nullptr;
    if (controller.getActor() == nullptr || controller.getActor()->getShapes(&shape, 1) == 0)
        return physx::PxFilterData();
    return shape->getQueryFilterData();
}
} // namespace

bool ControllerFilterCallback::filter(const physx::PxController& a, const physx::PxController& b)
{
    const Component* ownerA = OwnerOf(a);
    const Component* ownerB = OwnerOf(b);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (ownerA != nullptr && ownerB != nullptr && manager != nullptr)
    {
        const uint32_t layerA = ownerA->GetGameObject().GetLayer(), layerB = ownerB->GetGameObject().GetLayer();
        const dynamic_array<uint32_t>& matrix = manager->GetLayerCollisionMatrix();
        if (layerA < matrix.size() && layerB < 32 && (matrix[layerA] & (1u << layerB)) == 0)
            return false;
    }
    const physx::PxFilterData first = FirstShapeWords(a), second = FirstShapeWords(b);
    const bool ignored = (manager != nullptr && manager->GetIgnoreLayerCollision(int(first.word0 & kFilterLayerMask), int(second.word0 & kFilterLayerMask))) ||
                         IsCollisionIgnoredBetween(first, second);
    return !ignored;
}

void ControllerHitReport::Record(const physx::PxControllerHit& hit, Object* other)
{
    const Component* owner = hit.controller != nullptr ? OwnerOf(*hit.controller) : nullptr;
    if (owner == nullptr || !owner->GetGameObject().HandlesMessage(kOnControllerColliderHit))
        return;
    ControllerHitRecord record;
    record.other = other;
    record.point = Vector3f(float(hit.worldPos.x), float(hit.worldPos.y), float(hit.worldPos.z));
    record.normal = FromKit(hit.worldNormal);
    record.moveDirection = FromKit(hit.dir);
    record.moveLength = hit.length;
    m_Hits.push_back(record);
}

void ControllerHitReport::onShapeHit(const physx::PxControllerShapeHit& hit)
{
    Record(hit, hit.shape != nullptr ? static_cast<Collider*>(hit.shape->userData) : nullptr);
}

void ControllerHitReport::onControllerHit(const physx::PxControllersHit& hit)
{
    Record(hit, hit.other != nullptr ? static_cast<Object*>(OwnerOf(*hit.other)) : nullptr);
}

// Both serve the manager, which may go among the exit handlers: they live as long as the process.
ControllerFilterCallback& GetControllerFilterCallback() { return ProcessLifetimeInstance<ControllerFilterCallback>(); }
ControllerHitReport& GetControllerHitReport() { return ProcessLifetimeInstance<ControllerHitReport>(); }
physx::PxControllerManager* GetControllerManager() { return gControllerManager; }

void CreateControllerManager(physx::PxScene& scene) { gControllerManager = physx::PxCreateControllerManager(scene); }

void ReleaseControllerManager()
{
    if (gControllerManager != nullptr)
        gControllerManager->release();
    gControllerManager = nullptr;
}

void RecreateControllerManager(physx::PxScene& scene)
{
    ReleaseControllerManager();
    CreateControllerManager(scene);
}
