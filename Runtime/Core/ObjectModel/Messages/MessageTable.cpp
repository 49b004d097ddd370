/*
 * Defines the messages that are there from program start and keeps the registry that lists them
 * together with definitions added at run time. Each built-in message is a mutable global whose
 * index starts at -1; creating the dispatch table numbers it and destroying the table puts -1
 * back. The registry presents one run of positions, first the fixed pointer table, then the later
 * definitions, so callers walk from 0 to the count without knowing which part an entry comes from.
 * It holds pointers and not copies, so an index written through a position is seen by code that
 * uses the global. The last functions pack a message argument as a type tag plus a payload.
 */
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "common/runtime/ClassIDs.gen.h"

// The argument order differs from the field order: the macro takes the parameter before the script
// type, while the initialiser stores the script type second and the parameter after the index. The
// fixed -1 means not numbered yet; HasMessageCallback casts it to unsigned, which puts it above
// the message count, so the answer is false.
#define ORLEN_MESSAGE(variable, name, parameter, scriptType, options) \
    MessageDefinition variable = {name, scriptType, -1, parameter, options}

// Grouped as the table lists them: rows of equal parameter and options, names in registration order.
ORLEN_MESSAGE(kOnTriggerEnter, "OnTriggerEnter", kClassCollider, nullptr, 1);
ORLEN_MESSAGE(kOnTriggerExit, "OnTriggerExit", kClassCollider, nullptr, 1);
ORLEN_MESSAGE(kOnTriggerStay, "OnTriggerStay", kClassCollider, nullptr, 1);
ORLEN_MESSAGE(kOnCollisionEnter, "OnCollisionEnter", kMessageParameterCollision, nullptr, 1);
ORLEN_MESSAGE(kOnCollisionExit, "OnCollisionExit", kMessageParameterCollision, nullptr, 1);
ORLEN_MESSAGE(kOnCollisionStay, "OnCollisionStay", kMessageParameterCollision, nullptr, 1);
// The 2D messages need names of their own because indices are looked up by name. If two
// definitions conflict under one name, the first stays and the conflict is logged.
ORLEN_MESSAGE(kOnCollisionEnter2D, "OnCollisionEnter2D", kMessageParameterCollision2D, nullptr, 1);
ORLEN_MESSAGE(kOnCollisionExit2D, "OnCollisionExit2D", kMessageParameterCollision2D, nullptr, 1);
ORLEN_MESSAGE(kOnCollisionStay2D, "OnCollisionStay2D", kMessageParameterCollision2D, nullptr, 1);
ORLEN_MESSAGE(kOnTriggerEnter2D, "OnTriggerEnter2D", kClassCollider2D, nullptr, 1);
ORLEN_MESSAGE(kOnTriggerExit2D, "OnTriggerExit2D", kClassCollider2D, nullptr, 1);
ORLEN_MESSAGE(kOnTriggerStay2D, "OnTriggerStay2D", kClassCollider2D, nullptr, 1);
ORLEN_MESSAGE(kOnJointBreak, "OnJointBreak", kMessageParameterFloat, nullptr, 1);
ORLEN_MESSAGE(kOnTransformChanged, "OnTransformChanged", kMessageParameterInt, nullptr, 0);
ORLEN_MESSAGE(kOnBeforeTransformParentChanged, "OnBeforeTransformParentChanged", kMessageParameterNone, nullptr, 1);
ORLEN_MESSAGE(kOnTransformParentChanged, "OnTransformParentChanged", kMessageParameterNone, nullptr, 1);
ORLEN_MESSAGE(kOnTransformChildrenChanged, "OnTransformChildrenChanged", kMessageParameterNone, nullptr, 1);
ORLEN_MESSAGE(kOnParticleCollision, "OnParticleCollision", kClassGameObject, nullptr, 1);
ORLEN_MESSAGE(kOnDidModifyMeshValidity, "OnDidModifyMeshValidity", kMessageParameterNone, nullptr, 0);
ORLEN_MESSAGE(kOnDidModifyMeshDelete, "OnDidModifyMeshDelete", kClassMesh, nullptr, 0);
ORLEN_MESSAGE(kOnDidModifyMeshBounds, "OnDidModifyMeshBounds", kMessageParameterNone, nullptr, 0);
ORLEN_MESSAGE(kOnDidModifyMesh, "OnDidModifyMesh", kMessageParameterNone, nullptr, 0);
ORLEN_MESSAGE(kOnLayersChanged, "OnLayersChanged", kMessageParameterNone, nullptr, 0);
// Option 2 keeps this message out of the numbering, so its index stays -1 even after the table is
// created, and HasMessageCallback answers false for it.
ORLEN_MESSAGE(kOnDestroyedComponent, "OnDestroyedComponent", kMessageParameterNone, nullptr, 2);
ORLEN_MESSAGE(kOnDidAddComponent, "OnDidAddComponent", kClassComponent, nullptr, 0);
ORLEN_MESSAGE(kOnDidRemoveComponent, "OnDidRemoveComponent", kClassComponent, nullptr, 0);
ORLEN_MESSAGE(kOnBecameVisible, "OnBecameVisible", kMessageParameterNone, nullptr, 1);
ORLEN_MESSAGE(kOnBecameInvisible, "OnBecameInvisible", kMessageParameterNone, nullptr, 1);
// The value 5 combines options 1 and 4 and leaves out option 2, so messages marked this way still
// get an index.
ORLEN_MESSAGE(kOnWillRenderObject, "OnWillRenderObject", kMessageParameterNone, nullptr, 5);
ORLEN_MESSAGE(kOnPreCull, "OnPreCull", kMessageParameterNone, nullptr, 5);
ORLEN_MESSAGE(kOnPostRender, "OnPostRender", kMessageParameterNone, nullptr, 5);
ORLEN_MESSAGE(kOnPreRender, "OnPreRender", kMessageParameterNone, nullptr, 5);
ORLEN_MESSAGE(kOnControllerColliderHit, "OnControllerColliderHit", kMessageParameterManagedObject, nullptr, 1);
ORLEN_MESSAGE(kOnAnimatorMove, "OnAnimatorMove", kMessageParameterNone, nullptr, 5);
ORLEN_MESSAGE(kOnAnimatorMoveBuiltin, "OnAnimatorMoveBuiltin", kMessageParameterRootMotion, nullptr, 0);
ORLEN_MESSAGE(kOnAnimatorIK, "OnAnimatorIK", kMessageParameterInt, nullptr, 5);
ORLEN_MESSAGE(kForceRecreateCollider, "ForceRecreateCollider", kMessageParameterNone, nullptr, 0);
// The argument travels as an int; the string names the script-side type that goes with it.
// Messages with nullptr here name no such type.
ORLEN_MESSAGE(kOnServerInitialized, "OnServerInitialized", kMessageParameterInt, "NetworkPlayer", 1);
ORLEN_MESSAGE(kOnPlayerConnected, "OnPlayerConnected", kMessageParameterInt, "NetworkPlayer", 1);
ORLEN_MESSAGE(kOnConnectedToServer, "OnConnectedToServer", kMessageParameterNone, nullptr, 1);
ORLEN_MESSAGE(kOnPlayerDisconnected, "OnPlayerDisconnected", kMessageParameterInt, "NetworkPlayer", 1);
ORLEN_MESSAGE(kOnDisconnectedFromServer, "OnDisconnectedFromServer", kMessageParameterInt, "NetworkDisconnection", 1);
ORLEN_MESSAGE(kOnFailedToConnect, "OnFailedToConnect", kMessageParameterInt, "NetworkConnectionError", 1);
ORLEN_MESSAGE(kOnFailedToConnectToMasterServer, "OnFailedToConnectToMasterServer", kMessageParameterInt, "NetworkConnectionError", 1);
ORLEN_MESSAGE(kOnDisconnectedFromMasterServer, "OnDisconnectedFromMasterServer", kMessageParameterInt, "NetworkDisconnection", 1);
ORLEN_MESSAGE(kOnMasterServerEvent, "OnMasterServerEvent", kMessageParameterInt, "MasterServerEvent", 1);
ORLEN_MESSAGE(kOnLevelWasLoaded, "OnLevelWasLoaded", kMessageParameterInt, nullptr, 1);
ORLEN_MESSAGE(kOnApplicationPause, "OnApplicationPause", kMessageParameterBool, nullptr, 1);
ORLEN_MESSAGE(kOnApplicationFocus, "OnApplicationFocus", kMessageParameterBool, nullptr, 1);
ORLEN_MESSAGE(kOnApplicationQuit, "OnApplicationQuit", kMessageParameterNone, nullptr, 1);
ORLEN_MESSAGE(kOnTerrainChanged, "OnTerrainChanged", kMessageParameterInt, "TerrainChangedFlags", 1);
ORLEN_MESSAGE(kOnDidModifyAnimatorController, "OnDidModifyAnimatorController", kMessageParameterNone, nullptr, 0);
ORLEN_MESSAGE(kOnDidModifyMotion, "OnDidModifyMotion", kMessageParameterNone, nullptr, 0);
ORLEN_MESSAGE(kOnDidDeleteMotion, "OnDidDeleteMotion", kMessageParameterNone, nullptr, 0);
ORLEN_MESSAGE(kOnDidVelocityChange, "OnDidVelocityChange", kMessageParameterVelocity, nullptr, 4);
ORLEN_MESSAGE(kOnDidModifyAvatar, "OnDidModifyAvatar", kMessageParameterNone, nullptr, 0);
ORLEN_MESSAGE(kOnRectTransformRemoved, "OnRectTransformRemoved", kMessageParameterNone, nullptr, 1);
ORLEN_MESSAGE(kOnDidModifyAudioMixer, "OnDidModifyAudioMixer", kMessageParameterNone, nullptr, 0);
ORLEN_MESSAGE(kOnChangeAudioMixerFloat, "OnChangeAudioMixerFloat", kMessageParameterAudioMixerFloat, nullptr, 0);
ORLEN_MESSAGE(kOnChangeAudioMixerMute, "OnChangeAudioMixerMute", kMessageParameterAudioMixerBool, nullptr, 0);
ORLEN_MESSAGE(kOnChangeAudioMixerSolo, "OnChangeAudioMixerSolo", kMessageParameterAudioMixerBool, nullptr, 0);
ORLEN_MESSAGE(kOnChangeAudioMixerBypassGroupEffects, "OnChangeAudioMixerBypassGroupEffects", kMessageParameterAudioMixerBool, nullptr, 0);
ORLEN_MESSAGE(kOnChangeAudioMixerBypassSingleEffect, "OnChangeAudioMixerBypassSingleEffect", kMessageParameterAudioMixerBool, nullptr, 0);
ORLEN_MESSAGE(kOnRectTransformDimensionsChange, "OnRectTransformDimensionsChange", kMessageParameterNone, nullptr, 1);
ORLEN_MESSAGE(kOnMovieEvent, "OnMovieEvent", kMessageParameterInt, nullptr, 1);
ORLEN_MESSAGE(kOnCanvasGroupChanged, "OnCanvasGroupChanged", kMessageParameterNone, nullptr, 1);
ORLEN_MESSAGE(kOnCanvasHierarchyChanged, "OnCanvasHierarchyChanged", kMessageParameterNone, nullptr, 1);
ORLEN_MESSAGE(kOnDidDeleteBillboard, "OnDidDeleteBillboard", 226, nullptr, 0);
ORLEN_MESSAGE(kOnDidModifyBillboardBounds, "OnDidModifyBillboardBounds", 226, nullptr, 0);

#undef ORLEN_MESSAGE

namespace
{
// A new built-in message needs its definition above, an entry here and a matching
// kMessageDefinitionCount. Too many entries do not compile, but too few leave null pointers at the
// end, which GetRegisteredMessage would hand out.
MessageDefinition* const kTableOrder[kMessageDefinitionCount] = {
    &kOnTriggerEnter, &kOnTriggerExit, &kOnTriggerStay,
    &kOnCollisionEnter, &kOnCollisionExit, &kOnCollisionStay,
    &kOnCollisionEnter2D, &kOnCollisionExit2D, &kOnCollisionStay2D,
    &kOnTriggerEnter2D, &kOnTriggerExit2D, &kOnTriggerStay2D,
    &kOnJointBreak,
    &kOnTransformChanged,
    &kOnBeforeTransformParentChanged, &kOnTransformParentChanged, &kOnTransformChildrenChanged,
    &kOnParticleCollision,
    &kOnDidModifyMeshValidity,
    &kOnDidModifyMeshDelete,
    &kOnDidModifyMeshBounds, &kOnDidModifyMesh, &kOnLayersChanged,
    &kOnDestroyedComponent,
    &kOnDidAddComponent, &kOnDidRemoveComponent,
    &kOnBecameVisible, &kOnBecameInvisible,
    &kOnWillRenderObject, &kOnPreCull, &kOnPostRender, &kOnPreRender,
    &kOnControllerColliderHit,
    &kOnAnimatorMove,
    &kOnAnimatorMoveBuiltin,
    &kOnAnimatorIK,
    &kForceRecreateCollider,
    &kOnServerInitialized, &kOnPlayerConnected,
    &kOnConnectedToServer,
    &kOnPlayerDisconnected,
    &kOnDisconnectedFromServer,
    &kOnFailedToConnect, &kOnFailedToConnectToMasterServer,
    &kOnDisconnectedFromMasterServer,
    &kOnMasterServerEvent,
    &kOnLevelWasLoaded,
    &kOnApplicationPause, &kOnApplicationFocus,
    &kOnApplicationQuit,
    &kOnTerrainChanged,
    &kOnDidModifyAnimatorController, &kOnDidModifyMotion, &kOnDidDeleteMotion,
    &kOnDidVelocityChange,
    &kOnDidModifyAvatar,
    &kOnRectTransformRemoved,
    &kOnDidModifyAudioMixer,
    &kOnChangeAudioMixerFloat,
    &kOnChangeAudioMixerMute, &kOnChangeAudioMixerSolo, &kOnChangeAudioMixerBypassGroupEffects,
    &kOnChangeAudioMixerBypassSingleEffect,
    &kOnRectTransformDimensionsChange,
    &kOnMovieEvent,
    &kOnCanvasGroupChanged, &kOnCanvasHierarchyChanged,
    &kOnDidDeleteBillboard, &kOnDidModifyBillboardBounds,
};

// Definitions registered after the table's own, in registration order. Constant-initialised, so
// registration works from any static constructor.
dynamic_array<MessageDefinition*>* gLaterDefinitions = nullptr;
} // namespace

// Valid positions for GetRegisteredMessage run from 0 to this value minus 1. Registering or
// unregistering changes it, so a count read earlier must not be reused after either: with two
// later definitions it is kMessageDefinitionCount + 2, and after one is removed, one less.
int GetRegisteredMessageCount()
{
    // A null list is a normal state, found before the first registration and again after the last
    // later definition is removed.
    int later = gLaterDefinitions != nullptr ? static_cast<int>(gLaterDefinitions->size()) : 0;
    return kMessageDefinitionCount + later;
}

// The caller must keep position between 0 and GetRegisteredMessageCount() - 1; no check is made
// here. Position kMessageDefinitionCount + 1, for example, gives the second later definition.
MessageDefinition* GetRegisteredMessage(int position)
{
    if (position < kMessageDefinitionCount)
        return kTableOrder[position];
    // A position in the valid range reaches this line only when a later definition exists, and
    // then the list is not null.
    return (*gLaterDefinitions)[position - kMessageDefinitionCount];
}

// Stores the address of the definition, so the object must stay alive and in place until it is
// unregistered. Duplicates are not filtered: registering the same object twice lists and counts it
// twice. New entries go to the end, which leaves existing positions unchanged.
void RegisterMessageDefinition(MessageDefinition& message)
{
    if (gLaterDefinitions == nullptr)
        gLaterDefinitions = ORLEN_NEW(dynamic_array<MessageDefinition*>, kMemBaseObject)(kMemBaseObject);
    // Discards any index left in the object. Numbering happens when the dispatch table is created,
    // so a definition registered after that keeps -1 until a table is created again.
    message.messageIndex = -1;
    gLaterDefinitions->push_back(&message);
}

// Finds the entry by address, not by name, so another definition with the same name stays. An
// object that is not in the list is ignored, and the message's own index is not touched. Entries
// behind the removed one move down: with A and B registered, removing A brings B to position
// kMessageDefinitionCount.
void UnregisterMessageDefinition(MessageDefinition& message)
{
    if (gLaterDefinitions == nullptr)
        return;
    for (auto it = gLaterDefinitions->begin(); it != gLaterDefinitions->end(); ++it)
    {
        if (*it == &message)
        {
            gLaterDefinitions->erase(it);
            // The loop must end here, because erasing changes the list that the iterator walks. It
            // also means that one call removes one entry.
            break;
        }
    }
    // Frees the list with its last entry, so nothing stays allocated once every later definition
    // is gone. The pointer must go back to null, since the other functions take null to mean no
    // later definitions and the next registration then creates a new list.
    if (gLaterDefinitions->empty())
    {
        ORLEN_DELETE(gLaterDefinitions, kMemBaseObject);
        gLaterDefinitions = nullptr;
    }
}

// The tag tells the receiver how to read the payload: FromInt(3) gives type kMessageParameterInt
// and payload 3. It fits messages that declare an int, including those that also name a script
// type.
MessageData MessageData::FromInt(int value)
{
    MessageData data;
    data.type = kMessageParameterInt;
    data.payload = value;
    return data;
}

// The class ID itself serves as the type tag, in the same field as the kMessageParameter values. A
// collider passed with kClassCollider therefore matches the parameter that kOnTriggerEnter
// declares. The ID is not compared with the object, so the caller must pass the right one.
MessageData MessageData::FromObject(void* object, int classID)
{
    MessageData data;
    data.type = classID;
    // Only the address is kept, with no ownership, so the object must outlive the use of the
    // message data.
    data.payload = reinterpret_cast<intptr_t>(object);
    return data;
}
