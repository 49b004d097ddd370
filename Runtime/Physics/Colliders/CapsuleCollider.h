#pragma once
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Physics/Colliders/Collider.h"

// A capsule of `radius` and total `height` along the game object's x, y or z axis (`direction`
// 0, 1, 2) around `center`; the kit's capsules lie along x and are turned onto the direction. No
// class list registers it (the system has no capsule colliders); RegisterCapsuleColliderClass
// makes it a class where one is wanted, as in tests.
class CapsuleCollider : public Collider
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(CapsuleCollider, Collider, 136, false)
public:
    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}

    void Create(const Rigidbody* ignoreBody) override;
    void ScaleChanged() override;
    // The world point of the centre, turned by the direction's quaternion.
    Matrix4x4f GetGlobalPose() const override;
    void TransformChanged(int mask) override;

    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    // Stores the height; with a shape the half height follows (the radius unchanged) and the body
    // refreshes its mass.
    void SetHeight(float height);
    int GetDirection() const { return m_Direction; }
    void SetDirection(int direction);
    const Vector3f& GetCenter() const { return m_Center; }
    // The radius scaled by the larger of the two cross axes' scales and the cylinder's length
    // (the scaled height less both caps), each at least 1e-5.
    void GetScaledDimensions(float& radius, float& cylinder) const;
    // The kit capsule's rotation for a direction: identity for x, a quarter turn onto y or z.
    static Quaternionf DirectionRotation(int direction);

private:
    physx::PxCapsuleGeometry GetScaledGeometry() const;

    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    int m_Direction = 1;
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
};

void RegisterCapsuleColliderClass();
