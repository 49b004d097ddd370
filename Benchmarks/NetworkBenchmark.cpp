// Networking. Packer: the state of 1,000 transform views (position, rotation, scale: ten floats
// each) packed through the value packer with delta against the previous state, every value
// changed, against memcpy of the same 40,000 bytes. Round trips: 10,000 reliable round trips of an
// 8-byte message between two peers on 127.0.0.1, our kit's peers against two plain ENet hosts doing
// the same sends and receives (both pump without waiting).
#include "Benchmarks/Common/RatioReporter.h"
#include <enet/enet.h>
#include <cstring>
#include <vector>
#include "Platform/NetKit/RakPeer.h"
#include "Runtime/Network/BitstreamPacker.h"

namespace
{
// Times each of two jobs beside a plain rival: packing view states against copying them, and
// echoing a small message through one library against another. Both packing benchmarks take their
// input from MakeStates, so they work on the same values. Both round-trip benchmarks build two
// connected hosts before the timed loop and drive both from one thread, so each wait pumps the
// side that is due to receive.
constexpr int kViews = 1000;
constexpr int kRoundTrips = 10000;

struct TransformState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
};

std::vector<TransformState> MakeStates(float offset)
{
    std::vector<TransformState> states(kViews);
    // The offset shifts at least one component of position, rotation and scale, so all three
    // differ between two sets. View 3 has position (3, 1, 2) at offset 0 and (3.5, 1.5, 2) at 0.5.
    for (int i = 0; i < kViews; ++i)
        states[size_t(i)] = {{float(i) + offset, 1.0f + offset, 2.0f}, {0.0f, offset, 0.0f, 1.0f}, {1.0f + offset, 1.0f, 1.0f}};
    return states;
}

void PackStates(benchmark::State& state)
{
    std::vector<TransformState> previous = MakeStates(0.0f), current = MakeStates(0.5f);
    // The timed loop only reads previousStates and writes to newStates, so every iteration packs
    // the same change.
    std::vector<PackedState> previousStates(kViews), newStates(kViews);
    for (int i = 0; i < kViews; ++i)
    {
        // The bits written here are thrown away; this pass is run for the PackedState it fills,
        // with no earlier state to compare against.
        RakNet::BitStream scratch;
        BitstreamPacker packer(scratch, &previousStates[size_t(i)], nullptr, 0, false);
        packer.Serialize(previous[size_t(i)].position, 0.00001f);
        packer.Serialize(previous[size_t(i)].rotation, 0.0001f);
        packer.Serialize(previous[size_t(i)].scale, 0.00001f);
    }
    RakNet::BitStream stream;
    for (auto _ : state)
    {
        // Starts the stream over, or it would grow with every iteration.
        stream.Reset();
        for (int i = 0; i < kViews; ++i)
        {
            const PackedState& prev = previousStates[size_t(i)];
            BitstreamPacker packer(stream, &newStates[size_t(i)], prev.data(), int(prev.size()), false);
            TransformState& values = current[size_t(i)];
            // Same order and thresholds as in the baseline pass, so each value is compared with
            // its own earlier one.
            packer.Serialize(values.position, 0.00001f);
            packer.Serialize(values.rotation, 0.0001f);
            packer.Serialize(values.scale, 0.00001f);
        }
        benchmark::DoNotOptimize(stream.GetData());
    }
}

void CopyStates(benchmark::State& state)
{
    std::vector<TransformState> current = MakeStates(0.5f);
    std::vector<uint8_t> out(sizeof(TransformState) * kViews);
    for (auto _ : state)
    {
        std::memcpy(out.data(), current.data(), out.size());
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler assume the copied bytes are read, so it can't drop the memcpy.
        benchmark::ClobberMemory();
    }
}

// Pumps the peer until a packet other than a connection event arrives.
RakNet::Packet* WaitForMessage(RakNet::RakPeer& peer)
{
    for (;;)
    {
        if (RakNet::Packet* packet = peer.Receive())
        {
            // The first byte tells messages from connection events, so a sender must start its
            // message at or above this value. The caller owns the returned packet and must
            // deallocate it.
            if (packet->data[0] >= RakNet::ID_USER_PACKET_ENUM)
                return packet;
            peer.DeallocatePacket(packet);
        }
    }
}

void RoundTripsKit(benchmark::State& state)
{
    RakNet::RakPeer server, client;
    server.StartupOnLoopback(0, 2, 1);
    client.StartupOnLoopback(0, 1, 0);
    client.Connect("127.0.0.1", server.GetInternalID().port, nullptr, 0);
    bool accepted = false;
    // Connecting needs answers from both sides, so both peers are pumped in turn until the client
    // sees the acceptance.
    while (!accepted)
    {
        while (RakNet::Packet* packet = server.Receive())
            server.DeallocatePacket(packet);
        while (RakNet::Packet* packet = client.Receive())
        {
            // The or keeps an acceptance already seen when later packets are drained in the same
            // pass.
            accepted = accepted || packet->data[0] == RakNet::ID_CONNECTION_REQUEST_ACCEPTED;
            client.DeallocatePacket(packet);
        }
    }
    const RakNet::SystemAddress serverAddress = server.GetInternalID();
    uint8_t message[8] = {200, 1, 2, 3, 4, 5, 6, 7};
    for (auto _ : state)
    {
        for (int i = 0; i < kRoundTrips; ++i)
        {
            client.Send(message, sizeof(message), RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, serverAddress, false);
            RakNet::Packet* request = WaitForMessage(server);
            // The reply is read from the request's own buffer, so the request is freed only
            // afterwards.
            server.Send(request->data, request->length, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0,
                        request->systemAddress, false);
            server.DeallocatePacket(request);
            client.DeallocatePacket(WaitForMessage(client));
        }
    }
}

ENetPacket* WaitForEnetMessage(ENetHost* host)
{
    ENetEvent event;
    for (;;)
    {
        // A result of zero means no event and a negative one a failure; both go round again, as do
        // events other than a receive. The caller must destroy the returned packet.
        if (enet_host_service(host, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
            return event.packet;
    }
}

void RoundTripsEnet(benchmark::State& state)
{
    enet_initialize();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    // Port 0 lets the system pick a free port, so both hosts can share this address; the server's
    // real port is then read from server->address.
    address.port = 0;
    ENetHost* server = enet_host_create(&address, 2, 2, 0, 0);
    ENetHost* client = enet_host_create(&address, 1, 2, 0, 0);
    ENetAddress target = server->address;
    ENetPeer* toServer = enet_host_connect(client, &target, 2, 0);
    ENetPeer* toClient = nullptr;
    ENetEvent event;
    while (toClient == nullptr || toServer->state != ENET_PEER_STATE_CONNECTED)
    {
        // The server's end of the connection is known only from this event, so it is saved before
        // the client's call reuses the variable.
        if (enet_host_service(server, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
            toClient = event.peer;
        enet_host_service(client, &event, 0);
    }
    uint8_t message[8] = {200, 1, 2, 3, 4, 5, 6, 7};
    for (auto _ : state)
    {
        for (int i = 0; i < kRoundTrips; ++i)
        {
            enet_peer_send(toServer, 1, enet_packet_create(message, sizeof(message), ENET_PACKET_FLAG_RELIABLE));
            // Sending only queues the packet. The wait below services just the server, so without
            // this flush the message would never leave the client and the loop would spin for
            // ever.
            enet_host_flush(client);
            ENetPacket* request = WaitForEnetMessage(server);
            // The new packet copies the request's bytes, so the request can be destroyed after
            // this. Packets that were sent belong to ENet and are not destroyed here.
            enet_peer_send(toClient, 1, enet_packet_create(request->data, request->dataLength, ENET_PACKET_FLAG_RELIABLE));
            enet_host_flush(server);
            enet_packet_destroy(request);
            enet_packet_destroy(WaitForEnetMessage(client));
        }
    }
    enet_host_destroy(client);
    enet_host_destroy(server);
}
} // namespace

BENCHMARK(PackStates)->Name("Packer1000Transforms/Orlen")->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyStates)->Name("Packer1000Transforms/Floor:memcpy of the same state")->Unit(benchmark::kMicrosecond);
// A fixed count of 3 iterations gives 30,000 timed round trips, the same for both libraries.
BENCHMARK(RoundTripsKit)->Name("ReliableRoundTrips10000/Orlen")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RoundTripsEnet)->Name("ReliableRoundTrips10000/Peer:plain ENet hosts, same sends and receives")->Unit(benchmark::kMillisecond)->Iterations(3);
ORLEN_BENCHMARK_MAIN()
