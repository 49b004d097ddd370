/*
 * Turns a tree of game objects into text, one line per object with parents before their children,
 * so that tests can compare whole hierarchies. Links that disagree between the two sides are
 * written into the line instead of being followed.
 */
#include "Runtime/Testing/ObjectModel/HierarchyDescription.h"
#include <algorithm>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

namespace
{
std::string NameOfTransformOwner(const Transform* transform)
{
    if (transform == nullptr)
        return "null";
    const GameObject* owner = transform->GetGameObjectPtr();
    return owner != nullptr ? owner->GetName() : "(no game object)";
}

void DescribeHierarchyInto(const GameObject& gameObject, std::vector<std::string>& lines, int depth)
{
    // A root with one child reads "Root active: Transform | father - | children Child".
    std::string line = std::string(gameObject.GetName()) + (gameObject.IsActive() ? " active:" : " inactive:");
    for (const ComponentEntry& entry : gameObject.GetComponentEntries())
    {
        if (entry.component == nullptr)
        {
            line += " null";
            continue;
        }
        line += std::string(" ") + ClassNameOfID(entry.component->GetClassID());
        const GameObject* owner = entry.component->GetGameObjectPtr();
        // A component normally points back to the object that lists it; another owner is spelled
        // out.
        if (owner != &gameObject)
            line += std::string("(of ") + (owner != nullptr ? owner->GetName() : "null") + ")";
    }

    // Only the first component is considered as the transform, so one in a later place counts as
    // missing.
    const Transform* transform =
        gameObject.GetComponentCount() > 0 ? ObjectCast<Transform>(gameObject.GetComponentAt(0)) : nullptr;
    if (transform == nullptr)
    {
        lines.push_back(line + " | no transform");
        return;
    }
    const Transform* father = transform->GetParent();
    line += " | father " + (father != nullptr ? NameOfTransformOwner(father) : std::string("-"));
    if (father != nullptr)
    {
        // The link is checked from the other side as well: the father must list this transform
        // among its children.
        const auto& siblings = father->GetChildrenInternal();
        if (std::find(siblings.begin(), siblings.end(), transform) == siblings.end())
            line += "(not listing)";
    }
    line += " | children";
    std::vector<const GameObject*> below;
    for (const Transform* child : transform->GetChildrenInternal())
    {
        line += " " + NameOfTransformOwner(child);
        if (child == nullptr)
            continue;
        // A child that names another father is mentioned but not descended into.
        if (child->GetParent() != transform)
            line += "(father " + NameOfTransformOwner(child->GetParent()) + ")";
        else if (const GameObject* owner = child->GetGameObjectPtr())
            below.push_back(owner);
    }
    lines.push_back(line);
    // Deep enough for any test hierarchy; a cycle must not hang the description.
    if (depth >= 64)
        return;
    // Depth starts at 0 and the line is added before the check, so a single chain yields at most
    // 65 lines.
    for (const GameObject* child : below)
        DescribeHierarchyInto(*child, lines, depth + 1);
}
} // namespace

std::vector<std::string> DescribeHierarchy(const GameObject& root)
{
    std::vector<std::string> lines;
    DescribeHierarchyInto(root, lines, 0);
    return lines;
}
