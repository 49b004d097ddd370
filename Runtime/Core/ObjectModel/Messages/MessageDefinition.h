#pragma once
#include <cstdint>

// Engine messages: the engine's notifications to the components of a game object. A message is
// identified by its static MessageDefinition, never by name at delivery time; its dense index is
// given once at start-up by CreateMessageDispatchTable (MessageDispatchTable.h) and stays fixed for
// the run. Main thread only.

// Parameter type codes. Codes below 100000 are class IDs: the payload is an engine object pointer.
enum MessageParameterType : int
{
    kMessageParameterNone = 0,
    kMessageParameterInt = 100000,
    kMessageParameterBool = 100001,
    kMessageParameterFloat = 100002,
    kMessageParameterManagedObject = 100003,  // the managed object travels in MessageData::extra
    kMessageParameterCollision = 100004,      // 3D physics contact data
    kMessageParameterVelocity = 100005,       // pointer to three 32-bit floats
    kMessageParameterRootMotion = 100006,     // pointer to the animator's root-motion record
    kMessageParameterCollision2D = 100007,    // 2D physics contact data
    kMessageParameterAudioMixerFloat = 100008,
    kMessageParameterAudioMixerBool = 100009,
};

enum MessageOptions : int
{
    kMessageSendToScripts = 1,      // a class with only a catch-all handler receives it
    kMessageNoDispatchIndex = 2,    // never indexed, never delivered through the table
    kMessageOnlyEnabledScripts = 4, // the script forwarding handler drops it for a disabled behaviour
};

struct MessageDefinition
{
    const char* name;                    // also the method name scripts implement
    const char* scriptParameterTypeName; // managed argument type where it differs, else null
    int messageIndex;                    // -1 until indexed, and forever for option 2
    int parameterType;                   // MessageParameterType or a class ID
    int options;                         // MessageOptions bits
};

// The argument of one delivery, built by the sender on its stack.
struct MessageData
{
    int type = kMessageParameterNone; // the parameter type code
    intptr_t payload = 0;             // object pointer, Int32/bool value, float bits, or record pointer
    intptr_t extra = 0;               // the managed object for kMessageParameterManagedObject

    MessageData() = default;
    static MessageData FromInt(int value);
    static MessageData FromObject(void* object, int classID);

    int GetInt() const { return static_cast<int32_t>(payload); }
};

// The table of 69 messages, registered in this order (MessageTable.cpp).
extern MessageDefinition kOnTriggerEnter, kOnTriggerExit, kOnTriggerStay;
extern MessageDefinition kOnCollisionEnter, kOnCollisionExit, kOnCollisionStay;
extern MessageDefinition kOnCollisionEnter2D, kOnCollisionExit2D, kOnCollisionStay2D;
extern MessageDefinition kOnTriggerEnter2D, kOnTriggerExit2D, kOnTriggerStay2D;
extern MessageDefinition kOnJointBreak;
extern MessageDefinition kOnTransformChanged;
extern MessageDefinition kOnBeforeTransformParentChanged, kOnTransformParentChanged, kOnTransformChildrenChanged;
extern MessageDefinition kOnParticleCollision;
extern MessageDefinition kOnDidModifyMeshValidity;
extern MessageDefinition kOnDidModifyMeshDelete;
extern MessageDefinition kOnDidModifyMeshBounds, kOnDidModifyMesh, kOnLayersChanged;
extern MessageDefinition kOnDestroyedComponent;
extern MessageDefinition kOnDidAddComponent, kOnDidRemoveComponent;
extern MessageDefinition kOnBecameVisible, kOnBecameInvisible;
extern MessageDefinition kOnWillRenderObject, kOnPreCull, kOnPostRender, kOnPreRender;
extern MessageDefinition kOnControllerColliderHit;
extern MessageDefinition kOnAnimatorMove;
extern MessageDefinition kOnAnimatorMoveBuiltin;
extern MessageDefinition kOnAnimatorIK;
extern MessageDefinition kForceRecreateCollider;
extern MessageDefinition kOnServerInitialized, kOnPlayerConnected;
extern MessageDefinition kOnConnectedToServer;
extern MessageDefinition kOnPlayerDisconnected;
extern MessageDefinition kOnDisconnectedFromServer;
extern MessageDefinition kOnFailedToConnect, kOnFailedToConnectToMasterServer;
extern MessageDefinition kOnDisconnectedFromMasterServer;
extern MessageDefinition kOnMasterServerEvent;
extern MessageDefinition kOnLevelWasLoaded;
extern MessageDefinition kOnApplicationPause, kOnApplicationFocus;
extern MessageDefinition kOnApplicationQuit;
extern MessageDefinition kOnTerrainChanged;
extern MessageDefinition kOnDidModifyAnimatorController, kOnDidModifyMotion, kOnDidDeleteMotion;
extern MessageDefinition kOnDidVelocityChange;
extern MessageDefinition kOnDidModifyAvatar;
extern MessageDefinition kOnRectTransformRemoved;
extern MessageDefinition kOnDidModifyAudioMixer;
extern MessageDefinition kOnChangeAudioMixerFloat;
extern MessageDefinition kOnChangeAudioMixerMute, kOnChangeAudioMixerSolo, kOnChangeAudioMixerBypassGroupEffects,
    kOnChangeAudioMixerBypassSingleEffect;
extern MessageDefinition kOnRectTransformDimensionsChange;
extern MessageDefinition kOnMovieEvent;
extern MessageDefinition kOnCanvasGroupChanged, kOnCanvasHierarchyChanged;
extern MessageDefinition kOnDidDeleteBillboard, kOnDidModifyBillboardBounds;

inline constexpr int kMessageDefinitionCount = 69;

// The registration list: the 69 definitions in table order, followed by any registered later.
// Definitions registered later take part in the next CreateMessageDispatchTable.
int GetRegisteredMessageCount();
MessageDefinition* GetRegisteredMessage(int position);
void RegisterMessageDefinition(MessageDefinition& message);
void UnregisterMessageDefinition(MessageDefinition& message);
