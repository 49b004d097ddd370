#pragma once
#include <cstdint>
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Physics/PhysicsEvents.h"

// No class registers under this name: a stored default material never resolves, and the kit's
// default material keeps the friction 0.6, 0.6 and no bounce.
class PhysicMaterial;
template<>
struct LibraryClassName<PhysicMaterial>
{
    static constexpr const char* kName = "PhysicMaterial";
};

inline constexpr int kPhysicsLayerCount = 32;

// The project's 3-D physics settings (manager slot 9) and the receiver of the kit scene's
// simulation events. Its class initialiser brings the kit up.
class PhysicsManager : public GlobalGameManager, public physx::PxSimulationEventCallback
{
    ORLEN_DECLARE_OBJECT_CLASS(PhysicsManager, GlobalGameManager, false)
public:
    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void CleanupBeforeDestroy() override;

    // Stored (version 2): "m_Gravity", "m_DefaultMaterial", "m_BounceThreshold" (older files:
    // "m_BounceTreshold"), "m_SleepThreshold", "m_DefaultContactOffset", "m_SolverIterationCount",
    // "m_QueriesHitTriggers" ("m_RaycastsHitTriggers" in version 1), "m_EnableAdaptiveForce", the
    // stream aligned, "m_LayerCollisionMatrix".
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    const Vector3f& GetGravity() const { return m_Gravity; }
    float GetBounceThreshold() const { return m_BounceThreshold; }
    float GetSleepThreshold() const { return m_SleepThreshold; }
    float GetDefaultContactOffset() const { return m_DefaultContactOffset; }
    // Values at or below 0 are refused with an error.
    void SetDefaultContactOffset(float offset);
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    bool GetQueriesHitTriggers() const { return m_QueriesHitTriggers; }
    bool GetEnableAdaptiveForce() const { return m_EnableAdaptiveForce; }
    PPtr<PhysicMaterial> GetDefaultMaterial() const { return m_DefaultMaterial; }
    // Row a, bit b clear: the layers do not collide. Layers outside 0-31 log an error (false).
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    const dynamic_array<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    // The classes derived from Collider, collected at construction while the kit is up.
    const dynamic_array<int>& GetColliderClassIDs() const { return m_ColliderClassIDs; }
    bool IsRigidbodyClassRegistered() const { return m_RigidbodyClassRegistered; }

    // The kit scene's events; the step records them (the physics step).
    void onConstraintBreak(physx::PxConstraintInfo* constraints, uint32_t count) override;
    void onWake(physx::PxActor** actors, uint32_t count) override;
    void onSleep(physx::PxActor** actors, uint32_t count) override;
    void onContact(const physx::PxContactPairHeader& header, const physx::PxContactPair* pairs, uint32_t count) override;
    void onTrigger(physx::PxTriggerPair* pairs, uint32_t count) override;

    // Copies the default material (or the built-in friction) into the kit's first material.
    void ApplyDefaultMaterial();

    // What the kit reported in the last fetch, in arrival order; the step dispatches and empties them.
    PhysicsEventQueues& GetEventQueues() { return m_Events; }

private:
    Vector3f m_Gravity;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    float m_BounceThreshold;
    float m_SleepThreshold;
    float m_DefaultContactOffset;
    int32_t m_SolverIterationCount;
    bool m_QueriesHitTriggers;
    bool m_EnableAdaptiveForce;
    dynamic_array<uint32_t> m_LayerCollisionMatrix{kMemPhysics};

    dynamic_array<int> m_ColliderClassIDs{kMemPhysics};
    bool m_RigidbodyClassRegistered = false;
    PhysicsEventQueues m_Events;
    dynamic_array<physx::PxContactPairPoint> m_ContactPoints{kMemPhysics}; // one pair's points, read from the kit
};

// The manager in slot 9, or null.
PhysicsManager* GetPhysicsManagerPtr();
PhysicsManager& GetPhysicsManager();

void RegisterClassCallbacks_PhysicsManager();
