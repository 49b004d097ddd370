#include "Platform/NetKit/RakPeer.h"
#include <enet/enet.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>

namespace RakNet
{
namespace
{
// ENet channel 0 carries the connection protocol; the caller's ordering channel c is ENet's c + 1.
constexpr uint8_t kControlChannel = 0;
constexpr size_t kChannelCount = 33;
// Disconnect data: 1 is a goodbye, anything else (ENet's 0 on a time-out) a lost connection.
constexpr uint32_t kGoodbye = 1;
// Connections accepted at the transport beyond the peer's own, so that a full peer can still
// answer a request with its refusal.
constexpr size_t kRefusalSlots = 4;
// The largest datagram payload the protocol needs (a master server's host list is the largest);
// ENet's own limit is 32 MB.
constexpr size_t kMaximumPacketBytes = size_t(1) << 20;

enum ControlMessage : uint8_t
{
    kControlRequest = 1, // initiator's GUID (64 bits), password (kit string)
    kControlAccept = 2,  // acceptor's GUID
    kControlRefuse = 3,  // the refusal's message number (8 bits)
};

void InitializeTransportOnce()
{
    static std::once_flag s_Once;
    std::call_once(s_Once, [] {
        if (enet_initialize() == 0)
            std::atexit(enet_deinitialize);
    });
}

SystemAddress ToSystemAddress(const ENetAddress& address)
{
    return {address.host, address.port};
}

uint64_t RandomGuid()
{
    std::random_device device;
    std::mt19937_64 engine((uint64_t(device()) << 32) ^ device());
    uint64_t value = engine();
    return value == ~uint64_t(0) ? 1 : value;
}

enet_uint32 PacketFlags(PacketReliability reliability)
{
    switch (reliability)
    {
    case RELIABLE:
    case RELIABLE_ORDERED:
        return ENET_PACKET_FLAG_RELIABLE;
    case UNRELIABLE:
        return ENET_PACKET_FLAG_UNSEQUENCED;
    default:
        return 0; // sequenced on its channel
    }
}
} // namespace

enum class RakPeer::RemoteState : int
{
    Requesting,    // we connect: transport or protocol answer pending
    AwaitingHello, // they connect: their request pending
    Connected,
    Refused,       // a refusal went or came; the transport closes without an event
    Closing,       // we closed it; its end is not reported
};

struct RakPeer::Remote
{
    using State = RemoteState;
    ENetPeer* peer = nullptr;
    SystemAddress address;
    RakNetGUID guid;
    State state = State::Requesting;
    bool incoming = false;
    // Awaiting the request or refused: since when (for the deadline), and its place in the order
    // in which the unready peers came (the longest held goes first).
    Time since = 0;
    uint64_t order = 0;
    std::string password; // what we send with our request
};

RakPeer::RakPeer()
{
    InitializeTransportOnce();
}

RakPeer::~RakPeer()
{
    Shutdown(0);
}

bool RakPeer::Startup(uint16_t maxConnections, int, const SocketDescriptor* descriptors, unsigned descriptorCount, int)
{
    if (m_Host != nullptr || maxConnections == 0)
        return false;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = 0;
    if (descriptors != nullptr && descriptorCount > 0)
    {
        address.port = descriptors[0].port;
        if (!descriptors[0].hostAddress.empty() && enet_address_set_host_ip(&address, descriptors[0].hostAddress.c_str()) != 0)
            return false;
    }
    m_Host = enet_host_create(&address, maxConnections + kRefusalSlots, kChannelCount, 0, 0);
    if (m_Host != nullptr)
        m_Host->maximumPacketSize = kMaximumPacketBytes;
    if (m_Host == nullptr)
        return false;
    m_MaxConnections = maxConnections;
    m_Guid.g = RandomGuid();
    return true;
}

bool RakPeer::StartupOnLoopback(uint16_t port, uint16_t maxConnections, uint16_t maxIncoming)
{
    SocketDescriptor socket;
    socket.port = port;
    socket.hostAddress = "127.0.0.1";
    if (!Startup(maxConnections, 0, &socket, 1))
        return false;
    SetMaximumIncomingConnections(maxIncoming);
    return true;
}

void RakPeer::Shutdown(uint32_t blockMs, uint8_t, PacketPriority)
{
    if (m_Host == nullptr)
        return;
    for (auto& remote : m_Remotes)
    {
        if (remote->state == Remote::State::Connected)
        {
            remote->state = Remote::State::Closing;
            if (blockMs > 0)
                enet_peer_disconnect(remote->peer, kGoodbye);
            else
                enet_peer_disconnect_now(remote->peer, kGoodbye);
        }
    }
    enet_host_flush(m_Host);
    // Goodbyes are acknowledged while we wait (on the real clock: a test's kit clock may stand
    // still); whatever else arrives is dropped.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(blockMs);
    ENetEvent event;
    while (blockMs > 0 && std::chrono::steady_clock::now() < end &&
           std::any_of(m_Remotes.begin(), m_Remotes.end(), [](auto& r) { return r->peer->state != ENET_PEER_STATE_DISCONNECTED; }))
    {
        if (enet_host_service(m_Host, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
    }
    enet_host_destroy(m_Host);
    m_Host = nullptr;
    m_Remotes.clear();
    m_Handshakes.clear();
    for (Packet* packet : m_Queue)
        delete packet;
    m_Queue.clear();
}

bool RakPeer::Connect(const char* host, uint16_t port, const char* password, int passwordLength, unsigned attempts,
                      unsigned millisecondsBetweenAttempts)
{
    if (m_Host == nullptr || host == nullptr)
        return false;
    ENetAddress address{};
    if (enet_address_set_host(&address, host) != 0)
        return false;
    address.port = port;
    const SystemAddress target = ToSystemAddress(address);
    if (Remote* existing = FindRemote(target))
    {
        if (existing->state == Remote::State::Connected)
            QueueEvent(*existing, ID_ALREADY_CONNECTED);
        return existing->state == Remote::State::Connected || existing->state == Remote::State::Requesting;
    }
    if (NumberOfConnections() >= m_MaxConnections)
        return false;
    ENetPeer* peer = enet_host_connect(m_Host, &address, kChannelCount, 0);
    if (peer == nullptr)
        return false;
    // The attempts end together: the request is repeated by the transport until then.
    const enet_uint32 window = std::max<enet_uint32>(1, attempts) * std::max<enet_uint32>(1, millisecondsBetweenAttempts);
    enet_peer_timeout(peer, 0, window, window);
    auto remote = std::make_unique<Remote>();
    remote->peer = peer;
    remote->address = target;
    remote->state = Remote::State::Requesting;
    if (password != nullptr && passwordLength > 0)
        remote->password.assign(password, size_t(passwordLength));
    peer->data = remote.get();
    m_Remotes.push_back(std::move(remote));
    enet_host_flush(m_Host);
    return true;
}

bool RakPeer::IsConnected(const SystemAddress& address, bool includeInProgress) const
{
    const Remote* remote = FindRemote(address);
    if (remote == nullptr)
        return false;
    return remote->state == Remote::State::Connected ||
           (includeInProgress && (remote->state == Remote::State::Requesting || remote->state == Remote::State::AwaitingHello));
}

void RakPeer::CloseConnection(const SystemAddress& address, bool sendNotification, uint8_t, PacketPriority)
{
    Remote* remote = FindRemote(address);
    if (remote == nullptr)
        return;
    if (sendNotification)
    {
        remote->state = Remote::State::Closing;
        enet_peer_disconnect(remote->peer, kGoodbye);
        enet_host_flush(m_Host);
    }
    else
    {
        ENetPeer* peer = remote->peer;
        Forget(peer);
        enet_peer_reset(peer);
    }
}

uint16_t RakPeer::NumberOfConnections() const
{
    return uint16_t(std::count_if(m_Remotes.begin(), m_Remotes.end(), [](auto& remote) {
        return remote->state == Remote::State::Connected || remote->state == Remote::State::Requesting;
    }));
}

void RakPeer::SetIncomingPassword(const char* password, int length)
{
    if (password == nullptr || length <= 0)
        m_IncomingPassword.clear();
    else
        m_IncomingPassword.assign(password, size_t(length));
}

void RakPeer::SetTimeoutTime(uint32_t milliseconds)
{
    m_TimeoutMs = std::max<uint32_t>(1, milliseconds);
    for (auto& remote : m_Remotes)
    {
        if (remote->state == Remote::State::Connected)
            enet_peer_timeout(remote->peer, 0, m_TimeoutMs, m_TimeoutMs);
    }
}

SystemAddress RakPeer::GetInternalID() const
{
    if (m_Host == nullptr)
        return kUnassignedSystemAddress;
    SystemAddress own = ToSystemAddress(m_Host->address);
    if (own.binaryAddress == ENET_HOST_ANY)
        own.binaryAddress = SystemAddress::FromString("127.0.0.1").binaryAddress;
    return own;
}

RakNetGUID RakPeer::GetGuidFromSystemAddress(const SystemAddress& address) const
{
    const Remote* remote = FindRemote(address);
    return remote != nullptr ? remote->guid : kUnassignedGUID;
}

bool RakPeer::Send(const BitStream* stream, PacketPriority priority, PacketReliability reliability, char orderingChannel,
                   const SystemAddress& address, bool broadcast)
{
    if (stream == nullptr)
        return false;
    return Send(stream->GetData(), stream->GetNumberOfBytesUsed(), priority, reliability, orderingChannel, address, broadcast);
}

bool RakPeer::Send(const uint8_t* data, uint32_t length, PacketPriority, PacketReliability reliability, char orderingChannel,
                   const SystemAddress& address, bool broadcast)
{
    if (m_Host == nullptr || data == nullptr || length == 0)
        return false;
    const uint8_t channel = uint8_t(1 + std::clamp<int>(orderingChannel, 0, int(kChannelCount) - 2));
    bool sent = false;
    for (auto& remote : m_Remotes)
    {
        if (remote->state != Remote::State::Connected || (broadcast ? remote->address == address : remote->address != address))
            continue;
        ENetPacket* packet = enet_packet_create(data, length, PacketFlags(reliability));
        if (packet != nullptr && enet_peer_send(remote->peer, channel, packet) == 0)
            sent = true;
        else if (packet != nullptr)
            enet_packet_destroy(packet);
    }
    if (sent)
        enet_host_flush(m_Host);
    return sent || (broadcast && m_Host != nullptr);
}

void RakPeer::RegisterAsRemoteProcedureCall(const char* name, RPCHandler handler)
{
    if (name != nullptr)
        m_RPCs[name] = std::move(handler);
}

void RakPeer::UnregisterAsRemoteProcedureCall(const char* name)
{
    if (name != nullptr)
        m_RPCs.erase(name);
}

bool RakPeer::RPC(const char* name, const BitStream* parameters, PacketPriority priority, PacketReliability reliability,
                  char orderingChannel, const SystemAddress& address, bool broadcast, const Time* timestamp,
                  uint8_t relayNumber, const SystemAddress& relayDestination)
{
    if (name == nullptr)
        return false;
    BitStream call;
    if (relayNumber != 0)
    {
        call.Write(relayNumber);
        relayDestination.Write(call);
    }
    if (timestamp != nullptr)
    {
        call.Write(uint8_t(ID_TIMESTAMP));
        call.Write(*timestamp);
    }
    call.Write(uint8_t(ID_RPC));
    call.WriteCompressedString(name, 255);
    const uint32_t bits = parameters != nullptr ? parameters->GetNumberOfBitsUsed() : 0;
    call.Write(bits);
    if (bits > 0)
        call.WriteBits(parameters->GetData(), bits);
    return Send(&call, priority, reliability, orderingChannel, address, broadcast);
}

const char* RakPeer::HandleRPCPacket(const uint8_t* data, uint32_t length, const SystemAddress& sender)
{
    if (data == nullptr || length == 0)
        return (m_LastRPCError = "Empty RPC packet").c_str();
    BitStream call(data, length);
    uint8_t number = 0;
    Time timestamp = 0;
    call.Read(number);
    if (number == ID_TIMESTAMP && (!call.Read(timestamp) || !call.Read(number)))
        return (m_LastRPCError = "Truncated RPC timestamp").c_str();
    std::string name;
    uint32_t bits = 0;
    if (number != ID_RPC || !call.ReadCompressedString(name, 255) || !call.Read(bits) || call.GetNumberOfUnreadBits() < bits)
        return (m_LastRPCError = "Malformed RPC packet").c_str();
    auto handler = m_RPCs.find(name);
    if (handler == m_RPCs.end())
        return (m_LastRPCError = "RPC '" + name + "' is not registered").c_str();
    std::vector<uint8_t> parameterBytes((bits + 7) / 8);
    call.ReadBits(parameterBytes.data(), bits);
    RPCParameters parameters;
    parameters.input = parameterBytes.empty() ? nullptr : parameterBytes.data();
    parameters.numberOfBitsOfData = bits;
    parameters.sender = sender;
    parameters.remoteTimestamp = timestamp;
    parameters.functionName = handler->first.c_str();
    parameters.recipient = this;
    // The handler may unregister itself: call a copy.
    RPCHandler run = handler->second;
    run(parameters);
    return nullptr;
}

Packet* RakPeer::Receive()
{
    return ReceiveNext(true);
}

Packet* RakPeer::ReceiveIgnoreRPC()
{
    return ReceiveNext(false);
}

Packet* RakPeer::ReceiveNext(bool executeRPCs)
{
    if (m_Host == nullptr)
        return nullptr;
    for (PluginInterface* plugin : std::vector<PluginInterface*>(m_Plugins))
        plugin->Update(*this);
    if (m_Host == nullptr)
        return nullptr;
    Pump();
    while (!m_Queue.empty())
    {
        Packet* packet = m_Queue.front();
        m_Queue.pop_front();
        bool consumed = false;
        for (PluginInterface* plugin : std::vector<PluginInterface*>(m_Plugins))
        {
            if (plugin->OnReceive(*this, *packet))
            {
                consumed = true;
                break;
            }
        }
        if (!consumed && executeRPCs && packet->length > 0)
        {
            if (GetPacketIdentifier(packet->data, packet->length) == ID_RPC)
            {
                if (const char* error = HandleRPCPacket(packet->data, packet->length, packet->systemAddress))
                    std::fprintf(stderr, "RPC from %s: %s\n", packet->systemAddress.ToString().c_str(), error);
                consumed = true;
            }
        }
        if (!consumed)
            return packet;
        DeallocatePacket(packet);
        if (m_Host == nullptr)
            return nullptr;
    }
    return nullptr;
}

void RakPeer::DeallocatePacket(Packet* packet)
{
    delete packet;
}

void RakPeer::AttachPlugin(PluginInterface* plugin)
{
    if (plugin == nullptr || std::find(m_Plugins.begin(), m_Plugins.end(), plugin) != m_Plugins.end())
        return;
    m_Plugins.push_back(plugin);
    plugin->OnAttach(*this);
}

void RakPeer::DetachPlugin(PluginInterface* plugin)
{
    auto found = std::find(m_Plugins.begin(), m_Plugins.end(), plugin);
    if (found == m_Plugins.end())
        return;
    m_Plugins.erase(found);
    plugin->OnDetach(*this);
}

void RakPeer::Pump()
{
    if (m_Host != nullptr)
        ReleaseUnreadyPeers();
    ENetEvent event;
    while (m_Host != nullptr && enet_host_service(m_Host, &event, 0) > 0)
    {
        // After every service, which may have taken slots; the event's own peer is never
        // released here (it is connected or gone).
        ReleaseUnreadyPeers();
        Remote* remote = static_cast<Remote*>(event.peer->data);
        switch (event.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
            if (remote != nullptr)
            {
                // Our request reached the transport: now the protocol's request.
                BitStream request;
                request.Write(uint8_t(kControlRequest));
                request.Write(m_Guid.g);
                request.WriteCompressedString(remote->password, 255);
                SendControl(*remote, request);
            }
            else
            {
                auto incoming = std::make_unique<Remote>();
                incoming->peer = event.peer;
                incoming->address = ToSystemAddress(event.peer->address);
                incoming->incoming = true;
                MarkUnready(*incoming, Remote::State::AwaitingHello);
                event.peer->data = incoming.get();
                enet_peer_timeout(event.peer, 0, m_TimeoutMs, m_TimeoutMs);
                m_Remotes.push_back(std::move(incoming));
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (remote != nullptr && event.packet->dataLength > 0)
            {
                if (event.channelID == kControlChannel)
                    HandleControl(*remote, event.packet->data, event.packet->dataLength);
                else if (remote->state == Remote::State::Connected)
                    QueuePacket(*remote, event.packet->data, event.packet->dataLength);
            }
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (remote != nullptr)
            {
                if (remote->state == Remote::State::Requesting)
                    QueueEvent(*remote, ID_CONNECTION_ATTEMPT_FAILED);
                else if (remote->state == Remote::State::Connected)
                    QueueEvent(*remote, event.data == kGoodbye ? ID_DISCONNECTION_NOTIFICATION : ID_CONNECTION_LOST);
                Forget(event.peer);
            }
            break;
        default:
            break;
        }
    }
    // The last service may have filled the slots without an event (handshakes).
    if (m_Host != nullptr)
        ReleaseUnreadyPeers();
}

namespace
{
bool InTransportHandshake(ENetPeerState state)
{
    return state == ENET_PEER_STATE_CONNECTING || state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT ||
           state == ENET_PEER_STATE_CONNECTION_PENDING || state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}
} // namespace

void RakPeer::ReleaseUnreadyPeers()
{
    // A system in ENet's handshake (not yet ours), one silent after it, or one refused holds a
    // transport slot that ENet would keep until its own time-out of about 30 s, for as long as
    // the system never acknowledges. These go at the request deadline; and when they leave no
    // slot free, the longest-held one goes at once (never the only one, which just came), so
    // that the next system can still connect.
    const Time now = GetTime();
    m_Handshakes.resize(m_Host->peerCount);
    ENetPeer* oldest = nullptr;
    uint64_t oldestOrder = 0;
    size_t inUse = 0;
    size_t unready = 0;
    auto release = [this](ENetPeer* peer) {
        m_Handshakes[size_t(peer - m_Host->peers)].tracked = false;
        enet_peer_reset(peer);
        Forget(peer);
    };
    for (size_t i = 0; i < m_Host->peerCount; ++i)
    {
        ENetPeer* peer = &m_Host->peers[i];
        Handshake& handshake = m_Handshakes[i];
        if (peer->state == ENET_PEER_STATE_DISCONNECTED)
        {
            handshake.tracked = false;
            continue;
        }
        ++inUse;
        const Remote* remote = static_cast<const Remote*>(peer->data);
        Time since = 0;
        uint64_t order = 0;
        if (remote == nullptr && InTransportHandshake(peer->state))
        {
            if (!handshake.tracked || handshake.connectID != peer->connectID)
                handshake = {true, peer->connectID, now, ++m_UnreadyCount};
            since = handshake.since;
            order = handshake.order;
        }
        else
        {
            handshake.tracked = false;
            if (remote == nullptr || (remote->state != Remote::State::AwaitingHello && remote->state != Remote::State::Refused))
                continue;
            since = remote->since;
            order = remote->order;
        }
        if (now - since >= m_RequestTimeoutMs)
        {
            release(peer);
            --inUse;
            continue;
        }
        ++unready;
        if (oldest == nullptr || order < oldestOrder)
        {
            oldest = peer;
            oldestOrder = order;
        }
    }
    if (inUse >= m_Host->peerCount && unready >= 2)
        release(oldest);
}

void RakPeer::MarkUnready(Remote& remote, RemoteState state)
{
    remote.state = state;
    remote.since = GetTime();
    remote.order = ++m_UnreadyCount;
}

void RakPeer::HandleControl(Remote& remote, const uint8_t* data, size_t length)
{
    BitStream message(data, length);
    uint8_t kind = 0;
    message.Read(kind);
    if (kind == kControlRequest && remote.state == Remote::State::AwaitingHello)
    {
        std::string password;
        if (!message.Read(remote.guid.g) || !message.ReadCompressedString(password, 255))
            return;
        const uint16_t incomingCount = uint16_t(std::count_if(m_Remotes.begin(), m_Remotes.end(), [](auto& r) {
            return r->incoming && r->state == Remote::State::Connected;
        }));
        uint8_t refusal = 0;
        const Time now = GetTime();
        // An address that gave wrong passwords a few times is refused for a while, right password
        // or not and from whichever port, so that passwords cannot be tried at the line's speed.
        if (m_PasswordLockout.IsLockedOut(remote.address.binaryAddress, now))
            refusal = ID_INVALID_PASSWORD;
        else if (password != m_IncomingPassword)
        {
            refusal = ID_INVALID_PASSWORD;
            m_PasswordLockout.CountWrongPassword(remote.address.binaryAddress, now);
        }
        else
        {
            m_PasswordLockout.ForgetAddress(remote.address.binaryAddress);
            if (incomingCount >= m_MaxIncoming || NumberOfConnections() >= m_MaxConnections)
                refusal = ID_NO_FREE_INCOMING_CONNECTIONS;
        }
        BitStream answer;
        if (refusal != 0)
        {
            answer.Write(uint8_t(kControlRefuse));
            answer.Write(refusal);
            MarkUnready(remote, Remote::State::Refused);
            SendControl(remote, answer);
            enet_peer_disconnect_later(remote.peer, 0);
            return;
        }
        answer.Write(uint8_t(kControlAccept));
        answer.Write(m_Guid.g);
        remote.state = Remote::State::Connected;
        SendControl(remote, answer);
        QueueEvent(remote, ID_NEW_INCOMING_CONNECTION);
    }
    else if (kind == kControlAccept && remote.state == Remote::State::Requesting)
    {
        if (!message.Read(remote.guid.g))
            return;
        remote.state = Remote::State::Connected;
        enet_peer_timeout(remote.peer, 0, m_TimeoutMs, m_TimeoutMs);
        QueueEvent(remote, ID_CONNECTION_REQUEST_ACCEPTED);
    }
    else if (kind == kControlRefuse && remote.state == Remote::State::Requesting)
    {
        uint8_t refusal = 0;
        if (!message.Read(refusal) || (refusal != ID_INVALID_PASSWORD && refusal != ID_NO_FREE_INCOMING_CONNECTIONS))
            refusal = ID_CONNECTION_ATTEMPT_FAILED;
        MarkUnready(remote, Remote::State::Refused);
        QueueEvent(remote, MessageID(refusal));
    }
}

void RakPeer::QueuePacket(const Remote& remote, const uint8_t* data, size_t length)
{
    auto* packet = new Packet;
    packet->systemAddress = remote.address;
    packet->guid = remote.guid;
    packet->Assign(data, length);
    m_Queue.push_back(packet);
}

void RakPeer::QueueEvent(const Remote& remote, MessageID id)
{
    const uint8_t byte = id;
    QueuePacket(remote, &byte, 1);
}

RakPeer::Remote* RakPeer::FindRemote(const SystemAddress& address) const
{
    for (auto& remote : m_Remotes)
    {
        if (remote->address == address)
            return remote.get();
    }
    return nullptr;
}

void RakPeer::SendControl(Remote& remote, const BitStream& message)
{
    ENetPacket* packet = enet_packet_create(message.GetData(), message.GetNumberOfBytesUsed(), ENET_PACKET_FLAG_RELIABLE);
    if (packet != nullptr && enet_peer_send(remote.peer, kControlChannel, packet) != 0)
        enet_packet_destroy(packet);
    enet_host_flush(m_Host);
}

void RakPeer::Forget(ENetPeer* peer)
{
    peer->data = nullptr;
    m_Remotes.erase(std::remove_if(m_Remotes.begin(), m_Remotes.end(), [peer](auto& remote) { return remote->peer == peer; }),
                    m_Remotes.end());
}

RakPeer* RakNetworkFactory::GetRakPeerInterface()
{
    return new RakPeer;
}

void RakNetworkFactory::DestroyRakPeerInterface(RakPeer* peer)
{
    delete peer;
}
} // namespace RakNet
