#include <gtest/gtest.h>
#include "Platform/NetKit/LightweightDatabase.h"

using namespace RakNet;
using namespace DataStructures;

TEST(NetKitTable, ARealTableTravelsWhole)
{
    Table table;
    table.columns = {{"name", STRING}, {"players", NUMERIC}};
    table.rows = {{7, {Cell::Text("Host A"), Cell::Number(3)}}, {9, {Cell(), Cell::Number(1)}}};
    BitStream stream;
    table.Serialize(stream);
    Table read;
    ASSERT_TRUE(read.Deserialize(stream));
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0].cells[0].c, "Host A");
    EXPECT_EQ(read.rows[1].cells[1].i, 1.0);
    EXPECT_TRUE(read.rows[1].cells[0].isEmpty);
}

// A host list of many empty-named columns and rows of one-bit empty cells once grew a 1 MB reply
// into 336 MB of cells: a table holds no more cells than the reply has bytes.
TEST(NetKitTable, EmptyCellsCannotOutgrowTheReply)
{
    const uint16_t columnCount = 65535;
    const uint32_t rowCount = 128;
    BitStream stream;
    stream.Write(columnCount);
    for (uint16_t i = 0; i < columnCount; ++i)
    {
        stream.WriteCompressedString(std::string(), 64);
        stream.Write(uint8_t(NUMERIC));
    }
    stream.Write(rowCount);
    for (uint32_t r = 0; r < rowCount; ++r)
    {
        stream.Write(r);
        for (uint16_t i = 0; i < columnCount; ++i)
            Cell().Write(stream, NUMERIC);
    }
    Table read;
    EXPECT_FALSE(read.Deserialize(stream));
    EXPECT_TRUE(read.rows.empty());
}
