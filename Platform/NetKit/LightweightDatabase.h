#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/NetKit/RakPeer.h"

namespace RakNet
{
enum DatabaseMessageID : uint8_t
{
    ID_DATABASE_QUERY_REQUEST = 75,
    ID_DATABASE_UPDATE_ROW = 76,
    ID_DATABASE_REMOVE_ROW = 77,
};

// A table of rows whose cells follow the columns' types: numbers, texts or bytes.
namespace DataStructures
{
enum ColumnType : uint8_t
{
    NUMERIC = 0,
    STRING = 1,
    BINARY = 2,
};

struct Cell
{
    bool isEmpty = true;
    double i = 0.0;    // a number
    std::string c;     // a text or bytes (its length is the cell's)

    static Cell Number(double value) { return {false, value, {}}; }
    static Cell Text(const std::string& value) { return {false, 0.0, value}; }
    void Write(BitStream& stream, ColumnType type) const;
    bool Read(BitStream& stream, ColumnType type);
};

struct Column
{
    std::string name;
    ColumnType type = NUMERIC;
};

struct Row
{
    uint32_t rowId = 0;
    std::vector<Cell> cells; // one per column
};

struct Table
{
    std::vector<Column> columns;
    std::vector<Row> rows;

    // -1 when no column has the name.
    int ColumnIndex(const std::string& name) const;
    // Columns, then rows with their cells; reading refuses counts the stream cannot hold.
    void Serialize(BitStream& stream) const;
    bool Deserialize(BitStream& stream);
};
} // namespace DataStructures

// A cell of a row update, with the column it belongs to.
struct DatabaseCellUpdate
{
    std::string columnName;
    DataStructures::ColumnType columnType = DataStructures::NUMERIC;
    DataStructures::Cell cell;
};

// Asks a database server for tables and updates its rows. Every request carries the caller's
// three protocol-version bytes after its message number. The replies arrive as packets:
// ID_DATABASE_QUERY_REPLY with the table, ID_DATABASE_UNKNOWN_TABLE, ID_DATABASE_INCORRECT_PASSWORD.
class LightweightDatabaseClient : public PluginInterface
{
public:
    void OnAttach(RakPeer& peer) override { m_Peer = &peer; }
    void OnDetach(RakPeer&) override { m_Peer = nullptr; }
    bool IsAttached() const { return m_Peer != nullptr; }

    bool QueryTable(const std::string& table, const std::string& password, const uint8_t (&version)[3],
                    const SystemAddress& address);
    // updateMode 1: a row the server creates when no row ID is given, else updates.
    bool UpdateRow(const std::string& table, const std::string& password, uint8_t updateMode, bool hasRowId,
                   uint32_t rowId, const std::vector<DatabaseCellUpdate>& cells, const uint8_t (&version)[3],
                   const SystemAddress& address);
    bool RemoveRow(const std::string& table, const std::string& password, uint32_t rowId, const SystemAddress& address);

private:
    RakPeer* m_Peer = nullptr;
};
} // namespace RakNet
