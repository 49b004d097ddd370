#pragma once
#include "Platform/NetKit/NetClock.h"
#include "Platform/NetKit/SystemAddress.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Network/NetworkViewID.h"

namespace RakNet
{
class BitStream;
}
class BitstreamPacker;
class MonoBehaviour;
class Transform;
struct NetworkMessageInfo;

// Reads the method's declared parameters from the stream in order (bool one bit; int, float and
// NetworkPlayer 32 bits; string the kit's form, at most 4096 characters; NetworkViewID its wire
// form; Vector3 and Quaternion their floats; NetworkMessageInfo from the sender, view ID and
// timestamp given, not read; one-dimensional arrays of bool, byte, int, float, NetworkPlayer,
// NetworkViewID, Vector3 or Quaternion as a 32-bit count and raw elements) and calls it on the
// behaviour's script instance. False, with the error, when a parameter has another type or the
// stream runs out, and when the call throws; an enumerator it returns runs as a coroutine.
bool UnpackAndInvokeRPCMethod(MonoBehaviour& behaviour, ScriptingMethod method, RakNet::BitStream& parameters,
                              const RakNet::SystemAddress& sender, const NetworkViewID& viewID, RakNet::Time remoteTimestamp);

// A script's OnSerializeNetworkView with a managed BitStream around the packer, detached after
// the call. False when the behaviour's object is inactive, it has no script instance or no such
// method; else the packer's changed flag.
bool SerializeScriptState(MonoBehaviour& behaviour, BitstreamPacker& packer, NetworkMessageInfo& info);

// OnNetworkInstantiate, depth-first from the root, to every script behaviour that has it.
void SendNetworkInstantiate(Transform& root, const RakNet::SystemAddress& sender, RakNet::Time timestamp);
