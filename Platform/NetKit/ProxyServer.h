#pragma once
#include <cstdint>
#include <map>
#include "Platform/NetKit/RakPeer.h"

namespace RakNet
{
// A relaying proxy in the process. A server registers with message 136 and is told the relay
// port; a client's initialisation (132) names its server, and from then on everything the client
// sends (state messages after their 133 prefix, RPCs, its departure) reaches the server as
// message 135 with the client's address in front (a client initialisation as inner 131 with the
// proxy's and the client's protocol versions). Message 134 from anyone carries a message for a
// destination, delivered as it is.
class ProxyServer
{
public:
    static constexpr int32_t kProxyVersion = 1;

    explicit ProxyServer(uint16_t port = 0);
    SystemAddress GetAddress() const { return m_Peer.GetInternalID(); }
    RakPeer& GetPeer() { return m_Peer; }
    void Update();
    // The relay port the server init reply reports (0: none available); the proxy's own port by default.
    void SetRelayPort(uint16_t port) { m_RelayPort = port; m_RelayPortSet = true; }
    int GetRelayedCount() const { return m_Relayed; }

private:
    void ForwardFromClient(const SystemAddress& client, const uint8_t* data, uint32_t length);

    RakPeer m_Peer;
    std::map<SystemAddress, bool> m_Servers;
    std::map<SystemAddress, SystemAddress> m_ClientServers;
    uint16_t m_RelayPort = 0;
    bool m_RelayPortSet = false;
    int m_Relayed = 0;
};
} // namespace RakNet
