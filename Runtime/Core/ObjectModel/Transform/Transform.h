#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/Foundation/Math/Matrix3x3.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/ObjectModel/Transform/TransformTypes.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"

struct MessageDefinition;
struct MessageData;

// The component that places a game object in the scene: a pose relative to its father, the father
// link and the ordered children. Every game object carries exactly one, at component index 0.
//
// Invariants kept by every operation here (loading can break them; CheckConsistency repairs): a
// transform is listed in its father's children exactly once and nowhere else, the father chain
// never reaches the transform itself, and every child names this transform as its father.
//
// Main thread only, no locks. Changes announce themselves synchronously: every "OnTransformChanged"
// and hierarchy listener has run before the changing call returns. GetLocalToWorldMatrix writes
// the caches of the chain it walks, so it must not run on two threads over uncached chains. The
// world position, rotation and point reads keep their poses on the main thread only; on any other
// thread they walk the chain and write nothing.
class Transform : public Component
{
    ORLEN_DECLARE_OBJECT_CLASS(Transform, Component, false)
public:
    // SetParent options; the scripting API passes one of the two.
    enum SetParentOption : int
    {
        kKeepWorldPose = 1,
        kKeepLocalValues = 2,
    };
    using TransformList = dynamic_array<Transform*>;

    Transform(MemoryLabel label, ObjectCreationMode mode);
    // Frees the child list's storage only: the transform is unlinked before it is destroyed.
    ~Transform() override;

    // Mode 0 (loaded onto an inactive object) announces the full pose as an engine change (0x4b);
    // other modes change nothing.
    void AwakeAfterLoad(int awakeMode) override;
    // Repairs loaded data: CheckConsistencyExceptLinks, then RepairHierarchyLinks.
    void CheckConsistency() override;
    // The component check (which may re-attach and so awaken the transform) and the local values.
    void CheckConsistencyExceptLinks();
    // The hierarchy part of CheckConsistency alone: a father loop through this transform cut, the
    // father made to list it, null, foreign and repeated children removed, each with its error.
    // Its cost is this transform's father chain and child lists; a load repairs all its transforms
    // with one TransformLinkRepair instead, before their other checks (the component check can
    // awaken a transform, and that awake walks the hierarchy).
    void RepairHierarchyLinks();
    // Identity pose; announces mask 11 when attached to a game object.
    void Reset() override;

    // The stored form, defined in TransformTransfer.h; the slots run it for every transfer kind.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // 8 while some component of the game object handles "OnTransformChanged".
    uint32_t GetWantedMessageMask() const override;
    // Change messages are sent only while a component of the own game object listens.
    void WantedMessageMaskChanged(uint32_t mask) override;

    // --- Local values. The setters compare exactly and announce only a real change.
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    // Stored as given (not normalised).
    void SetLocalRotation(const Quaternionf& rotation);
    // Normalised first; shorter than 1e-5 becomes the identity.
    void SetLocalRotationSafe(const Quaternionf& rotation);
    // Announces position, rotation and scale (11).
    void SetLocalScale(const Vector3f& scale);
    // Rotation normalised; mask 3, or 11 when the scale differs.
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // Copies the pose and scale kind of another transform without announcing (cloning).
    void CopyLocalTRS(const Transform& other);
    // Recomputes the scale kind; code that writes the local scale directly must call it.
    void UpdateScaleKind();

    // Deferred setters (the animation system writes many transforms and announces once): they
    // store the value when it moved by more than 1e-5, record the change as pending and leave the
    // world-matrix cache stale until SendPendingChanges.
    void SetLocalPositionDeferred(const Vector3f& position);
    // q and -q are the same rotation: neither counts as a change.
    void SetLocalRotationDeferred(const Quaternionf& rotation);
    void SetLocalScaleDeferred(const Vector3f& scale);
    // The notifying setters' rules (an exact comparison; a scale change stands for position,
    // rotation and scale) with the announcement left pending for SendPendingChanges: for writes
    // made where the listeners must not run, such as the animation jobs' workers.
    void SetLocalPositionQueued(const Vector3f& position);
    void SetLocalRotationQueued(const Quaternionf& rotation);
    void SetLocalScaleQueued(const Vector3f& scale);
    // Announces the pending changes of this subtree, each pending transform once with its subtree.
    void SendPendingChanges();

    // --- World values from the chain of local values, and their inverses (InverseTransformPoint,
    // GetWorldToLocalMatrix). Below a root's children they are read from the father's kept world
    // pose (TransformWorldPose.cpp), on the main thread; elsewhere walked.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    // The diagonal of GetWorldScaleMatrix.
    Vector3f GetLossyScale() const;
    // Inverse world rotation times the world rotation-and-scale matrix.
    Matrix3x3f GetWorldScaleMatrix() const;
    Matrix3x3f GetWorldRotationAndScale() const;
    Vector3f TransformPoint(const Vector3f& point) const;
    // Scale components of magnitude 1e-5 or less invert to 0.
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    // Rotation only, no scale.
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    // Ancestors read by the world position, rotation, point, direction, rotation-and-scale and
    // world-to-local computations of the calling thread so far: tests hold the reads of a chain's poses to a count
    // linear in its transforms.
    static uint64_t GetWorldPoseStepCount();
    // Reads of a transform two or more levels deep made on a thread other than the main one, over
    // the process: each walks the whole chain, so tests hold jobs, which are given the poses they
    // need, to none.
    static uint64_t GetDeepPoseReadsOffMainThread();

    // --- Matrices. Only GetLocalToWorldMatrix uses (and fills) the per-transform cache.
    TransformType GetLocalMatrix(Matrix4x4f& out) const;
    TransformType GetLocalToWorldMatrix(Matrix4x4f& out);
    Matrix4x4f GetLocalToWorldMatrix()
    {
        Matrix4x4f matrix;
        GetLocalToWorldMatrix(matrix);
        return matrix;
    }
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    // The world matrix with world rotation and translation divided out.
    TransformType GetWorldScaleMatrix4x4(Matrix4x4f& out);
    // Ancestors read by the world-matrix computations of the calling thread so far: tests hold the
    // world matrices of a chain to a bound linear in its transforms.
    static uint64_t GetWorldMatrixStepCount();

    // --- World setters.
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationSafe(const Quaternionf& rotation);
    // Both stored unconditionally (rotation normalised); mask 3.
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    // The same without announcement.
    void SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation);
    // Store the converted value; no announcement, and the world-matrix cache is left as it is.
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    // The local scale that reproduces a world rotation-and-scale matrix (its diagonal part); a
    // singular current world matrix gives (0, 0, 0). No announcement.
    void SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);
    // About a world axis through the transform's origin, angle in radians; mask 2.
    void RotateAround(const Vector3f& worldAxis, float angle);

    // --- Announcement.
    // The single announcement routine: folds in the pending changes, invalidates the caches and
    // sends "OnTransformChanged" / "OnTransformParentChanged" to this transform and its subtree
    // (children receive the mask OR 0x101). Iterative, so deep hierarchies cannot overflow the stack.
    void SendTransformChanged(uint32_t mask);
    // Marks this subtree's world matrices stale without messages.
    void InvalidateHierarchyCache();
    // The transforms the announcements reached (those sent, not those found already told), counted
    // over the run: tests hold a layout pass's announcements to a count linear in the hierarchy.
    static uint64_t GetAnnouncementVisitCount();
    // Something read or took what the announcements so far left behind (a world matrix, a kept
    // pose, a listener's one-shot state), or changed what they covered: the next announcements
    // inside a TransformAnnouncementScope are all sent again in full. Any thread.
    static void NoteAnnouncementsObserved();

    // --- Hierarchy; see TransformHierarchy.cpp.
    // False (nothing changed) when the new father is this transform or below it, when either game
    // object is being destroyed, or (with a logged error) while the old or new father's game object
    // is being activated or deactivated.
    bool SetParent(Transform* newFather, int options = kKeepWorldPose);
    // Just before the game object is destroyed: unlinks from the father but keeps m_Father.
    void RemoveFromParent(bool notify);
    // An index past the end (or negative) moves the transform to the end.
    void SetSiblingIndex(int index, bool notify);
    Transform* GetParent() const { return m_Father; }
    Transform& GetRoot();
    // True when other is this transform or one of its ancestors.
    bool IsChildOf(const Transform& other) const;
    // The transforms IsChildOf passed in this process so far: tests hold the re-parenting's loop
    // check to a count that does not grow with the new father's depth.
    static uint64_t GetAncestorCheckStepCount();
    int GetChildrenCount() const { return static_cast<int>(m_Children.size()); }
    // Transforms that exist now, on any thread. No walk of a tree passes more of them, so it bounds
    // the walks that could meet a loop made at run time.
    static size_t GetLiveCount();
    Transform& GetChild(int index) const { return *m_Children[static_cast<size_t>(index)]; }
    // The position of a child in the child list, end() when absent.
    TransformList::iterator FindChild(const Transform* child);
    // Removes the child's first occurrence; the others keep their order. False when absent.
    bool RemoveChildFirstOccurrence(const Transform* child);
    // "OnBeforeTransformParentChanged" to this game object and every one below, in sibling order.
    void SendBeforeParentChanged();
    // A message to this game object, then to every game object below (depth first, sibling order);
    // a transform without a game object is skipped, its children are still visited.
    void DispatchMessageToHierarchy(const MessageDefinition& message, MessageData& data);
    // The transforms those messages reached, counted over the run: tests hold a load's or an
    // activation's broadcasts to a count linear in the hierarchy.
    static uint64_t GetHierarchyMessageVisitCount();

    // --- Raw access for loading, merging duplicate transforms and tests. No messages, no checks.
    TransformList& GetChildrenInternal() { return m_Children; }
    const TransformList& GetChildrenInternal() const { return m_Children; }
    void SetFatherInternal(Transform* father)
    {
        m_Father = father;
        NoteAnnouncementsObserved();
        WorldPosesChanged();
    }
    bool GetSendChangeMessage() const { return m_SendChangeMessage != 0; }
    void SetSendChangeMessage(bool send) { m_SendChangeMessage = send ? 1 : 0; }
    uint8_t GetPendingChanges() const { return m_PendingChanges; }
    void AddPendingChanges(uint32_t mask)
    {
        m_PendingChanges = static_cast<uint8_t>(m_PendingChanges | mask);
        NoteAnnouncementsObserved();
    }
    uint8_t GetScaleKind() const { return m_ScaleKind; }
    bool IsWorldMatrixCacheValid() const { return m_WorldMatrixCacheValid != 0; }
    // Loading writes the local values as stored; the caller recomputes the scale kind.
    void SetLocalValuesInternal(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
    {
        m_LocalPosition = position;
        m_LocalRotation = rotation;
        m_LocalScale = scale;
        WorldPosesChanged();
    }

private:
    // The layout walk announces the moves it makes with the same per-transform step.
    friend class RectTransformLayoutWalk;

    // The local matrix's inverse (with the safe scale inverse when scaled).
    void GetLocalInverseMatrix(Matrix4x4f& out) const;
    // Local position that puts this transform at a world position (through the father).
    Vector3f WorldToLocalPosition(const Vector3f& position) const;
    // conj(world rotation of the father) · rotation, or the rotation itself for a root.
    Quaternionf WorldToLocalRotation(const Quaternionf& rotation) const;

    // The world pose a transform keeps for the reads of the transforms below it: the world
    // rotation-and-scale matrix (the stored scale, however near one), position and rotation, and
    // the world-to-local matrix (the local inverses multiplied as GetWorldToLocalMatrix's walk does).
    struct KeptWorldPose
    {
        Matrix3x3f rotationAndScale;
        Vector3f position;
        Quaternionf rotation;
        Matrix4x4f worldToLocal;
    };
    // Every kept world pose stops being current, in one step: for each announcement and for each
    // write of local values or of the father that announces nothing.
    static void WorldPosesChanged();
    // The kept pose brought up to date from the nearest current ancestor. Main thread only.
    const KeptWorldPose& UpdateKeptWorldPose() const;
    // A point of this transform's space in world space, through the current kept pose.
    Vector3f KeptPoseTransformPoint(const Vector3f& point) const;
    // A point of the father's space in this transform's space: one level of the inverse walk.
    Vector3f InverseLocalStep(const Vector3f& point) const;
    // The father, its kept pose current, when this transform reads through it: two or more levels
    // deep, on the main thread. Null when the read walks instead.
    const Transform* FatherWithKeptPose() const;
    // The announcement of one transform: folds in its pending changes, invalidates its cache,
    // dispatches its messages; returns the mask its children receive, or 0 when the announcement
    // repeats one already made (AnnouncementRepeats) and this subtree needs none. activityWalk is the
    // activation walk known to have re-evaluated this subtree (0: none), updated when this
    // transform's game object re-evaluates its activity.
    uint32_t AnnounceOwnChange(uint32_t mask, uint64_t& activityWalk);
    // True when this transform and its subtree already heard mask as it stands, inside an open
    // TransformAnnouncementScope, with nothing observed since: the announcement is then skipped.
    bool AnnouncementRepeats(uint32_t mask) const;
    // Remembers the announcement being made, before its listeners run (what they observe counts).
    void RecordAnnouncement(uint32_t mask);

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    uint8_t m_SendChangeMessage;
    Matrix4x4f m_WorldMatrixCache;
    uint8_t m_WorldTransformType;
    uint8_t m_WorldMatrixCacheValid;
    uint8_t m_PendingChanges;
    uint8_t m_ScaleKind;
    TransformList m_Children; // sibling order; not owned
    Transform* m_Father;
    // Current while it equals the global count of pose changes; written by const reads.
    mutable KeptWorldPose m_KeptWorldPose;
    mutable uint64_t m_KeptWorldPoseChanges;
    // The last announcement this transform received: the mask it came with and the global count
    // of observations (TransformAnnouncementScope) it was made under.
    uint64_t m_AnnouncedObservations;
    uint32_t m_AnnouncedMask;
};
