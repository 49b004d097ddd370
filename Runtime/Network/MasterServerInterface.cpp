/*
 * Registers a running game with a master server and fetches the list of other games from it. Host
 * rows travel over the network manager's peer through m_UpdateClient, while list queries use a
 * peer owned here through m_QueryClient. Connecting is asynchronous: a request made without a
 * connection stores its arguments, sets a pending flag and returns, and ProcessPacket runs it
 * again once the connection is accepted. NetworkUpdate has to be called regularly, since it
 * receives the own peer's packets, sends the periodic host updates and shuts the own peer down
 * when idle. Outcomes are announced through Notify.
 */
#include "Runtime/Core/Foundation/Math/SaturatingConversion.h"
#include "Runtime/Network/MasterServerInterface.h"
#include <cstdarg>
#include <cstring>
#include <utility>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/Ping.h"

using namespace RakNet;
using namespace RakNet::DataStructures;

namespace
{
// Names, types and the HostCell values below share one order; a cell added or moved in one has to
// change in all three, and in the array sizes and loops that use 8.
constexpr const char* kCellNames[8] = {"NAT", "Game name", "Connected players", "Player limit", "Password protected",
                                       "IP address", "Port", "Comment"};
constexpr ColumnType kCellTypes[8] = {NUMERIC, STRING, NUMERIC, NUMERIC, NUMERIC, BINARY, NUMERIC, STRING};
enum HostCell
{
    kCellNat, kCellGameName, kCellConnectedPlayers, kCellPlayerLimit, kCellPasswordProtected, kCellAddresses, kCellPort,
    kCellComment
};
// The host list's columns; 0-3 are the master server's own.
enum HostListColumn
{
    // These index the rows that come back, not the cells sent. The extra text sits between port
    // and comment, so the two orders are not a fixed distance apart: the game name is cell 1 and
    // column 5, the comment cell 7 and column 12.
    kColumnNat = 4, kColumnGameName, kColumnConnectedPlayers, kColumnPlayerLimit, kColumnPasswordProtected,
    kColumnAddresses, kColumnPort, kColumnExtra, kColumnComment
};

// What OnFailedToConnectToMasterServer reports beside the kit's message numbers.
enum MasterServerConnectFailure : int32_t
{
    // Negative values cannot collide with message numbers, which are read from a packet's first
    // byte and so lie in 0-255.
    kOwnPeerDidNotStart = -2,
    kConnectCallFailed = -3,
    kNetworkManagerPeerConnectFailed = -5,
};

int DebugLevel()
{
    const NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->GetDebugLevel() : 0;
}

// The attribute makes the compiler check the arguments from the fourth on against the format
// string in the third.
void Log(int minimumLevel, uint32_t mode, const char* format, ...) __attribute__((format(printf, 3, 4)));
void Log(int minimumLevel, uint32_t mode, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    NetworkManager::WriteLog(DebugLevel(), minimumLevel, mode, 0, format, args);
    va_end(args);
}
#define MasterServerError(...) Log(0, kLogModeError, __VA_ARGS__)
#define MasterServerLog(...) Log(1, kLogModeLog, __VA_ARGS__)
#define MasterServerLogFull(...) Log(2, kLogModeLog, __VA_ARGS__)

void Notify(const MessageDefinition& message, int value)
{
    NetworkManager::SendNetworkMessageToAll(message, value);
}

// Gives null when the row is too short, the cell is empty or the column is numeric. BINARY columns
// pass as text, which is how the address block is read.
const Cell* TextCell(const Row& row, const Table& table, int column)
{
    if (size_t(column) >= row.cells.size() || row.cells[size_t(column)].isEmpty || table.columns[size_t(column)].type == NUMERIC)
        return nullptr;
    return &row.cells[size_t(column)];
}

// An absent, empty or non-numeric cell reads as 0, so callers cannot tell it from a real 0.
// ReadHostList relies on this to reject a row without a port.
double Number(const Row& row, const Table& table, int column)
{
    if (size_t(column) >= row.cells.size() || row.cells[size_t(column)].isEmpty || table.columns[size_t(column)].type != NUMERIC)
        return 0.0;
    return row.cells[size_t(column)].i;
}
} // namespace

// The peer is only created here; ConnectToMasterServer starts it on the first query that needs it.
MasterServerInterface::MasterServerInterface(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    m_Peer = RakNetworkFactory::GetRakPeerInterface();
    m_UpdateClient = std::make_unique<LightweightDatabaseClient>();
    // Names and types are set once; RebuildHostCells later replaces only the values.
    for (int i = 0; i < 8; ++i)
    {
        m_HostCells[i].columnName = kCellNames[i];
        m_HostCells[i].columnType = kCellTypes[i];
    }
    m_LastQueryTime = NetworkManager::GetRealtime();
}

// CleanupBeforeDestroy leaves m_Peer null, so the peer is not destroyed a second time here.
MasterServerInterface::~MasterServerInterface()
{
    if (m_Peer != nullptr)
        RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
}

void MasterServerInterface::CleanupBeforeDestroy()
{
    // The network manager's peer holds a plain pointer to the update client, so it has to be
    // detached before m_UpdateClient frees it.
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->GetPeer().DetachPlugin(m_UpdateClient.get());
    RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
    m_Peer = nullptr;
    Super::CleanupBeforeDestroy();
}

bool MasterServerInterface::ResolveAddress()
{
    // A nonzero binary address counts as resolved, so the default host is looked up only until one
    // lookup succeeds or an address has been set. The port is kept either way.
    if (m_MasterServerAddress.binaryAddress != 0)
        return true;
    const SystemAddress resolved = SystemAddress::Resolve(m_DefaultHost, m_MasterServerAddress.port);
    if (resolved.IsUnassigned())
    {
        ErrorString("Cannot resolve master server address, you must be connected to the internet before using it or set the "
                    "address to something accessible to you.");
        return false;
    }
    m_MasterServerAddress = resolved;
    return true;
}

// Starts the own peer if needed and begins connecting. A successful Connect call only means the
// attempt is under way; its outcome arrives later as a packet in ProcessPacket.
void MasterServerInterface::ConnectToMasterServer()
{
    ResolveAddress();
    SocketDescriptor socket;
    // One connection is enough, as this peer talks to nobody but the master server. A peer that is
    // already running is not started again.
    if (!m_Peer->IsActive() && !m_Peer->Startup(1, 30, &socket, 1))
    {
        Notify(kOnFailedToConnectToMasterServer, kOwnPeerDidNotStart);
        return;
    }
    m_Peer->AttachPlugin(&m_QueryClient);
    if (!m_Peer->Connect(m_MasterServerAddress.ToString(false).c_str(), m_MasterServerAddress.port, nullptr, 0, 12, 500))
    {
        if (m_Peer->NumberOfConnections() >= m_Peer->GetMaximumNumberOfPeers())
            ErrorString("Internal error while connecting to master server. Too many connected peers.");
        else
        {
            ErrorString("Internal error while attempting to connect to master server.");
            Notify(kOnFailedToConnectToMasterServer, kConnectCallFailed);
        }
    }
}

// Returns true only if the network manager's peer is already connected. On false the caller has to
// stop, because nothing can be sent yet.
bool MasterServerInterface::ConnectNetworkManagerPeer()
{
    ResolveAddress();
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return false;
    RakPeer& peer = manager->GetPeer();
    if (peer.IsConnected(m_MasterServerAddress) && peer.IsActive())
        return true;
    if (!peer.Connect(m_MasterServerAddress.ToString(false).c_str(), m_MasterServerAddress.port, nullptr, 0, 12, 500))
    {
        ErrorString("Internal error while attempting to connect to master server\n");
        Notify(kOnFailedToConnectToMasterServer, kNetworkManagerPeerConnectFailed);
    }
    MasterServerLog("Attempting to connect to master server at %s:%d", m_MasterServerAddress.ToString(false).c_str(),
                    int(m_MasterServerAddress.port));
    // While this is set, RegisterHost returns at once and NetworkUpdate sends no periodic update.
    // The accepted connection clears it and registers with the stored game type, name and comment.
    m_PendingRegistration = true;
    return false;
}

// Gathers the host's current state and returns whether there is something to send. An empty game
// name, comment or address block always counts as a change, so such a host sends at every update.
bool MasterServerInterface::RebuildHostCells()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return false;
    // Each address takes a 16-byte slot, so there is room for ten; two addresses make a 32-byte
    // cell.
    char addresses[160];
    const int addressCount = GetInternalIPAddresses(addresses);
    if (addressCount == 0)
        ErrorString("Could not retrieve internal IP address. Host registration failed.");
    // On a non-dedicated server the host plays too and is counted in both numbers: 3 clients with
    // a limit of 8 are announced as 4 of 9.
    const int extra = m_DedicatedServer ? 0 : 1;
    Cell cells[8];
    cells[kCellNat] = Cell::Number(manager->GetUseNat() ? 1 : 0);
    cells[kCellGameName] = Cell::Text(m_GameName);
    cells[kCellConnectedPlayers] = Cell::Number(manager->GetPlayerCount() + extra);
    cells[kCellPlayerLimit] = Cell::Number(manager->GetMaxConnections() + extra);
    cells[kCellPasswordProtected] = Cell::Number(manager->IsPasswordProtected() ? 1 : 0);
    cells[kCellAddresses] = Cell::Text(std::string(addresses, size_t(addressCount) * 16));
    cells[kCellPort] = Cell::Number(manager->GetOwnPort());
    cells[kCellComment] = Cell::Text(m_Comment);
    const Cell* old = nullptr;
    // Both the number and the text are compared, so one test serves all column types. A stored
    // cell that is still empty never matches, which makes the first build a change.
    auto same = [&](int index) {
        old = &m_HostCells[index].cell;
        return !old->isEmpty && old->i == cells[index].i && old->c == cells[index].c;
    };
    const bool unchanged = same(kCellNat) && same(kCellGameName) && !m_GameName.empty() && same(kCellConnectedPlayers) &&
                           same(kCellPlayerLimit) && same(kCellPasswordProtected) && same(kCellAddresses) &&
                           !cells[kCellAddresses].c.empty() && same(kCellPort) && same(kCellComment) && !m_Comment.empty();
    if (unchanged)
        return false;
    for (int i = 0; i < 8; ++i)
        m_HostCells[i].cell = cells[i];
    return true;
}

// Sends all eight cells, not just the changed ones. Without an identifier it asks for a new row;
// with one it names the row the master server assigned earlier.
bool MasterServerInterface::SendRowUpdate(bool withIdentifier)
{
    std::vector<DatabaseCellUpdate> cells;
    for (const HostUpdateCell& cell : m_HostCells)
        cells.push_back({cell.columnName, cell.columnType, cell.cell});
    return m_UpdateClient->UpdateRow(m_GameType, "", 1, withIdentifier, withIdentifier ? uint32_t(m_HostIdentifier) : 0, cells,
                                     m_ProtocolVersion, m_MasterServerAddress);
}

// Often runs twice for one registration: the first call stores the arguments and starts
// connecting, the second comes from ProcessPacket and sends the row.
void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment)
{
    const double now = NetworkManager::GetRealtime();
    // Calls within two seconds of the last sent update are dropped without an event: after a send
    // at 10.0, a call at 11.5 does nothing and one at 12.0 goes through.
    if (m_PendingRegistration || now - m_LastUpdateTime < 2.0)
        return;
    NetworkManager* manager = GetNetworkManagerPtr();
    if (gameType.empty())
    {
        ErrorString("Empty game type given during host registration, aborting");
        Notify(kOnMasterServerEvent, kRegistrationFailedGameType);
        return;
    }
    if (gameName.empty())
    {
        ErrorString("Empty game name given during host registration, aborting");
        Notify(kOnMasterServerEvent, kRegistrationFailedGameName);
        return;
    }
    if (manager == nullptr || manager->GetOwnPort() == 0)
    {
        ErrorString("It's not possible to register a host until it is running.");
        Notify(kOnMasterServerEvent, kRegistrationFailedNoServer);
        return;
    }
    // Stored before connecting, because the accepted connection registers from these members.
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    manager->GetPeer().AttachPlugin(m_UpdateClient.get());
    if (!ConnectNetworkManagerPeer())
        return;
    // The result is ignored on purpose of registration: the row is sent even when no cell has
    // changed.
    RebuildHostCells();
    m_LastUpdateTime = now;
    SendRowUpdate(false);
    MasterServerLogFull("Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, %s, \"%s\"",
                        manager->GetUseNat() ? "" : "non-", m_GameName.c_str(), int(m_HostCells[kCellConnectedPlayers].cell.i),
                        int(m_HostCells[kCellPlayerLimit].cell.i),
                        manager->IsPasswordProtected() ? "password protected" : "not password protected", m_Comment.c_str());
    // Turns on the periodic updates in NetworkUpdate and keeps the own peer from being shut down
    // as idle.
    m_HostUpdateSent = true;
}

void MasterServerInterface::SendHostUpdate()
{
    if (m_PendingUpdate)
    {
        MasterServerLog("Still waiting for a master server reponse to another host update, ignoring this update.");
        return;
    }
    // When nothing has changed, m_LastUpdateTime stays as it was, so NetworkUpdate compares again
    // at its next call. With a rate of 10 and a send at 100, a player joining at 113 is announced
    // then, not at 120.
    if (!ConnectNetworkManagerPeer() || !RebuildHostCells())
        return;
    m_LastUpdateTime = NetworkManager::GetRealtime();
    // -1 means that no identifier has arrived yet, so the update has to go out as a new row.
    if (m_HostIdentifier == -1)
    {
        SendRowUpdate(false);
        MasterServerLog("Sent new host update to master server");
    }
    else
    {
        SendRowUpdate(true);
        MasterServerLog("Sent host update to master server with identifier %d", m_HostIdentifier);
    }
    m_HostUpdateSent = true;
}

// The row is removed only while connected, but the local state is cleared in any case. RemoveRow
// comes before the detach because the plugin sends through that peer.
void MasterServerInterface::UnregisterHost()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager != nullptr && manager->GetPeer().IsConnected(m_MasterServerAddress))
    {
        m_UpdateClient->RemoveRow(m_GameType, "", uint32_t(m_HostIdentifier), m_MasterServerAddress);
        if (manager->IsServer())
            manager->GetPeer().DetachPlugin(m_UpdateClient.get());
    }
    // Back to -1, so that a later registration does not update the row given up here.
    m_HostIdentifier = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_HostUpdateSent = false;
}

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    // Set before any check, so even a query that is dropped or rejected puts off the 20-second
    // idle shutdown.
    m_LastQueryTime = NetworkManager::GetRealtime();
    if (m_PendingQuery)
        return;
    if (gameType.empty())
    {
        ErrorString("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    // ReadHostList labels the returned hosts with this type, and the accepted connection repeats
    // the query with it.
    m_GameType = gameType;
    ResolveAddress();
    if (m_Peer->IsActive() && m_Peer->IsConnected(m_MasterServerAddress))
        m_QueryClient.QueryTable(m_GameType, "", m_ProtocolVersion, m_MasterServerAddress);
    else
    {
        ConnectToMasterServer();
        m_PendingQuery = true;
    }
}

// m_Peer is null after CleanupBeforeDestroy. The query client is detached here because
// ConnectToMasterServer attaches it again on the next connect.
void MasterServerInterface::ShutdownPeer()
{
    if (m_Peer == nullptr)
        return;
    m_Peer->Shutdown(200);
    m_Peer->DetachPlugin(&m_QueryClient);
}

void MasterServerInterface::NetworkUpdate()
{
    if (m_Peer == nullptr)
        return;
    const double now = NetworkManager::GetRealtime();
    // A rate of 0 or less turns periodic updates off, and so does a game name shorter than two
    // characters.
    if (m_UpdateRate > 0 && m_HostUpdateSent && now - m_LastUpdateTime > m_UpdateRate && m_GameName.size() >= 2 &&
        !m_PendingRegistration)
        SendHostUpdate();
    if (!m_Peer->IsActive())
        return;
    // A peer that neither hosts nor waits to register is shut down 20 seconds after the last
    // query; the next query starts it again.
    if (!m_HostUpdateSent && !m_PendingRegistration && now - m_LastQueryTime > 20.0)
    {
        m_Peer->Shutdown(50, 0, LOW_PRIORITY);
        return;
    }
    // Activity is checked before each receive because handling a packet can shut the peer down, as
    // Redirect does when this is not a server.
    while (m_Peer->IsActive())
    {
        Packet* packet = m_Peer->Receive();
        if (packet == nullptr)
            break;
        ProcessPacket(*packet);
        m_Peer->DeallocatePacket(packet);
    }
}

void MasterServerInterface::ProcessPacket(Packet& packet)
{
    if (packet.length == 0)
        return;
    const std::string sender = packet.systemAddress.ToString();
    NetworkManager* manager = GetNetworkManagerPtr();
    const bool isServer = manager != nullptr && manager->IsServer();
    switch (packet.data[0])
    {
    case ID_CONNECTION_REQUEST_ACCEPTED:
        MasterServerLog("Connected to master server at %s", sender.c_str());
        // The flag is cleared before the call, since RegisterHost refuses to run while it is set.
        // The copies keep the arguments separate from the members that the call assigns.
        if (std::exchange(m_PendingRegistration, false))
            RegisterHost(std::string(m_GameType), std::string(m_GameName), std::string(m_Comment));
        if (std::exchange(m_PendingQuery, false))
            QueryHostList(std::string(m_GameType));
        if (std::exchange(m_PendingUpdate, false))
            SendHostUpdate();
        break;
    case ID_CONNECTION_ATTEMPT_FAILED:
        ErrorString(Format("Failed to connect to master server at %s", sender.c_str()));
        Notify(kOnFailedToConnectToMasterServer, ID_CONNECTION_ATTEMPT_FAILED);
        // Clearing m_HostUpdateSent as well stops the periodic updates, so a failed attempt is not
        // retried until something registers or sends again.
        m_PendingRegistration = m_PendingQuery = m_PendingUpdate = m_HostUpdateSent = false;
        break;
    case ID_ALREADY_CONNECTED:
        MasterServerError("Already connected to the master server, the server probably hasn't cleaned up because of an abrupt disconnection.");
        Notify(kOnFailedToConnectToMasterServer, ID_ALREADY_CONNECTED);
        m_PendingQuery = false;
        break;
    case ID_DISCONNECTION_NOTIFICATION:
        MasterServerLog("Disconnected from master server");
        Notify(kOnDisconnectedFromMasterServer, ID_DISCONNECTION_NOTIFICATION);
        m_PendingQuery = false;
        break;
    case ID_CONNECTION_LOST:
        // A server recovers by itself: SendHostUpdate finds no connection, starts one and leaves a
        // registration pending, which the accepted connection completes. Others are only told of
        // the loss.
        if (isServer)
        {
            MasterServerLog("Lost connection to master server, reconnecting and resending host info");
            m_PendingRegistration = m_PendingQuery = m_PendingUpdate = m_HostUpdateSent = false;
            SendHostUpdate();
        }
        else
        {
            ErrorString("Connection with master server lost");
            Notify(kOnDisconnectedFromMasterServer, ID_CONNECTION_LOST);
            m_PendingQuery = false;
        }
        break;
    case ID_CONNECTION_BANNED:
        ErrorString("Temporarily banned from the master server");
        Notify(kOnFailedToConnectToMasterServer, ID_CONNECTION_BANNED);
        break;
    case ID_DATABASE_QUERY_REPLY:
        ReadHostList(packet);
        break;
    case ID_DATABASE_UNKNOWN_TABLE:
        ErrorString("Unkown game type");
        break;
    case ID_DATABASE_INCORRECT_PASSWORD:
        ErrorString("Incorrect master server password");
        break;
    case ID_MASTER_SERVER_IDENTIFIER:
    {
        BitStream in(packet.data, packet.length);
        in.IgnoreBits(8);
        // A packet too short for the identifier is dropped without an event, and the identifier
        // held before stays.
        uint32_t identifier = 0;
        if (!in.Read(identifier))
            break;
        MasterServerLog("Received identifier %u from master server", identifier);
        Notify(kOnMasterServerEvent, kRegistrationSucceeded);
        m_HostIdentifier = int32_t(identifier);
        break;
    }
    case ID_MASTER_SERVER_REDIRECT:
        Redirect(packet);
        break;
    case ID_MASTER_SERVER_MESSAGE:
    {
        BitStream in(packet.data, packet.length);
        in.IgnoreBits(8);
        uint32_t length = 0;
        // The text is bounded by the packet.
        if (!in.Read(length) || length < 1 || length > in.GetNumberOfUnreadBits() / 8)
            break;
        // The length is known to be at least 1 and no more than the whole bytes left, so a false
        // length cannot force a large allocation. Logging through c_str() ends the text at its
        // first zero byte.
        std::string text(length, '\0');
        in.ReadBytes(text.data(), length);
        LogString(Format("Message from master server: %s", text.c_str()));
        break;
    }
    default:
        MasterServerError("Unknown message from master server (%s) %d", sender.c_str(), int(packet.data[0]));
        break;
    }
}

// Replaces the host list with the rows of the reply. A bad row is skipped and the others are kept;
// rows read before the table turned out incomplete are listed too.
void MasterServerInterface::ReadHostList(Packet& packet)
{
    MasterServerLog("Incoming host list query response from master server.");
    BitStream in(packet.data, packet.length);
    in.IgnoreBits(8);
    Table table;
    const bool complete = table.Deserialize(in);
    m_HostList.clear();
    for (const Row& row : table.rows)
    {
        const Cell* name = TextCell(row, table, kColumnGameName);
        const Cell* addresses = TextCell(row, table, kColumnAddresses);
        const Cell* comment = TextCell(row, table, kColumnComment);
        const double port = Number(row, table, kColumnPort);
        if (name == nullptr || addresses == nullptr || addresses->c.empty() || port == 0.0 || comment == nullptr)
        {
            ErrorString("Received malformed data in the host list from the master server\n");
            continue;
        }
        HostRecord host;
        // Numbers arrive as doubles, and a plain cast of one outside the int range is undefined in
        // C++, hence the conversion helper here and below.
        host.useNat = SaturatingTruncateToInt(Number(row, table, kColumnNat));
        host.gameType = m_GameType;
        host.gameName = name->c;
        host.connectedPlayers = SaturatingTruncateToInt(Number(row, table, kColumnConnectedPlayers));
        host.playerLimit = SaturatingTruncateToInt(Number(row, table, kColumnPlayerLimit));
        host.passwordProtected = Number(row, table, kColumnPasswordProtected) != 0.0;
        host.port = SaturatingTruncateToInt(port);
        // The extra text is optional: a row without it is still listed.
        if (const Cell* extra = TextCell(row, table, kColumnExtra))
            host.extraText = extra->c;
        host.comment = comment->c;
        // A block that is not a whole number of 16-byte slots, such as 20 bytes, is not split at
        // all; the host is still listed, with no addresses.
        if (addresses->c.size() % 16 != 0)
            ErrorString(Format("Malformed data inside IP information packet. Size was %f", double(addresses->c.size())));
        else
            for (size_t slot = 0; slot < addresses->c.size(); slot += 16)
            {
                // An address that fills its slot has no terminating zero, so the search stops at
                // 16 bytes. The first empty slot ends the list.
                const std::string text(addresses->c.data() + slot, strnlen(addresses->c.data() + slot, 16));
                if (text.empty())
                    break;
                host.addresses.push_back(text);
            }
        m_HostList.push_back(std::move(host));
    }
    if (!complete)
        ErrorString("Received malformed data in the host list from the master server\n");
    // Sent last, so that receivers find the new list in place. It is also sent when the list is
    // empty or incomplete.
    Notify(kOnMasterServerEvent, kHostListReceived);
}

// Moves to another master server and facilitator. Both addresses are read before anything changes,
// so a truncated packet has no effect.
void MasterServerInterface::Redirect(Packet& packet)
{
    BitStream in(packet.data, packet.length);
    in.IgnoreBits(8);
    SystemAddress newMasterServer, newFacilitator;
    if (!newMasterServer.Read(in) || !newFacilitator.Read(in))
        return;
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager != nullptr)
    {
        manager->SetFacilitatorAddress(newFacilitator);
        manager->SetPreviousMasterServerAddress(m_MasterServerAddress);
    }
    // The old address is still needed below to close the server's connection to it.
    const SystemAddress oldMasterServer = m_MasterServerAddress;
    m_MasterServerAddress = newMasterServer;
    // Requests pending at the old master server are dropped, which also lets SendHostUpdate run
    // below instead of waiting for an answer.
    m_PendingRegistration = m_PendingQuery = m_PendingUpdate = m_HostUpdateSent = false;
    if (manager != nullptr && manager->IsServer())
    {
        manager->GetPeer().CloseConnection(oldMasterServer, true, 0, LOW_PRIORITY);
        MasterServerLog("Redirecting master server host updates to %s", newMasterServer.ToString().c_str());
        MasterServerLog("Changing facilitator location to %s", newFacilitator.ToString().c_str());
        SendHostUpdate();
    }
    else
    {
        MasterServerLog("Redirecting master server host list queries to %s", newMasterServer.ToString().c_str());
        MasterServerLog("Changing facilitator location to %s", newFacilitator.ToString().c_str());
        // The own peer was started for a single connection, so it is shut down to give up the old
        // master server before the query is repeated.
        m_Peer->Shutdown(200);
        m_Peer->DetachPlugin(&m_QueryClient);
        ResendHostListQuery();
    }
}

// Shuts the own peer down without destroying it, so it can be started again, and puts the
// session's state back to its starting values.
void MasterServerInterface::NetworkOnApplicationQuit()
{
    m_Peer->Shutdown(100, 0, LOW_PRIORITY);
    m_HostList.clear();
    // A binary address of 0 makes ResolveAddress look the default host up again, which also undoes
    // an earlier redirect.
    m_MasterServerAddress = {0, kDefaultMasterServerPort};
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_PendingRegistration = m_PendingQuery = m_PendingUpdate = false;
    m_HostIdentifier = -1;
    m_HostUpdateSent = false;
    m_UpdateRate = 10;
    m_DedicatedServer = false;
}

MasterServerInterface* GetMasterServerInterfacePtr()
{
    return ObjectCast<MasterServerInterface>(GetManagerFromSlot(kMasterServerInterfaceSlot));
}

void RegisterClassCallbacks_MasterServerInterface()
{
    RegisterClassCallbacks(MasterServerInterface::kClassID, &RegisterObjectClass<MasterServerInterface>, nullptr, nullptr, nullptr);
}
