/*
 * Wraps a kit capsule controller in a component so that tests can move one through the engine's
 * own filters. Create must succeed before Move, which uses the controller without checking it.
 * Hits arrive in a report shared by all controllers, and Move takes them out after each call.
 */
#include "Runtime/Physics/Tests/TestController.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Physics/KitCallbacks.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsKitSetup.h"

TestCharacterController::~TestCharacterController()
{
    // The kit's manager releases its controllers when it goes, so with no manager left the pointer
    // must not be touched.
    if (m_Controller != nullptr && GetControllerManager() != nullptr)
        m_Controller->release();
}

bool TestCharacterController::Create()
{
    physx::PxControllerManager* manager = GetControllerManager();
    physx::PxMaterial* material = nullptr;
    // Borrows the first material the SDK holds; with none, no controller can be made.
    if (manager == nullptr || GetPhysicsSDK()->getMaterials(&material, 1) == 0)
        return false;
    physx::PxCapsuleControllerDesc desc;
    const Vector3f position = GetGameObject().GetTransformComponent()->GetPosition();
    desc.position = physx::PxExtendedVec3(position.x, position.y, position.z);
    desc.radius = 0.5f;
    desc.height = 1.0f;
    desc.material = material;
    desc.reportCallback = &GetControllerHitReport();
    // Stored as a Component pointer, because a void pointer has to be cast back to the very type
    // it was stored from.
    desc.userData = static_cast<Component*>(this);
    m_Controller = manager->createController(desc);
    if (m_Controller == nullptr)
        return false;
    physx::PxShape* shape = nullptr;
    m_Controller->getActor()->getShapes(&shape, 1);
    // The layer goes in the first word, where the filters look for it.
    const physx::PxFilterData words(GetGameObject().GetLayer(), 0, 0, 0);
    shape->setQueryFilterData(words);
    shape->setSimulationFilterData(words);
    return true;
}

physx::PxControllerCollisionFlags TestCharacterController::Move(const Vector3f& displacement)
{
    // Built for every move, so a layer changed since Create counts for this query, though the
    // shape keeps its old words.
    const physx::PxFilterData words(GetGameObject().GetLayer(), 0, 0, 0);
    CastFilter filter(m_Controller->getActor(), true, ~0u, 1);
    const physx::PxControllerFilters filters(&words, &filter, &GetControllerFilterCallback());
    // 0.001 is the shortest distance still worth moving and 0.02 the elapsed time in seconds.
    const physx::PxControllerCollisionFlags flags = m_Controller->move(ToKit(displacement), 0.001f, 0.02f, filters);
    dynamic_array<ControllerHitRecord>& recorded = GetControllerHitReport().GetHits();
    m_Hits.assign(recorded.begin(), recorded.end());
    // Emptied after the copy, or the next move would report these hits again.
    recorded.clear();
    return flags;
}

void RegisterTestControllerClass()
{
    RegisterClassCallbacks(TestCharacterController::kClassID, &RegisterObjectClass<TestCharacterController>, nullptr, nullptr, nullptr);
}
