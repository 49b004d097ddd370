#pragma once
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Physics/Colliders/Collider.h"

// A sphere of `radius` around `center`, scaled by the largest of the game object's scale factors.
// No class list registers it (the system has no sphere colliders); RegisterSphereColliderClass
// makes it a class where one is wanted, as in tests.
class SphereCollider : public Collider
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(SphereCollider, Collider, 135, false)
public:
    SphereCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}

    void Create(const Rigidbody* ignoreBody) override;
    void ScaleChanged() override;
    Matrix4x4f GetGlobalPose() const override;
    void TransformChanged(int mask) override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // |radius x the largest |scale x factor| over the axes|, at least 1e-5.
    float GetScaledRadius(const Vector3f& factors = Vector3f(1.0f, 1.0f, 1.0f)) const;
    // The world point of the centre.
    Vector3f GetWorldCenter() const;

private:
    float m_Radius = 0.5f;
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
};

void RegisterSphereColliderClass();
