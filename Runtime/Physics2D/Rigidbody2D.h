#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/IntrusiveListNode.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"

class b2Body;
class Rigidbody2D;

struct Rigidbody2DListNode : IntrusiveListNode<Rigidbody2DListNode, Rigidbody2D>
{
    using IntrusiveListNode::IntrusiveListNode;
};

// A 2-D body's poses for interpolation: the one of the step before, the last written to the
// Transform and the current simulated one, with the velocities a script set since the last step.
struct Interpolation2DRecord : IntrusiveListNode<Interpolation2DRecord, Rigidbody2D>
{
    using IntrusiveListNode::IntrusiveListNode;
    Vector3f previousPosition;
    Quaternionf previousRotation;
    Vector3f lastWrittenPosition;
    Quaternionf lastWrittenRotation;
    Vector3f currentPosition;
    Quaternionf currentRotation;
    Vector2f pendingVelocity;
    float pendingAngularVelocity = 0.0f;
    uint8_t writing = 0;
    uint8_t hasPrevious = 0;
    uint8_t velocityPending = 0;
    uint8_t angularVelocityPending = 0;
};

enum Rigidbody2DInterpolation : uint8_t
{
    kInterpolate2DNone = 0,
    kInterpolate2D = 1,
    kExtrapolate2D = 2,
};

// What the 2-D step needs of a 2-D rigid body: its Box2D body (made where its game object is, in
// the write-back list of its hierarchy depth), interpolation mode and record, constraint bits and
// pending velocities. No class list registers it (the system loads no 2-D bodies);
// RegisterRigidbody2DClassCallbacks makes it a class where one is wanted, as in tests.
class Rigidbody2D : public Component
{
    ORLEN_DECLARE_OBJECT_CLASS(Rigidbody2D, Component, false)
public:
    Rigidbody2D(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody2D() override;

    void AwakeAfterLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;

    b2Body* GetBody() const { return m_Body; }
    uint8_t GetInterpolation() const { return m_Interpolation; }
    void SetInterpolation(uint8_t mode);
    // Bit 0 freezes x, bit 1 y, bit 2 the rotation.
    uint32_t GetConstraints() const { return m_Constraints; }
    // Reach the body at the next fixed step.
    void SetVelocity(const Vector2f& velocity);
    void SetAngularVelocity(float radiansPerSecond);
    Interpolation2DRecord& GetInterpolationRecord() { return m_Interpolation2D; }
    Rigidbody2DListNode& GetListNode() { return m_ListNode; }

    // Previous pose = current pose (interpolation), or none without a mode.
    void AdvanceInterpolationPose();
    void ApplyPendingVelocity();
    void ApplyPendingAngularVelocity();
    // A body whose pose is no longer finite starts again at the origin, still.
    void ResetInvalidPose();

private:
    void CreateBody();
    void DestroyBody();

    b2Body* m_Body = nullptr;
    uint8_t m_Interpolation = kInterpolate2DNone;
    uint32_t m_Constraints = 0;
    Rigidbody2DListNode m_ListNode{this};
    Interpolation2DRecord m_Interpolation2D{this};
};

void RegisterRigidbody2DClassCallbacks();
