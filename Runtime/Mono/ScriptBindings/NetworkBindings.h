#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Network/NetworkViewID.h"

// The networking types' internal calls. A BitStream's calls reach the value packer its m_Ptr
// names while a network view's script serialises its state; a null packer (a stream kept past
// that call) does nothing and reads false.
bool BitStream_CUSTOM_Internal_IsReading(void* packer);
bool BitStream_CUSTOM_Internal_IsWriting(void* packer);
void BitStream_CUSTOM_Serializeb(void* packer, uint8_t& value);
void BitStream_CUSTOM_Serializei(void* packer, int32_t& value);
void BitStream_CUSTOM_Serializef(void* packer, float& value, float maxDelta);
void BitStream_CUSTOM_Serializev(void* packer, Vector3f& value, float maxDelta);
void BitStream_CUSTOM_Serializeq(void* packer, Quaternionf& value, float maxDelta);
void BitStream_CUSTOM_Serializen(void* packer, NetworkViewID& value);

// The network manager's peer started as a server or a client and closed: the engine's codes
// (NetworkConnectionError: -2 when the peer cannot start or there is no manager, -3 for a port or
// count out of range); without a manager the peer reads disconnected.
int32_t Network_CUSTOM_InitializeServer(int32_t connections, int32_t listenPort, bool useNat);
int32_t Network_CUSTOM_Internal_Connect(ScriptingStringPtr host, int32_t remotePort, ScriptingStringPtr password);
void Network_CUSTOM_Disconnect(int32_t timeout);
int32_t Network_Get_Custom_PropPeerType();

// The network manager's view of IDs and players ("" and 0 without a manager or player).
bool NetworkViewID_CUSTOM_Internal_IsMine(const NetworkViewID& id);
int32_t NetworkViewID_CUSTOM_Internal_GetOwner(const NetworkViewID& id);
ScriptingStringPtr NetworkPlayer_CUSTOM_Internal_GetIPAddress(int32_t index);
int32_t NetworkPlayer_CUSTOM_Internal_GetPort(int32_t index);
