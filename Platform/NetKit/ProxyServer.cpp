#include "Platform/NetKit/ProxyServer.h"

namespace RakNet
{
namespace
{
enum ProxyMessage : uint8_t
{
    kClientInit = 132,
    kStatePrefix = 133,
    kRelay = 134,
    kRelayed = 135,
    kServerInit = 136,
};
constexpr uint8_t kClientInitialization = 131;
} // namespace

ProxyServer::ProxyServer(uint16_t port)
{
    m_Peer.StartupOnLoopback(port, 32, 32);
}

void ProxyServer::ForwardFromClient(const SystemAddress& client, const uint8_t* data, uint32_t length)
{
    const auto server = m_ClientServers.find(client);
    if (server == m_ClientServers.end() || length == 0)
        return;
    BitStream relayed;
    relayed.Write(uint8_t(kRelayed));
    client.Write(relayed);
    relayed.WriteBytes(data, length);
    if (m_Peer.Send(&relayed, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server->second, false))
        ++m_Relayed;
}

void ProxyServer::Update()
{
    while (Packet* packet = m_Peer.ReceiveIgnoreRPC())
    {
        const SystemAddress sender = packet->systemAddress;
        BitStream in(packet->data, packet->length);
        uint8_t number = 0;
        in.Read(number);
        switch (number)
        {
        case kServerInit:
        {
            m_Servers[sender] = true;
            BitStream reply;
            reply.Write(uint8_t(kServerInit));
            reply.Write(kProxyVersion);
            reply.Write(uint16_t(m_RelayPortSet ? m_RelayPort : GetAddress().port));
            m_Peer.Send(&reply, HIGH_PRIORITY, RELIABLE_ORDERED, 0, sender, false);
            break;
        }
        case kClientInit:
        {
            int32_t one = 0, protocol = 0;
            SystemAddress server;
            bool hasPassword = false, useNat = false;
            if (!in.Read(one) || !server.Read(in) || !in.ReadBit(hasPassword))
                break;
            if (hasPassword)
            {
                uint64_t length = 0;
                if (!in.Read(length) || length > in.GetNumberOfUnreadBits() / 8)
                    break;
                in.IgnoreBytes(uint32_t(length));
            }
            if (!in.ReadBit(useNat) || !in.Read(protocol) || m_Servers.count(server) == 0)
                break;
            m_ClientServers[sender] = server;
            BitStream hello;
            hello.Write(kClientInitialization);
            hello.Write(kProxyVersion);
            hello.Write(protocol);
            ForwardFromClient(sender, hello.GetData(), hello.GetNumberOfBytesUsed());
            break;
        }
        case kRelay:
        {
            SystemAddress destination;
            if (!destination.Read(in) || packet->length <= 7)
                break;
            if (m_Peer.Send(packet->data + 7, packet->length - 7, HIGH_PRIORITY, RELIABLE_ORDERED, 0, destination, false))
                ++m_Relayed;
            break;
        }
        case kStatePrefix:
            ForwardFromClient(sender, packet->data + 1, packet->length - 1);
            break;
        case ID_DISCONNECTION_NOTIFICATION:
        case ID_CONNECTION_LOST:
            ForwardFromClient(sender, packet->data, 1);
            m_ClientServers.erase(sender);
            m_Servers.erase(sender);
            break;
        case ID_NEW_INCOMING_CONNECTION:
            break;
        default:
            ForwardFromClient(sender, packet->data, packet->length);
            break;
        }
        m_Peer.DeallocatePacket(packet);
    }
}
} // namespace RakNet
