/*
 * Introduces two systems to each other through a facilitator that both are connected to. The
 * client's OpenNAT names a target by GUID; the server looks it up among its connected systems and
 * writes to the asker and, where there is something to tell, to the target. On each side OnReceive
 * then turns the facilitator's ID_NAT_CONNECT_AT into a success that seems to come from the other
 * system.
 */
#include "Platform/NetKit/NatPunchthrough.h"

namespace RakNet
{
// True means only that the request was sent; the outcome arrives later as a packet.
bool NatPunchthroughClient::OpenNAT(const RakNetGUID& target, const SystemAddress& facilitator)
{
    if (m_Peer == nullptr)
        return false;
    BitStream request;
    request.Write(uint8_t(ID_NAT_PUNCHTHROUGH_REQUEST));
    request.Write(target.g);
    return m_Peer->Send(&request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, facilitator, false);
}

// Returns false to let the packet go on to the receiver, changed or not, and true to swallow an
// ID_NAT_CONNECT_AT that cannot be read in full.
bool NatPunchthroughClient::OnReceive(RakPeer&, Packet& packet)
{
    if (packet.length == 0 || packet.data[0] != ID_NAT_CONNECT_AT)
        return false;
    // The facilitator's word on where the other side is becomes the success, from that side.
    BitStream in(packet.data, packet.length);
    in.IgnoreBits(8);
    uint8_t initiated = 0;
    SystemAddress other;
    uint64_t guid = 0;
    if (!in.Read(initiated) || !other.Read(in) || !in.Read(guid))
        return true;
    const uint8_t success[2] = {ID_NAT_PUNCHTHROUGH_SUCCEEDED, initiated};
    // Everything needed has been read into locals by now, as this replaces the packet's content.
    packet.Assign(success, 2);
    // The packet came from the facilitator; with the other side's address and GUID in it, the
    // receiver can connect straight to the packet's sender.
    packet.systemAddress = other;
    packet.guid.g = guid;
    return false;
}

NatPunchthroughServer::NatPunchthroughServer(uint16_t port)
{
    m_Peer.StartupOnLoopback(port, 16, 16);
}

void NatPunchthroughServer::Update()
{
    while (Packet* packet = m_Peer.Receive())
    {
        const uint8_t number = packet->data[0];
        if (number == ID_NEW_INCOMING_CONNECTION)
            m_Systems[packet->guid.g] = packet->systemAddress;
        else if (number == ID_DISCONNECTION_NOTIFICATION || number == ID_CONNECTION_LOST)
            m_Systems.erase(packet->guid.g);
        else if (number == ID_NAT_PUNCHTHROUGH_REQUEST)
        {
            ++m_Requests;
            BitStream in(packet->data, packet->length);
            in.IgnoreBits(8);
            uint64_t target = 0;
            in.Read(target);
            const auto found = m_Systems.find(target);
            // toTarget stays empty when only the asker is to be told, and the second send below
            // depends on that.
            BitStream toAsker, toTarget;
            if (found == m_Systems.end())
            {
                toAsker.Write(uint8_t(ID_NAT_TARGET_NOT_CONNECTED));
                toAsker.Write(target);
            }
            else if (m_Outcome == Outcome::kLoseTarget)
            {
                toAsker.Write(uint8_t(ID_NAT_CONNECTION_TO_TARGET_LOST));
                toAsker.Write(target);
            }
            else if (m_Outcome == Outcome::kFail)
            {
                toAsker.Write(uint8_t(ID_NAT_PUNCHTHROUGH_FAILED));
                toAsker.WriteBit(true);
                toTarget.Write(uint8_t(ID_NAT_PUNCHTHROUGH_FAILED));
                toTarget.WriteBit(false);
            }
            else
            {
                // If A asks for B, A gets 1 with B's address and GUID, and B gets 0 with A's.
                toAsker.Write(uint8_t(ID_NAT_CONNECT_AT));
                toAsker.Write(uint8_t(1));
                found->second.Write(toAsker);
                toAsker.Write(target);
                toTarget.Write(uint8_t(ID_NAT_CONNECT_AT));
                toTarget.Write(uint8_t(0));
                packet->systemAddress.Write(toTarget);
                toTarget.Write(packet->guid.g);
            }
            m_Peer.Send(&toAsker, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet->systemAddress, false);
            if (found != m_Systems.end() && toTarget.GetNumberOfBitsUsed() > 0)
                m_Peer.Send(&toTarget, HIGH_PRIORITY, RELIABLE_ORDERED, 0, found->second, false);
        }
        m_Peer.DeallocatePacket(packet);
    }
}
} // namespace RakNet
