#pragma once
#include <cstddef>
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformWalkStack.h"

// Visits root and everything below it depth first, each transform before its children, children
// in sibling order, null entries skipped. visit(transform) returns whether to descend into that
// transform's children; leave(transform) runs once the walk is done with the children of each
// transform that visit descended into (a leaf's right after its visit).
// One stack frame per level (not per child): a wide hierarchy needs no memory and a deep one cannot
// overflow the call stack (nor, on a loop made at run time, fill memory: see TransformWalkStack).
// Child lists are read as the walk reaches them, so a change a visit
// makes to the lists below it is seen.
template<class Visit, class Leave>
void WalkHierarchyDepthFirst(Transform& root, Visit&& visit, Leave&& leave)
{
    struct Frame
    {
        Transform* transform;
        size_t nextChild;
    };
    if (!visit(root))
        return;
    if (root.GetChildrenCount() == 0)
    {
        leave(root);
        return;
    }
    TransformWalkStack<Frame> stack;
    stack.push({&root, 0});
    while (!stack.empty())
    {
        Frame& frame = stack.top();
        const Transform::TransformList& children = frame.transform->GetChildrenInternal();
        if (frame.nextChild >= children.size())
        {
            Transform* done = stack.pop().transform;
            leave(*done);
            continue;
        }
        Transform* child = children[frame.nextChild++];
        // A child that failed to load stays null until the consistency check removes it, and
        // that check may awaken (and so walk) the transform before it gets there.
        if (child == nullptr || !visit(*child))
            continue;
        if (child->GetChildrenCount() == 0)
            leave(*child);
        else if (!stack.push({child, 0}))
        {
            ReportHierarchyWalkLoop(*child, stack.size());
            return;
        }
    }
}

template<class Visit>
void WalkHierarchyDepthFirst(Transform& root, Visit&& visit)
{
    WalkHierarchyDepthFirst(root, visit, [](Transform&) {});
}
