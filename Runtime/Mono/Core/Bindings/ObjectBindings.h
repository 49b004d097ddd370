#pragma once
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Mono/Core/Backend/ScriptingStringArg.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"

// The internal calls of the managed Object, Component and GameObject (Destroy, FindObjectsOfType
// and SendMessage are with the behaviour calls). Main thread.

// A null or dead source raises NullReferenceException.
ScriptingObjectPtr Object_CUSTOM_Internal_CloneSingle(ScriptingObjectArg<Object> source);
// A null or dead object does nothing; assets are never destroyed from here, whatever the flag says.
void Object_CUSTOM_DestroyImmediate(ScriptingObjectPtr object, bool allowDestroyingAssets);
ScriptingStringPtr Object_Get_Custom_PropName(ScriptingObjectArg<Object> self);
void Object_Set_Custom_PropName(ScriptingObjectArg<Object> self, ScriptingStringArg name);
int Object_Get_Custom_PropHideFlags(ScriptingObjectArg<Object> self);
void Object_Set_Custom_PropHideFlags(ScriptingObjectArg<Object> self, int flags);
// "null" for a null or dead object.
ScriptingStringPtr Object_CUSTOM_ToString(ScriptingObjectPtr self);

// A detached component raises OrlenException "The component is not attached to any game object!".
ScriptingObjectPtr Component_Get_Custom_PropTransform(ScriptingObjectArg<Component> self);
ScriptingObjectPtr Component_Get_Custom_PropGameObject(ScriptingObjectArg<Component> self);
// The result goes into the word just before oneFurtherThanResult (the caller's stack slot); the
// slot holds null before anything can raise.
void Component_CUSTOM_GetComponentFastPath(ScriptingObjectPtr self, ScriptingObjectPtr type, void* oneFurtherThanResult);
void Component_CUSTOM_GetComponentsForListInternal(ScriptingObjectArg<Component> self, ScriptingObjectPtr type,
                                                    ScriptingObjectPtr resultList);

ScriptingObjectPtr GameObject_CUSTOM_GetComponent(ScriptingObjectArg<GameObject> self, ScriptingObjectPtr type);
void GameObject_CUSTOM_GetComponentFastPath(ScriptingObjectPtr self, ScriptingObjectPtr type, void* oneFurtherThanResult);
// A new array when resultList is null, else null after the list was filled.
ScriptingObjectPtr GameObject_CUSTOM_GetComponentsInternal(ScriptingObjectArg<GameObject> self, ScriptingObjectPtr type,
                                                           bool useSearchTypeAsArrayReturnType, bool recursive,
                                                           bool includeInactive, bool reverse, ScriptingObjectPtr resultList);
ScriptingObjectPtr GameObject_Get_Custom_PropTransform(ScriptingObjectArg<GameObject> self);
int GameObject_Get_Custom_PropLayer(ScriptingObjectArg<GameObject> self);
// Layers outside 0-31 are refused with the game object's logged error.
void GameObject_Set_Custom_PropLayer(ScriptingObjectArg<GameObject> self, int layer);
void GameObject_CUSTOM_SetActive(ScriptingObjectArg<GameObject> self, bool active);
bool GameObject_Get_Custom_PropActiveSelf(ScriptingObjectArg<GameObject> self);
bool GameObject_Get_Custom_PropActiveInHierarchy(ScriptingObjectArg<GameObject> self);
// Null when nothing was added (the refusal is logged).
ScriptingObjectPtr GameObject_CUSTOM_Internal_AddComponentWithType(ScriptingObjectArg<GameObject> self,
                                                                   ScriptingObjectPtr componentType);
// Binds a new game object ("New Game Object" for a null name) to the wrapper under construction.
void GameObject_CUSTOM_Internal_CreateGameObject(ScriptingObjectPtr self, ScriptingStringArg name);
ScriptingObjectPtr GameObject_CUSTOM_Find(ScriptingStringArg name);
