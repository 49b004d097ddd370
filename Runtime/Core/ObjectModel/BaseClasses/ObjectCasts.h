#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "common/runtime/StandInClasses.gen.h"

// The casts the object model names; each is ObjectCast through the derived-from matrix.
inline GameObject* DynamicCastToGameObject(Object* object) { return ObjectCast<GameObject>(object); }
inline Component* DynamicCastToComponent(Object* object) { return ObjectCast<Component>(object); }
inline MonoBehaviour* DynamicCastToMonoBehaviour(Object* object) { return ObjectCast<MonoBehaviour>(object); }
