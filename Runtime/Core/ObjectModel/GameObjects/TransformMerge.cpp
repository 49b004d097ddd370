/*
 * Rewires parent and child links directly on both sides, first upwards to the father and then
 * downwards to the children, and copies the local values last.
 */
#include "Runtime/Core/ObjectModel/GameObjects/TransformMerge.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

void MoveTransformHierarchy(Transform& from, Transform& to, bool copyValues)
{
    to.SetSendChangeMessage(from.GetSendChangeMessage());

    if (Transform* father = from.GetParent())
    {
        from.SetFatherInternal(nullptr);
        Transform::TransformList& siblings = father->GetChildrenInternal();
        auto place = father->FindChild(&from);
        if (place != siblings.end())
        {
            // Reusing the slot keeps the sibling order: A, from, B becomes A, to, B. If `to`
            // already has a father, the slot is removed instead and the list becomes A, B.
            if (to.GetParent() == nullptr)
            {
                *place = &to;
                to.SetFatherInternal(father);
            }
            else
            {
                siblings.erase(place);
            }
        }
    }

    Transform::TransformList& children = from.GetChildrenInternal();
    Transform::TransformList& adopted = to.GetChildrenInternal();
    for (Transform* child : children)
    {
        // Adopting `to` itself would make it its own child, and adopting a child it already has
        // would list that child twice.
        if (child == nullptr || child->GetParent() == &to || child == &to)
            continue;
        adopted.push_back(child);
        child->SetFatherInternal(&to);
    }
    children.clear_dealloc();

    if (copyValues)
    {
        to.SetLocalValuesInternal(from.GetLocalPosition(), from.GetLocalRotation(), from.GetLocalScale());
        to.AddPendingChanges(0x1 | 0x2 | 0x8);
        to.UpdateScaleKind();
    }
}
