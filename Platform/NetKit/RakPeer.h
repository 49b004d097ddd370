#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/MessageIdentifiers.h"
#include "Platform/NetKit/NetClock.h"
#include "Platform/NetKit/PasswordLockout.h"
#include "Platform/NetKit/SystemAddress.h"

struct _ENetHost;
struct _ENetPeer;

namespace RakNet
{
class RakPeer;

// One message from a remote system, or a connection event the peer reports (first byte).
struct Packet
{
    SystemAddress systemAddress;
    RakNetGUID guid;
    uint32_t length = 0;
    uint32_t bitSize = 0;
    uint8_t* data = nullptr;
    std::vector<uint8_t> bytes;

    // A copy of the bytes as the packet's content.
    void Assign(const uint8_t* content, size_t contentLength)
    {
        bytes.assign(content, content + contentLength);
        data = bytes.data();
        length = uint32_t(contentLength);
        bitSize = uint32_t(contentLength * 8);
    }
};

// What a registered RPC handler receives.
struct RPCParameters
{
    const uint8_t* input = nullptr;
    uint32_t numberOfBitsOfData = 0;
    SystemAddress sender;
    Time remoteTimestamp = 0; // 0 when the call carried none
    const char* functionName = nullptr;
    RakPeer* recipient = nullptr;
};
using RPCHandler = std::function<void(RPCParameters&)>;

// A component attached to a peer that sees every packet before the peer's user.
class PluginInterface
{
public:
    virtual ~PluginInterface() = default;
    virtual void OnAttach(RakPeer&) {}
    virtual void OnDetach(RakPeer&) {}
    // Once per receive, before packets are handed over.
    virtual void Update(RakPeer&) {}
    // True: the plugin consumed the packet and the user never sees it.
    virtual bool OnReceive(RakPeer&, Packet&) { return false; }
};

struct SocketDescriptor
{
    uint16_t port = 0;
    std::string hostAddress; // empty: every interface
};

// A network peer over ENet. Nothing runs behind the caller's back: datagrams are exchanged when
// the caller receives (or shuts down). On top of ENet's connection, the initiator sends its
// identifier and password; the accepting side checks the password and its free incoming slots and
// answers with acceptance (ID_CONNECTION_REQUEST_ACCEPTED there, ID_NEW_INCOMING_CONNECTION
// here) or a refusal (ID_INVALID_PASSWORD, ID_NO_FREE_INCOMING_CONNECTIONS).
class RakPeer
{
public:
    RakPeer();
    ~RakPeer();
    RakPeer(const RakPeer&) = delete;
    RakPeer& operator=(const RakPeer&) = delete;

    // Binds the socket; maxConnections counts incoming and outgoing connections.
    bool Startup(uint16_t maxConnections, int threadSleepMs, const SocketDescriptor* descriptors, unsigned descriptorCount,
                 int threadPriority = -99999);
    // Startup on 127.0.0.1 at the port (0: any free one), accepting up to maxIncoming of the
    // connections: the in-process servers' and the tests' peers.
    bool StartupOnLoopback(uint16_t port, uint16_t maxConnections, uint16_t maxIncoming);
    // Sends a connection request; false when the host does not resolve, the peer is not started
    // or every connection slot is taken. Already connected: ID_ALREADY_CONNECTED arrives.
    bool Connect(const char* host, uint16_t port, const char* password, int passwordLength, unsigned attempts = 12,
                 unsigned millisecondsBetweenAttempts = 500);
    // Tells every connected system goodbye, exchanging datagrams for at most blockMs, then closes
    // the socket. Queued packets are dropped.
    void Shutdown(uint32_t blockMs, uint8_t orderingChannel = 0, PacketPriority priority = LOW_PRIORITY);
    bool IsActive() const { return m_Host != nullptr; }
    bool IsConnected(const SystemAddress& address, bool includeInProgress = false) const;
    // With notification the other side gets ID_DISCONNECTION_NOTIFICATION; without, it loses the
    // connection when it times out.
    void CloseConnection(const SystemAddress& address, bool sendNotification, uint8_t orderingChannel = 0,
                         PacketPriority priority = LOW_PRIORITY);
    uint16_t NumberOfConnections() const;
    uint16_t GetMaximumNumberOfPeers() const { return m_MaxConnections; }
    void SetMaximumIncomingConnections(uint16_t count) { m_MaxIncoming = count; }
    uint16_t GetMaximumIncomingConnections() const { return m_MaxIncoming; }
    // An empty password accepts every request.
    void SetIncomingPassword(const char* password, int length);
    const std::string& GetIncomingPassword() const { return m_IncomingPassword; }
    // The kit has no encryption: nothing to switch off.
    void DisableSecurity() {}
    void SetOccasionalPing(bool on) { m_OccasionalPing = on; }
    bool GetOccasionalPing() const { return m_OccasionalPing; }
    // Silence after which a connection counts as lost (ID_CONNECTION_LOST); 10 s by default.
    void SetTimeoutTime(uint32_t milliseconds);
    // How long a system has to get through the transport's handshake and send its connection
    // request, and how long a refused one keeps its transport slot, before it is dropped; 3 s by
    // default.
    void SetConnectionRequestTimeout(uint32_t milliseconds) { m_RequestTimeoutMs = milliseconds; }
    // After this many wrong passwords from one address (any port) its requests are refused for the
    // lock-out time, counted from its last wrong one; each further wrong one doubles the time, up
    // to 64 times. 3 and 10 s by default.
    // 65,536 addresses are remembered, none forgotten while its lock-out time could still double;
    // past them every further address shares one count and lock-out (PasswordLockout.h).
    void SetPasswordLockout(uint32_t failuresAllowed, uint32_t milliseconds)
    {
        m_PasswordLockout.SetRule(failuresAllowed, milliseconds);
    }
    // Tests fill the table in-process: tens of thousands of connections would take minutes.
    PasswordLockout& GetPasswordLockoutForTesting() { return m_PasswordLockout; }
    // The bound address (the loopback address when bound to every interface) and port.
    SystemAddress GetInternalID() const;
    RakNetGUID GetGuid() const { return m_Guid; }
    RakNetGUID GetGuidFromSystemAddress(const SystemAddress& address) const;

    // To the address, or with broadcast to every connected system but it. False when nothing
    // could be sent (no such connection, an empty stream, the peer not started).
    bool Send(const BitStream* stream, PacketPriority priority, PacketReliability reliability, char orderingChannel,
              const SystemAddress& address, bool broadcast);
    bool Send(const uint8_t* data, uint32_t length, PacketPriority priority, PacketReliability reliability,
              char orderingChannel, const SystemAddress& address, bool broadcast);

    void RegisterAsRemoteProcedureCall(const char* name, RPCHandler handler);
    void UnregisterAsRemoteProcedureCall(const char* name);
    // Calls the named RPC on the address (ID_RPC, after ID_TIMESTAMP when a timestamp is given).
    // With a relay number the call is wrapped for a relaying system: the number, the destination,
    // then the call, sent to the address.
    bool RPC(const char* name, const BitStream* parameters, PacketPriority priority, PacketReliability reliability,
             char orderingChannel, const SystemAddress& address, bool broadcast, const Time* timestamp,
             uint8_t relayNumber = 0, const SystemAddress& relayDestination = kUnassignedSystemAddress);
    // Runs the RPC held in the bytes (ID_RPC, optionally after ID_TIMESTAMP) as coming from the
    // sender; an error text (valid until the next call) or null.
    const char* HandleRPCPacket(const uint8_t* data, uint32_t length, const SystemAddress& sender);

    // The next packet, RPCs executed on the way; or null.
    Packet* Receive();
    // The next packet, RPC packets included; or null.
    Packet* ReceiveIgnoreRPC();
    void DeallocatePacket(Packet* packet);

    void AttachPlugin(PluginInterface* plugin);
    void DetachPlugin(PluginInterface* plugin);

private:
    struct Remote;
    enum class RemoteState : int;

    Packet* ReceiveNext(bool executeRPCs);
    void Pump();
    void HandleControl(Remote& remote, const uint8_t* data, size_t length);
    void QueuePacket(const Remote& remote, const uint8_t* data, size_t length);
    void QueueEvent(const Remote& remote, MessageID id);
    Remote* FindRemote(const SystemAddress& address) const;
    void SendControl(Remote& remote, const BitStream& message);
    void Forget(_ENetPeer* peer);
    void ReleaseUnreadyPeers();
    void MarkUnready(Remote& remote, RemoteState state);
    // A transport peer in ENet's handshake, not yet ours: since when, for which connection.
    struct Handshake
    {
        bool tracked = false;
        uint32_t connectID = 0;
        Time since = 0;
        uint64_t order = 0;
    };

    _ENetHost* m_Host = nullptr;
    RakNetGUID m_Guid;
    uint16_t m_MaxConnections = 0;
    uint16_t m_MaxIncoming = 0;
    uint32_t m_TimeoutMs = 10000;
    uint32_t m_RequestTimeoutMs = 3000;
    PasswordLockout m_PasswordLockout;
    std::vector<Handshake> m_Handshakes; // by transport peer
    uint64_t m_UnreadyCount = 0; // orders the unready peers by arrival
    bool m_OccasionalPing = false;
    std::string m_IncomingPassword;
    std::vector<std::unique_ptr<Remote>> m_Remotes;
    std::deque<Packet*> m_Queue;
    std::map<std::string, RPCHandler> m_RPCs;
    std::vector<PluginInterface*> m_Plugins;
    std::string m_LastRPCError;
};

// Creates and destroys peers (the kit's factory).
struct RakNetworkFactory
{
    static RakPeer* GetRakPeerInterface();
    static void DestroyRakPeerInterface(RakPeer* peer);
};
} // namespace RakNet
