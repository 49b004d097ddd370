#pragma once
#include <cstdarg>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NatPunchthrough.h"
#include "Platform/NetKit/RakPeer.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"

class GameObject;
class ConnectionTester;
class NetworkView;
class Ping;
struct MessageDefinition;

// A prefab's asset GUID as the network names it: four words compared in order, unsigned.
struct NetworkAssetGUID
{
    uint32_t data[4] = {};

    friend bool operator<(const NetworkAssetGUID& a, const NetworkAssetGUID& b)
    {
        for (int i = 0; i < 4; ++i)
            if (a.data[i] != b.data[i])
                return a.data[i] < b.data[i];
        return false;
    }
    friend bool operator==(const NetworkAssetGUID& a, const NetworkAssetGUID& b)
    {
        return !(a < b) && !(b < a);
    }
};

// One connected player (a client's table holds one record: its server).
struct NetworkPlayerRecord
{
    int32_t playerID = -1;
    int32_t playerIndex = 0;
    RakNet::SystemAddress address;
    int32_t receiveGroupMask = ~0; // state and instantiations of group g accepted from the player
    int32_t sendGroupMask = ~0;    // RPCs and state of group g sent to the player
    bool leaving = false;          // its departure is being announced: no RPC is relayed to it
    bool relayed = false;          // reached through the proxy
    std::string guid;
};

// A remote procedure call kept for players who join later.
struct BufferedRPC
{
    std::string name;
    NetworkViewID viewID;
    int32_t senderID = 0;
    int32_t group = 0;
    RakNet::BitStream parameters;
};

// Connection results and departures the scripts are told with; the engine's own codes.
enum NetworkNotificationCode : int32_t
{
    kNetworkRelayServiceFailed = -1,
    kNetworkRelayServiceReady = -2,
    kNetworkInternalConnectFailed = -5,
};

// The engine's own message numbers, after the kit's.
enum NetworkMessageNumber : uint8_t
{
    kNetworkStateUpdate = 127,
    kNetworkInitialState = 128,
    kNetworkServerInitialization = 129,
    kNetworkRemoveRPCs = 130,
    kNetworkClientInitialization = 131,
    kNetworkProxyClientInit = 132,
    kNetworkProxyStatePrefix = 133,
    kNetworkProxyRelay = 134,
    kNetworkProxyRelayed = 135,
    kNetworkProxyServerInit = 136,
};

// What a connection request answers.
enum NetworkConnectResult : int32_t
{
    kNetworkConnectStarted = 0,
    kNetworkConnectProxyFailed = -2,
    kNetworkConnectRequestFailed = -3,
};

enum NetworkPeerType : int32_t
{
    kNetworkDisconnected = 0,
    kNetworkServer = 1,
    kNetworkClient = 2,
};

// The legacy high-level multiplayer layer (manager slot 13): one kit peer, the player table, the
// network views, the buffer of RPCs and the view-ID batches. Its network step, once a frame after
// the scripts' Update, receives and dispatches every waiting packet and sends the views' state at
// the send rate.
class NetworkManager : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(NetworkManager, GlobalGameManager, false)
public:
    NetworkManager(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkManager() override;

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void NetworkOnApplicationQuit() override;
    void NetworkUpdate() override;

    // Stored: "m_DebugLevel", "m_Sendrate", "m_AssetToPrefab" (a "map" of GUID -> PPtr<GameObject>).
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // ---- connection state ----

    // Closes every connection (waiting blockDuration ms for the goodbyes) and returns the
    // connection state to its reset values; resetSecurity also drops the incoming password.
    void Disconnect(int blockDuration, bool resetSecurity);
    bool IsServer() const { return m_PeerType == kNetworkServer; }
    bool IsClient() const { return m_PeerType == kNetworkClient; }
    int32_t GetPeerType() const { return m_PeerType; }
    int32_t GetPlayerID() const { return m_OwnPlayerID; }
    int32_t GetLastPlayerID() const { return m_LastPlayerID; }
    int GetPlayerCount() const { return int(m_Players.size()); }
    std::vector<NetworkPlayerRecord> GetPlayerList() const { return m_Players; }
    int32_t FindPlayerID(const RakNet::SystemAddress& address) const;
    NetworkPlayerRecord* FindPlayer(const RakNet::SystemAddress& address);
    RakNet::SystemAddress GetPlayerAddress(int32_t playerID) const;
    RakNet::SystemAddress GetOwnAddress() const;
    uint16_t GetOwnPort() const;
    bool IsPasswordProtected() const;
    int32_t GetMaxConnections() const { return m_MaxConnections; }
    bool GetUseNat() const { return m_UseNat; }
    bool GetUseProxy() const { return m_UseProxy; }
    const RakNet::SystemAddress& GetProxyAddress() const { return m_ProxyAddress; }
    bool IsSendingGroupEnabledFor(const RakNet::SystemAddress& address, int group);
    void SetIncomingPassword(const std::string& password);
    const RakNet::SystemAddress& GetServerAddress() const { return m_ServerAddress; }
    int32_t GetSendingGroupMask() const { return m_SendingGroupMask; }
    bool GetReceiveEnabled() const { return m_ReceiveEnabled; }
    void SetReceiveEnabled(bool enabled) { m_ReceiveEnabled = enabled; }
    int32_t GetMinimumAllocatableViewIDs() const { return m_MinimumAllocatableViewIDs; }
    void SetMinimumAllocatableViewIDs(int32_t count) { m_MinimumAllocatableViewIDs = count < 1 ? 1 : count; }
    const std::vector<bool>& GetPlayerIndices() const { return m_PlayerIndices; }
    double GetLastSendTime() const { return m_LastSendTime; }
    RakNet::RakPeer& GetPeer() { return *m_Peer; }

    // Starts a server on the port (every interface) for up to connections clients; the server's
    // own player ID is 0. With NAT it connects to the facilitator, with the proxy to the proxy.
    // False when the peer does not start.
    bool InitializeServer(int connections, uint16_t listenPort);
    // Starts the peer and sends a connection request to the host (through the proxy when it is
    // in use): 0, or the engine's failure code.
    int Connect(const std::string& host, uint16_t port, const std::string& password);
    // The connection request itself: 0, -2 (the proxy could not be reached) or -3.
    int ConnectToResolvedAddress(const std::string& host, uint16_t port, const std::string& password);
    // Starts the peer and connects to the facilitator; once connected, a NAT punch-through to the
    // server's GUID follows, then the connection to the address the punch-through found.
    int ConnectThroughFacilitator(const RakNet::RakNetGUID& server, const std::string& password);

    // ---- NAT, proxy and connection tester ----

    // Attaches the punch-through client to the peer, or detaches it.
    void SetUseNat(bool useNat);
    void SetUseProxy(bool useProxy) { m_UseProxy = useProxy; }
    void SetProxyAddress(const RakNet::SystemAddress& address) { m_ProxyAddress = address; }
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    uint16_t GetRelayPort() const { return m_RelayPort; }
    // Looked up when the proxy's address is unset (IPv4 address 0).
    void SetDefaultProxyHost(const std::string& host) { m_DefaultProxyHost = host; }
    void SetTesterAddress(const RakNet::SystemAddress& address) { m_TesterAddress = address; }
    const RakNet::SystemAddress& GetTesterAddress() const { return m_TesterAddress; }
    // Starts a connection test of the type (1: the NAT type; else whether the tester can reach
    // this peer's port) unless one exists; the status so far.
    int32_t TestConnection(int32_t testType);
    int32_t GetTesterStatus() const { return m_TesterStatus; }
    ConnectionTester* GetConnectionTester() { return m_ConnectionTester.get(); }
    // A connection through the target's internal addresses waits for a pong from one of them.
    void StartInternalConnect(const std::string& password);
    bool GetInternalConnectPending() const { return m_InternalConnectPending; }
    void SetServerGUID(const RakNet::RakNetGUID& guid) { m_ServerGUID = guid; }

    static constexpr const char* kDefaultProxyHost = "proxy.orlen.invalid";

    float GetSendRate() const { return m_Sendrate; }
    void SetSendRate(float rate) { m_Sendrate = rate; }
    int32_t GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int32_t level) { m_DebugLevel = level; }

    // ---- logging by the debug level ----

    // Writes the message when the debug level is at least minimumLevel, with an empty file name.
    static void WriteLog(int debugLevel, int minimumLevel, uint32_t mode, int instanceID, const char* format, va_list args);

    void NetworkError(int instanceID, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    void NetworkWarning(int instanceID, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    void NetworkLog(int instanceID, const char* format, ...) const __attribute__((format(printf, 3, 4)));
    void NetworkLogFull(int instanceID, const char* format, ...) const __attribute__((format(printf, 3, 4)));

    // ---- views, view IDs and RPCs ----

    void AddNetworkView(NetworkView& view, bool synchronised);
    void RemoveNetworkView(NetworkView& view);
    const std::vector<NetworkView*>& GetAllViews() const { return m_AllViews; }
    NetworkView* FindNetworkView(const NetworkViewID& viewID);
    bool WasViewIdAllocatedByMe(const NetworkViewID& viewID) const;
    int32_t GetViewIDOwner(const NetworkViewID& viewID) const { return m_ViewIDs.FindOwner(viewID); }
    NetworkViewIDAllocator& GetViewIDAllocator() { return m_ViewIDs; }
    const std::deque<BufferedRPC>& GetRPCBuffer() const { return m_RPCBuffer; }

    void BroadcastRPC(const char* name, const RakNet::BitStream* parameters, RakNet::PacketPriority priority,
                      const RakNet::SystemAddress& sender, const RakNet::Time* timestamp, int group);
    void PerformRPCRelay(const char* name, int mode, const NetworkViewID& viewID, int group, RakNet::Time timestamp,
                         const RakNet::SystemAddress& sender, const RakNet::BitStream* parameters);
    void AddRPC(const std::string& name, int32_t senderID, const NetworkViewID& viewID, int group,
                const RakNet::BitStream& parameters);
    void RemoveRPCs(int32_t playerID, const NetworkViewID& viewID, uint32_t groupMask);
    void SendRPCBuffer(const NetworkPlayerRecord& player);

    // The engine RPCs, registered with the peer by name.
    void RPCNetworkInstantiate(RakNet::RPCParameters& parameters);
    void RPCReceiveViewIDBatch(RakNet::RPCParameters& parameters);
    void RPCRequestViewIDBatch(RakNet::RPCParameters& parameters);
    void RPCNetworkDestroy(RakNet::RPCParameters& parameters);

    // The prefabs the network can instantiate, by asset GUID.
    void SetAssetToPrefab(const std::map<NetworkAssetGUID, PPtr<GameObject>>& map);
    const std::map<NetworkAssetGUID, PPtr<GameObject>>& GetAssetToPrefab() const { return m_AssetToPrefab; }
    // Reads a network instantiation's parameters (the layout WriteNetworkInstantiation writes)
    // and makes the object: null on failure.
    GameObject* Instantiate(RakNet::BitStream& parameters, const RakNet::SystemAddress& sender, RakNet::Time timestamp);

    // ---- dispatch (in the network step) ----

    void ProcessPacket(uint8_t number);
    // A client's initialisation request: relayedFrom is unassigned for a direct client. The
    // client's protocol version starts at the byte offset (after the number, or after the relay
    // header, the number and the proxy's version).
    void MsgNewConnection(const RakNet::SystemAddress& relayedFrom, uint32_t protocolOffset = 1);
    void MsgStateUpdate(const RakNet::SystemAddress& sender);
    void MsgRemoveRPCs();
    void ClientDisconnected(const RakNet::SystemAddress& address);
    void ServerDisconnected(int number);
    // Lowest free index first; a reused index puts every view's bit back in scope without the
    // initial state, a new one grows every view's scope bits.
    int32_t AllocatePlayerIndex();

    // Queues the ping for the ping thread, which runs the queued pings one after another; the
    // queue holds a reference of its own until the thread takes the ping.
    void QueuePing(Ping& ping);
    size_t GetPingQueueLength() const { return m_PingQueue.size(); }
    bool IsPingThreadRunning() const { return m_PingThread.IsRunning(); }

    // Seconds since start-up, as the time manager's clock says (0 without one).
    static double GetRealtime();
    // Closes the connection to the facilitator and connects to the new one when the peer was
    // connected to the old.
    void SetFacilitatorAddress(const RakNet::SystemAddress& address);
    const RakNet::SystemAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    void SetPreviousMasterServerAddress(const RakNet::SystemAddress& address) { m_PreviousMasterServerAddress = address; }

    // Engine message to every active game object.
    static void SendNetworkMessageToAll(const MessageDefinition& message, int value);
    static void SendNetworkMessageToAllNoArg(const MessageDefinition& message);

    // Test hook: dispatches the packet as the step would one from the peer (not a master
    // server's), without a socket.
    void ProcessPacketForTesting(RakNet::Packet& packet);
    RakNet::BitStream& GetMessageStream() { return m_Stream; }

    // Sends a message to a player: through the proxy, wrapped in a relay, when it is relayed.
    bool SendToPlayer(const RakNet::BitStream& message, const NetworkPlayerRecord& player,
                      RakNet::PacketReliability reliability);

private:
    void SendState();
    void ConnectionAccepted();
    void NatPunchthroughResult(uint8_t number);
    void MsgPong();
    void MsgRelayed();
    void MsgProxyServerInitReply();
    void MsgTesterConnectedBack();
    void Disconnection(uint8_t number);
    void ServerInitialization();
    void LoadPacketIntoStream();

    bool m_ReceiveEnabled = true;
    float m_Sendrate = 15.0f;
    double m_LastSendTime = -1.0;
    int32_t m_PeerType = kNetworkDisconnected;
    int32_t m_OwnPlayerID = -1;
    int32_t m_LastPlayerID = 0;
    int32_t m_MinimumAllocatableViewIDs = 100;
    RakNet::RakPeer* m_Peer = nullptr;
    RakNet::Packet* m_CurrentPacket = nullptr;
    RakNet::BitStream m_Stream;
    RakNet::SystemAddress m_ServerAddress;
    std::string m_ConnectPassword;
    RakNet::RakNetGUID m_ServerGUID;
    std::deque<BufferedRPC> m_RPCBuffer;
    std::vector<NetworkView*> m_SynchronisedViews, m_OtherViews, m_AllViews;
    std::vector<NetworkPlayerRecord> m_Players;
    int32_t m_DebugLevel = 0;
    NetworkViewIDAllocator m_ViewIDs;
    int32_t m_SendingGroupMask = 0;
    bool m_UseNat = false;
    RakNet::SystemAddress m_FacilitatorAddress{0, 50005};
    bool m_InternalConnectPending = false;
    double m_InternalConnectStart = 0.0;
    RakNet::SystemAddress m_PreviousMasterServerAddress, m_PreviousFacilitatorAddress;
    std::vector<bool> m_PlayerIndices;
    int32_t m_TesterStatus = -1;
    RakNet::SystemAddress m_TesterAddress{0, 10737};
    int32_t m_MaxConnections = 0;
    RakNet::SystemAddress m_ProxyAddress{0, 10746};
    bool m_UseProxy = false;
    std::string m_ProxyPassword;
    uint16_t m_RelayPort = 0;
    std::map<NetworkAssetGUID, PPtr<GameObject>> m_AssetToPrefab;
    std::map<int, NetworkAssetGUID> m_PrefabToAsset;
    Thread m_PingThread;
    std::deque<Ping*> m_PingQueue;
    RakNet::NatPunchthroughClient m_NatClient;
    std::unique_ptr<ConnectionTester> m_ConnectionTester;
    std::string m_DefaultProxyHost = kDefaultProxyHost;
};

// A network instantiation's parameters: group, the prefab's GUID, the component index (255: the
// game object), position, rotation, then the count and the view IDs.
void WriteNetworkInstantiation(RakNet::BitStream& stream, int32_t group, const NetworkAssetGUID& prefab, uint8_t componentIndex,
                               const Vector3f& position, const Quaternionf& rotation, const std::vector<NetworkViewID>& viewIDs);

NetworkManager* GetNetworkManagerPtr();
NetworkManager& GetNetworkManager();
void RegisterClassCallbacks_NetworkManager();
