// The world position, rotation, point and rotation-and-scale reads, their inverses (a world point in
// a transform's space, the world-to-local matrix), and the world pose each transform keeps for them.
//
// Colliders, particle systems and the UI read the world pose of every transform of a chain each
// time the chain moves; walking to the root for each read made a chain's reads cost its depth
// squared. A transform two or more levels deep therefore reads its father's kept pose and adds its
// own level; a kept pose is brought up to date from the nearest current ancestor, so reading a whole
// chain costs its length. A root and its children walk (one step at most), exactly as before. The
// kept pose holds the world-to-local matrix too, built level by level as the inverse walk multiplies
// it, so a world point taken into a deep transform's space (SetPosition, a father set keeping the
// world pose, the audio listener's and the renderers' world-to-local matrices) costs one level.
//
// One global count of pose changes stands for "every kept pose is current": each announcement and
// each write of local values or of a father that announces nothing (loading, the physics step's
// write-back, the animation's deferred setters) moves it on, in one step, and a pose kept under an
// older count is rebuilt when next read. A write so never walks a subtree, and the reads during an
// announcement (a collider's listener reading its own pose) see the values as they are.
//
// Only the main thread keeps poses (it makes every change): a read on another thread walks the chain
// as it always has and touches no kept pose.
#include <atomic>
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformAncestorChain.h"
#include "Runtime/Core/ObjectModel/Transform/TransformMath.h"

namespace
{
// Starts above the count a new transform holds (0), so a new transform keeps nothing yet.
std::atomic<uint64_t> s_WorldPoseChanges{1};
// Per thread, as reads walk on every thread: no counter is shared between threads.
thread_local uint64_t t_WorldPoseSteps = 0;
// Shared, but counted only where a read walks off the main thread, which jobs are meant not to do.
std::atomic<uint64_t> s_DeepReadsOffMainThread{0};

bool KeepsWorldPoses()
{
    return !IsMainThreadRecorded() || CurrentThreadIsMainThread();
}
} // namespace

uint64_t Transform::GetWorldPoseStepCount()
{
    return t_WorldPoseSteps;
}

uint64_t Transform::GetDeepPoseReadsOffMainThread()
{
    return s_DeepReadsOffMainThread.load(std::memory_order_relaxed);
}

void Transform::WorldPosesChanged()
{
    s_WorldPoseChanges.fetch_add(1, std::memory_order_relaxed);
}

Vector3f Transform::KeptPoseTransformPoint(const Vector3f& point) const
{
    // A root's kept pose is its local values: the walk's own step, for the same floats.
    if (m_Father == nullptr)
        return m_LocalPosition + RotateVectorByQuat(m_LocalRotation, Scale(m_LocalScale, point));
    return m_KeptWorldPose.rotationAndScale.MultiplyVector3(point) + m_KeptWorldPose.position;
}

const Transform::KeptWorldPose& Transform::UpdateKeptWorldPose() const
{
    const uint64_t current = s_WorldPoseChanges.load(std::memory_order_relaxed);
    if (m_KeptWorldPoseChanges == current)
        return m_KeptWorldPose;
    // A reader of the new pose (a physics sync, say) may clear what the announcements marked.
    NoteAnnouncementsObserved();

    // This transform and its ancestors up to the nearest current one (or the root), gathered first
    // since they are brought up to date from the top down.
    const TransformAncestorChain<const Transform> chain(this, [current](const Transform& transform) {
        return transform.m_KeptWorldPoseChanges != current;
    });
    t_WorldPoseSteps += uint64_t(chain.size() - 1 + (chain.Above() != nullptr ? 1 : 0));
    for (int i = chain.size() - 1; i >= 0; --i)
    {
        const Transform& entry = chain[i];
        KeptWorldPose& pose = entry.m_KeptWorldPose;
        const Matrix3x3f localRotationAndScale = RotationAndScaleMatrix(entry.m_LocalRotation, entry.m_LocalScale);
        if (const Transform* father = entry.m_Father)
        {
            pose.rotationAndScale = father->m_KeptWorldPose.rotationAndScale * localRotationAndScale;
            pose.position = father->KeptPoseTransformPoint(entry.m_LocalPosition);
            pose.rotation = father->m_KeptWorldPose.rotation * entry.m_LocalRotation;
            Matrix4x4f localInverse;
            entry.GetLocalInverseMatrix(localInverse);
            MultiplyMatrices3x4(localInverse, father->m_KeptWorldPose.worldToLocal, pose.worldToLocal);
        }
        else
        {
            pose.rotationAndScale = localRotationAndScale;
            pose.position = entry.m_LocalPosition;
            pose.rotation = entry.m_LocalRotation;
            entry.GetLocalInverseMatrix(pose.worldToLocal);
        }
        entry.m_KeptWorldPoseChanges = current;
    }
    return m_KeptWorldPose;
}

const Transform* Transform::FatherWithKeptPose() const
{
    // A root or its child walks one step at most; it keeps nothing for its own reads.
    if (m_Father == nullptr || m_Father->m_Father == nullptr)
        return nullptr;
    if (!KeepsWorldPoses())
    {
        s_DeepReadsOffMainThread.fetch_add(1, std::memory_order_relaxed);
        return nullptr;
    }
    m_Father->UpdateKeptWorldPose();
    ++t_WorldPoseSteps;
    return m_Father;
}

Quaternionf Transform::GetRotation() const
{
    if (const Transform* father = FatherWithKeptPose())
        return father->m_KeptWorldPose.rotation * m_LocalRotation;
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* ancestor = m_Father; ancestor != nullptr; ancestor = ancestor->m_Father, ++t_WorldPoseSteps)
        rotation = ancestor->m_LocalRotation * rotation;
    return rotation;
}

Vector3f Transform::GetPosition() const
{
    if (const Transform* father = FatherWithKeptPose())
        return father->KeptPoseTransformPoint(m_LocalPosition);
    Vector3f position = m_LocalPosition;
    for (const Transform* ancestor = m_Father; ancestor != nullptr; ancestor = ancestor->m_Father, ++t_WorldPoseSteps)
        position = ancestor->m_LocalPosition + RotateVectorByQuat(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, position));
    return position;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    if (const Transform* father = FatherWithKeptPose())
    {
        position = father->KeptPoseTransformPoint(m_LocalPosition);
        rotation = father->m_KeptWorldPose.rotation * m_LocalRotation;
        return;
    }
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    for (const Transform* ancestor = m_Father; ancestor != nullptr; ancestor = ancestor->m_Father, ++t_WorldPoseSteps)
    {
        position = ancestor->m_LocalPosition + RotateVectorByQuat(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, position));
        rotation = ancestor->m_LocalRotation * rotation;
    }
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    if (const Transform* father = FatherWithKeptPose())
        return father->KeptPoseTransformPoint(m_LocalPosition + RotateVectorByQuat(m_LocalRotation, Scale(m_LocalScale, point)));
    Vector3f position = point;
    for (const Transform* walk = this; walk != nullptr; walk = walk->m_Father)
    {
        if (walk != this)
            ++t_WorldPoseSteps;
        position = walk->m_LocalPosition + RotateVectorByQuat(walk->m_LocalRotation, Scale(walk->m_LocalScale, position));
    }
    return position;
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f result = RotationAndScaleMatrix(m_LocalRotation, m_LocalScale);
    if (const Transform* father = FatherWithKeptPose())
        return father->m_KeptWorldPose.rotationAndScale * result;
    for (const Transform* ancestor = m_Father; ancestor != nullptr; ancestor = ancestor->m_Father, ++t_WorldPoseSteps)
        result = RotationAndScaleMatrix(ancestor->m_LocalRotation, ancestor->m_LocalScale) * result;
    return result;
}

Vector3f Transform::InverseLocalStep(const Vector3f& point) const
{
    Vector3f local = RotateVectorByQuat(Conjugate(m_LocalRotation), point - m_LocalPosition);
    if (m_ScaleKind != kNoScaleTransform)
        local = Scale(local, InverseScaleSafe(m_LocalScale));
    return local;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    if (const Transform* father = FatherWithKeptPose())
        return InverseLocalStep(father->m_KeptWorldPose.worldToLocal.MultiplyPoint3(point));

    // Applied from the root down, so the chain is gathered first; deep chains (read on another
    // thread) spill to temporary memory instead of recursing.
    const TransformAncestorChain<const Transform> chain(this, [](const Transform&) { return true; });
    t_WorldPoseSteps += uint64_t(chain.size() - 1);
    Vector3f local = point;
    for (int i = chain.size() - 1; i >= 0; --i)
        local = chain[i].InverseLocalStep(local);
    return local;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f result;
    GetLocalInverseMatrix(result);
    if (const Transform* father = FatherWithKeptPose())
    {
        MultiplyMatrices3x4(result, father->m_KeptWorldPose.worldToLocal, result);
        return result;
    }
    // Linv(T) · Linv(father) · … · Linv(root), accumulated while walking up.
    Matrix4x4f inverse;
    for (const Transform* ancestor = m_Father; ancestor != nullptr; ancestor = ancestor->m_Father, ++t_WorldPoseSteps)
    {
        ancestor->GetLocalInverseMatrix(inverse);
        MultiplyMatrices3x4(result, inverse, result);
    }
    return result;
}
