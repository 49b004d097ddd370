#include "Platform/NetKit/ConnectionTesting.h"

namespace RakNet
{
bool NatTypeDetectionClient::DetectNATType(const SystemAddress& tester)
{
    if (m_Peer == nullptr)
        return false;
    const uint8_t request = ID_NAT_TYPE_DETECTION_REQUEST;
    return m_Peer->Send(&request, 1, HIGH_PRIORITY, RELIABLE, 0, tester, false);
}

ConnectionTesterServer::ConnectionTesterServer(uint16_t port)
{
    m_Peer.StartupOnLoopback(port, 16, 8);
}

void ConnectionTesterServer::Update()
{
    while (Packet* packet = m_Peer.Receive())
    {
        const uint8_t number = packet->data[0];
        if (!m_Silent && number == ID_NAT_TYPE_DETECTION_REQUEST)
        {
            const uint8_t reply[2] = {ID_NAT_TYPE_DETECTION_RESULT, m_NatType};
            m_Peer.Send(reply, 2, HIGH_PRIORITY, RELIABLE, 0, packet->systemAddress, false);
        }
        else if (!m_Silent && number == ID_CONNECTION_TEST_REQUEST)
        {
            BitStream in(packet->data, packet->length);
            in.IgnoreBits(8);
            int32_t port = 0;
            in.Read(port);
            if (m_ConnectsBack && port > 0 && port <= 0xFFFF)
                m_Peer.Connect(packet->systemAddress.ToString(false).c_str(), uint16_t(port), nullptr, 0, 4, 250);
            else
            {
                const uint8_t reply = ID_CONNECTION_TEST_UNREACHABLE;
                m_Peer.Send(&reply, 1, HIGH_PRIORITY, RELIABLE, 0, packet->systemAddress, false);
            }
        }
        m_Peer.DeallocatePacket(packet);
    }
}
} // namespace RakNet
