/*
 * Keeps one table of hosts per game type and answers the requests that LightweightDatabaseClient
 * builds. Update takes each waiting packet and hands it to Query, UpdateRow or RemoveRow, which
 * read the fields in the order the client wrote them and share the tables and the password. Rows
 * are tied to the address and port that registered them, which is how they are found again for
 * removal or when the connection ends. Cells are reached by fixed column numbers, so the order of
 * kHostColumns is part of the logic.
 */
#include "Platform/NetKit/MasterServer.h"
#include <algorithm>
#include <iterator>

namespace RakNet
{
using namespace DataStructures;

MasterServer::MasterServer(uint16_t port, uint16_t maxConnections)
{
    m_Peer.StartupOnLoopback(port, maxConnections, maxConnections);
}

// Creates the table on first use and gives it the host columns: "IP address" as bytes, four texts,
// and numbers for the other eight. The reference stays valid when more tables are added, since a
// std::map does not move its elements.
Table& MasterServer::TableFor(const std::string& gameType)
{
    Table& table = m_Tables[gameType];
    if (table.columns.empty())
        for (const char* name : kHostColumns)
        {
            const std::string column = name;
            const bool text = column == "Sender address" || column == "Game name" || column == "Extra" || column == "Comment";
            table.columns.push_back({column, column == "IP address" ? BINARY : text ? STRING : NUMERIC});
        }
    return table;
}

// Never creates a table, unlike TableFor, so a query for a game type without one can be answered
// as unknown.
const Table* MasterServer::FindTable(const std::string& gameType) const
{
    const auto found = m_Tables.find(gameType);
    return found != m_Tables.end() ? &found->second : nullptr;
}

// The handlers return here even when they refuse a request, so the packet is released in one place
// and they must not keep a pointer to it.
void MasterServer::Update()
{
    while (Packet* packet = m_Peer.Receive())
    {
        switch (packet->data[0])
        {
        case ID_DATABASE_QUERY_REQUEST:
            Query(*packet);
            break;
        case ID_DATABASE_UPDATE_ROW:
            UpdateRow(*packet);
            break;
        case ID_DATABASE_REMOVE_ROW:
            RemoveRow(*packet);
            break;
        case ID_DISCONNECTION_NOTIFICATION:
        case ID_CONNECTION_LOST:
            // Every table is searched, because one system may have registered hosts under several
            // game types. Address and port must both match, so another system at the same address
            // keeps its rows; a 16-bit port is exact as a double. Each row needs at least its
            // first three cells here.
            for (auto& [name, table] : m_Tables)
            {
                const std::string sender = packet->systemAddress.ToString(false);
                const double port = packet->systemAddress.port;
                table.rows.erase(std::remove_if(table.rows.begin(), table.rows.end(),
                                                [&](const Row& row) { return row.cells[1].c == sender && row.cells[2].i == port; }),
                                 table.rows.end());
            }
            break;
        default:
            break;
        }
        m_Peer.DeallocatePacket(packet);
    }
}

void MasterServer::Refuse(const SystemAddress& to, uint8_t number)
{
    m_Peer.Send(&number, 1, HIGH_PRIORITY, RELIABLE_ORDERED, 0, to, false);
}

// A request that cannot be read to its end gets no reply and is not counted; one with a wrong
// password is counted and refused.
void MasterServer::Query(Packet& packet)
{
    BitStream request(packet.data, packet.length);
    request.IgnoreBits(8);
    std::string table, password;
    if (!request.ReadBytes(m_LastVersion, 3) || !request.ReadCompressedString(table, 255) ||
        !request.ReadCompressedString(password, 255))
        return;
    ++m_Queries;
    if (password != m_Password)
        return Refuse(packet.systemAddress, ID_DATABASE_INCORRECT_PASSWORD);
    const Table* found = FindTable(table);
    if (found == nullptr)
        return Refuse(packet.systemAddress, ID_DATABASE_UNKNOWN_TABLE);
    BitStream reply;
    reply.Write(uint8_t(ID_DATABASE_QUERY_REPLY));
    found->Serialize(reply);
    m_Peer.Send(&reply, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
}

void MasterServer::UpdateRow(Packet& packet)
{
    BitStream request(packet.data, packet.length);
    request.IgnoreBits(8);
    std::string tableName, password;
    uint8_t mode = 0;
    bool hasRowId = false;
    uint32_t rowId = 0;
    uint16_t cellCount = 0;
    if (!request.ReadBytes(m_LastVersion, 3) || !request.ReadCompressedString(tableName, 255) ||
        !request.ReadCompressedString(password, 255) || !request.Read(mode) || !request.ReadBit(hasRowId) ||
        !request.Read(rowId) || !request.Read(cellCount))
        return;
    ++m_Updates;
    if (password != m_Password)
        return Refuse(packet.systemAddress, ID_DATABASE_INCORRECT_PASSWORD);
    // Comes after the password check, so that a refused update leaves no new table behind.
    Table& table = TableFor(tableName);
    Row* row = nullptr;
    if (hasRowId)
        for (Row& candidate : table.rows)
            if (candidate.rowId == rowId)
                row = &candidate;
    // An identifier that matches no row also registers a new one, under the next free number and
    // not the one that was sent.
    const bool created = row == nullptr;
    if (created)
    {
        // One empty cell per column makes the fixed indexes below valid. The pointer is taken only
        // after push_back, which may move the rows.
        table.rows.push_back({m_NextRowId++, std::vector<Cell>(table.columns.size())});
        row = &table.rows.back();
        row->cells[0] = Cell::Number(row->rowId);
        row->cells[1] = Cell::Text(packet.systemAddress.ToString(false));
        row->cells[2] = Cell::Number(packet.systemAddress.port);
        row->cells[11] = Cell::Text(packet.systemAddress.ToString(false));
    }
    // Set on every update, so an update without cells still refreshes the row's time.
    row->cells[3] = Cell::Number(double(GetTime()));
    for (uint16_t i = 0; i < cellCount; ++i)
    {
        DatabaseCellUpdate update;
        uint8_t type = 0;
        // A cell that cannot be read hides where the next one starts, so reading stops; the cells
        // before it stay written and a new row is still announced.
        if (!request.ReadCompressedString(update.columnName, 64) || !request.Read(type) || type > BINARY ||
            !update.cell.Read(request, ColumnType(type)))
            break;
        // "Game name" sent as STRING is found at 5 and stored; sent as NUMERIC it is skipped, and
        // so are "Sender port" at 2 and an unknown name at -1.
        const int column = table.ColumnIndex(update.columnName);
        // Only the host's columns are the updater's to write.
        if (column >= 4 && column != 11 && table.columns[size_t(column)].type == type)
            row->cells[size_t(column)] = update.cell;
    }
    // Only a new row is answered: the host needs the number for later updates and for removal.
    if (created)
    {
        BitStream reply;
        reply.Write(uint8_t(ID_MASTER_SERVER_IDENTIFIER));
        reply.Write(row->rowId);
        m_Peer.Send(&reply, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
    }
}

// Sends no answer, whether a row was removed or not.
void MasterServer::RemoveRow(Packet& packet)
{
    BitStream request(packet.data, packet.length);
    request.IgnoreBits(8);
    std::string tableName, password;
    uint32_t rowId = 0;
    if (!request.ReadCompressedString(tableName, 255) || !request.ReadCompressedString(password, 255) || !request.Read(rowId))
        return;
    // A plain lookup, since TableFor would create a table just to remove nothing from it.
    auto found = m_Tables.find(tableName);
    if (found == m_Tables.end() || password != m_Password)
        return;
    // A system removes its own rows only.
    const std::string sender = packet.systemAddress.ToString(false);
    auto& rows = found->second.rows;
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const Row& row) {
                                  return row.rowId == rowId && row.cells[1].c == sender && row.cells[2].i == packet.systemAddress.port;
                              }),
               rows.end());
}

bool MasterServer::SendRedirect(const SystemAddress& to, const SystemAddress& newMasterServer, const SystemAddress& newFacilitator)
{
    BitStream message;
    message.Write(uint8_t(ID_MASTER_SERVER_REDIRECT));
    newMasterServer.Write(message);
    newFacilitator.Write(message);
    return m_Peer.Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, to, false);
}

// The text goes without a terminator; the receiver relies on the 32-bit length.
bool MasterServer::SendText(const SystemAddress& to, const std::string& text)
{
    BitStream message;
    message.Write(uint8_t(ID_MASTER_SERVER_MESSAGE));
    message.Write(uint32_t(text.size()));
    message.WriteBytes(text.data(), text.size());
    return m_Peer.Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, to, false);
}
} // namespace RakNet
