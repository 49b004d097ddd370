#pragma once
#include "Runtime/Files/Loading/Unloading/CollectorScanShortcut.h"
#include <cstdint>
#include <string>
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/Physics/NonFinitePoseReport.h"
#include "Runtime/Physics/PhysicsManager.h"

class Rigidbody;

// Added to the transform-change mask when a shape's centre moves, so the owning body refreshes
// its mass.
inline constexpr int kColliderCenterChanged = int(0x80000000u);

// A game object's shape in the kit scene. The shape sits on the actor of the nearest active
// rigid body on the game object or above it, else on a static actor of the collider's own. The
// collider keeps the shape's material, trigger mode, filter words and pose in step with its game
// object; physics events and queries name it.
class Collider : public Component
{
    ORLEN_DECLARE_OBJECT_CLASS(Collider, Component, true)
public:
    Collider(MemoryLabel label, ObjectCreationMode mode);
    ~Collider() override;

    static void InitializeClass();

    void AwakeAfterLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;
    void WantedMessageMaskChanged(uint32_t newMask) override;

    // Stored: "m_Material" (when the class takes materials), "m_IsTrigger" (when it takes
    // triggers), "m_Enabled", the stream aligned.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    virtual void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled; }
    virtual bool SupportsMaterial() const { return true; }
    virtual bool SupportsIsTrigger() const { return true; }
    virtual void SetIsTrigger(bool trigger);
    bool GetIsTrigger() const { return m_IsTrigger; }
    // The rigid body whose actor holds the shape; null on a static actor or without a shape.
    Rigidbody* GetAttachedBody() const;
    // The shape's world bounds; without one the transform's position and no extent.
    virtual AABB GetBounds() const;
    // Builds the shape (the class's geometry) on the owning body's actor or a static one.
    virtual void Create(const Rigidbody* ignoreBody) = 0;
    virtual void ScaleChanged() = 0;
    virtual void Cleanup();
    void Recreate();
    void CreateIfNeeded();
    // The world position and rotation the shape follows (no scale).
    virtual Matrix4x4f GetGlobalPose() const;
    // mask: the TransformChangeMask of "OnTransformChanged".
    virtual void TransformChanged(int mask);
    void SetStaticActorPose();

    void SetMaterial(PPtr<PhysicMaterial> material);
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    // The first rigid body (exact class) on the game object or up its parents whose game object is
    // active and which is not ignoreBody.
    Rigidbody* FindAttachedRigidbody(const Rigidbody* ignoreBody) const;
    bool IgnoresCollisionWith(const Collider& other) const;
    // Adds the other collider to this one's ignore set (the filter tests the first side's set).
    void AddIgnoredCollider(Collider& other);
    const dynamic_array<Collider*>& GetIgnoredColliders() const { return m_IgnoredColliders; }
    void RecreateIgnoringRigidbody(const Rigidbody* body);
    // Word 2's collisions-off bit.
    void SetCollisionsOff(bool off);
    // The owning body recomputes its mass distribution.
    void RefreshBodyMass();
    // Word 0's report bits from the owning body's wanted messages and the collider's own.
    void RefreshReportBits(uint32_t bodyWantedMask);
    // Rewrites the layer bits of both filter words.
    void LayersChanged();

    // The collider's part of the messages logged for it: its scene-hierarchy path.
    virtual std::string GetMessageDescription() const;

    physx::PxShape* GetShape() const { return m_Shape; }
    float GetContactOffset() const { return m_ContactOffset; }

protected:
    // Creates the shape on the owning body's actor, or on a new static actor.
    void CreateActorAndShape(const physx::PxGeometry& geometry, const Rigidbody* ignoreBody);
    void CreateShape(const physx::PxGeometry& geometry, physx::PxRigidActor& actor, int collisionDetectionMode, bool collisionsOff);
    // The global pose relative to the body's transform; false when not finite (said once, until
    // a finite one comes: NonFinitePoseReport). The shape keeps its last pose then.
    bool ComputeLocalPose(const Rigidbody& body, physx::PxTransform& localPose);
    void ApplyLocalPose(const Rigidbody& body);
    // Trigger, or simulation and query (simulation off for meshes and height fields on a moving
    // body), visualisation kept.
    void ApplyShapeFlags();
    // Releases the shape and the static actor it sat on, or detaches it from its body's actor.
    void ReleaseShape();
    // Shared tail of the shape classes' transform changes: static pose or local pose, then mass.
    void FollowTransform(int mask, bool refreshMass);

    PPtr<PhysicMaterial> m_Material;
    physx::PxShape* m_Shape = nullptr;
    bool m_IsTrigger = false;
    bool m_Enabled = true;
    NonFinitePoseReport m_NonFinitePose;
    dynamic_array<Collider*> m_IgnoredColliders{kMemPhysics}; // sorted by address
    float m_ContactOffset;
};

// The collider a kit shape belongs to, or null.
inline Collider* GetColliderOfShape(const physx::PxShape* shape)
{
    return shape != nullptr ? static_cast<Collider*>(shape->userData) : nullptr;
}

// Unloading's own scan of a BoxCollider, quicker than the reference transfer; the player's composition
// registers it with the collector.
CollectorScanShortcut GetBoxColliderScanShortcut();

void RegisterClassCallbacks_Collider();
