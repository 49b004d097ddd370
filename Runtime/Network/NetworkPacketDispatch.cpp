/*
 * Handles the packet held in m_CurrentPacket according to its message number, and carries the
 * connection handshake for both server and client. A client whose connection is accepted sends an
 * init message; the server answers with a player ID and batches of view IDs, which turn the peer
 * into a client. Handlers that parse a body share m_Stream, which has to be reloaded from the
 * current packet before it is read. Losses of connection and state updates are sorted by comparing
 * the sender with the known facilitator, proxy, tester and server addresses.
 */
#include <algorithm>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkMessageInfo.h"
#include "Runtime/Network/NetworkView.h"

using namespace RakNet;

namespace
{
// Follows the message byte in a direct client's init; MsgNewConnection reads it and logs it.
constexpr int32_t kProtocolVersion = 1;
} // namespace

// Restarts m_Stream at the packet's first byte, so the message number is still in front and a
// reader must consume or skip it.
void NetworkManager::LoadPacketIntoStream()
{
    m_Stream = BitStream(m_CurrentPacket->data, m_CurrentPacket->length);
}

// The number is not always the packet's first byte: a timestamped state update has to come in with
// the number that follows its stamp, while MsgStateUpdate parses the stamp itself.
void NetworkManager::ProcessPacket(uint8_t number)
{
    if (m_CurrentPacket == nullptr)
        return;
    const SystemAddress sender = m_CurrentPacket->systemAddress;
    const std::string senderText = sender.ToString();
    switch (number)
    {
    case ID_INTERNAL_PING:
        break;
    case ID_RPC:
        // A null result means the call was handled; otherwise it is the text to report.
        if (const char* error = m_Peer->HandleRPCPacket(m_CurrentPacket->data, m_CurrentPacket->length, sender))
            NetworkError(0, "%s", error);
        break;
    case ID_CONNECTION_REQUEST_ACCEPTED:
        ConnectionAccepted();
        break;
    case ID_CONNECTION_ATTEMPT_FAILED:
        ErrorString(Format("The connection request to %s failed. Are you sure the server can be connected to?", senderText.c_str()));
        SendNetworkMessageToAll(kOnFailedToConnect, number);
        break;
    case ID_ALREADY_CONNECTED:
        NetworkError(0,
                     "Failed to connect to %s because this system is already connected. This can occur when the network "
                     "connection is disconnected too quickly for the remote system to receive the disconnect notification, "
                     "for example when using Network.Disconnect(0).",
                     senderText.c_str());
        SendNetworkMessageToAll(kOnFailedToConnect, number);
        break;
    case ID_NEW_INCOMING_CONNECTION:
        // The connection tester dialing back is not a player, so it is caught before the server
        // check, which would close it on a peer that is not a server.
        if (sender == m_TesterAddress)
        {
            if (m_ConnectionTester != nullptr)
                MsgTesterConnectedBack();
            break;
        }
        // No player record is made yet. That waits for the client's own init message, which leads
        // to MsgNewConnection.
        if (IsServer())
            NetworkLog(0, "New connection established (%s)", senderText.c_str());
        else
        {
            m_Peer->CloseConnection(sender, true, 0, LOW_PRIORITY);
            NetworkError(0, "New incoming connection but not a server.");
        }
        break;
    case ID_NO_FREE_INCOMING_CONNECTIONS:
        ErrorString("The system we attempted to connect to is not accepting new connections.");
        SendNetworkMessageToAll(kOnFailedToConnect, number);
        break;
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
        Disconnection(number);
        break;
    case ID_RSA_PUBLIC_KEY_MISMATCH:
        ErrorString("We preset an RSA public key which does not match what the system we connected to is using.");
        SendNetworkMessageToAll(kOnFailedToConnect, number);
        break;
    case ID_CONNECTION_BANNED:
        ErrorString("We are banned from the system we attempted to connect to.");
        SendNetworkMessageToAll(kOnFailedToConnect, number);
        break;
    case ID_INVALID_PASSWORD:
        // Both the proxy and the game server can refuse a password; the sender's address tells
        // which one did.
        if (sender == m_ProxyAddress)
            ErrorString("The proxy server is using a password and has refused our connection because we did not set it correctly.");
        else
            ErrorString("The remote system is using a password and has refused our connection because we did not set the correct password.");
        SendNetworkMessageToAll(kOnFailedToConnect, number);
        break;
    case ID_MODIFIED_PACKET:
        ErrorString("A packet has been tampered with in transit.");
        break;
    case ID_PONG:
        MsgPong();
        break;
    case ID_NAT_TARGET_NOT_CONNECTED:
    case ID_NAT_CONNECTION_TO_TARGET_LOST:
    case ID_NAT_PUNCHTHROUGH_FAILED:
    case ID_NAT_PUNCHTHROUGH_SUCCEEDED:
        NatPunchthroughResult(number);
        break;
    case kNetworkProxyRelayed:
        MsgRelayed();
        break;
    case kNetworkProxyServerInit:
        MsgProxyServerInitReply();
        break;
    case kNetworkStateUpdate:
    case kNetworkInitialState:
        // MsgStateUpdate reads m_Stream from its first byte and does not load it, so this has to
        // come first.
        LoadPacketIntoStream();
        MsgStateUpdate(sender);
        break;
    case kNetworkServerInitialization:
        ServerInitialization();
        break;
    case kNetworkRemoveRPCs:
        MsgRemoveRPCs();
        break;
    case kNetworkClientInitialization:
        // Only a server takes clients.
        if (IsServer())
            MsgNewConnection(kUnassignedSystemAddress);
        else
            NetworkError(0, "Unhandled message %d from %s", number, senderText.c_str());
        break;
    default:
        NetworkError(0, "Unhandled message %d from %s", number, senderText.c_str());
        break;
    }
}

// Decides by sender and role what the new connection is for. The facilitator and the server's link
// to its proxy are settled first and return; what remains is treated as a client's path to its
// game server, direct or through the proxy.
void NetworkManager::ConnectionAccepted()
{
    const SystemAddress sender = m_CurrentPacket->systemAddress;
    if (sender == m_FacilitatorAddress && m_UseNat && !IsServer())
    {
        NetworkLog(0, "Connected to facilitator at %s\n", sender.ToString().c_str());
        NetworkLog(0, "Doing NAT punch through to %s using %s\n", m_ServerGUID.ToString().c_str(),
                   m_FacilitatorAddress.ToString().c_str());
        // The init message is not sent here, as this connection reaches only the facilitator. The
        // outcome of the punch-through comes back as one of the ID_NAT_ messages.
        m_NatClient.OpenNAT(m_ServerGUID, m_FacilitatorAddress);
        return;
    }
    if (sender == m_FacilitatorAddress && IsServer())
    {
        NetworkLog(0, "Connected to facilitator at %s\n", sender.ToString().c_str());
        return;
    }
    if (sender == m_ProxyAddress && IsServer())
    {
        if (!m_UseProxy)
        {
            ErrorString("Connected to proxy server but proxy support not enabled.");
            return;
        }
        // Registers this server with the proxy, whose answer arrives under the same message number
        // and goes to MsgProxyServerInitReply.
        BitStream init;
        init.Write(uint8_t(kNetworkProxyServerInit));
        init.Write(int32_t(1));
        if (!m_Peer->Send(&init, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ProxyAddress, false))
            ErrorString("Failed to send server init to proxy server.");
        NetworkLog(0, "Sending init req. to proxy server at %s", m_ProxyAddress.ToString().c_str());
        return;
    }
    BitStream message;
    SystemAddress target = sender;
    // Through a proxy the message goes to the proxy but names the game server, so m_ServerAddress
    // must already hold the real server's address here.
    if (m_UseProxy)
    {
        message.Write(uint8_t(kNetworkProxyClientInit));
        message.Write(int32_t(1));
        m_ServerAddress.Write(message);
        // One bit tells whether a password follows; if it does, its length comes as 64 bits and
        // then its bytes.
        message.WriteBit(!m_ConnectPassword.empty());
        if (!m_ConnectPassword.empty())
        {
            message.Write(uint64_t(m_ConnectPassword.size()));
            message.WriteBytes(m_ConnectPassword.data(), m_ConnectPassword.size());
        }
        message.WriteBit(m_UseNat);
        message.Write(int32_t(1));
        target = m_ProxyAddress;
        NetworkLog(0, "Sending init req. to %s, relayed through proxy", m_ServerAddress.ToString().c_str());
    }
    else
    {
        // Remembered because ServerInitialization, MsgStateUpdate and the view ID batch handler
        // accept messages only from this address on a direct connection.
        m_ServerAddress = sender;
        message.Write(uint8_t(kNetworkClientInitialization));
        message.Write(kProtocolVersion);
    }
    if (!m_Peer->Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, target, false))
        ErrorString("Failed to send client init to server.");
    NetworkLog(0, "Connected to %s\n", sender.ToString().c_str());
}

// Works out which link was lost before treating it as a player or server leaving. The service
// addresses must be tested first, since on a server any other sender is taken for a client.
void NetworkManager::Disconnection(uint8_t number)
{
    const SystemAddress sender = m_CurrentPacket->systemAddress;
    // A server ignores the end of links to its previous master server and facilitator, and both
    // roles ignore the tester.
    if ((IsServer() && (sender == m_PreviousMasterServerAddress || sender == m_PreviousFacilitatorAddress)) ||
        sender == m_TesterAddress)
        return;
    if (sender == m_FacilitatorAddress && IsServer())
    {
        // Success here only means that the attempt has started; the accepted connection is
        // reported later and ends in ConnectionAccepted.
        if (m_Peer->Connect(m_FacilitatorAddress.ToString(false).c_str(), m_FacilitatorAddress.port, nullptr, 0, 12, 500))
            LogString("Connection lost to NAT facilitator, reconnecting.\n");
        else
            ErrorString(Format("Failed to reconnect to NAT facilitator at %s\n", m_FacilitatorAddress.ToString().c_str()));
        return;
    }
    if (sender == m_ProxyAddress)
    {
        NetworkLogFull(0, "Lost connection to proxy server at %s", sender.ToString().c_str());
        if (IsClient())
            SendNetworkMessageToAll(kOnDisconnectedFromServer, number);
        return;
    }
    if (IsServer())
    {
        NetworkLog(0, "A client has disconnected from this server. Player ID %d, IP %s", FindPlayerID(sender),
                   sender.ToString().c_str());
        ClientDisconnected(sender);
    }
    else
    {
        LogString("The server has disconnected from the client. Most likely the server has shut down.");
        ServerDisconnected(number);
    }
}

// Tells the scripts first and removes the record afterwards, so the player is still in the table
// while they run. An address without a record is reported and changes nothing.
void NetworkManager::ClientDisconnected(const SystemAddress& address)
{
    auto player = std::find_if(m_Players.begin(), m_Players.end(), [&](const NetworkPlayerRecord& p) { return p.address == address; });
    if (player == m_Players.end())
    {
        ErrorString("A client which was not in the connected player list disconnected. ???");
        return;
    }
    // Set before the scripts run, so that calls they broadcast skip this player in BroadcastRPC.
    player->leaving = true;
    // Copied out now, because scripts may change m_Players and leave the iterator dangling.
    const int32_t playerID = player->playerID;
    const int32_t index = player->playerIndex;
    SendNetworkMessageToAll(kOnPlayerDisconnected, playerID);
    // The bounds check covers a record without a valid index; otherwise the slot is released for
    // use by another player.
    if (index >= 0 && size_t(index) < m_PlayerIndices.size())
        m_PlayerIndices[size_t(index)] = false;
    // The scripts may have changed the table meanwhile: find the record again.
    m_Players.erase(std::remove_if(m_Players.begin(), m_Players.end(),
                                   [&](const NetworkPlayerRecord& p) { return p.address == address && p.playerID == playerID; }),
                    m_Players.end());
}

// The scripts are told while the peer type and player table still describe the lost session; both
// are reset afterwards.
void NetworkManager::ServerDisconnected(int number)
{
    SendNetworkMessageToAll(kOnDisconnectedFromServer, number);
    m_PeerType = kNetworkDisconnected;
    m_Players.clear();
}

// Completes a client's handshake: takes its player ID and view IDs, records the server as a player
// and switches the peer to client. The reads must keep the order in which MsgNewConnection writes.
void NetworkManager::ServerInitialization()
{
    const SystemAddress sender = m_CurrentPacket->systemAddress;
    // Only a client waiting for its player ID, and only from its server (or the proxy relaying it).
    const SystemAddress expected = m_UseProxy ? m_ProxyAddress : m_ServerAddress;
    if (IsServer() || m_OwnPlayerID != -1 || sender != expected)
    {
        NetworkError(0, "Unhandled message %d from %s", int(kNetworkServerInitialization), sender.ToString().c_str());
        return;
    }
    LoadPacketIntoStream();
    // Skips the message number.
    m_Stream.IgnoreBits(8);
    int32_t protocol = 0, serverID = 0, ownID = 0, batchCount = 0;
    uint32_t batchSize = 0;
    // A batch takes 32 bits, so the count is checked against what is left: with 96 unread bits, 3
    // batches pass and 4 are refused. A negative count is rejected before the cast to unsigned.
    // Nothing has been changed when this returns.
    if (!m_Stream.Read(protocol) || !m_Stream.Read(serverID) || !m_Stream.Read(ownID) || !m_Stream.Read(batchSize) ||
        !m_Stream.Read(batchCount) || batchCount < 0 || uint32_t(batchCount) > m_Stream.GetNumberOfUnreadBits() / 32)
    {
        NetworkError(0, "Malformed server initialization from %s", sender.ToString().c_str());
        return;
    }
    // From here on a repeated initialization is refused, as the ID is no longer -1.
    m_OwnPlayerID = ownID;
    // Has to precede the loop, which feeds the batches into the allocator set up here.
    m_ViewIDs.Clear(batchSize, m_MinimumAllocatableViewIDs, serverID, ownID);
    for (int32_t i = 0; i < batchCount; ++i)
    {
        uint32_t batch = 0;
        // The result needs no test, since the count check has ensured 32 bits for each batch.
        m_Stream.Read(batch);
        m_ViewIDs.FeedAvailableBatch(batch);
    }
    NetworkPlayerRecord server;
    server.playerID = serverID;
    server.playerIndex = 0;
    server.address = sender;
    m_Players.push_back(server);
    m_PeerType = kNetworkClient;
    m_SendingGroupMask = ~0;
    // The server's messages now arrive from the proxy, so later comparisons with m_ServerAddress
    // must match the proxy. The real address was needed only for the init message.
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    // Sent last, so scripts find the player ID, the server's record and the client role in place.
    SendNetworkMessageToAllNoArg(kOnConnectedToServer);
    NetworkLog(0, "Set player ID to %d\n", m_OwnPlayerID);
}

// Registers a client and sends it everything it needs to join. An unassigned relayedFrom means a
// direct client; otherwise it is the client's address behind the proxy. protocolOffset is the
// number of bytes in front of the protocol version.
void NetworkManager::MsgNewConnection(const SystemAddress& relayedFrom, uint32_t protocolOffset)
{
    const SystemAddress sender = m_CurrentPacket->systemAddress;
    LoadPacketIntoStream();
    m_Stream.IgnoreBytes(protocolOffset);
    // Counts upward and is not wound back when a player leaves, so a late message or buffered call
    // cannot be mistaken for a newer player's.
    const int32_t playerID = ++m_LastPlayerID;
    int32_t protocolVersion = 0;
    m_Stream.Read(protocolVersion);
    NetworkLogFull(0, "Network protocol version %d connected", protocolVersion);

    NetworkPlayerRecord player;
    player.playerID = playerID;
    player.playerIndex = AllocatePlayerIndex();
    player.guid = m_CurrentPacket->guid.ToString();
    if (!relayedFrom.IsUnassigned())
    {
        // The packet's sender is the proxy in this case, so the record must keep the client's own
        // address for relaying and lookup.
        player.address = relayedFrom;
        player.relayed = true;
        NetworkLog(0, "Registering new proxied client %s", relayedFrom.ToString().c_str());
    }
    else
        player.address = sender;
    m_Players.push_back(player);

    BitStream reply;
    // ServerInitialization reads these fields in this order: number, protocol, server ID, client
    // ID, batch size, batch count, batches.
    reply.Write(uint8_t(kNetworkServerInitialization));
    reply.Write(int32_t(1));
    reply.Write(m_OwnPlayerID);
    reply.Write(playerID);
    const uint32_t batchSize = m_ViewIDs.GetBatchSize();
    reply.Write(batchSize);
    // At least 1, so that the subtraction below cannot wrap around in unsigned arithmetic.
    const uint32_t minimum = uint32_t(std::max(1, m_MinimumAllocatableViewIDs));
    // Rounds up to whole batches: for a minimum of 100 and a size of 50, 99 / 50 + 1 gives 2, and
    // a minimum of 101 gives 3. A size of 0 gives one batch and avoids dividing by zero.
    const uint32_t batches = (batchSize > 0 ? (minimum - 1) / batchSize : 0) + 1;
    reply.Write(int32_t(batches));
    for (uint32_t i = 0; i < batches; ++i)
        reply.Write(m_ViewIDs.AllocateBatch(playerID));
    NetworkLogFull(0, "Allocated %d batches of size %d for player %d", int(batches), int(batchSize), playerID);

    if (SendToPlayer(reply, player, RELIABLE_ORDERED))
        NetworkLog(0, "Sent initalization to player %d", playerID);
    else
        ErrorString("Failed to send initialization message to new client");
    // Must follow the initialization: both are reliable and ordered on channel 0, so the client
    // knows its player ID before the buffered calls reach it.
    SendRPCBuffer(player);
    SendNetworkMessageToAll(kOnPlayerConnected, playerID);
}

// Sends directly, or for a relayed player wraps the message for the proxy: relay number, the
// player's address, then the message itself.
bool NetworkManager::SendToPlayer(const BitStream& message, const NetworkPlayerRecord& player, PacketReliability reliability)
{
    if (!player.relayed)
        return m_Peer->Send(&message, HIGH_PRIORITY, reliability, 0, player.address, false);
    BitStream relay;
    relay.Write(uint8_t(kNetworkProxyRelay));
    player.address.Write(relay);
    relay.Write(message);
    return m_Peer->Send(&relay, HIGH_PRIORITY, reliability, 0, m_ProxyAddress, false);
}

// Checks a state update in stages and hands it to its view only when the view exists, the sender's
// group is enabled and the sender may set that view's state. A truncated header is dropped
// silently.
void NetworkManager::MsgStateUpdate(const SystemAddress& sender)
{
    NetworkMessageInfo info;
    uint8_t number = 0;
    m_Stream.Read(number);
    // A stamped packet holds the stamp number, the time and then the real message number, which
    // replaces the one just read.
    if (number == ID_TIMESTAMP)
    {
        Time time = 0;
        if (!m_Stream.Read(time) || !m_Stream.Read(number))
            return;
        // Milliseconds to seconds: 2500 becomes 2.5.
        info.timestamp = double(time) / 1000.0;
    }
    NetworkViewID viewID;
    if (!viewID.Read(m_Stream))
        return;
    info.viewID = viewID;
    info.sender = FindPlayerID(sender);
    NetworkView* view = FindNetworkView(viewID);
    if (view == nullptr)
    {
        NetworkWarning(0, "Received state update for view id' %s' but the NetworkView doesn't exist", viewID.ToString().c_str());
        return;
    }
    const NetworkPlayerRecord* player = FindPlayer(sender);
    // One bit per group, with the group taken modulo 32: group 3 tests the value 8. A sender
    // without a player record is dropped here too, so player is not null below.
    if (player == nullptr || (player->receiveGroupMask & (1 << (view->GetGroup() & 31))) == 0)
    {
        NetworkLog(view->GetInstanceID(), "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                   viewID.ToString().c_str(), view->GetGroup());
        return;
    }
    if (IsClient())
    {
        // A client refuses updates for a view whose owner address is set, so a remote state cannot
        // overwrite an object it controls itself.
        if (view->GetOwnerAddress() != SystemAddress(0, 0))
        {
            NetworkError(0, "State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        if (sender != (m_UseProxy ? m_ProxyAddress : m_ServerAddress))
        {
            NetworkError(0, "State update was received from someone else than the server. Packet was ignored. Sender was %s",
                         sender.ToString().c_str());
            return;
        }
    }
    else if (IsServer() && GetViewIDOwner(viewID) != player->playerID)
    {
        // A server takes a view's state only from the player that owns it.
        NetworkError(0, "State update for view '%s' from player %d, who does not own it. Packet was ignored.",
                     viewID.ToString().c_str(), player->playerID);
        return;
    }
    // The stream now stands just behind the view ID, where the view's own data starts. The number
    // tells the view whether this is a regular or an initial update.
    view->Unpack(m_Stream, info, number);
}
