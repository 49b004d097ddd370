#pragma once
#include <cstdint>
#include <map>
#include "Platform/NetKit/RakPeer.h"

namespace RakNet
{
// Asks a facilitator that both sides are connected to for a way through to a target. The
// results arrive as packets: ID_NAT_PUNCHTHROUGH_SUCCEEDED from the other side's address (its
// second byte 1 on the side that asked), ID_NAT_TARGET_NOT_CONNECTED and
// ID_NAT_CONNECTION_TO_TARGET_LOST with the target's GUID, ID_NAT_PUNCHTHROUGH_FAILED with a bit
// that is set on the side that asked.
class NatPunchthroughClient : public PluginInterface
{
public:
    void OnAttach(RakPeer& peer) override { m_Peer = &peer; }
    void OnDetach(RakPeer&) override { m_Peer = nullptr; }
    bool OnReceive(RakPeer& peer, Packet& packet) override;
    bool IsAttached() const { return m_Peer != nullptr; }

    bool OpenNAT(const RakNetGUID& target, const SystemAddress& facilitator);

private:
    RakPeer* m_Peer = nullptr;
};

// A facilitator in the process. It knows every connected system by its GUID; a request for a
// target it knows tells both sides where the other is (there is no router to open on loopback:
// the ways through are the addresses it saw). Tests may make attempts fail or lose their target.
class NatPunchthroughServer
{
public:
    explicit NatPunchthroughServer(uint16_t port = 0);
    SystemAddress GetAddress() const { return m_Peer.GetInternalID(); }
    RakPeer& GetPeer() { return m_Peer; }
    void Update();

    enum class Outcome
    {
        kConnect,
        kFail,       // ID_NAT_PUNCHTHROUGH_FAILED to both sides
        kLoseTarget, // ID_NAT_CONNECTION_TO_TARGET_LOST to the side that asked
    };
    void SetOutcome(Outcome outcome) { m_Outcome = outcome; }
    int GetRequestCount() const { return m_Requests; }

private:
    RakPeer m_Peer;
    std::map<uint64_t, SystemAddress> m_Systems;
    Outcome m_Outcome = Outcome::kConnect;
    int m_Requests = 0;
};
} // namespace RakNet
