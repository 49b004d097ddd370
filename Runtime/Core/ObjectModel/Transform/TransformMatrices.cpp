// Local and world matrices with the per-transform world-matrix cache. The world-to-local matrix is
// read from the kept world pose, in TransformWorldPose.cpp.
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformAncestorChain.h"
#include "Runtime/Core/ObjectModel/Transform/TransformMath.h"

namespace
{
// Per thread, as the pose reads' count is: no counter is shared between threads.
thread_local uint64_t t_WorldMatrixSteps = 0;

// The scale class of a world matrix from the classes along its chain (or-ed) and the mirroring
// parity: an odd number of mirrored transforms from the root down. The parity is the father's
// world matrix's, flipped by the transform's own mirror, so that no walk to the root is needed.
TransformType CombineTransformTypes(uint32_t combinedType, uint32_t mirrorParity)
{
    combinedType = (combinedType & ~uint32_t(kOddNegativeScaleTransform)) | (mirrorParity & kOddNegativeScaleTransform);
    if (combinedType & kNonUniformScaleTransform)
        combinedType &= ~uint32_t(kUniformScaleTransform);
    return static_cast<TransformType>(combinedType);
}
} // namespace

TransformType Transform::GetLocalMatrix(Matrix4x4f& out) const
{
    // A scale within 1e-4 of one skips the scale multiply.
    if (m_ScaleKind != kNoScaleTransform)
        out.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    else
        out.SetTR(m_LocalPosition, m_LocalRotation);
    return static_cast<TransformType>(m_ScaleKind);
}

void Transform::GetLocalInverseMatrix(Matrix4x4f& out) const
{
    out.SetTRInverse(m_LocalPosition, m_LocalRotation);
    if (m_ScaleKind == kNoScaleTransform)
        return;
    // diag(inverse scale) · inverse(TR): scales the rows.
    const Vector3f inverseScale = InverseScaleSafe(m_LocalScale);
    for (int column = 0; column < 4; ++column)
    {
        out.Get(0, column) *= inverseScale.x;
        out.Get(1, column) *= inverseScale.y;
        out.Get(2, column) *= inverseScale.z;
    }
}

uint64_t Transform::GetWorldMatrixStepCount()
{
    return t_WorldMatrixSteps;
}

TransformType Transform::GetLocalToWorldMatrix(Matrix4x4f& out)
{
    if (m_WorldMatrixCacheValid)
    {
        out = m_WorldMatrixCache;
        return static_cast<TransformType>(m_WorldTransformType);
    }

    // A matrix computed from the announced pose: a later move must invalidate it again.
    NoteAnnouncementsObserved();
    // This transform and its ancestors up to the nearest one with a valid cache (or the root), each
    // computed from its father's matrix and kept: renderers on every level of an uncached chain,
    // read in any order, cost its length, not its depth each.
    const TransformAncestorChain<Transform> chain(this, [](const Transform& transform) { return transform.m_WorldMatrixCacheValid == 0; });
    const Transform* start = chain.Above();
    t_WorldMatrixSteps += uint64_t(chain.size() - 1 + (start != nullptr ? 1 : 0));
    uint32_t combinedType = start != nullptr ? start->m_WorldTransformType : 0;
    uint32_t mirrorParity = combinedType;

    Matrix4x4f local;
    for (int i = chain.size() - 1; i >= 0; --i)
    {
        Transform& entry = chain[i];
        const Transform* parent = entry.m_Father;
        entry.GetLocalMatrix(local);
        if (parent != nullptr)
        {
            MultiplyMatrices3x4(parent->m_WorldMatrixCache, local, entry.m_WorldMatrixCache);
            combinedType |= parent->m_WorldTransformType;
        }
        else
        {
            entry.m_WorldMatrixCache = local;
        }
        combinedType |= entry.m_ScaleKind;
        mirrorParity ^= entry.m_ScaleKind;
        entry.m_WorldTransformType = CombineTransformTypes(combinedType, mirrorParity);
        entry.m_WorldMatrixCacheValid = 1;
    }

    out = m_WorldMatrixCache;
    return static_cast<TransformType>(m_WorldTransformType);
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTRInverse(position, rotation);
    return matrix;
}

TransformType Transform::GetWorldScaleMatrix4x4(Matrix4x4f& out)
{
    Matrix4x4f world;
    const TransformType type = GetLocalToWorldMatrix(world);
    if ((type & (kUniformScaleTransform | kNonUniformScaleTransform)) == 0)
    {
        out.SetIdentity();
        return type;
    }
    MultiplyMatrices3x4(GetWorldToLocalMatrixNoScale(), world, out);
    out[12] = 0.0f;
    out[13] = 0.0f;
    out[14] = 0.0f;
    return type;
}
