#pragma once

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
// Sets DestroyObjectImmediate as the delayed destruction's immediate destroy (done by the start-up
// list; again by code that replaced it).
void InstallImmediateDestroy();
