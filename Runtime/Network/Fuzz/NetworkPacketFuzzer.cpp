// Any bytes as a packet to a server's and a disconnected peer's network manager or to the
// master-server client (the first byte picks which; the packet comes from a fixed sender, which
// the server takes for its proxy, so relayed messages reach their handling), as a view ID on the
// wire, and as a packed state read against a previous state. Reads stay inside the packet, counts
// and lengths are bounded by it, and nothing a packet says is trusted before it is checked.
#include <cstdarg>
#include <cstdint>
#include <vector>
#include "Platform/NetKit/BitStream.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkClasses.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"

namespace
{
int SwallowConsole(int, const char*, va_list) { return 0; }

NetworkManager* g_Server = nullptr;
NetworkManager* g_Idle = nullptr;
MasterServerInterface* g_MasterServer = nullptr;
const RakNet::SystemAddress kSender = RakNet::SystemAddress::FromString("127.0.0.1", 4000);

NetworkManager* MakeManager()
{
    return static_cast<NetworkManager*>(CreateObjectOfClass(kClassNetworkManager, 0, kMemBaseObject, kCreateObjectDefault));
}

void DispatchAsPacket(NetworkManager& manager, const uint8_t* data, size_t size)
{
    RakNet::Packet packet;
    packet.Assign(data, size);
    packet.systemAddress = kSender;
    SetManagerInSlot(kNetworkManagerSlot, &manager);
    manager.ProcessPacketForTesting(packet);
}

void ReadPackedState(const uint8_t* data, size_t size)
{
    const size_t split = size / 2;
    RakNet::BitStream stream(data + split, size - split);
    PackedState newState;
    BitstreamPacker packer(stream, &newState, data, int(split), true);
    float f = 0;
    int32_t i = 0;
    uint8_t b = 0;
    bool flag = false;
    NetworkViewID id;
    Vector3f v;
    Quaternionf q;
    for (int round = 0; round < 4; ++round)
    {
        packer.Serialize(f, 0.01f);
        packer.Serialize(i);
        packer.Serialize(b);
        packer.Serialize(flag);
        packer.Serialize(id);
        packer.Serialize(v, 0.001f);
        packer.Serialize(q, 0.001f);
    }
    RakNet::BitStream plain(data, size);
    BitstreamPacker noDelta(plain, true);
    uint8_t buffer[16];
    noDelta.Serialize(buffer, int(sizeof(buffer)));
    noDelta.Serialize(id);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterNetworkClasses();
    RegisterNetworkViewClass();
    EnsureObjectModelTestEnvironment();
    SetConsoleHook(&SwallowConsole);
    g_Server = MakeManager();
    g_Server->InitializeServer(8, 0);
    g_Server->SetDebugLevel(2);
    g_Server->SetUseProxy(true);
    g_Server->SetProxyAddress(kSender);
    g_Idle = MakeManager();
    g_MasterServer = static_cast<MasterServerInterface*>(
        CreateObjectOfClass(kClassMasterServerInterface, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInSlot(kMasterServerInterfaceSlot, g_MasterServer);
    g_MasterServer->SetMasterServerAddress(kSender);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    if ((data[0] & 2) != 0)
    {
        RakNet::Packet packet;
        packet.Assign(data + 1, size - 1);
        packet.systemAddress = kSender;
        SetManagerInSlot(kNetworkManagerSlot, g_Server);
        g_MasterServer->ProcessPacket(packet);
        g_MasterServer->ClearHostList();
    }
    else
        DispatchAsPacket((data[0] & 1) != 0 ? *g_Server : *g_Idle, data + 1, size - 1);
    // An accepted client stays in the table: the server starts afresh after an input that added
    // one, so every input meets the same server, and none leaves memory behind (which would make
    // libFuzzer scan the heap for leaks after it).
    if (g_Server->GetPlayerCount() > 0)
    {
        g_Server->Disconnect(0, true);
        g_Server->InitializeServer(8, 0);
    }
    RakNet::BitStream wire(data, size);
    NetworkViewID id;
    while (id.Read(wire))
    {
    }
    ReadPackedState(data, size);
    return 0;
}
