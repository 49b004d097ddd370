#pragma once
#include <cstdarg>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentScripting.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"

class Component;
class GameObject;

// Adding and removing components as units, under the engine's fixed component rules: which classes
// require which, which exclude each other, and which may occur more than once on one game object.
//
// How errors come back: the add and remove operations never log. They answer null or false and
// replace the caller's error text with the message (the full add appends the texts of its single
// adds); a null error text makes them fail silently. Callers decide how to log.
//
// Main thread only; no locks. The rule tables are built on the first query and freed by the
// start-up list's clean-up at shutdown.

// An ascending set of class IDs, searched by binary search.
using ComponentClassSet = std::vector<int, StlAllocator<int, kMemResource>>;

// The classes a class requires / cannot share a game object with (empty for IDs outside 0-320).
const ComponentClassSet& GetRequiredComponentClasses(int classID);
const ComponentClassSet& GetConflictingComponentClasses(int classID);
// Whether a game object may carry several components of exactly this class.
bool IsMultipleComponentAllowed(int classID);
// Frees the tables; the next query builds them again (after the class list changed, for example).
void CleanupComponentRuleTables();

// The first component (in list order) whose class derives from a class of classID's conflict set
// (in set order), else null. GameObject::FindConflictingComponent answers with it.
Component* FindComponentConflictingWith(const GameObject& gameObject, int classID);

// One component the add check wants to add: a native class, or class 114 with its script class.
struct ComponentRequest
{
    int classID;
    ScriptingClassPtr scriptClass;
};
using ComponentRequestList = dynamic_array<ComponentRequest>;

// The full add: checks, then adds the requirements before the requested component. Answers the
// requested component, or null (a failed single add leaves the components added before it).
Component* AddComponentWithRequirements(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass,
                                        LabelledString* error);
// The recursive check. Appends to toAdd in the order of adding (requirements first); inProgress
// holds what the recursion is already adding.
bool CanAddComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, ComponentRequestList& toAdd,
                     ComponentRequestList& inProgress, LabelledString* error);
// Creates and attaches one component without rule checks; null when it cannot be produced, when a
// second plain Transform is asked for, or when a script callback destroyed the new component.
Component* AddSingleComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, LabelledString* error);
// A native class name (with or without the "OrlenEngine." prefix) or a script class name.
Component* AddComponentByName(GameObject& gameObject, const char* name, LabelledString* error);
// Adds each name until the terminating null; each failure is logged as an error.
void AddComponentsByName(GameObject& gameObject, const char* firstName, ...);
void AddComponentsByNameV(GameObject& gameObject, const char* firstName, va_list furtherNames);
// True for a class that is not abstract; an abstract one is refused with its concrete subclasses.
bool CheckRequiredClassCanBeAdded(GameObject& gameObject, int classID, LabelledString* error);

// The scripting entry point of adding by managed type. Unlike the operations above it logs: an
// unknown type as a warning, a refused add as a log entry with the game object's instance ID.
Component* AddComponentByManagedType(GameObject& gameObject, ScriptingClassPtr klass);

// Whether the component may be removed without breaking another component's requirement.
bool CanRemoveComponent(Component& component, LabelledString* error);
// Whether the component's managed class (its script class, or the class bound to its class ID) is
// managedClass or derives from it; false for a null managedClass.
bool IsComponentOfScriptClass(Component& component, ScriptingClassPtr managedClass);
