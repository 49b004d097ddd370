/*
 * Resolves slash-separated name paths to transforms and builds such paths from transforms. The
 * relative lookup consumes one segment per recursion, going down through children or up through
 * "..". The search without a starting transform tries the active objects as the path's first
 * segment, then hands the rest to the relative lookup. A leading "/" leads from the relative
 * lookup back into that search, so both share one nesting count.
 */
#include "Runtime/Core/ObjectModel/Transform/TransformPaths.h"
#include <cstring>
#include <vector>
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

namespace
{
constexpr int kMaximumPathNesting = 2000;
int gPathNesting = 0;

// Counts one level for the lifetime of a lookup call. The destructor takes it back on every
// return, the refusal at the limit included, so the count does not drift.
struct PathNestingGuard
{
    PathNestingGuard() { ++gPathNesting; }
    ~PathNestingGuard() { --gPathNesting; }
};

// The object's name must open the path (compared over the name's length only).
Transform* FindActiveRootByPath(GameObject& gameObject, const char* path, bool absolute)
{
    const char* name = gameObject.GetName();
    const size_t nameLength = std::strlen(name);
    if (std::strncmp(path, name, nameLength) != 0)
        return nullptr;
    Transform* transform = gameObject.GetTransformComponent();
    if (transform == nullptr || (absolute && transform->GetParent() != nullptr))
        return nullptr;
    const char* rest = path + nameLength;
    if (*rest == '/')
        ++rest;
    if (*rest == '\0')
        return transform;
    // For "Arm/Hand/Finger" and an object "Arm" the rest is "Hand/Finger". Inactive children are
    // skipped for "Hand"; the recursion below it passes false.
    return FindRelativeTransformWithPath(*transform, rest, true);
}

Transform* FindInActiveList(GameObjectListNode& head, const char* path, bool absolute)
{
    // The list is a ring: coming back to the head, which is not tested itself, ends the walk.
    for (GameObjectListNode* node = head.next; node != nullptr && node != &head; node = node->next)
    {
        if (node->owner == nullptr)
            continue;
        if (Transform* found = FindActiveRootByPath(*node->owner, path, absolute))
            return found;
    }
    return nullptr;
}
} // namespace

Transform* FindRelativeTransformWithPath(Transform& transform, const char* path, bool activeOnly)
{
    PathNestingGuard guard;
    if (gPathNesting > kMaximumPathNesting)
        return nullptr;
    if (*path == '\0')
        return &transform;

    if (path[0] == '.' && path[1] == '.')
    {
        if (path[2] == '\0')
            return transform.GetParent();
        if (path[2] == '/')
        {
            Transform* father = transform.GetParent();
            return father != nullptr ? FindRelativeTransformWithPath(*father, path + 3, false) : nullptr;
        }
        // Two dots followed by anything else are an ordinary name.
    }
    if (path[0] == '/')
        return FindActiveTransformByPath(path);

    const char* segmentEnd = std::strchr(path, '/');
    if (segmentEnd == nullptr)
        segmentEnd = path + std::strlen(path);
    const size_t segmentLength = static_cast<size_t>(segmentEnd - path);

    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform& child = transform.GetChild(i);
        if (activeOnly && (child.GetGameObjectPtr() == nullptr || !child.GetGameObjectPtr()->IsActive()))
            continue;
        const char* name = child.GetName();
        if (std::strlen(name) != segmentLength || std::memcmp(name, path, segmentLength) != 0)
            continue;
        if (*segmentEnd == '\0')
            return &child;
        // Siblings may share a name: when the first "Arm" has no "Hand" below it, the loop goes on
        // to the next "Arm". A trailing slash leaves an empty rest, which gives the child itself.
        if (Transform* found = FindRelativeTransformWithPath(child, segmentEnd + 1, false))
            return found;
    }
    return nullptr;
}

Transform* FindActiveTransformByPath(const char* path)
{
    const bool absolute = path[0] == '/';
    if (absolute)
        ++path;
    if (*path == '\0')
        return nullptr;
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (lists == nullptr)
        return nullptr;
    if (Transform* found = FindInActiveList(lists->taggedHead, path, absolute))
        return found;
    return FindInActiveList(lists->untaggedHead, path, absolute);
}

std::string GetTransformPath(const Transform& transform, const Transform* root)
{
    if (&transform == root)
        return std::string();
    std::vector<const char*> names;
    for (const Transform* walk = &transform; walk != nullptr && walk != root; walk = walk->GetParent())
        names.push_back(walk->GetName());
    std::string path;
    // Names were gathered from the bottom up (Finger, Hand, Arm), so they are joined backwards;
    // index 0, the transform's own name, gets no slash after it.
    for (size_t i = names.size(); i-- > 0;)
    {
        path += names[i];
        if (i != 0)
            path += '/';
    }
    return path;
}
