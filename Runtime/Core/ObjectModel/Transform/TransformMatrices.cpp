// Local and world matrices with the per-transform world-matrix cache. The world-to-local matrix is
// read from the kept world pose, in TransformWorldPose.cpp.
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformMath.h"

namespace
{
// The rebuild collects the uncached part of the chain in a fixed array: no heap allocation. A
// deeper uncached chain starts from an ancestor computed by ComputeWorldMatrixUncached.
constexpr int kWorldMatrixChainLength = 31;

uint64_t s_WorldMatrixSteps = 0;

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
    return s_WorldMatrixSteps;
}

void Transform::ComputeWorldMatrixUncached()
{
    // A matrix computed from the announced pose: a later move must invalidate it again.
    NoteAnnouncementsObserved();
    Matrix4x4f world;
    GetLocalMatrix(world);
    uint32_t combinedType = m_ScaleKind;
    uint32_t mirrorParity = m_ScaleKind;
    Matrix4x4f local;
    for (const Transform* ancestor = m_Father; ancestor != nullptr; ancestor = ancestor->m_Father)
    {
        ++s_WorldMatrixSteps;
        if (ancestor->m_WorldMatrixCacheValid)
        {
            MultiplyMatrices3x4(ancestor->m_WorldMatrixCache, world, world);
            combinedType |= ancestor->m_WorldTransformType;
            mirrorParity ^= ancestor->m_WorldTransformType;
            break;
        }
        ancestor->GetLocalMatrix(local);
        MultiplyMatrices3x4(local, world, world);
        combinedType |= ancestor->m_ScaleKind;
        mirrorParity ^= ancestor->m_ScaleKind;
    }
    m_WorldMatrixCache = world;
    m_WorldTransformType = CombineTransformTypes(combinedType, mirrorParity);
    m_WorldMatrixCacheValid = 1;
}

TransformType Transform::GetLocalToWorldMatrix(Matrix4x4f& out)
{
    if (m_WorldMatrixCacheValid)
    {
        out = m_WorldMatrixCache;
        return static_cast<TransformType>(m_WorldTransformType);
    }

    NoteAnnouncementsObserved();
    Transform* chain[kWorldMatrixChainLength];
    int count = 0;
    chain[count++] = this;
    Transform* start = m_Father;
    while (start != nullptr && !start->m_WorldMatrixCacheValid && count < kWorldMatrixChainLength)
    {
        ++s_WorldMatrixSteps;
        chain[count++] = start;
        start = start->m_Father;
    }
    uint32_t combinedType = 0;
    uint32_t mirrorParity = 0;
    if (start != nullptr)
    {
        // Either a valid cache ended the collection, or the fixed array is full.
        if (!start->m_WorldMatrixCacheValid)
            start->ComputeWorldMatrixUncached();
        combinedType = start->m_WorldTransformType;
        mirrorParity = start->m_WorldTransformType;
    }

    Matrix4x4f local;
    for (int i = count - 1; i >= 0; --i)
    {
        Transform& entry = *chain[i];
        const Transform* parent = i == count - 1 ? start : chain[i + 1];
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
