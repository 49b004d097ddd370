/*
 * Runs real peers against each other over loopback sockets and checks what each side reports:
 * connections, refusals, departures, sends, remote calls and plugins. A test usually joins its
 * peers with Connect, which waits for both sides to see the connection, then acts on one peer and
 * pumps with PumpUntil until the other shows the result. Events pile up in each peer's received
 * list and Got searches the whole of it, so a test that waits for a number already seen has to
 * clear the list first. Checks that something did not arrive pump for a short while longer before
 * they look.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>
#include "Platform/NetKit/Tests/LoopbackPeer.h"

using namespace RakNet;
using namespace NetKitTesting;

TEST(NetKitPeer, ConnectsWithThePasswordAndReportsBothSides)
{
    LoopbackPeer server, client;
    server.peer->SetIncomingPassword("secret", 6);
    Connect(client, server, "secret");
    EXPECT_TRUE(client.peer->IsConnected(server.Address()));
    EXPECT_EQ(server.peer->NumberOfConnections(), 1);
    EXPECT_EQ(client.peer->GetGuidFromSystemAddress(server.Address()), server.peer->GetGuid());
    EXPECT_EQ(server.received[0].from, client.Address());
    EXPECT_EQ(server.peer->GetGuidFromSystemAddress(client.Address()), client.peer->GetGuid());
}

TEST(NetKitPeer, RefusesABadPasswordOrAFullPeer)
{
    // One way to be refused. With firstClientConnected another client takes a place before the
    // second one asks, so maxIncoming 1 means full, while 0 refuses even the right password.
    struct Case
    {
        const char* name;
        const char* password;
        uint16_t maxIncoming;
        bool firstClientConnected;
        uint8_t refusal;
    };
    for (const Case& c : {Case{"bad password", "wrong", 4, false, ID_INVALID_PASSWORD},
                          Case{"no password", nullptr, 4, false, ID_INVALID_PASSWORD},
                          Case{"full", "pw", 1, true, ID_NO_FREE_INCOMING_CONNECTIONS},
                          Case{"accepts none", "pw", 0, false, ID_NO_FREE_INCOMING_CONNECTIONS}})
    {
        SCOPED_TRACE(c.name);
        LoopbackPeer server(8, c.maxIncoming), first, second;
        server.peer->SetIncomingPassword("pw", 2);
        if (c.firstClientConnected)
            Connect(first, server, "pw");
        ASSERT_TRUE(second.peer->Connect("127.0.0.1", server.Port(), c.password, c.password ? int(strlen(c.password)) : 0));
        ASSERT_TRUE(PumpUntil({&first, &second, &server}, [&] { return second.Got(c.refusal); }));
        // The refusal is the only event: no acceptance, no later disconnection.
        PumpUntil({&first, &second, &server}, [] { return false; }, 150);
        // Exactly one packet after the extra pumping: neither a repeated refusal nor a late event
        // has followed it.
        ASSERT_EQ(second.received.size(), 1u);
        EXPECT_FALSE(second.peer->IsConnected(server.Address()));
        EXPECT_EQ(server.peer->NumberOfConnections(), c.firstClientConnected ? 1 : 0);
    }
}

TEST(NetKitPeer, ReportsCleanAndSilentDepartures)
{
    LoopbackPeer server, clean, silent;
    Connect(clean, server);
    Connect(silent, server);
    // Short enough for the silent departure to show well within the 5 s wait below, and set only
    // once both clients are connected.
    server.peer->SetTimeoutTime(300);
    server.received.clear();
    // Counted before the close, so any event the closing side queued for itself would show as
    // growth.
    const size_t cleanEvents = clean.received.size();

    clean.peer->CloseConnection(server.Address(), true);
    ASSERT_TRUE(PumpUntil({&clean, &server}, [&] { return server.Got(ID_DISCONNECTION_NOTIFICATION); }));
    EXPECT_EQ(server.received.back().from, clean.Address());
    EXPECT_EQ(clean.received.size(), cleanEvents) << "the closing side reports nothing of its own";

    // Silent: the client forgets the connection without a word; the server times out.
    silent.peer->CloseConnection(server.Address(), false);
    ASSERT_TRUE(PumpUntil({&server}, [&] { return server.Got(ID_CONNECTION_LOST); }, 5000));
    EXPECT_EQ(server.received.back().from, silent.Address());
    EXPECT_EQ(server.peer->NumberOfConnections(), 0);
}

TEST(NetKitPeer, ShutdownSaysGoodbyeAndAnUnansweredRequestFails)
{
    LoopbackPeer server, client;
    Connect(client, server);
    // Only the client is pumped after this, so the goodbye has to leave during Shutdown itself.
    server.peer->Shutdown(100);
    EXPECT_FALSE(server.peer->IsActive());
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.Got(ID_DISCONNECTION_NOTIFICATION); }));

    LoopbackPeer lonely;
    // A true return means only that the request was started; that nobody answered comes later, as
    // a packet.
    ASSERT_TRUE(lonely.peer->Connect("127.0.0.1", client.Port() == 1 ? 2 : uint16_t(client.Port() + 1), nullptr, 0, 2, 50));
    ASSERT_TRUE(PumpUntil({&lonely}, [&] { return lonely.Got(ID_CONNECTION_ATTEMPT_FAILED); }));
}

TEST(NetKitPeer, ASecondConnectToAConnectedSystemReportsAlreadyConnected)
{
    LoopbackPeer server, client;
    Connect(client, server);
    EXPECT_TRUE(client.peer->Connect("127.0.0.1", server.Port(), nullptr, 0));
    // One drain without waiting is enough: the client knows the connection already and queues the
    // answer itself.
    client.Drain();
    EXPECT_TRUE(client.Got(ID_ALREADY_CONNECTED));
    // A name that cannot be resolved fails in the call itself, with false instead of a later
    // packet.
    EXPECT_FALSE(LoopbackPeer().peer->Connect("no such host.invalid", 1, nullptr, 0));
}

TEST(NetKitPeer, SendsToOneOrBroadcastsToTheOthers)
{
    LoopbackPeer server, a, b;
    Connect(a, server);
    Connect(b, server);
    a.received.clear();
    b.received.clear();
    BitStream message;
    message.Write(uint8_t(200));
    message.Write(int32_t(42));
    // With the last argument true the address names the one system to leave out; with false, as
    // further down, it names the only receiver.
    ASSERT_TRUE(server.peer->Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, a.Address(), true));
    ASSERT_TRUE(PumpUntil({&a, &b, &server}, [&] { return b.Got(200); }));
    PumpUntil({&a, &b, &server}, [] { return false; }, 50);
    EXPECT_FALSE(a.Got(200)) << "broadcast skips the named system";
    // One byte for the number and four for the int32; the 42 right behind the number shows that
    // the low byte goes first.
    ASSERT_EQ(b.received.back().bytes.size(), 5u);
    EXPECT_EQ(b.received.back().bytes[1], 42);

    EXPECT_TRUE(server.peer->Send(&message, HIGH_PRIORITY, UNRELIABLE_SEQUENCED, 0, a.Address(), false));
    ASSERT_TRUE(PumpUntil({&a, &server}, [&] { return a.Got(200); }));
    // No system is connected at that address, so Send returns false; a message without any bits is
    // refused the same way below.
    EXPECT_FALSE(server.peer->Send(&message, HIGH_PRIORITY, RELIABLE, 0, SystemAddress::FromString("127.0.0.1", 1), false));
    BitStream empty;
    EXPECT_FALSE(server.peer->Send(&empty, HIGH_PRIORITY, RELIABLE, 0, a.Address(), false));
}

TEST(NetKitPeer, RPCsRunByNameWithTheirBitsSenderAndTimestamp)
{
    LoopbackPeer server, client;
    Connect(client, server);
    std::vector<std::string> calls;
    uint32_t bits = 0;
    Time stamp = 0;
    SystemAddress sender;
    int32_t value = 0;
    // The handler runs inside the server's Receive, that is, while PumpUntil drains the server.
    server.peer->RegisterAsRemoteProcedureCall("Hello", [&](RPCParameters& p) {
        calls.push_back(p.functionName);
        bits = p.numberOfBitsOfData;
        stamp = p.remoteTimestamp;
        sender = p.sender;
        // The size comes in bits and is rounded up to whole bytes: 33 bits give (33 + 7) / 8 = 5.
        BitStream in(p.input, (p.numberOfBitsOfData + 7) / 8);
        in.IgnoreBits(1);
        in.Read(value);
    });
    // A single bit ahead of the int32 makes 33 bits and puts the integer off the byte boundary, so
    // the test fails if sizes are rounded to bytes on the way.
    BitStream parameters;
    parameters.WriteBit(true);
    parameters.Write(int32_t(-9));
    const Time when = 123456789;
    ASSERT_TRUE(client.peer->RPC("Hello", &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.Address(), false, &when));
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return !calls.empty(); }));
    EXPECT_EQ(bits, 33u);
    EXPECT_EQ(value, -9);
    EXPECT_EQ(stamp, when);
    EXPECT_EQ(sender, client.Address());

    // Received without executing, the packet is the caller's to run (or to refuse).
    ASSERT_TRUE(client.peer->RPC("Nobody", nullptr, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.Address(), false, nullptr));
    // The server is drained by hand and left out of the pump list, because PumpUntil's own drain
    // would run the call instead of handing over the packet.
    ASSERT_TRUE(PumpUntil({&client}, [&] { server.Drain(false); return server.Got(ID_RPC); }));
    const Received& call = server.received.back();
    EXPECT_STREQ(server.peer->HandleRPCPacket(call.bytes.data(), uint32_t(call.bytes.size()), call.from),
                 "RPC 'Nobody' is not registered");
    const uint8_t garbage[] = {ID_RPC, 0xFF};
    EXPECT_STREQ(server.peer->HandleRPCPacket(garbage, 2, call.from), "Malformed RPC packet");
    // Still only the first call: neither the unknown name nor the malformed packet reached the
    // handler.
    EXPECT_EQ(calls.size(), 1u);
}

TEST(NetKitPeer, PluginsSeePacketsFirstAndMayConsumeThem)
{
    struct Swallow : PluginInterface
    {
        // A net count: detaching takes one off, so attaching the same plugin twice must leave 1
        // and a single detach 0.
        int attached = 0, updates = 0, seen = 0;
        void OnAttach(RakPeer&) override { ++attached; }
        void OnDetach(RakPeer&) override { --attached; }
        void Update(RakPeer&) override { ++updates; }
        // Returning true consumes the packet, so 201 never reaches the server's received list
        // while 202 passes.
        bool OnReceive(RakPeer&, Packet& packet) override { ++seen; return packet.data[0] == 201; }
    } plugin;
    LoopbackPeer server, client;
    server.peer->AttachPlugin(&plugin);
    server.peer->AttachPlugin(&plugin);
    EXPECT_EQ(plugin.attached, 1);
    Connect(client, server);
    // Both go reliably on the same ordered channel, so once 202 is there 201 has been through the
    // plugin, and its absence needs no extra wait.
    for (uint8_t number : {201, 202})
        ASSERT_TRUE(client.peer->Send(&number, 1, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.Address(), false));
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return server.Got(202); }));
    EXPECT_FALSE(server.Got(201));
    // At least the new connection, 201 and 202.
    EXPECT_GE(plugin.seen, 3);
    EXPECT_GT(plugin.updates, 0);
    server.peer->DetachPlugin(&plugin);
    EXPECT_EQ(plugin.attached, 0);
}
