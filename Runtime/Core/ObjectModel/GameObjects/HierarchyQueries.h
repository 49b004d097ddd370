#pragma once
#include <string>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Behaviour;
class Component;
class GameObject;
class MonoScript;
class Object;
struct MessageDefinition;
struct MessageData;

// Scene-wide messages and queries over game objects. Main thread only.

// Delivers the message to every live game object that is active in the hierarchy when its turn
// comes. Objects destroyed by an earlier delivery are skipped; objects created meanwhile are not
// visited.
void SendMessageToAllActiveGameObjects(const MessageDefinition& message, MessageData* data);

// The built-in tag of the scene's main camera ("MainCamera").
inline constexpr int kMainCameraTag = 5;

// Appends, in list order, every game object of the tagged active list whose tag equals `tag`.
void FindGameObjectsWithTag(int tag, dynamic_array<GameObject*>& gameObjects);
// The first enabled camera (exactly class Camera, whichever library defines it) of the active
// "MainCamera"-tagged objects.
Behaviour* FindMainCamera();

// The first component of exactly classID on the object, else on its fathers' objects upwards.
Component* GetComponentInParents(GameObject& gameObject, int classID);
// A component derived from classID; for script behaviours (114) the first whose script class
// derives from the script's class (null without a script).
Component* GetComponentOfClassOrScript(GameObject& gameObject, int classID, MonoScript* script);

// "null", or "<name> (<type>)" with the script's full class name or "OrlenEngine.<class name>".
std::string GetObjectDescription(Object* object);
// The names from the root down to the game object (of a component) joined with "/"; empty for
// other objects and for a component without a game object.
std::string GetHierarchyPath(Object* object);
// "Scene hierarchy path \"<path>\"" for error messages; empty when there is no path.
std::string GetHierarchyPathMessage(Object* object);
