#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Platform/NetKit/LightweightDatabase.h"
#include "Platform/NetKit/RakPeer.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"

// One host of a host list.
struct HostRecord
{
    int32_t useNat = 0;
    std::string gameType;
    std::string gameName;
    int32_t connectedPlayers = 0;
    int32_t playerLimit = 0;
    std::vector<std::string> addresses;
    int32_t port = 0;
    bool passwordProtected = false;
    std::string extraText;
    std::string comment;
};

// A column of the row a server registers: the cell, the column's type and name.
struct HostUpdateCell
{
    RakNet::DataStructures::Cell cell;
    RakNet::DataStructures::ColumnType columnType = RakNet::DataStructures::NUMERIC;
    std::string columnName; // at most 64 characters
};

// Events the scripts get as OnMasterServerEvent.
enum MasterServerEvent : int32_t
{
    kRegistrationFailedGameType = 0,
    kRegistrationFailedGameName = 1,
    kRegistrationFailedNoServer = 2,
    kRegistrationSucceeded = 3,
    kHostListReceived = 4,
};

// The master-server client (manager slot 14). A running server registers its host with the
// master server (one row of the game type's table) and refreshes it every updateRate seconds
// while something changed; registration and updates go over the network manager's peer, which
// the master server must see. Host-list queries use a peer of this manager's own, closed 20
// seconds after the last query when nothing is registered.
class MasterServerInterface : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(MasterServerInterface, GlobalGameManager, false)
public:
    MasterServerInterface(MemoryLabel label, ObjectCreationMode mode);
    ~MasterServerInterface() override;

    void CleanupBeforeDestroy() override;
    void NetworkOnApplicationQuit() override;
    void NetworkUpdate() override;

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void SendHostUpdate();
    void UnregisterHost();
    void QueryHostList(const std::string& gameType);
    void ResendHostListQuery() { QueryHostList(m_GameType); }
    // A packet from the master server, on either peer.
    void ProcessPacket(RakNet::Packet& packet);
    // Shuts the own peer down (200 ms) and detaches the query client.
    void ShutdownPeer();

    const std::vector<HostRecord>& GetHostList() const { return m_HostList; }
    void ClearHostList() { m_HostList.clear(); }
    int32_t GetHostIdentifier() const { return m_HostIdentifier; }
    bool GetHostUpdateSent() const { return m_HostUpdateSent; }
    bool GetPendingRegistration() const { return m_PendingRegistration; }
    bool GetPendingQuery() const { return m_PendingQuery; }
    bool GetPendingUpdate() const { return m_PendingUpdate; }
    const std::string& GetGameType() const { return m_GameType; }
    const std::string& GetGameName() const { return m_GameName; }
    const std::string& GetComment() const { return m_Comment; }
    const RakNet::SystemAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    void SetMasterServerAddress(const RakNet::SystemAddress& address) { m_MasterServerAddress = address; }
    // Looked up when the address is unset (IPv4 address 0).
    void SetDefaultMasterServerHost(const std::string& host) { m_DefaultHost = host; }
    int32_t GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int32_t seconds) { m_UpdateRate = seconds; }
    bool GetDedicatedServer() const { return m_DedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    const HostUpdateCell* GetHostCells() const { return m_HostCells; }
    RakNet::RakPeer* GetPeer() { return m_Peer; }

    // The "Master server" setting's value: the host name looked up when no address is set.
    static constexpr const char* kDefaultMasterServerHost = "masterserver.orlen.invalid";
    static constexpr uint16_t kDefaultMasterServerPort = 23466;

private:
    bool ResolveAddress();
    void ConnectToMasterServer();
    // Whether the network manager's peer is connected to the master server; else connects it.
    bool ConnectNetworkManagerPeer();
    // The row from the current state; false when nothing changed since the last one.
    bool RebuildHostCells();
    bool SendRowUpdate(bool withIdentifier);
    void ReadHostList(RakNet::Packet& packet);
    void Redirect(RakNet::Packet& packet);

    RakNet::RakPeer* m_Peer = nullptr;
    RakNet::LightweightDatabaseClient m_QueryClient;
    std::unique_ptr<RakNet::LightweightDatabaseClient> m_UpdateClient;
    bool m_PendingRegistration = false;
    bool m_PendingQuery = false;
    bool m_PendingUpdate = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostRecord> m_HostList;
    int32_t m_HostIdentifier = -1;
    bool m_HostUpdateSent = false;
    double m_LastUpdateTime = -1.0e9; // none yet
    RakNet::SystemAddress m_MasterServerAddress{0, kDefaultMasterServerPort};
    uint8_t m_ProtocolVersion[3] = {2, 0, 0};
    int32_t m_UpdateRate = 10;
    HostUpdateCell m_HostCells[8];
    bool m_DedicatedServer = false;
    double m_LastQueryTime = 0.0;
    std::string m_DefaultHost = kDefaultMasterServerHost;
};

MasterServerInterface* GetMasterServerInterfacePtr();
void RegisterClassCallbacks_MasterServerInterface();
