#pragma once
#include <vector>
#include "Platform/PhysicsKit/Controllers.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Physics/Controllers/ControllerCallbacks.h"

// A character controller for tests: a kit capsule controller at the game object's position, its
// shape carrying the game object's layer, moved through the engine's controller filter and hit
// report; each move takes the hits recorded for it.
class TestCharacterController : public Component
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(TestCharacterController, Component, 143, false)
public:
    TestCharacterController(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~TestCharacterController() override;

    // Made in the current controller manager (radius 0.5, 1 between the caps' centres).
    bool Create();
    physx::PxControllerCollisionFlags Move(const Vector3f& displacement);
    physx::PxController* GetKitController() const { return m_Controller; }
    const std::vector<ControllerHitRecord>& GetHits() const { return m_Hits; }

private:
    physx::PxController* m_Controller = nullptr;
    std::vector<ControllerHitRecord> m_Hits;
};

void RegisterTestControllerClass();
