#pragma once
#include <vector>
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "common/runtime/ClassIDs.gen.h"

class GameObject;
class Transform;
class RectTransform;
class MessageListener;

// A fresh message dispatch table for scene tests, in which the given listener class IDs record
// every message, and its teardown. The class state of game objects and behaviours comes with the
// object model level of the test environment.
class SceneTestEnvironment
{
public:
    // Create, register listener handlers (and any extra registrations), build.
    static void BuildDispatchTable(const std::vector<int>& listenerClassIDs = {kClassMeshFilter},
                                   void (*extraRegistrations)() = nullptr);
    static void DestroyDispatchTable();
};

// Builds short hierarchies for tests and destroys everything it made when it goes out of scope
// (deepest objects first, components before their game object).
//
// Create links transforms directly (no messages, no activation walk) and sets the own active flag
// without propagating it, as loading does; Activate then runs the activation walk from a root, so
// the components of the whole subtree are awakened with mode 8.
class SceneBuilder
{
public:
    SceneBuilder() = default;
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    GameObject& Create(const char* name, GameObject* parent = nullptr, bool selfActive = true);
    // A chain of depth objects named "<prefix>0" (the root) … "<prefix>depth-1".
    std::vector<GameObject*> CreateChain(const char* prefix, int depth, bool selfActive = true);
    MessageListener& AddListener(GameObject& gameObject, int classID = kClassMeshFilter);
    // Runs the activation walk from root over a freshly built subtree.
    static void Activate(GameObject& root);
    static Transform& TransformOf(GameObject& gameObject);
    // The builder makes plain transforms; this swaps in a RectTransform at the same place in the
    // component list and the hierarchy, as a loaded UI object would have it.
    static RectTransform& ReplaceTransformByRect(GameObject& gameObject);

private:
    std::vector<GameObject*> m_Created;
};

// The transform's children in sibling order, as a list that compares in one assertion.
std::vector<Transform*> ChildrenOf(const Transform& transform);
