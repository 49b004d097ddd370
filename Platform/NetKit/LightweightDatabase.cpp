/*
 * Turns tables into bit streams and back, and builds the three requests that a client sends to a
 * database server. A table travels as its columns first, then its rows, and the cells carry no
 * type of their own, so Cell::Read has to be given the type that Cell::Write was given. The client
 * methods only send; MasterServer reads the same fields in the same order, so a change of layout
 * has to be made on both sides.
 */
#include "Platform/NetKit/LightweightDatabase.h"

namespace RakNet
{
namespace DataStructures
{
// An empty cell is a single set bit. The text "abc" is a clear bit, a 32-bit length of 3 and three
// bytes, with no terminator, so bytes with zeros in them survive.
void Cell::Write(BitStream& stream, ColumnType type) const
{
    stream.WriteBit(isEmpty);
    if (isEmpty)
        return;
    if (type == NUMERIC)
        stream.Write(i);
    else
    {
        stream.Write(uint32_t(c.size()));
        stream.WriteBytes(c.data(), c.size());
    }
}

bool Cell::Read(BitStream& stream, ColumnType type)
{
    if (!stream.ReadBit(isEmpty))
        return false;
    if (isEmpty)
        return true;
    if (type == NUMERIC)
        return stream.Read(i);
    uint32_t length = 0;
    // Checked before the string is sized, so that a length from the wire cannot allocate more than
    // the stream still holds: with 80 bits left a length of 10 passes and 11 is refused.
    if (!stream.Read(length) || length > stream.GetNumberOfUnreadBits() / 8)
        return false;
    c.assign(length, '\0');
    return stream.ReadBytes(c.data(), length);
}

// The match is exact, case included, and the first of two equal names wins.
int Table::ColumnIndex(const std::string& name) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == name)
            return int(i);
    return -1;
}

void Table::Serialize(BitStream& stream) const
{
    stream.Write(uint16_t(columns.size()));
    for (const Column& column : columns)
    {
        stream.WriteCompressedString(column.name, 64);
        stream.Write(uint8_t(column.type));
    }
    stream.Write(uint32_t(rows.size()));
    for (const Row& row : rows)
    {
        stream.Write(row.rowId);
        // A row shorter than the columns is filled up with empty cells and a longer one is cut,
        // because the reader expects exactly one cell per column.
        for (size_t i = 0; i < columns.size(); ++i)
            (i < row.cells.size() ? row.cells[i] : Cell()).Write(stream, columns[i].type);
    }
}

// The old content goes first, so after a false return the table holds only what was read up to the
// failure and should not be used.
bool Table::Deserialize(BitStream& stream)
{
    columns.clear();
    rows.clear();
    uint16_t columnCount = 0;
    if (!stream.Read(columnCount))
        return false;
    for (uint16_t i = 0; i < columnCount; ++i)
    {
        Column column;
        uint8_t type = 0;
        // The type is checked before the cast, so a column's type is one of the three that
        // Cell::Read can tell apart.
        if (!stream.ReadCompressedString(column.name, 64) || !stream.Read(type) || type > BINARY)
            return false;
        column.type = ColumnType(type);
        columns.push_back(std::move(column));
    }
    // For example, 1000 rows of 13 columns need 45000 bits left by the first test and 13000 bytes
    // by the second. The products are taken in 64 bits so that a huge count cannot wrap round to a
    // small one.
    uint32_t rowCount = 0;
    // Every row takes at least its identifier and one bit per cell; and a table holds no more
    // cells than the reply has bytes left, so that a reply of empty cells cannot grow a hundred
    // times over in memory.
    if (!stream.Read(rowCount) || uint64_t(rowCount) * (32 + columnCount) > stream.GetNumberOfUnreadBits() ||
        uint64_t(rowCount) * columnCount > stream.GetNumberOfUnreadBits() / 8)
        return false;
    for (uint32_t r = 0; r < rowCount; ++r)
    {
        Row row;
        if (!stream.Read(row.rowId))
            return false;
        row.cells.resize(columns.size());
        for (size_t i = 0; i < columns.size(); ++i)
            if (!row.cells[i].Read(stream, columns[i].type))
                return false;
        rows.push_back(std::move(row));
    }
    return true;
}
} // namespace DataStructures

// False when the plugin is not attached, else what Send returns; the table itself comes later as a
// packet.
bool LightweightDatabaseClient::QueryTable(const std::string& table, const std::string& password,
                                           const uint8_t (&version)[3], const SystemAddress& address)
{
    if (m_Peer == nullptr)
        return false;
    BitStream request;
    request.Write(uint8_t(ID_DATABASE_QUERY_REQUEST));
    request.WriteBytes(version, 3);
    request.WriteCompressedString(table, 255);
    request.WriteCompressedString(password, 255);
    return m_Peer->Send(&request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, address, false);
}

bool LightweightDatabaseClient::UpdateRow(const std::string& table, const std::string& password, uint8_t updateMode,
                                          bool hasRowId, uint32_t rowId, const std::vector<DatabaseCellUpdate>& cells,
                                          const uint8_t (&version)[3], const SystemAddress& address)
{
    if (m_Peer == nullptr)
        return false;
    BitStream request;
    request.Write(uint8_t(ID_DATABASE_UPDATE_ROW));
    request.WriteBytes(version, 3);
    request.WriteCompressedString(table, 255);
    request.WriteCompressedString(password, 255);
    request.Write(updateMode);
    request.WriteBit(hasRowId);
    // Written even when hasRowId is false, since the server reads it either way.
    request.Write(rowId);
    // The count has 16 bits, so a caller may pass at most 65535 cells.
    request.Write(uint16_t(cells.size()));
    for (const DatabaseCellUpdate& update : cells)
    {
        request.WriteCompressedString(update.columnName, 64);
        // The type goes ahead of its cell because the server must know it to read the cell, even
        // one for a column it does not have.
        request.Write(uint8_t(update.columnType));
        update.cell.Write(request, update.columnType);
    }
    return m_Peer->Send(&request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, address, false);
}

// Unlike the other two requests this one has no version bytes, and MasterServer::RemoveRow expects
// none.
bool LightweightDatabaseClient::RemoveRow(const std::string& table, const std::string& password, uint32_t rowId,
                                          const SystemAddress& address)
{
    if (m_Peer == nullptr)
        return false;
    BitStream request;
    request.Write(uint8_t(ID_DATABASE_REMOVE_ROW));
    request.WriteCompressedString(table, 255);
    request.WriteCompressedString(password, 255);
    request.Write(rowId);
    return m_Peer->Send(&request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, address, false);
}
} // namespace RakNet
