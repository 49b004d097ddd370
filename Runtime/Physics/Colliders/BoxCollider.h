#pragma once
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Physics/Colliders/Collider.h"

// A box of m_Size around m_Center, in the game object's space, scaled with it.
class BoxCollider : public Collider
{
    ORLEN_DECLARE_OBJECT_CLASS(BoxCollider, Collider, false)
public:
    BoxCollider(MemoryLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    // Sized and centred on the game object's renderer bounds, else a unit box.
    void ResetFromContext() override;

    // Stored (version 2): "m_Size", "m_Center"; older files hold the half size as "m_Extents".
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    void Create(const Rigidbody* ignoreBody) override;
    void ScaleChanged() override;
    Matrix4x4f GetGlobalPose() const override;
    void TransformChanged(int mask) override;

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // |lossy scale x size / 2| per axis, at least 1.1920929e-7.
    physx::PxBoxGeometry GetScaledBoxGeometry() const;

private:
    Vector3f m_Center;
    Vector3f m_Size;
};

void RegisterClassCallbacks_BoxCollider();
