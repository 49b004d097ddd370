#pragma once
#include <cstdint>

class GameObject;
class Object;

// Creating game objects from code, with their components by name. Main thread only.

// An active game object named `name` with the listed components (native or script class names,
// ended by null). A component that cannot be added is logged as an error; the game object is still
// answered.
GameObject* CreateGameObject(const char* name, const char* firstComponentName, ...);
// The same with hide flags set right after registration; activated only when `active`.
GameObject* CreateGameObjectWithHideFlags(const char* name, bool active, uint32_t hideFlags,
                                          const char* firstComponentName, ...);
// The scripting API's creation: the given name, or "New Game Object" for null, with a Transform.
GameObject* CreateGameObjectFromScript(const char* name);

// Object::Reset, Object::ResetFromContext, then Object::AwakeAfterLoad with mode 0.
void ResetAndAwake(Object& object);
