#pragma once
#include <cstdint>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

class GameObject;

// The request of the scripts' component search (GetComponent and its relatives), as the bindings
// fill it.
struct ComponentQuery
{
    GameObject* gameObject = nullptr;
    // The managed System.Type searched for.
    ScriptingObjectPtr type = nullptr;
    // A managed List<T> to fill, or null.
    ScriptingObjectPtr resultList = nullptr;
    // Search the parents or the children as well.
    bool recursive = false;
    bool singleResult = false;
    bool includeInactive = false;
    // 1 walks up to the parents, 0 down to the children.
    int32_t searchParents = 0;
    // The result array's element class is the searched type; otherwise it is Component.
    bool typedResult = false;
};

// A class with a native class ID matches components of that class or a derived one; any other
// class is a script search over MonoBehaviours whose script class is it, derives from it or
// implements it. The result is the first match's wrapper (single result), a new array (no list)
// or null after the list was filled. Raises ArgumentException for a null type: internal calls only.
ScriptingObjectPtr FindComponentsOfType(const ComponentQuery& query);
// The first match on the game object itself, inactive ones included.
ScriptingObjectPtr FindComponentOfType(GameObject& gameObject, ScriptingObjectPtr type);
// Game objects visited by searches up the parents, counted from the start: tests hold a chain's
// searches to a count linear in it. Main thread.
uint64_t GetParentSearchVisitCount();
// Every search's steps, counted from the start: the game objects looked at, and the slots of
// result lists written. Tests hold a shape's searches to counts linear in it. Main thread.
uint64_t GetComponentSearchVisitCount();
uint64_t GetResultListSlotWriteCount();
