#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/Tests/NetworkLoopback.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

using namespace RakNet;

TEST_F(NetworkLoopback, AFreshManagerIsDisconnectedWithItsDefaults)
{
    NetworkManager& manager = MakeManager();
    EXPECT_EQ(manager.GetPeerType(), kNetworkDisconnected);
    EXPECT_EQ(manager.GetPlayerID(), -1);
    EXPECT_EQ(manager.GetLastPlayerID(), 0);
    EXPECT_EQ(manager.GetSendRate(), 15.0f);
    EXPECT_EQ(manager.GetDebugLevel(), 0);
    EXPECT_EQ(manager.GetLastSendTime(), -1.0);
    EXPECT_EQ(manager.GetMinimumAllocatableViewIDs(), 100);
    EXPECT_EQ(manager.GetSendingGroupMask(), 0);
    EXPECT_TRUE(manager.GetServerAddress().IsUnassigned());
    EXPECT_EQ(manager.GetOwnPort(), 0);
    EXPECT_EQ(manager.GetViewIDAllocator().GetBatchSize(), 50u);
    EXPECT_EQ(manager.GetViewIDAllocator().GetOwnPlayerID(), -1);
    manager.SetDebugLevel(2);
    manager.SetSendRate(3.0f);
    manager.Reset();
    EXPECT_EQ(manager.GetDebugLevel(), 0);
    EXPECT_EQ(manager.GetSendRate(), 15.0f);
}

TEST_F(NetworkLoopback, DisconnectResetsTheConnectionStateAndTellsTheScripts)
{
    NetworkManager& server = MakeManager();
    ASSERT_TRUE(server.InitializeServer(4, 0));
    EXPECT_TRUE(server.IsServer());
    EXPECT_NE(server.GetOwnPort(), 0);
    server.SetIncomingPassword("pw");
    EXPECT_TRUE(server.IsPasswordProtected());
    server.AddRPC("Buffered", 0, NetworkViewID(), 0, BitStream());
    ClearMessageListenerLog();

    server.Disconnect(0, true);
    EXPECT_EQ(server.GetPeerType(), kNetworkDisconnected);
    EXPECT_EQ(server.GetPlayerID(), -1);
    EXPECT_EQ(server.GetLastPlayerID(), 0);
    EXPECT_TRUE(server.GetRPCBuffer().empty());
    EXPECT_FALSE(server.IsPasswordProtected());
    EXPECT_EQ(server.GetOwnPort(), 0);
    EXPECT_EQ(MessageListenerLog(), std::vector<std::string>{"Scripts.OnDisconnectedFromServer(0x13)"});
    ClearMessageListenerLog();
    server.Disconnect(0, true);
    EXPECT_TRUE(MessageListenerLog().empty()) << "a disconnected peer tells nobody";
}

TEST_F(NetworkLoopback, ApplicationQuitActsOnlyOnTheQuitFlag)
{
    auto* input = static_cast<InputManager*>(CreateObjectOfClass(kClassInputManager, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInSlot(kInputManagerSlot, input);
    NetworkManager& server = MakeManager();
    ASSERT_TRUE(server.InitializeServer(2, 0));
    server.SetMinimumAllocatableViewIDs(500);
    server.NetworkOnApplicationQuit();
    EXPECT_TRUE(server.IsServer()) << "without a pending quit nothing changes";
    input->quitRequested = 1;
    server.NetworkOnApplicationQuit();
    EXPECT_FALSE(server.IsServer());
    EXPECT_EQ(server.GetMinimumAllocatableViewIDs(), 100);
    EXPECT_EQ(server.GetMaxConnections(), 0);
    SetManagerInSlot(kInputManagerSlot, nullptr);
    DestroyObject(input);
}

TEST_F(NetworkLoopback, TheHandshakeGivesTheClientItsIDAndBatches)
{
    NetworkManager& server = MakeManager();
    NetworkManager& client = MakeManager();
    ASSERT_TRUE(server.InitializeServer(4, 0));
    ClearMessageListenerLog();
    Join(server, client);

    EXPECT_EQ(client.GetPlayerID(), 1);
    EXPECT_EQ(client.GetSendingGroupMask(), ~0);
    ASSERT_EQ(client.GetPlayerCount(), 1);
    const NetworkPlayerRecord serverRecord = client.GetPlayerList()[0];
    EXPECT_EQ(serverRecord.playerID, 0);
    EXPECT_EQ(serverRecord.playerIndex, 0);
    EXPECT_EQ(serverRecord.address, server.GetOwnAddress());
    // 100 minimum IDs in batches of 50: two batches, after the server's own.
    EXPECT_EQ(client.GetViewIDAllocator().GetOwnBatches(), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(server.GetViewIDAllocator().GetBatchOwners(), (std::vector<int32_t>{0, 1, 1}));
    EXPECT_EQ(client.GetViewIDAllocator().GetServerPlayerID(), 0);

    ASSERT_TRUE(StepUntil([&] { return server.GetPlayerCount() == 1; }));
    const NetworkPlayerRecord clientRecord = server.GetPlayerList()[0];
    EXPECT_EQ(clientRecord.playerID, 1);
    EXPECT_EQ(clientRecord.playerIndex, 0);
    EXPECT_EQ(clientRecord.address, client.GetOwnAddress());
    EXPECT_EQ(clientRecord.guid, client.GetPeer().GetGuid().ToString());
    EXPECT_TRUE(Logged("Scripts.OnConnectedToServer"));
    EXPECT_TRUE(Logged("Scripts.OnPlayerConnected(0x1)"));
}

TEST_F(NetworkLoopback, BatchCountsFollowTheMinimumAndTheBatchSize)
{
    struct Case
    {
        int32_t minimum;
        uint32_t batchSize;
        size_t batches;
    };
    for (const Case& c : {Case{100, 50, 2}, Case{101, 50, 3}, Case{1, 50, 1}, Case{100, 0, 1}})
    {
        SCOPED_TRACE(c.minimum);
        NetworkManager& server = MakeManager();
        NetworkManager& client = MakeManager();
        ASSERT_TRUE(server.InitializeServer(4, 0));
        server.SetMinimumAllocatableViewIDs(c.minimum);
        server.GetViewIDAllocator().Clear(c.batchSize, c.minimum, 0, 0);
        Join(server, client);
        EXPECT_EQ(client.GetViewIDAllocator().GetOwnBatches().size(), c.batches);
        EXPECT_EQ(client.GetViewIDAllocator().GetBatchSize(), c.batchSize);
        client.Disconnect(0, true);
        server.Disconnect(0, true);
    }
}

TEST_F(NetworkLoopback, RefusalsReachTheScriptsWithTheirTexts)
{
    struct Case
    {
        const char* name;
        int connections;
        const char* password;
        const char* text;
        const char* notification;
    };
    for (const Case& c : {Case{"bad password", 4, "wrong",
                               "The remote system is using a password and has refused our connection because we did not set the correct password.",
                               "Scripts.OnFailedToConnect(0x17)"},
                          Case{"full", 0, "pw", "The system we attempted to connect to is not accepting new connections.",
                               "Scripts.OnFailedToConnect(0x12)"}})
    {
        SCOPED_TRACE(c.name);
        NetworkManager& server = MakeManager();
        NetworkManager& client = MakeManager();
        ASSERT_TRUE(server.InitializeServer(c.connections, 0));
        server.SetIncomingPassword("pw");
        ClearMessageListenerLog();
        LogCapture log;
        ASSERT_EQ(client.Connect("127.0.0.1", server.GetOwnPort(), c.password), 0);
        ASSERT_TRUE(StepUntil([&] { return Logged(c.notification); }));
        EXPECT_TRUE(log.Contains(c.text));
        EXPECT_FALSE(client.IsClient());
        EXPECT_EQ(server.GetPlayerCount(), 0);
        server.Disconnect(0, true);
    }
}

TEST_F(NetworkLoopback, DeparturesAndRejoinsKeepIDsAndReuseIndices)
{
    NetworkManager& server = MakeManager();
    NetworkManager& first = MakeManager();
    NetworkManager& second = MakeManager();
    ASSERT_TRUE(server.InitializeServer(4, 0));
    server.SetDebugLevel(1);
    Join(server, first);
    ASSERT_TRUE(StepUntil([&] { return server.GetPlayerCount() == 1; }));
    ClearMessageListenerLog();
    LogCapture log;

    first.Disconnect(200, true);
    ASSERT_TRUE(StepUntil([&] { return server.GetPlayerCount() == 0; }));
    EXPECT_TRUE(Logged("Scripts.OnPlayerDisconnected(0x1)"));
    EXPECT_EQ(log.CountContaining("A client has disconnected from this server. Player ID 1, IP 127.0.0.1:"), 1);

    // A later client gets a new ID and the lowest free index.
    Join(server, second);
    ASSERT_TRUE(StepUntil([&] { return server.GetPlayerCount() == 1; }));
    EXPECT_EQ(second.GetPlayerID(), 2);
    EXPECT_EQ(server.GetPlayerList()[0].playerIndex, 0);
    EXPECT_EQ(server.GetPlayerIndices(), std::vector<bool>{true});

    // The server going away reaches the client's scripts.
    ClearMessageListenerLog();
    server.Disconnect(200, true);
    ASSERT_TRUE(StepUntil([&] { return !second.IsClient(); }));
    EXPECT_TRUE(Logged("Scripts.OnDisconnectedFromServer(0x13)"));
    EXPECT_EQ(second.GetPlayerCount(), 0);
}

TEST_F(NetworkLoopback, BufferedRPCsReplayInOrderToAJoiner)
{
    NetworkManager& server = MakeManager();
    NetworkManager& client = MakeManager();
    ASSERT_TRUE(server.InitializeServer(4, 0));
    for (int i = 0; i < 3; ++i)
    {
        BitStream parameters;
        parameters.Write(int32_t(i));
        server.AddRPC("Replay", 0, NetworkViewID::Allocated(5), 0, parameters);
    }
    std::vector<int32_t> order;
    std::vector<Time> stamps;
    client.GetPeer().RegisterAsRemoteProcedureCall("Replay", [&](RPCParameters& p) {
        BitStream in(p.input, (p.numberOfBitsOfData + 7) / 8);
        int32_t value = -1;
        in.Read(value);
        order.push_back(value);
        stamps.push_back(p.remoteTimestamp);
    });
    // Replayed calls carry the kit's time of the replay.
    SetTimeSourceForTesting([]() -> Time { return 777000; });
    Join(server, client);
    const bool replayed = StepUntil([&] { return order.size() == 3; });
    SetTimeSourceForTesting(nullptr);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(stamps, (std::vector<Time>{777000, 777000, 777000}));
}

TEST_F(NetworkLoopback, RemoveRPCsMatchesPlayerViewAndGroup)
{
    NetworkManager& server = MakeManager();
    ASSERT_TRUE(server.InitializeServer(4, 0));
    const NetworkViewID a = NetworkViewID::Allocated(1), b = NetworkViewID::Allocated(2);
    auto fill = [&] {
        server.Disconnect(0, true);
        ASSERT_TRUE(server.InitializeServer(4, 0));
        server.AddRPC("r0", 1, a, 0, BitStream());
        server.AddRPC("r1", 1, b, 1, BitStream());
        server.AddRPC("r2", 2, a, 1, BitStream());
        server.AddRPC("r3", 2, b, 0, BitStream());
    };
    auto names = [&] {
        std::vector<std::string> left;
        for (const BufferedRPC& rpc : server.GetRPCBuffer())
            left.push_back(rpc.name);
        return left;
    };
    struct Case
    {
        int32_t player;
        NetworkViewID view;
        uint32_t groups;
        std::vector<std::string> left;
    };
    for (const Case& c : {Case{-1, NetworkViewID(), ~0u, {}}, Case{1, NetworkViewID(), ~0u, {"r2", "r3"}},
                          Case{-1, a, ~0u, {"r1", "r3"}}, Case{-1, NetworkViewID(), 0b10, {"r0", "r3"}},
                          Case{2, b, 0b01, {"r0", "r1", "r2"}}, Case{-1, NetworkViewID(), 0, {"r0", "r1", "r2", "r3"}}})
    {
        fill();
        server.RemoveRPCs(c.player, c.view, c.groups);
        EXPECT_EQ(names(), c.left) << c.player << " " << c.view.ToString() << " " << c.groups;
    }
}

TEST_F(NetworkLoopback, AClientsRemovalRequestRemovesOnlyItsOwnCalls)
{
    NetworkManager& server = MakeManager();
    NetworkManager& client = MakeManager();
    ASSERT_TRUE(server.InitializeServer(4, 0));
    Join(server, client);
    ASSERT_TRUE(StepUntil([&] { return server.GetPlayerCount() == 1; }));
    server.AddRPC("mine", 1, NetworkViewID(), 0, BitStream());
    server.AddRPC("servers", 0, NetworkViewID(), 0, BitStream());
    // Asks for everyone's calls; the server takes it as the sender's own.
    client.RemoveRPCs(-1, NetworkViewID(), ~0u);
    ASSERT_TRUE(StepUntil([&] { return server.GetRPCBuffer().size() == 1; }));
    EXPECT_EQ(server.GetRPCBuffer().front().name, "servers");
}

TEST_F(NetworkLoopback, DispatchRefusesMessagesFromTheWrongSide)
{
    NetworkManager& manager = MakeManager();
    LogCapture log;
    auto dispatch = [&](const std::vector<uint8_t>& bytes, const SystemAddress& from) { Dispatch(manager, bytes, from); };
    const SystemAddress stranger = SystemAddress::FromString("10.1.2.3", 4000);
    // A 129 from someone who is not our server, and a 131 to a non-server, change nothing.
    dispatch({129, 1, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 50, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0}, stranger);
    EXPECT_EQ(manager.GetPlayerID(), -1);
    EXPECT_FALSE(manager.IsClient());
    dispatch({131, 1, 0, 0, 0}, stranger);
    EXPECT_EQ(manager.GetPlayerCount(), 0);
    EXPECT_EQ(log.Count("Unhandled message 131 from 10.1.2.3:4000"), 1);
    // A timestamp too short to carry a number is dispatched as itself.
    dispatch({27, 1, 2, 3}, stranger);
    EXPECT_EQ(log.Count("Unhandled message 27 from 10.1.2.3:4000"), 1);
    dispatch({134, 0}, stranger);
    EXPECT_EQ(log.Count("Unhandled message 134 from 10.1.2.3:4000"), 1);
    dispatch({ID_CONNECTION_BANNED}, stranger);
    EXPECT_TRUE(log.Contains("We are banned from the system we attempted to connect to."));
    EXPECT_TRUE(Logged("Scripts.OnFailedToConnect(0x16)"));
}

TEST_F(NetworkLoopback, TheStoredFormKeepsTheSettingsAndThePrefabMapInWordOrder)
{
    NetworkManager& manager = MakeManager();
    GameObject& first = m_Scene.Create("First");
    GameObject& second = m_Scene.Create("Second");
    NetworkAssetGUID low, high;
    low.data[0] = 1;
    low.data[3] = 0xFFFFFFFFu;
    high.data[0] = 0x80000000u; // larger as an unsigned word
    manager.SetAssetToPrefab({{high, PPtr<GameObject>(&second)}, {low, PPtr<GameObject>(&first)}});
    manager.SetDebugLevel(1);
    manager.SetSendRate(30.0f);
    const std::vector<std::string> tree = DescribeObjectTree(manager);
    const auto has = [&tree](const std::string& line) { return std::find(tree.begin(), tree.end(), line) != tree.end(); };
    EXPECT_TRUE(has("1 m_DebugLevel int 4 0x0 v1")) << ::testing::PrintToString(tree);
    EXPECT_TRUE(has("1 m_Sendrate float 4 0x0 v1"));
    EXPECT_TRUE(has("1 m_AssetToPrefab map -1 0x0 v1"));
    EXPECT_TRUE(has("4 first GUID 16 0x0 v1"));
    EXPECT_TRUE(has("5 data[0] unsigned int 4 0x0 v1"));
    EXPECT_TRUE(has("5 data[3] unsigned int 4 0x0 v1"));
    EXPECT_TRUE(has("4 second PPtr<GameObject> 12 0x0 v1"));

    StoredObject stored = StoreObject(manager);
    NetworkManager& copy = MakeManager();
    ReadStoredObject(copy, stored.tree, stored.bytes);
    EXPECT_EQ(copy.GetDebugLevel(), 1);
    EXPECT_EQ(copy.GetSendRate(), 30.0f);
    ASSERT_EQ(copy.GetAssetToPrefab().size(), 2u);
    EXPECT_EQ(copy.GetAssetToPrefab().begin()->first, low);
    EXPECT_EQ(copy.GetAssetToPrefab().begin()->second.GetInstanceID(), first.GetInstanceID());
    EXPECT_EQ(copy.GetAssetToPrefab().rbegin()->second.GetInstanceID(), second.GetInstanceID());
}

TEST_F(NetworkLoopback, EachKitResultHasItsTextAndNotification)
{
    NetworkManager& manager = MakeManager();
    const SystemAddress proxy = SystemAddress::FromString("10.0.0.5", 10746);
    manager.SetProxyAddress(proxy);
    const SystemAddress remote = SystemAddress::FromString("10.0.0.6", 25000);
    struct Case
    {
        uint8_t number;
        SystemAddress sender;
        const char* text;
        const char* notification; // null: none
    };
    for (const Case& c :
         {Case{ID_CONNECTION_ATTEMPT_FAILED, remote, "The connection request to 10.0.0.6:25000 failed. Are you sure the server can be connected to?",
               "Scripts.OnFailedToConnect(0xf)"},
          Case{ID_ALREADY_CONNECTED, remote,
               "Failed to connect to 10.0.0.6:25000 because this system is already connected. This can occur when the network "
               "connection is disconnected too quickly for the remote system to receive the disconnect notification, for "
               "example when using Network.Disconnect(0).",
               "Scripts.OnFailedToConnect(0x10)"},
          Case{ID_NO_FREE_INCOMING_CONNECTIONS, remote, "The system we attempted to connect to is not accepting new connections.",
               "Scripts.OnFailedToConnect(0x12)"},
          Case{ID_RSA_PUBLIC_KEY_MISMATCH, remote,
               "We preset an RSA public key which does not match what the system we connected to is using.",
               "Scripts.OnFailedToConnect(0x15)"},
          Case{ID_CONNECTION_BANNED, remote, "We are banned from the system we attempted to connect to.", "Scripts.OnFailedToConnect(0x16)"},
          Case{ID_INVALID_PASSWORD, remote,
               "The remote system is using a password and has refused our connection because we did not set the correct password.",
               "Scripts.OnFailedToConnect(0x17)"},
          Case{ID_INVALID_PASSWORD, proxy,
               "The proxy server is using a password and has refused our connection because we did not set it correctly.",
               "Scripts.OnFailedToConnect(0x17)"},
          Case{ID_MODIFIED_PACKET, remote, "A packet has been tampered with in transit.", nullptr},
          Case{ID_NEW_INCOMING_CONNECTION, remote, "New incoming connection but not a server.", nullptr},
          Case{ID_DISCONNECTION_NOTIFICATION, remote,
               "The server has disconnected from the client. Most likely the server has shut down.",
               "Scripts.OnDisconnectedFromServer(0x13)"},
          Case{ID_CONNECTION_LOST, remote, "The server has disconnected from the client. Most likely the server has shut down.",
               "Scripts.OnDisconnectedFromServer(0x14)"},
          Case{200, remote, "Unhandled message 200 from 10.0.0.6:25000", nullptr}})
    {
        SCOPED_TRACE(int(c.number));
        ClearMessageListenerLog();
        LogCapture log;
        Dispatch(manager, {c.number}, c.sender);
        EXPECT_EQ(log.Count(c.text), 1) << ::testing::PrintToString(log.Messages());
        EXPECT_EQ(MessageListenerLog(), c.notification != nullptr ? std::vector<std::string>{c.notification} : std::vector<std::string>{});
    }
}

TEST_F(NetworkLoopback, InstantiationsReportWhatTheyCannotDo)
{
    NetworkManager& manager = MakeManager();
    SetManagerInSlot(kNetworkManagerSlot, &manager);
    ASSERT_TRUE(manager.InitializeServer(2, 0));
    GameObject& prefab = m_Scene.Create("Prefab");
    for (int i = 0; i < 2; ++i)
        prefab.AttachComponent(*static_cast<NetworkView*>(CreateObjectOfClass(kClassNetworkView, 0, kMemBaseObject, kCreateObjectDefault)));
    NetworkAssetGUID known, gone;
    known.data[1] = 7;
    gone.data[1] = 8;
    manager.SetAssetToPrefab({{known, PPtr<GameObject>(&prefab)}, {gone, PPtr<GameObject>(987654)}});
    auto instantiate = [&](const NetworkAssetGUID& asset, uint8_t component, int32_t ids) {
        std::vector<NetworkViewID> viewIDs;
        for (int32_t i = 0; i < ids; ++i)
            viewIDs.push_back(NetworkViewID::Allocated(uint32_t(10 + i)));
        BitStream stream;
        WriteNetworkInstantiation(stream, 0, asset, component, Vector3f(0, 1, 0), Quaternionf::identity, viewIDs);
        return manager.Instantiate(stream, manager.GetOwnAddress(), 0);
    };
    LogCapture log;
    EXPECT_EQ(instantiate(gone, 255, 0), nullptr);
    EXPECT_TRUE(log.Contains("Network.Instantiate sent component but found asset is not a prefab."));
    EXPECT_EQ(instantiate(known, 9, 0), nullptr);
    EXPECT_TRUE(log.Contains("Network.Instantiate component index is out of bounds."));

    // Two views and one ID: the first view takes it, the mismatch is reported, the copy remains.
    GameObject* copy = instantiate(known, 255, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(log.Contains("Network.Instantiate received non-matching number of view id's as contained in prefab"));
    auto* first = static_cast<NetworkView*>(copy->GetComponentAt(1));
    auto* second = static_cast<NetworkView*>(copy->GetComponentAt(2));
    EXPECT_EQ(first->GetViewID(), NetworkViewID::Allocated(10));
    EXPECT_TRUE(second->GetViewID().IsUnassigned());
    EXPECT_EQ(first->GetOwnerAddress(), manager.GetOwnAddress()) << "an ID of the server's own batch is the server's";
    DestroyObjectImmediate(copy, true);
}
