#include "Runtime/Mono/ScriptBindings/NetworkBindings.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"

namespace
{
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
    return NewScriptingString(address.IsUnassigned() ? "" : address.ToString(false).c_str());
}

int32_t NetworkPlayer_CUSTOM_Internal_GetPort(int32_t index)
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    const RakNet::SystemAddress address = manager != nullptr ? manager->GetPlayerAddress(index) : RakNet::kUnassignedSystemAddress;
    return address.IsUnassigned() ? 0 : address.port;
}
