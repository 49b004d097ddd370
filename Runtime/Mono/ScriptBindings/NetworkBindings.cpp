/*
 * Forwards script calls to two native objects: the value packer whose pointer a stream carries,
 * and the network manager, fetched afresh on each call. The Serialize calls take their value by
 * reference, so one call serves both reading and writing. Calls on the manager test for a missing
 * one first, then fall back to an error code, a neutral value or doing nothing.
 */
#include "Runtime/Mono/ScriptBindings/NetworkBindings.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"

namespace
{
// NetworkConnectionError's engine codes.
constexpr int32_t kCreateSocketOrThreadFailure = -2;
constexpr int32_t kIncorrectParameters = -3;

BitstreamPacker* Packer(void* packer)
{
    return static_cast<BitstreamPacker*>(packer);
}
} // namespace

bool BitStream_CUSTOM_Internal_IsReading(void* packer)
{
    return packer != nullptr && Packer(packer)->IsReading();
}

bool BitStream_CUSTOM_Internal_IsWriting(void* packer)
{
    return packer != nullptr && Packer(packer)->IsWriting();
}

void BitStream_CUSTOM_Serializeb(void* packer, uint8_t& value)
{
    if (packer == nullptr)
        return;
    // The packer takes a bool while the script's value is a byte, hence the local. Any non-zero
    // byte goes in as true and comes back as 1, so a 5 is rewritten to 1 even when the packer
    // leaves the flag alone.
    bool flag = value != 0;
    Packer(packer)->Serialize(flag);
    value = flag ? 1 : 0;
}

void BitStream_CUSTOM_Serializei(void* packer, int32_t& value)
{
    if (packer != nullptr)
        Packer(packer)->Serialize(value);
}

void BitStream_CUSTOM_Serializef(void* packer, float& value, float maxDelta)
{
    if (packer != nullptr)
        Packer(packer)->Serialize(value, maxDelta);
}

void BitStream_CUSTOM_Serializev(void* packer, Vector3f& value, float maxDelta)
{
    if (packer != nullptr)
        Packer(packer)->Serialize(value, maxDelta);
}

void BitStream_CUSTOM_Serializeq(void* packer, Quaternionf& value, float maxDelta)
{
    if (packer != nullptr)
        Packer(packer)->Serialize(value, maxDelta);
}

void BitStream_CUSTOM_Serializen(void* packer, NetworkViewID& value)
{
    if (packer != nullptr)
        Packer(packer)->Serialize(value);
}

int32_t Network_CUSTOM_InitializeServer(int32_t connections, int32_t listenPort, bool useNat)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return kCreateSocketOrThreadFailure;
    // Must come before the narrowing cast, which would wrap: 65537 would become port 1. Port 0
    // passes here but not in Connect. A missing manager is answered earlier, so a bad port then
    // yields -2, not -3.
    if (connections < 0 || listenPort < 0 || listenPort > 0xFFFF)
        return kIncorrectParameters;
    // Set before the start so that it is in place when the server comes up; a failed start does
    // not undo it.
    manager->SetUseNat(useNat);
    return manager->InitializeServer(connections, uint16_t(listenPort)) ? 0 : kCreateSocketOrThreadFailure;
}

int32_t Network_CUSTOM_Internal_Connect(ScriptingStringPtr host, int32_t remotePort, ScriptingStringPtr password)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return kCreateSocketOrThreadFailure;
    if (remotePort <= 0 || remotePort > 0xFFFF)
        return kIncorrectParameters;
    // The manager's own code is returned unchanged, whereas InitializeServer maps a bool to 0 or
    // -2.
    return manager->Connect(ScriptingStringToUtf8(host), uint16_t(remotePort), ScriptingStringToUtf8(password));
}

void Network_CUSTOM_Disconnect(int32_t timeout)
{
    // A negative timeout is raised to 0, so -5 is passed on as 0.
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->Disconnect(timeout < 0 ? 0 : timeout, false);
}

int32_t Network_Get_Custom_PropPeerType()
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->GetPeerType() : kNetworkDisconnected;
}

bool NetworkViewID_CUSTOM_Internal_IsMine(const NetworkViewID& id)
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr && manager->WasViewIdAllocatedByMe(id);
}

int32_t NetworkViewID_CUSTOM_Internal_GetOwner(const NetworkViewID& id)
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->GetViewIDOwner(id) : 0;
}

ScriptingStringPtr NetworkPlayer_CUSTOM_Internal_GetIPAddress(int32_t index)
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    const RakNet::SystemAddress address = manager != nullptr ? manager->GetPlayerAddress(index) : RakNet::kUnassignedSystemAddress;
    // A temporary string lives until the end of the full expression, so its characters are still
    // valid while the managed string is made from them.
    return NewScriptingString(address.IsUnassigned() ? "" : address.ToString(false).c_str());
}

int32_t NetworkPlayer_CUSTOM_Internal_GetPort(int32_t index)
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    const RakNet::SystemAddress address = manager != nullptr ? manager->GetPlayerAddress(index) : RakNet::kUnassignedSystemAddress;
    return address.IsUnassigned() ? 0 : address.port;
}
