/*
 * Sets up connections, directly, through a proxy or by NAT punchthrough, and handles the replies
 * of the proxy, the facilitator and the connection tester. The connect methods only start an
 * attempt; its outcome arrives later as a packet that one of the handlers takes up. What must
 * survive in between is kept in members, above all m_ConnectPassword, which is stored at the start
 * and used once a punchthrough or a pong has supplied the address. MsgRelayed unwraps messages
 * that came through the proxy and passes them on under the real source address.
 */
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkManager.h"

using namespace RakNet;

namespace
{
// 135, the source address: the relayed message starts at byte 7.
constexpr uint32_t kRelayHeaderBytes = 7;
constexpr const char* kConnectFailedText =
    "Failed to connect. This is caused by an incorrect parameters, internal error or too many existing connections.";
} // namespace

// m_UseNat mirrors whether the plugin is attached. The early return keeps the calls paired: asking
// for true twice attaches once, and asking for false when it is already off detaches nothing.
void NetworkManager::SetUseNat(bool useNat)
{
    if (useNat == m_UseNat)
        return;
    m_UseNat = useNat;
    if (useNat)
        m_Peer->AttachPlugin(&m_NatClient);
    else
        m_Peer->DetachPlugin(&m_NatClient);
}

// kNetworkConnectStarted means only that a request went out. With a proxy in use the peer connects
// to the proxy, and the server's address is kept for later.
int NetworkManager::ConnectToResolvedAddress(const std::string& host, uint16_t port, const std::string& password)
{
    SetUseNat(false);
    if (m_UseProxy)
    {
        // A zero address means the proxy has not been resolved yet. The port already set in
        // m_ProxyAddress is carried through the lookup. After a failed lookup the member is
        // unchanged, so the next call tries again; after a good one the result is reused.
        if (m_ProxyAddress.binaryAddress == 0)
        {
            const SystemAddress resolved = SystemAddress::Resolve(m_DefaultProxyHost, m_ProxyAddress.port);
            if (resolved.IsUnassigned())
            {
                ErrorString("Cannot resolve proxy address, make sure you are connected to the internet before connecting to a server.");
                return kNetworkConnectProxyFailed;
            }
            m_ProxyAddress = resolved;
        }
        if (!m_Peer->Connect(m_ProxyAddress.ToString(false).c_str(), m_ProxyAddress.port, m_ProxyPassword.c_str(),
                             int(m_ProxyPassword.size()), 12, 500))
        {
            ErrorString(Format("Failed to connect to proxy server at %s\n", m_ProxyAddress.ToString().c_str()));
            return kNetworkConnectProxyFailed;
        }
        NetworkLog(0, "Sent connect request to proxy at %s\n", m_ProxyAddress.ToString().c_str());
        // The connect above used the proxy's own password. The server's address and password are
        // just remembered here, and an empty password leaves an earlier stored one in place.
        m_ServerAddress = SystemAddress::Resolve(host, port);
        if (!password.empty())
            m_ConnectPassword = password;
    }
    else if (!m_Peer->Connect(host.c_str(), port, password.c_str(), int(password.size()), 12, 500))
    {
        ErrorString(kConnectFailedText);
        return kNetworkConnectRequestFailed;
    }
    NetworkLog(0, "Running as client. No player ID set yet.");
    return kNetworkConnectStarted;
}

// First half of a punchthrough connect. The peer is restarted and connects to the facilitator, not
// the server, so a return of 0 says nothing yet about the server being reachable.
int NetworkManager::ConnectThroughFacilitator(const RakNetGUID& server, const std::string& password)
{
    Disconnect(0, false);
    SocketDescriptor socket;
    if (!m_Peer->Startup(2, 0, &socket, 1))
        return kNetworkConnectRequestFailed;
    SetUseNat(true);
    m_ServerGUID = server;
    // Not sent to the facilitator, which gets no password; NatPunchthroughResult uses it when it
    // connects to the server.
    m_ConnectPassword = password;
    if (!m_Peer->Connect(m_FacilitatorAddress.ToString(false).c_str(), m_FacilitatorAddress.port, nullptr, 0, 12, 500))
    {
        ErrorString(kConnectFailedText);
        return kNetworkConnectRequestFailed;
    }
    return 0;
}

// Sends nothing itself. It arms the flag that makes MsgPong connect to whichever address answers.
void NetworkManager::StartInternalConnect(const std::string& password)
{
    m_ConnectPassword = password;
    m_InternalConnectPending = true;
    m_InternalConnectStart = GetRealtime();
}

// While a tester exists, a call returns the stored status and ignores testType; a test of another
// type needs the old tester gone first.
int32_t NetworkManager::TestConnection(int32_t testType)
{
    if (m_ConnectionTester == nullptr)
    {
        m_ConnectionTester = std::make_unique<ConnectionTester>(m_TesterAddress, testType);
        m_TesterStatus = m_ConnectionTester->GetStatus();
    }
    return m_TesterStatus;
}

// Expects the tester made by TestConnection. The stored status changes as well, so the next
// TestConnection call returns the new result.
void NetworkManager::MsgTesterConnectedBack()
{
    m_TesterStatus = kConnectionTestPublicIPIsConnectable;
    m_ConnectionTester->ReportConnectedBack();
}

void NetworkManager::NatPunchthroughResult(uint8_t number)
{
    const SystemAddress sender = m_CurrentPacket->systemAddress;
    BitStream in(m_CurrentPacket->data, m_CurrentPacket->length);
    // Skips the message number, so the reads below start at the target's GUID or at the flag.
    in.IgnoreBits(8);
    switch (number)
    {
    case ID_NAT_TARGET_NOT_CONNECTED:
    {
        RakNetGUID target;
        in.Read(target.g);
        ErrorString(Format("NAT target %s not connected to NAT facilitator %s\n", target.ToString().c_str(), sender.ToString().c_str()));
        SendNetworkMessageToAll(kOnFailedToConnect, number);
        break;
    }
    case ID_NAT_CONNECTION_TO_TARGET_LOST:
    {
        RakNetGUID target;
        in.Read(target.g);
        ErrorString(Format("Connection to target %s lost\n", target.ToString().c_str()));
        SendNetworkMessageToAll(kOnFailedToConnect, number);
        break;
    }
    case ID_NAT_PUNCHTHROUGH_FAILED:
    {
        bool weInitiated = false;
        in.ReadBit(weInitiated);
        // Scripts are told of the failure only on the side that asked for the connection; the
        // receiving side just logs it.
        if (weInitiated)
        {
            ErrorString(Format("Initiating NAT punchthrough attempt to target %s failed\n", m_CurrentPacket->guid.ToString().c_str()));
            SendNetworkMessageToAll(kOnFailedToConnect, number);
        }
        else
            ErrorString(Format("Receiving NAT punchthrough attempt from target %s failed\n", m_CurrentPacket->guid.ToString().c_str()));
        break;
    }
    case ID_NAT_PUNCHTHROUGH_SUCCEEDED:
        // Both ends get this message, and the byte after the number tells them apart: non-zero on
        // the end that initiated, which must now connect, while the other waits. The length is
        // tested first, so a one-byte packet counts as the waiting end.
        if (m_CurrentPacket->length > 1 && m_CurrentPacket->data[1] != 0)
        {
            NetworkLog(0, "Successfully performed NAT punchthrough to %s\n", sender.ToString().c_str());
            // The packet's sender is the address the punchthrough opened, so it becomes the server
            // address and the target of the connect.
            m_ServerAddress = sender;
            if (!m_Peer->Connect(sender.ToString(false).c_str(), sender.port, m_ConnectPassword.c_str(),
                                 int(m_ConnectPassword.size()), 12, 500))
                ErrorString(kConnectFailedText);
        }
        else
            NetworkLog(0, "Successfully accepted NAT punchthrough connection from %s\n", sender.ToString().c_str());
        break;
    default:
        break;
    }
}

void NetworkManager::MsgPong()
{
    const SystemAddress sender = m_CurrentPacket->systemAddress;
    LogString(Format("Received pong from %s", sender.ToString().c_str()));
    if (!m_InternalConnectPending)
        return;
    // Cleared before connecting, so the first pong wins and later ones are only logged.
    m_InternalConnectPending = false;
    ConnectToResolvedAddress(sender.ToString(false), sender.port, m_ConnectPassword);
}

void NetworkManager::MsgProxyServerInitReply()
{
    LoadPacketIntoStream();
    m_Stream.IgnoreBits(8);
    int32_t version = 0;
    uint16_t port = 0;
    // A message too short for both values is dropped without telling scripts anything.
    if (!m_Stream.Read(version) || !m_Stream.Read(port))
        return;
    NetworkLogFull(0, "Proxy version %d", version);
    // Port 0 means the proxy had none to give. Scripts get the same message either way and tell
    // the cases apart by its value; m_RelayPort is set only on success.
    if (port != 0)
    {
        m_RelayPort = port;
        NetworkLogFull(0, "Successfully initialized relay service from proxy server. Using port %u.", unsigned(port));
        SendNetworkMessageToAll(kOnServerInitialized, kNetworkRelayServiceReady);
    }
    else
    {
        NetworkLogFull(0, "Failed to initialize relay service from proxy server. No available ports reported.");
        SendNetworkMessageToAll(kOnServerInitialized, kNetworkRelayServiceFailed);
    }
}

// The header is one byte of message number and six of address. A packet of 7 bytes therefore
// carries no inner message and is refused, while 8 bytes is the shortest accepted.
void NetworkManager::MsgRelayed()
{
    Packet& packet = *m_CurrentPacket;
    // Only the proxy in use relays; anything else claiming to is refused.
    if (!m_UseProxy || packet.systemAddress != m_ProxyAddress || packet.length <= kRelayHeaderBytes)
    {
        NetworkError(0, "Unhandled message %d from %s", int(kNetworkProxyRelayed), packet.systemAddress.ToString().c_str());
        return;
    }
    LoadPacketIntoStream();
    m_Stream.IgnoreBits(8);
    SystemAddress source;
    // From here on the client is identified by this address, not the packet's, which is the
    // proxy's for every relayed client. Reading it also leaves m_Stream at the inner message.
    source.Read(m_Stream);
    const uint8_t inner = GetPacketIdentifier(packet.data + kRelayHeaderBytes, packet.length - kRelayHeaderBytes);
    switch (inner)
    {
    case ID_RPC:
        if (const char* error = m_Peer->HandleRPCPacket(packet.data + kRelayHeaderBytes, packet.length - kRelayHeaderBytes, source))
            NetworkError(0, "Error receiving proxy RPC: %s", error);
        break;
    case ID_DISCONNECTION_NOTIFICATION:
        NetworkLog(0, "A proxied client has disconnected from this server. Player ID %d, IP %s", FindPlayerID(source),
                   source.ToString().c_str());
        ClientDisconnected(source);
        break;
    case kNetworkStateUpdate:
    case kNetworkInitialState:
        NetworkLogFull(0, "State update from client %s, through proxy", source.ToString().c_str());
        MsgStateUpdate(source);
        break;
    case kNetworkClientInitialization:
    {
        if (!IsServer())
        {
            NetworkError(0, "Unhandled relayed message %d from %s", int(inner), packet.systemAddress.ToString().c_str());
            break;
        }
        // The relayed request as the server reads a direct one: the number, then the versions.
        BitStream relayedRequest(packet.data + kRelayHeaderBytes, packet.length - kRelayHeaderBytes);
        // Read through a separate stream so that m_Stream keeps its position.
        relayedRequest.IgnoreBits(8);
        int32_t proxyVersion = 0;
        relayedRequest.Read(proxyVersion);
        NetworkLogFull(0, "Proxy version %d", proxyVersion);
        // The offset is 11: seven bytes of relay header and the four of the proxy version just
        // read.
        MsgNewConnection(source, uint32_t(kRelayHeaderBytes + 4));
        break;
    }
    default:
        NetworkError(0, "Unhandled relayed message %d from %s", int(inner), packet.systemAddress.ToString().c_str());
        break;
    }
}
