/*
 * Keeps one network peer running as a server, as a client or idle, and drives it once a frame.
 * InitializeServer and Connect both go through Disconnect first, so each session starts from the
 * same cleared state. NetworkUpdate then takes packets from the peer one at a time, hands each to
 * the master-server client or to this manager's own dispatch through m_CurrentPacket, and finally
 * sends the state of the synchronised views. The player table, the view lists and the group masks
 * are shared by these steps. Pings run on a separate thread, fed from a queue that NetworkUpdate
 * empties one by one.
 */
#include "Runtime/Network/NetworkManager.h"
#include <algorithm>
#include <cstdarg>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/Ping.h"
#include "Runtime/Player/Input/InputManager.h"

namespace
{
// These three match the initial ports in the class declaration; NetworkOnApplicationQuit restores
// them, so a change must be made in both places.
constexpr uint16_t kDefaultFacilitatorPort = 50005;
constexpr uint16_t kDefaultTesterPort = 10737;
constexpr uint16_t kDefaultProxyPort = 10746;

// Compares pointers and keeps the order of the remaining views. A view that is not in the list
// leaves it unchanged.
void Unlink(std::vector<NetworkView*>& list, NetworkView& view)
{
    list.erase(std::remove(list.begin(), list.end(), &view), list.end());
}

} // namespace

double NetworkManager::GetRealtime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetRealtimeSinceStartup() : 0.0;
}

NetworkManager::NetworkManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    m_Peer = RakNet::RakNetworkFactory::GetRakPeerInterface();
    // The callbacks capture this, so the peer must not outlive the manager. The names are what the
    // other side calls by, so both ends need the same spelling.
    m_Peer->RegisterAsRemoteProcedureCall("__RPCNetworkInstantiate", [this](RakNet::RPCParameters& p) { RPCNetworkInstantiate(p); });
    m_Peer->RegisterAsRemoteProcedureCall("__RPCReceiveViewIDBatch", [this](RakNet::RPCParameters& p) { RPCReceiveViewIDBatch(p); });
    m_Peer->RegisterAsRemoteProcedureCall("__RPCRequestViewIDBatch", [this](RakNet::RPCParameters& p) { RPCRequestViewIDBatch(p); });
    m_Peer->RegisterAsRemoteProcedureCall("__RPCNetworkDestroy", [this](RakNet::RPCParameters& p) { RPCNetworkDestroy(p); });
    m_Peer->SetOccasionalPing(true);
    m_PingThread.SetName("OrlenNetworkPing");
    m_UseNat = false;
    m_MinimumAllocatableViewIDs = 100;
    // Needs m_Peer to exist already, since Disconnect returns early without one and would leave
    // the state below that check untouched.
    Disconnect(0, true);
    m_ViewIDs.Clear(50, 100, 0, -1);
}

NetworkManager::~NetworkManager()
{
    // CleanupBeforeDestroy leaves m_Peer null, so this only acts when that cleanup has not run.
    if (m_Peer != nullptr)
        RakNet::RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
}

void NetworkManager::CleanupBeforeDestroy()
{
    RakNet::RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
    m_Peer = nullptr;
    // A ping still running ends within its one-second receive limit; it owns its own reference.
    m_PingThread.WaitForExit(true);
    // These pings never reached the thread, so the reference taken in QueuePing is still held
    // here. The running one was popped from the queue earlier and is not released twice.
    for (Ping* ping : m_PingQueue)
        ping->Release();
    m_PingQueue.clear();
    // The views outlive the manager's lists: they forget it.
    m_SynchronisedViews.clear();
    m_OtherViews.clear();
    m_AllViews.clear();
    Super::CleanupBeforeDestroy();
}

// Resets only the stored settings; connection state belongs to Disconnect.
void NetworkManager::Reset()
{
    Super::Reset();
    m_DebugLevel = 0;
    m_Sendrate = 15.0f;
    m_AssetToPrefab.clear();
}

void NetworkManager::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // The reverse map is derived, not stored, so it is rebuilt from scratch after each load. If
    // two GUIDs name the same prefab, the larger GUID wins, because the source map is walked in
    // ascending order.
    m_PrefabToAsset.clear();
    for (const auto& [guid, prefab] : m_AssetToPrefab)
        m_PrefabToAsset[prefab.GetInstanceID()] = guid;
}

void NetworkManager::SetAssetToPrefab(const std::map<NetworkAssetGUID, PPtr<GameObject>>& map)
{
    m_AssetToPrefab = map;
    // Run for its rebuild of m_PrefabToAsset, which would otherwise still describe the old map.
    AwakeAfterLoad(0);
}

void NetworkManager::Disconnect(int blockDuration, bool resetSecurity)
{
    if (MasterServerInterface* masterServer = GetMasterServerInterfacePtr())
    {
        // The host registration travels over this manager's peer, so it is withdrawn before that
        // peer shuts down below.
        masterServer->UnregisterHost();
        masterServer->ShutdownPeer();
    }
    if (m_Peer == nullptr)
        return;
    // A negative duration is raised to 0 first; converted directly, -1 would become a wait of
    // 4294967295 ms.
    m_Peer->Shutdown(uint32_t(std::max(0, blockDuration)), 0, RakNet::LOW_PRIORITY);
    // Sent before the role and player table are cleared, so scripts handling the message can still
    // read both. An idle manager sends nothing, which keeps the Disconnect at the start of a first
    // session silent.
    if (m_PeerType == kNetworkServer || m_PeerType == kNetworkClient)
        SendNetworkMessageToAll(kOnDisconnectedFromServer, RakNet::ID_DISCONNECTION_NOTIFICATION);
    // InitializeServer and Connect pass false, so an incoming password set beforehand survives
    // into the new session.
    if (resetSecurity)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword(nullptr, 0);
    }
    m_Players.clear();
    m_PeerType = kNetworkDisconnected;
    m_ReceiveEnabled = true;
    m_SendingGroupMask = 0;
    m_RPCBuffer.clear();
    m_ServerAddress = RakNet::kUnassignedSystemAddress;
    m_ConnectPassword.clear();
    m_OwnPlayerID = -1;
    m_LastPlayerID = 0;
    // Lies far enough in the past for the first send: at 15 sends a second the next one is due
    // after about -0.93, which a clock starting at 0 has already passed.
    m_LastSendTime = -1.0;
    m_InternalConnectPending = false;
    m_PlayerIndices.clear();
    // The views stay in their lists across sessions; only what they recorded about initial state
    // is dropped.
    for (NetworkView* view : m_AllViews)
        view->ClearInitialState();
}

void NetworkManager::NetworkOnApplicationQuit()
{
    // Without an input manager or a requested quit this does nothing, and the session carries on.
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr || input->quitRequested == 0)
        return;
    Disconnect(100, true);
    m_MinimumAllocatableViewIDs = 100;
    SetUseNat(false);
    // An IPv4 address of 0 means unset, so only the port carries a default here.
    m_FacilitatorAddress = {0, kDefaultFacilitatorPort};
    m_TesterAddress = {0, kDefaultTesterPort};
    m_ProxyAddress = {0, kDefaultProxyPort};
    m_ConnectionTester.reset();
    m_TesterStatus = -1;
    m_MaxConnections = 0;
    m_PingThread.WaitForExit(true);
    m_UseProxy = false;
    m_ProxyPassword.clear();
}

bool NetworkManager::InitializeServer(int connections, uint16_t listenPort)
{
    if (m_Peer == nullptr || connections < 0)
        return false;
    // Ends any earlier session, and must come before the assignments below because it resets the
    // role, player ID and group mask.
    Disconnect(0, false);
    RakNet::SocketDescriptor socket;
    socket.port = listenPort;
    // Starts with three more connections than clients may use, leaving room for outgoing ones such
    // as the facilitator and the proxy. With 4 clients the peer gets 7, while the incoming limit
    // below stays at 4.
    if (!m_Peer->Startup(uint16_t(connections + 3), 0, &socket, 1))
    {
        NetworkError(0, "Failed to initialize network interface. Is the listen port already in use?");
        return false;
    }
    m_Peer->SetMaximumIncomingConnections(uint16_t(connections));
    m_MaxConnections = connections;
    m_PeerType = kNetworkServer;
    m_OwnPlayerID = 0;
    // All 32 groups are open for sending; Disconnect had set the mask to 0.
    m_SendingGroupMask = ~0;
    m_ViewIDs.Clear(m_ViewIDs.GetBatchSize(), m_MinimumAllocatableViewIDs, 0, 0);
    // The server's own batch comes first: its views' IDs are its own.
    m_ViewIDs.AllocateBatch(0);
    if (m_UseNat)
    {
        // Attached before the connection starts, so that the plugin is in place when the
        // facilitator answers.
        m_Peer->AttachPlugin(&m_NatClient);
        m_Peer->Connect(m_FacilitatorAddress.ToString(false).c_str(), m_FacilitatorAddress.port, nullptr, 0, 12, 500);
    }
    if (m_UseProxy)
        m_Peer->Connect(m_ProxyAddress.ToString(false).c_str(), m_ProxyAddress.port, m_ProxyPassword.c_str(),
                        int(m_ProxyPassword.size()), 12, 500);
    NetworkLog(0, "Running as server. Player ID is 0.");
    // Comes last, so scripts that react to it find the role, player ID and view-ID batch already
    // set up.
    SendNetworkMessageToAll(kOnServerInitialized, 0);
    return true;
}

int NetworkManager::Connect(const std::string& host, uint16_t port, const std::string& password)
{
    if (m_Peer == nullptr)
        return kNetworkConnectRequestFailed;
    Disconnect(0, false);
    RakNet::SocketDescriptor socket;
    if (!m_Peer->Startup(2, 0, &socket, 1))
    {
        NetworkError(0, "Failed to initialize network interface. Is the listen port already in use?");
        return kNetworkConnectRequestFailed;
    }
    // Must follow Disconnect, which clears m_ConnectPassword.
    m_ConnectPassword = password;
    return ConnectToResolvedAddress(host, port, password);
}

// Linear search by address and port; -1 means no such player, so callers must not use the result
// as an index.
int32_t NetworkManager::FindPlayerID(const RakNet::SystemAddress& address) const
{
    for (const NetworkPlayerRecord& player : m_Players)
        if (player.address == address)
            return player.playerID;
    return -1;
}

// The pointer leads into m_Players and is valid only until that vector next changes.
NetworkPlayerRecord* NetworkManager::FindPlayer(const RakNet::SystemAddress& address)
{
    for (NetworkPlayerRecord& player : m_Players)
        if (player.address == address)
            return &player;
    return nullptr;
}

RakNet::SystemAddress NetworkManager::GetPlayerAddress(int32_t playerID) const
{
    for (const NetworkPlayerRecord& player : m_Players)
        if (player.playerID == playerID)
            return player.address;
    return RakNet::kUnassignedSystemAddress;
}

RakNet::SystemAddress NetworkManager::GetOwnAddress() const
{
    return m_Peer != nullptr ? m_Peer->GetInternalID() : RakNet::kUnassignedSystemAddress;
}

// An inactive peer has no port in use, so the answer is 0 then.
uint16_t NetworkManager::GetOwnPort() const
{
    return m_Peer != nullptr && m_Peer->IsActive() ? m_Peer->GetInternalID().port : 0;
}

bool NetworkManager::IsPasswordProtected() const
{
    return m_Peer != nullptr && !m_Peer->GetIncomingPassword().empty();
}

bool NetworkManager::IsSendingGroupEnabledFor(const RakNet::SystemAddress& address, int group)
{
    const NetworkPlayerRecord* player = FindPlayer(address);
    if (player == nullptr)
    {
        NetworkLog(0, "NetworkPlayer instance not found for address %s, probably not connected", address.ToString().c_str());
        return false;
    }
    // The group wraps to 0..31 to keep the shift in range: group 3 tests bit value 8, and group 35
    // tests the same bit.
    return (player->sendGroupMask & (1 << (group & 31))) != 0;
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    // An empty password is passed as null with length 0, the same call Disconnect makes to remove
    // it. Requires a live peer.
    m_Peer->SetIncomingPassword(password.empty() ? nullptr : password.c_str(), int(password.size()));
}

void NetworkManager::WriteLog(int debugLevel, int minimumLevel, uint32_t mode, int instanceID, const char* format, va_list args)
{
    // Checked before formatting, so a suppressed message costs almost nothing. At debug level 0,
    // messages with minimum 0 pass, while NetworkLog needs 1 and NetworkLogFull needs 2.
    if (debugLevel < minimumLevel)
        return;
    // Uses up args; the caller that started the list still ends it.
    const std::string text = VFormat(format, args);
    LogMessageSink(text.c_str(), 0, "", 0, mode, instanceID, 0, 0);
}

void NetworkManager::NetworkError(int instanceID, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    WriteLog(m_DebugLevel, 0, kLogModeError, instanceID, format, args);
    va_end(args);
}

void NetworkManager::NetworkWarning(int instanceID, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    WriteLog(m_DebugLevel, 0, kLogModeError, instanceID, format, args);
    va_end(args);
}

void NetworkManager::NetworkLog(int instanceID, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    WriteLog(m_DebugLevel, 1, kLogModeLog, instanceID, format, args);
    va_end(args);
}

void NetworkManager::NetworkLogFull(int instanceID, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    WriteLog(m_DebugLevel, 2, kLogModeLog, instanceID, format, args);
    va_end(args);
}

void NetworkManager::SendNetworkMessageToAll(const MessageDefinition& message, int value)
{
    MessageData data = MessageData::FromInt(value);
    SendMessageToAllActiveGameObjects(message, &data);
}

void NetworkManager::SendNetworkMessageToAllNoArg(const MessageDefinition& message)
{
    MessageData data;
    SendMessageToAllActiveGameObjects(message, &data);
}

void NetworkManager::AddNetworkView(NetworkView& view, bool synchronised)
{
    // Removing first keeps a view listed once even if it is added twice, and lets a second call
    // with the other flag move it between the two lists.
    RemoveNetworkView(view);
    (synchronised ? m_SynchronisedViews : m_OtherViews).push_back(&view);
    m_AllViews.push_back(&view);
}

void NetworkManager::RemoveNetworkView(NetworkView& view)
{
    Unlink(m_SynchronisedViews, view);
    Unlink(m_OtherViews, view);
    Unlink(m_AllViews, view);
}

NetworkView* NetworkManager::FindNetworkView(const NetworkViewID& viewID)
{
    for (const auto* list : {&m_SynchronisedViews, &m_OtherViews})
        for (NetworkView* view : *list)
            if (view->GetViewID() == viewID)
                return view;
    // A miss is logged as an error, so this is no quiet way to probe whether an ID exists.
    ErrorString(Format("View ID %s not found during lookup. Strange behaviour may occur", viewID.ToString().c_str()));
    return nullptr;
}

bool NetworkManager::WasViewIdAllocatedByMe(const NetworkViewID& viewID) const
{
    return m_ViewIDs.FindOwner(viewID) == m_OwnPlayerID;
}

int32_t NetworkManager::AllocatePlayerIndex()
{
    const auto free = std::find(m_PlayerIndices.begin(), m_PlayerIndices.end(), false);
    // Taken before push_back, which would invalidate the iterator. With no free slot it equals the
    // old size, which is just where the new entry lands: {true, false, true} gives 1, {true, true}
    // gives 2.
    const auto index = uint32_t(free - m_PlayerIndices.begin());
    if (free == m_PlayerIndices.end())
    {
        m_PlayerIndices.push_back(true);
        for (NetworkView* view : m_AllViews)
            view->GrowScope(index);
    }
    else
    {
        *free = true;
        for (NetworkView* view : m_AllViews)
            view->ResetPlayerIndex(index);
    }
    return int32_t(index);
}

void NetworkManager::NetworkUpdate()
{
    m_CurrentPacket = nullptr;
    if (m_Peer == nullptr)
        return;
    if (m_ReceiveEnabled)
        m_CurrentPacket = m_Peer->ReceiveIgnoreRPC();
    // A pending internal connection that began at 100.0 is given up in the first step after 105.0.
    // The flag is cleared first, so the failure is reported once.
    if (m_InternalConnectPending && GetRealtime() - m_InternalConnectStart > 5.0)
    {
        m_InternalConnectPending = false;
        NetworkError(0, "Unable to connect internally to NAT target(s), no response.");
        SendNetworkMessageToAll(kOnFailedToConnect, kNetworkInternalConnectFailed);
    }
    if (m_ConnectionTester != nullptr)
        m_TesterStatus = m_ConnectionTester->Update();
    // At most one ping starts per step, and none while another is running, so the thread handles a
    // single ping at a time.
    if (!m_PingQueue.empty() && !m_PingThread.IsRunning())
    {
        Ping* ping = m_PingQueue.front();
        m_PingQueue.pop_front();
        // The last run has ended: join it before the thread starts again.
        m_PingThread.WaitForExit(false);
        // If the thread starts, the queue's reference goes with it; if not, it has to be released
        // here or the ping would leak.
        if (!m_PingThread.Run(&Ping::RunThreadEntry, ping))
            ping->Release();
    }
    while (m_CurrentPacket != nullptr)
    {
        // Empty packets carry nothing to dispatch.
        if (m_CurrentPacket->length > 0)
        {
            const uint8_t number = RakNet::GetPacketIdentifier(m_CurrentPacket->data, m_CurrentPacket->length);
            // Fetched again for each packet, since handling the previous one may have changed the
            // managers.
            MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
            if (masterServer != nullptr && m_CurrentPacket->systemAddress == masterServer->GetMasterServerAddress())
                masterServer->ProcessPacket(*m_CurrentPacket);
            else
                ProcessPacket(number);
        }
        m_Peer->DeallocatePacket(m_CurrentPacket);
        m_CurrentPacket = nullptr;
        // A handler may switch receiving off or lose the peer, so both are tested before the next
        // packet is taken. Packets not yet taken then wait in the peer.
        if (!m_ReceiveEnabled || m_Peer == nullptr)
            break;
        m_CurrentPacket = m_Peer->ReceiveIgnoreRPC();
    }
    m_CurrentPacket = nullptr;
    // Tested again because the dispatch above may have shut the peer down.
    if (m_Peer == nullptr || !m_Peer->IsActive())
        return;
    SendState();
    RakNet::RakSleep(0);
}

void NetworkManager::SendState()
{
    const double now = GetRealtime();
    // At a rate of 15 the gap is about 0.067 s, so after a send at 10.0 the next comes once the
    // clock passes 10.067. A rate of 0 makes the gap infinite and stops sending. With no players
    // the time is not advanced, so a newcomer need not wait for a full gap.
    if (!(now > m_LastSendTime + 1.0 / m_Sendrate) || m_Players.empty())
        return;
    const RakNet::SystemAddress own = GetOwnAddress();
    // A view may leave the list while sending (a script destroying it): walk a copy.
    const std::vector<NetworkView*> views = m_SynchronisedViews;
    for (NetworkView* view : views)
    {
        if ((m_SendingGroupMask & (1 << (view->GetGroup() & 31))) == 0)
            continue;
        // A client sends only the views it owns, and only to its server. The server sends each
        // view to everyone but its owner, which is how one client's state reaches the others.
        if (IsClient())
        {
            if (view->GetOwnerAddress() == own)
                view->SendState(m_ServerAddress, false);
        }
        else
            view->SendToAllButOwner();
    }
    // Counts from this frame rather than from the moment the send was due, so the real rate stays
    // at or a little below m_Sendrate.
    m_LastSendTime = now;
}

void NetworkManager::ProcessPacketForTesting(RakNet::Packet& packet)
{
    // The handlers read the packet through m_CurrentPacket. It remains the caller's and is not
    // returned to the peer.
    m_CurrentPacket = &packet;
    ProcessPacket(RakNet::GetPacketIdentifier(packet.data, packet.length));
    m_CurrentPacket = nullptr;
}

void NetworkManager::SetFacilitatorAddress(const RakNet::SystemAddress& address)
{
    // Must be read before the connection is closed. When it is false, only the stored address
    // changes, and a later InitializeServer with NAT uses it.
    const bool wasConnected = m_Peer->IsConnected(m_FacilitatorAddress);
    m_Peer->CloseConnection(m_FacilitatorAddress, true, 0, RakNet::LOW_PRIORITY);
    m_PreviousFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    if (wasConnected && !m_Peer->Connect(address.ToString(false).c_str(), address.port, nullptr, 0, 12, 500))
        ErrorString("Internal problem connecting to new facilitator address");
}

void NetworkManager::QueuePing(Ping& ping)
{
    // This reference keeps the ping alive even if the caller lets go of it before its turn comes.
    ping.Retain();
    m_PingQueue.push_back(&ping);
}

NetworkManager* GetNetworkManagerPtr()
{
    return ObjectCast<NetworkManager>(GetManagerFromSlot(kNetworkManagerSlot));
}

NetworkManager& GetNetworkManager()
{
    // Dereferences without a check, so it may only be used where the manager is known to exist;
    // elsewhere use GetNetworkManagerPtr and test the result.
    return *GetNetworkManagerPtr();
}

void RegisterClassCallbacks_NetworkManager()
{
    RegisterClassCallbacks(NetworkManager::kClassID, &RegisterObjectClass<NetworkManager>, nullptr, nullptr, nullptr);
}
