#pragma once
// The stored form of Transform, one routine for every transfer kind: the component's fields, the
// ten pose floats (rotation x y z w, position x y z, scale x y z), then — except when cloning,
// where the clone's hierarchy is rebuilt by the caller — the child references and the father
// reference. Included by the code that instantiates the transfer slots; it needs the
// serialisation library.
#include <cstdint>
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/StoredObjectPointer.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingReadTransfers.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferMath.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferPPtr.h"

namespace TransformTransferDetail
{
// The pose nodes carry these on their own node only: their float fields have meta flags 0.
inline constexpr uint32_t kPoseNodeFlags = 0x800 | kMetaCompactRecord;
inline constexpr uint32_t kChildrenMetaFlags = kMetaComponentList | kMetaFollowReference | kMetaHideInInspector; // 0x10041
inline constexpr uint32_t kFatherMetaFlags = kMetaComponentList | kMetaHideInInspector;                         // 0x10001
} // namespace TransformTransferDetail

template<class Kind>
void Transform::Transfer(Kind& transfer)
{
    using namespace TransformTransferDetail;
    Component::Transfer(transfer);

    transfer.TransferWithOwnFlags(m_LocalRotation, "m_LocalRotation", 0, kPoseNodeFlags);
    transfer.TransferWithOwnFlags(m_LocalPosition, "m_LocalPosition", 0, kPoseNodeFlags);
    transfer.TransferWithOwnFlags(m_LocalScale, "m_LocalScale", 0, kPoseNodeFlags);

    if ((transfer.GetOptions() & kTransferInMemoryCopy) == 0)
    {
        dynamic_array<PPtr<Transform>> children(kMemTempAlloc);
        PPtr<Transform> father(m_Father);
        if constexpr (!Kind::IsReading())
        {
            children.resize_uninitialized(m_Children.size());
            for (size_t i = 0; i < m_Children.size(); ++i)
                children[i] = PPtr<Transform>(m_Children[i]);
        }
        transfer.Transfer(children, "m_Children", kChildrenMetaFlags);
        // A child count the record cannot hold is refused (nothing is allocated for it), and the
        // father reference after it is then read from the wrong bytes: the record keeps no links,
        // and the consistency pass takes it out of its father's list.
        bool linksUnreadable = false;
        if constexpr (requires { transfer.GetCursor().IsOutOfBounds(); })
            linksUnreadable = Kind::IsReading() && transfer.GetCursor().IsOutOfBounds();
        transfer.Transfer(father, "m_Father", kFatherMetaFlags);
        if (linksUnreadable)
        {
            children.clear();
            father = PPtr<Transform>();
        }

        bool storeReferences = Kind::IsReading();
        if constexpr (Kind::IsRemapping())
            storeReferences = transfer.GetWriteBack();
        // In memory the hierarchy holds pointers; a child that names nothing (it failed to load)
        // becomes null, which the consistency pass removes.
        if (storeReferences)
        {
            m_Children.resize_uninitialized(children.size());
            for (size_t i = 0; i < children.size(); ++i)
                m_Children[i] = ResolveStoredObjectPointer<Transform>(children[i].GetInstanceID(), transfer.GetOptions());
            m_Father = ResolveStoredObjectPointer<Transform>(father.GetInstanceID(), transfer.GetOptions());
        }
    }

    // Reading leaves the world-matrix cache alone; only the scale kind follows the new scale, and
    // the kept world poses are read anew.
    if constexpr (Kind::IsReading())
    {
        UpdateScaleKind();
        WorldPosesChanged();
    }
}
