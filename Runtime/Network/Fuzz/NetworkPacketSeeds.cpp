// The seeds of the network packet target: a server initialisation, a client's request, a relayed
// client request, a state update, a host list and a redirect, each behind the byte that picks
// its receiver.
#include <fstream>
#include <string>
#include "Platform/NetKit/LightweightDatabase.h"
#include "Platform/NetKit/MasterServer.h"
#include "Runtime/Network/NetworkManager.h"

namespace
{
// The fuzz target tests bit 1 first, so 2 goes to the master-server client; otherwise bit 0
// chooses the server (1) or the idle peer (0).
enum Receiver : uint8_t
{
    kIdlePeer = 0,
    kServer = 1,
    kMasterServerClient = 2,
};

// The target takes data[0] as the receiver and hands on the rest from data + 1, so the file is
// that byte followed directly by the packet. Binary mode keeps bytes equal to a newline from being
// translated on some platforms.
void WriteSeed(const std::string& folder, const char* name, uint8_t receiver, const RakNet::BitStream& packet)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.put(char(receiver));
    out.write(reinterpret_cast<const char*>(packet.GetData()), packet.GetNumberOfBytesUsed());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string folder = argv[1];
    using namespace RakNet;

    BitStream initialization;
    initialization.Write(uint8_t(kNetworkServerInitialization));
    // Listing int32_t values fixes the width of each write at four bytes.
    for (int32_t value : {1, 0, 1, 50, 2, 1, 2})
        initialization.Write(value);
    WriteSeed(folder, "server-initialization", kIdlePeer, initialization);

    BitStream request;
    request.Write(uint8_t(kNetworkClientInitialization));
    request.Write(int32_t(1));
    WriteSeed(folder, "client-request", kServer, request);

    BitStream relayed;
    relayed.Write(uint8_t(kNetworkProxyRelayed));
    // The relayed sender's address comes between the outer message number and the inner message,
    // which carries one integer more than the direct request above.
    SystemAddress::FromString("10.0.0.2", 5000).Write(relayed);
    relayed.Write(uint8_t(kNetworkClientInitialization));
    relayed.Write(int32_t(1));
    relayed.Write(int32_t(1));
    WriteSeed(folder, "relayed-request", kServer, relayed);

    BitStream state;
    // A timestamped packet starts with ID_TIMESTAMP and a 64-bit time; the real message number
    // follows them.
    state.Write(uint8_t(ID_TIMESTAMP));
    state.Write(uint64_t(1000));
    state.Write(uint8_t(kNetworkStateUpdate));
    NetworkViewID::Allocated(1).Write(state);
    state.WriteBit(true);
    state.Write(1.0f);
    WriteSeed(folder, "state-update", kServer, state);

    DataStructures::Table hosts;
    for (const char* column : MasterServer::kHostColumns)
        hosts.columns.push_back({column, std::string(column) == "IP address" ? DataStructures::BINARY
                                         : std::string(column) == "Game name" || std::string(column) == "Comment" ||
                                                   std::string(column) == "Extra" || std::string(column) == "Sender address"
                                             ? DataStructures::STRING
                                             : DataStructures::NUMERIC});
    DataStructures::Row row;
    row.rowId = 1;
    // Cells 5, 9, 10 and 12 are the game name, addresses, port and comment, the four that
    // ReadHostList needs before it accepts a row.
    row.cells.resize(hosts.columns.size());
    row.cells[5] = DataStructures::Cell::Text("Game");
    // The explicit length keeps the zero padding: 8 characters and 8 zeros fill one 16-byte
    // address slot.
    row.cells[9] = DataStructures::Cell::Text(std::string("10.0.0.3\0\0\0\0\0\0\0\0", 16));
    row.cells[10] = DataStructures::Cell::Number(25000);
    row.cells[12] = DataStructures::Cell::Text("comment");
    hosts.rows.push_back(row);
    BitStream reply;
    reply.Write(uint8_t(ID_DATABASE_QUERY_REPLY));
    hosts.Serialize(reply);
    WriteSeed(folder, "host-list", kMasterServerClient, reply);

    BitStream redirect;
    redirect.Write(uint8_t(ID_MASTER_SERVER_REDIRECT));
    // Redirect reads the new master server first and the facilitator second.
    SystemAddress::FromString("127.0.0.1", 4001).Write(redirect);
    SystemAddress::FromString("127.0.0.1", 4002).Write(redirect);
    WriteSeed(folder, "redirect", kMasterServerClient, redirect);
    return 0;
}
