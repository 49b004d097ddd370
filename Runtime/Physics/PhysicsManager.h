#pragma once
#include <cstdint>
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Core/Foundation/Containers/IntrusiveListNode.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Registration/IRaycast.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Physics/Bodies/Rigidbody.h"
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
inline constexpr int kPhysicsWriteBackListCount = 64;
inline constexpr int kRaycastTouchBufferSize = 128;

class Collider;
class SkinnedMeshRenderer;

// The bits of a game object's wanted-message mask the physics reads: the collision reports its
// shapes ask the kit for, and the trigger pairs that get OnTriggerStay.
enum PhysicsWantedMessageBits : uint32_t
{
    kWantsCollisionStay = 0x1,
    kWantsCollisionEnterExit = 0x2,
    kWantsTriggerStay = 0x200,
};

// A message a collider queued for the next fixed step, which logs it with the collider's
// description; the node is the collider's own.
struct PendingColliderMessage : IntrusiveListNode<PendingColliderMessage, Collider>
{
    using IntrusiveListNode::IntrusiveListNode;
    const char* message = nullptr;
};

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
    void SetQueriesHitTriggers(bool hit) { m_QueriesHitTriggers = hit; }
    bool GetEnableAdaptiveForce() const { return m_EnableAdaptiveForce; }
    PPtr<PhysicMaterial> GetDefaultMaterial() const { return m_DefaultMaterial; }
    // Row a, bit b clear: the layers do not collide. Layers outside 0-31 log an error (false).
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Clears (ignore) or sets both bits of the pair; the same error for layers outside 0-31.
    void SetIgnoreLayerCollision(int layerA, int layerB, bool ignore);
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

    // ---- the step ----

    // One kit step of the fixed time step: queued collider messages logged, the simulation run on
    // the workers (this thread helping) and fetched, awake bodies written back, events dispatched.
    void FixedUpdate();
    // Interpolates or extrapolates the bodies that ask for it between fixed steps.
    void Update();
    // Bodies of the interpolation list back at their simulated poses, silently.
    void ResetInterpolations();
    // 0.99 of the smoothed frame time plus 0.01 of this frame's (the first frame's as it is).
    void UpdateFrameTime();
    // The trigger, contact and joint-break queues turned into messages, in that order.
    void ProcessRecordedEvents();
    // The inside pairs of the collider also get OnTriggerStay from now on.
    void AddTriggerStayPairs(const Collider& collider);
    // Forgets the inside pairs that name the collider.
    void RemoveTriggerPairs(const Collider& collider);
    // At the head of the list; logged at the next fixed step.
    void QueueColliderMessage(PendingColliderMessage& node);
    const PendingColliderMessage& GetPendingColliderMessages() const { return m_PendingMessages; }
    RigidbodyListNode& GetWriteBackList(int index) { return m_WriteBackLists[index]; }
    // At the front of the interpolation list.
    void LinkInterpolationNode(InterpolationNode& node);
    InterpolationNode& GetInterpolationList() { return m_InterpolationList; }
    float GetSmoothedFrameTime() const { return m_SmoothedFrameTime; }
    double GetSimulatedTime() const { return m_SimulatedTime; }

    // ---- the cloth scene ----

    // Made on first use with the manager's gravity.
    physx::PxScene* GetClothScene();
    // One step of the frame's delta time while playing, then every cloth reads its particles back.
    void SimulateClothScene();
    // The frame's cloth step (the cloth-linked renderers skinned, the scene stepped, or released
    // when it holds no cloth) and the renderers' uploads.
    void FinishClothFrame();

    // ---- ray queries ----

    // The nearest hit along the ray (unit direction), skipping colliders the ray starts in.
    bool Raycast(const Ray& ray, RaycastHit& hit, int32_t layerMask, int triggerInteraction, float distance);
    // Every hit along the ray, in the kit's order, in the manager's vector (valid until the next
    // call).
    const dynamic_array<RaycastHit>& RaycastAll(const Ray& ray, int32_t layerMask, int triggerInteraction, float distance);

private:
    // The collider classes' (and with bodies, class 54's) OnTransformChanged handling on or off.
    void SetTransformMessagesEnabled(bool enabled, bool includeBodies);
    void LogPendingColliderMessages();
    void WriteBackBodies();
    void ProcessTriggerEvents();
    void ProcessContactEvents();
    void ProcessJointBreaks();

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

    bool m_TransformMessagesEnabled = true;
    InterpolationNode m_InterpolationList;
    RigidbodyListNode m_WriteBackLists[kPhysicsWriteBackListCount];
    PendingColliderMessage m_PendingMessages;
    float m_SmoothedFrameTime = 0.0f;
    double m_SimulatedTime = 0.0;
    physx::PxRaycastHit m_TouchBuffer[kRaycastTouchBufferSize];
    dynamic_array<RaycastHit> m_RaycastHits{kMemPhysics};
    dynamic_array<SkinnedMeshRenderer*> m_ClothRenderers{kMemPhysics};
};

// The hit's collider as the kit query reported it, with the source-mesh triangle for triangle
// meshes (-1 for other shapes).
void ConvertKitRaycastHit(const physx::PxRaycastHit& kitHit, RaycastHit& hit);

// The player loop's five physics steps (fixed step, interpolation, zero time scale, frame end with
// the cloth, interpolation reset), run on the manager while it exists; the player's composition
// sets and clears them.
void InstallPhysicsLoopHooks();
void UninstallPhysicsLoopHooks();
bool ArePhysicsLoopHooksInstalled();

// The manager in slot 9, or null.
PhysicsManager* GetPhysicsManagerPtr();
PhysicsManager& GetPhysicsManager();

void RegisterClassCallbacks_PhysicsManager();
