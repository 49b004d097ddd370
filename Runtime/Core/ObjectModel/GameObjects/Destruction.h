#pragma once
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Object;
class GameObject;

// Destroying scene objects and assets at once. Refusals are logged as errors and leave the object
// untouched. Main thread only; a game object's hierarchy is unregistered under LockInstanceIDMap in
// deletion batches of at most 256 objects and freed on the object-deletion thread (BatchDelete.h).

// Components (after the removal check unless skipDependencyCheck), game objects (their whole
// hierarchy) and other objects. Null does nothing. Set as the delayed destruction's immediate
// destroy (IImmediateDestroy) at start-up.
void DestroyObjectImmediate(Object* object, bool skipDependencyCheck);
// Deactivates, marks and detaches the hierarchy under gameObject, then deletes it in batches,
// depth first (children's subtrees, then the components in list order, then the object). An
// object being activated survives with its subtree, detached from its father.
void DestroyGameObject(GameObject& gameObject);
// DestroyObjectImmediate of each listed game object that is still alive, the roots (transform
// without a father) first, so that each hierarchy goes as a whole: a child destroyed before its
// father leaves its father's list alone, which costs that list's length, and a wide hierarchy
// destroyed child by child took time quadratic in its width.
void DestroyGameObjectsRootsFirst(const dynamic_array<int>& instanceIDs);
// Sets DestroyObjectImmediate as the delayed destruction's immediate destroy (done by the start-up
// list; again by code that replaced it).
void InstallImmediateDestroy();
