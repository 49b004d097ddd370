#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "common/runtime/StandInClasses.gen.h"

// The casts the object model names; each is ObjectCast through the derived-from matrix.
inline GameObject* DynamicCastToGameObject(Object* object) { return ObjectCast<GameObject>(object); }
inline Component* DynamicCastToComponent(Object* object) { return ObjectCast<Component>(object); }
// A script behaviour (class MonoBehaviour or a class derived from it) as the behaviour it is: the
// scripting layer builds the class itself, so the object model sees it only through its base.
inline Behaviour* DynamicCastToScriptBehaviour(Object* object)
{
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), kClassMonoBehaviour) ? static_cast<Behaviour*>(object)
                                                                                              : nullptr;
}
