/*
 * Connects managers by routes other than a plain address: through a proxy, through a NAT
 * facilitator and by pong on the local network, and also runs the connection tester. The helper
 * servers live inside the test and are driven by pumps, which the stepping calls along with the
 * managers. Results come back asynchronously, so a test starts an operation, steps until a
 * notification or state appears and then checks the log. Timeouts are reached by moving stepped
 * time rather than by waiting.
 */
#include <gtest/gtest.h>
#include "Platform/NetKit/ConnectionTesting.h"
#include "Platform/NetKit/NatPunchthrough.h"
#include "Platform/NetKit/ProxyServer.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/Tests/NetworkLoopback.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/SteppedTimeManager.h"

using namespace RakNet;

namespace
{
// Notification arguments are logged as unsigned hex, so negative codes show in two's complement:
// 0xfffffffe is -2 and 0xffffffff is -1.
constexpr const char* kRelayReady = "Scripts.OnServerInitialized(0xfffffffe)";
constexpr const char* kRelayFailed = "Scripts.OnServerInitialized(0xffffffff)";
} // namespace

TEST_F(NetworkLoopback, AClientReachesAServerThroughTheProxy)
{
    ProxyServer proxy;
    // The pump refers to the local proxy, so it may run only while the test body lasts. Without it
    // the proxy would answer nobody and the waits below would run out.
    m_Pumps.push_back([&] { proxy.Update(); });
    NetworkManager& server = MakeManager();
    NetworkManager& client = MakeManager();
    for (NetworkManager* manager : {&server, &client})
    {
        // Both sides are pointed at the proxy before the server starts and the client connects, as
        // the server asks for its relay port when it starts.
        manager->SetUseProxy(true);
        manager->SetProxyAddress(proxy.GetAddress());
    }
    ASSERT_TRUE(server.InitializeServer(4, 0));
    ASSERT_TRUE(StepUntil([] { return Logged(kRelayReady); }));
    EXPECT_EQ(server.GetRelayPort(), proxy.GetAddress().port);
    BitStream parameters;
    parameters.Write(int32_t(77));
    // The RPC is buffered before anyone has joined, so its arrival shows that buffered calls, too,
    // reach a client through the relay.
    server.AddRPC("Welcome", 0, NetworkViewID(), 0, parameters);
    int32_t welcomed = 0;
    SystemAddress welcomeSender;
    // The handler is registered before connecting, so it is in place whenever the buffered call
    // arrives.
    client.GetPeer().RegisterAsRemoteProcedureCall("Welcome", [&](RPCParameters& p) {
        // The size comes in bits and is rounded up to whole bytes: 32 bits give (32 + 7) / 8 = 4.
        BitStream in(p.input, (p.numberOfBitsOfData + 7) / 8);
        in.Read(welcomed);
        welcomeSender = p.sender;
    });

    ASSERT_EQ(client.Connect("127.0.0.1", server.GetOwnPort(), ""), 0);
    ASSERT_TRUE(StepUntil([&] { return client.IsClient() && welcomed == 77; }));
    EXPECT_EQ(client.GetPlayerID(), 1);
    // Connect was given the server's own port, yet the address the client ends up with is the
    // proxy's.
    EXPECT_EQ(client.GetServerAddress(), proxy.GetAddress()) << "an initialised client talks to the proxy";
    EXPECT_EQ(welcomeSender, proxy.GetAddress());
    ASSERT_EQ(server.GetPlayerCount(), 1);
    const NetworkPlayerRecord player = server.GetPlayerList()[0];
    EXPECT_TRUE(player.relayed);
    EXPECT_EQ(player.address, client.GetOwnAddress()) << "the client's own address, as the proxy saw it";

    // The client's departure reaches the server through the proxy.
    client.Disconnect(100, true);
    ASSERT_TRUE(StepUntil([&] { return server.GetPlayerCount() == 0; }));
    EXPECT_TRUE(Logged("Scripts.OnPlayerDisconnected(0x1)"));
}

TEST_F(NetworkLoopback, AProxyWithoutARelayPortFailsTheRelayService)
{
    ProxyServer proxy;
    proxy.SetRelayPort(0);
    m_Pumps.push_back([&] { proxy.Update(); });
    NetworkManager& server = MakeManager();
    server.SetUseProxy(true);
    server.SetProxyAddress(proxy.GetAddress());
    // Starting the server succeeds even so; the missing relay port is reported later, by
    // notification.
    ASSERT_TRUE(server.InitializeServer(4, 0));
    ASSERT_TRUE(StepUntil([] { return Logged(kRelayFailed); }));
    EXPECT_EQ(server.GetRelayPort(), 0) << "unchanged";
}

TEST_F(NetworkLoopback, RelayedMessagesCountOnlyFromTheProxyInUse)
{
    NetworkManager& server = MakeManager();
    ASSERT_TRUE(server.InitializeServer(4, 0));
    LogCapture log;
    const SystemAddress stranger = SystemAddress::FromString("10.0.0.9", 999);
    // A relayed join built by hand: the relay marker, the address of the supposed client, then the
    // initialization message that would add a player if it were unwrapped.
    BitStream relayed;
    relayed.Write(uint8_t(kNetworkProxyRelayed));
    SystemAddress::FromString("10.0.0.8", 1).Write(relayed);
    relayed.Write(uint8_t(kNetworkClientInitialization));
    relayed.Write(int32_t(1));
    relayed.Write(int32_t(1));
    // The bytes are copied out because the same message is dispatched twice: first with no proxy
    // in use, then with a proxy whose address is not the sender's.
    const std::vector<uint8_t> bytes(relayed.GetData(), relayed.GetData() + relayed.GetNumberOfBytesUsed());
    Dispatch(server, bytes, stranger);
    server.SetUseProxy(true);
    server.SetProxyAddress(SystemAddress::FromString("10.0.0.7", 10746));
    Dispatch(server, bytes, stranger);
    EXPECT_EQ(server.GetPlayerCount(), 0) << "nobody joins through a relay that is not the proxy";
    EXPECT_EQ(log.Count("Unhandled message 135 from 10.0.0.9:999"), 2);
}

TEST_F(NetworkLoopback, NatPunchthroughThroughTheFacilitatorAndItsFailures)
{
    NatPunchthroughServer facilitator;
    m_Pumps.push_back([&] { facilitator.Update(); });
    NetworkManager& server = MakeManager();
    NetworkManager& client = MakeManager();
    for (NetworkManager* manager : {&server, &client})
        manager->SetFacilitatorAddress(facilitator.GetAddress());
    server.SetUseNat(true);
    ASSERT_TRUE(server.InitializeServer(4, 0));
    server.SetDebugLevel(1);
    LogCapture log;
    // The facilitator can introduce the server only once the server is connected to it, so no
    // client attempt starts before this line is logged.
    ASSERT_TRUE(StepUntil([&] { return log.CountContaining("Connected to facilitator at") == 1; }));
    const RakNetGUID serverGuid = server.GetPeer().GetGuid();

    struct Case
    {
        NatPunchthroughServer::Outcome outcome;
        RakNetGUID target;
        const char* notification;
        const char* text;
    };
    // The first case fails although the facilitator is set to connect, because no peer has GUID
    // 12345. The other two name the real server and fail by the scripted outcome.
    for (const Case& c : {Case{NatPunchthroughServer::Outcome::kConnect, RakNetGUID{12345}, "Scripts.OnFailedToConnect(0x45)",
                               "NAT target 12345 not connected to NAT facilitator"},
                          Case{NatPunchthroughServer::Outcome::kLoseTarget, serverGuid, "Scripts.OnFailedToConnect(0x47)",
                               "Connection to target"},
                          Case{NatPunchthroughServer::Outcome::kFail, serverGuid, "Scripts.OnFailedToConnect(0x49)",
                               "Initiating NAT punchthrough attempt to target"}})
    {
        SCOPED_TRACE(c.text);
        facilitator.SetOutcome(c.outcome);
        // Both logs are emptied each round, so a count of 1 belongs to this case. After the loop
        // they hold the last round, kFail, which the checks below rely on.
        ClearMessageListenerLog();
        log.Clear();
        // The call returns 0 for attempts that will fail, since the failure is known only when the
        // facilitator answers.
        ASSERT_EQ(client.ConnectThroughFacilitator(c.target, ""), 0);
        ASSERT_TRUE(StepUntil([&] { return Logged(c.notification); }));
        EXPECT_EQ(log.CountContaining(c.text), 1);
        EXPECT_FALSE(client.IsClient());
    }
    // The failure the other side started writes its error on the server and tells nobody.
    EXPECT_EQ(log.CountContaining("Receiving NAT punchthrough attempt from target"), 1);
    // Counts entries that start with the name, whatever the code. The client accounts for one; a
    // second would mean the server had notified its scripts as well.
    int failures = 0;
    for (const std::string& entry : MessageListenerLog())
        failures += entry.rfind("Scripts.OnFailedToConnect", 0) == 0;
    EXPECT_EQ(failures, 1);

    facilitator.SetOutcome(NatPunchthroughServer::Outcome::kConnect);
    ASSERT_EQ(client.ConnectThroughFacilitator(serverGuid, ""), 0);
    ASSERT_TRUE(StepUntil([&] { return client.IsClient(); }));
    // The port shows that the client ends up talking to the server itself and not to the
    // facilitator.
    EXPECT_EQ(client.GetServerAddress().port, server.GetOwnPort());
    EXPECT_EQ(log.CountContaining("Successfully accepted NAT punchthrough connection from"), 1);
}

TEST_F(NetworkLoopback, OnlyTheFirstPongStartsAnInternalConnection)
{
    NetworkManager& server = MakeManager();
    NetworkManager& client = MakeManager();
    ASSERT_TRUE(server.InitializeServer(4, 0));
    // Connecting starts the client's peer, which the later pong needs. That attempt is then closed
    // so it cannot interfere with the internal one.
    ASSERT_EQ(client.Connect("127.0.0.1", 1, ""), 0); // a started peer, going nowhere
    client.GetPeer().CloseConnection(SystemAddress::FromString("127.0.0.1", 1), false);
    client.StartInternalConnect("");
    LogCapture log;
    // The pongs are handed in directly, as if the server had answered twice. Both are logged, but
    // the first ends the pending state, so the second finds nothing to start.
    for (int i = 0; i < 2; ++i)
        Dispatch(client, {ID_PONG}, SystemAddress::FromString("127.0.0.1", server.GetOwnPort()));
    EXPECT_EQ(log.CountContaining("Received pong from 127.0.0.1:"), 2);
    EXPECT_FALSE(client.GetInternalConnectPending());
    ASSERT_TRUE(StepUntil([&] { return client.IsClient(); }));
    ASSERT_TRUE(StepUntil([&] { return server.GetPlayerCount() == 1; }));
}

TEST_F(NetworkLoopback, AnInternalConnectionWithoutAPongFailsAfterFiveSeconds)
{
    SteppedTimeManager time;
    NetworkManager& client = MakeManager();
    // The wait begins here on stepped time, so the time manager has to exist already: 4.0 s is
    // still within the five seconds, 4.0 + 1.5 = 5.5 s is past them.
    client.StartInternalConnect("");
    LogCapture log;
    time.Frame(4.0);
    Step(client);
    EXPECT_TRUE(client.GetInternalConnectPending());
    time.Frame(1.5);
    Step(client);
    EXPECT_FALSE(client.GetInternalConnectPending());
    EXPECT_TRUE(log.Contains("Unable to connect internally to NAT target(s), no response."));
    // 0xfffffffb is -5 as a signed 32-bit value.
    EXPECT_TRUE(Logged("Scripts.OnFailedToConnect(0xfffffffb)"));
}

TEST_F(NetworkLoopback, TheConnectionTesterReportsWhatTheTesterFound)
{
    struct Case
    {
        const char* name;
        int32_t testType;
        uint8_t natType;
        bool connectsBack;
        int32_t status;
    };
    // Type 1 rows vary the NAT type, with 9 as a value outside the known ones; type 2 rows vary
    // whether the tester can connect back.
    for (const Case& c : {Case{"none", 1, NAT_TYPE_NONE, true, kConnectionTestPublicIPIsConnectable},
                          Case{"full cone", 1, NAT_TYPE_FULL_CONE, true, kConnectionTestFullCone},
                          Case{"address restricted", 1, NAT_TYPE_ADDRESS_RESTRICTED, true, kConnectionTestAddressRestricted},
                          Case{"port restricted", 1, NAT_TYPE_PORT_RESTRICTED, true, kConnectionTestPortRestricted},
                          Case{"symmetric", 1, NAT_TYPE_SYMMETRIC, true, kConnectionTestSymmetric},
                          Case{"invalid", 1, 9, true, kConnectionTestError},
                          Case{"connects back", 2, 0, true, kConnectionTestPublicIPIsConnectable},
                          Case{"port blocked", 2, 0, false, kConnectionTestPublicIPPortBlocked}})
    {
        SCOPED_TRACE(c.name);
        ConnectionTesterServer tester;
        tester.SetNatType(c.natType);
        tester.SetConnectsBack(c.connectsBack);
        // Assigned, not appended: the previous round's pump refers to a tester that no longer
        // exists and must not be called again.
        m_Pumps = {[&] { tester.Update(); }};
        NetworkManager& manager = MakeManager();
        ASSERT_TRUE(manager.InitializeServer(4, 0));
        manager.SetTesterAddress(tester.GetAddress());
        LogCapture log;
        EXPECT_EQ(manager.TestConnection(c.testType), kConnectionTestError) << "no answer yet";
        // The status alone is not enough: it starts as the error value, which the "invalid" case
        // also expects, so that case would pass before any answer. Test type 0 marks the test as
        // finished.
        ASSERT_TRUE(StepUntil([&] { return manager.GetTesterStatus() == c.status && manager.GetConnectionTester()->GetTestType() == 0; }));
        if (c.natType == 9)
        {
            EXPECT_TRUE(log.Contains("Connection Tester returned invalid NAT type."));
        }
        manager.Disconnect(0, true);
    }
    // The last tester died with its loop pass, so its pump is dropped too.
    m_Pumps.clear();
}

TEST_F(NetworkLoopback, ATesterThatNeverAnswersEndsTheTestAfterSixtySeconds)
{
    SteppedTimeManager time;
    ConnectionTesterServer tester;
    tester.SetSilent(true);
    m_Pumps.push_back([&] { tester.Update(); });
    NetworkManager& manager = MakeManager();
    ASSERT_TRUE(manager.InitializeServer(4, 0));
    manager.SetTesterAddress(tester.GetAddress());
    manager.TestConnection(1);
    // The false condition steps until the limit runs out. The stepped clock stands still
    // meanwhile, so the test must still be running afterwards.
    StepUntil([] { return false; }, 100);
    EXPECT_EQ(manager.GetConnectionTester()->GetTestType(), 1) << "still waiting";
    LogCapture log;
    time.Frame(61.0);
    Step(manager);
    EXPECT_EQ(manager.GetTesterStatus(), kConnectionTestError);
    EXPECT_TRUE(log.Contains("Timeout during connection test"));
}
