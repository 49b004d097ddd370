#pragma once
#include <cstdint>
#include <map>
#include <string>
#include "Platform/NetKit/LightweightDatabase.h"
#include "Platform/NetKit/RakPeer.h"

namespace RakNet
{
// A master server in the process: one host table per game type in a lightweight database. A row
// update without an identifier registers a host (its identifier goes back in message 200); the
// server's own columns come first (0-3: row, sender address, sender port, last update), then the
// host's cells, the sender's address text in "Extra" (column 11) and the comment last. A
// system's rows leave with its connection.
class MasterServer
{
public:
    static constexpr const char* kHostColumns[] = {"Row ID",      "Sender address",    "Sender port", "Last update",
                                                   "NAT",         "Game name",         "Connected players",
                                                   "Player limit", "Password protected", "IP address",  "Port",
                                                   "Extra",       "Comment"};

    // Listens on 127.0.0.1 at the port (0: any free one).
    explicit MasterServer(uint16_t port = 0, uint16_t maxConnections = 16);
    uint16_t GetPort() const { return m_Peer.GetInternalID().port; }
    SystemAddress GetAddress() const { return m_Peer.GetInternalID(); }
    RakPeer& GetPeer() { return m_Peer; }

    // Answers every waiting request.
    void Update();
    void SetPassword(const std::string& password) { m_Password = password; }
    const DataStructures::Table* FindTable(const std::string& gameType) const;
    DataStructures::Table& TableFor(const std::string& gameType);
    // The three protocol-version bytes of the last query or update.
    const uint8_t* GetLastProtocolVersion() const { return m_LastVersion; }
    int GetQueryCount() const { return m_Queries; }
    int GetUpdateCount() const { return m_Updates; }

    bool SendRedirect(const SystemAddress& to, const SystemAddress& newMasterServer, const SystemAddress& newFacilitator);
    bool SendText(const SystemAddress& to, const std::string& text);

private:
    void Query(Packet& packet);
    void UpdateRow(Packet& packet);
    void RemoveRow(Packet& packet);
    void Refuse(const SystemAddress& to, uint8_t number);

    RakPeer m_Peer;
    std::map<std::string, DataStructures::Table> m_Tables;
    std::string m_Password;
    uint32_t m_NextRowId = 1;
    uint8_t m_LastVersion[3] = {};
    int m_Queries = 0;
    int m_Updates = 0;
};
} // namespace RakNet
