/*
 * Runs several network managers in one process and checks how a view's state, scope and
 * destruction travel between them. The fixture adds stepped time to the loopback, so send
 * intervals pass by count of frames while the packets still cross real peers. Each test builds its
 * managers, gives them views under a shared ID, steps until a condition holds, then reads the
 * outcome from the views, the manager or the captured log. A view belongs to whichever manager
 * sits in the slot at its creation, so managers and views are made in a fixed order.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkMessageInfo.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/Tests/NetworkLoopback.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/SteppedTimeManager.h"

namespace
{
class NetworkViewState : public NetworkLoopback
{
protected:
    // A view on its own game object, observing that object's transform, in the manager's lists.
    // ownedByScene false: the test's network destroys the object, not the scene builder.
    NetworkView& AddView(NetworkManager& manager, const char* name, const NetworkViewID& id, int32_t synchronization,
                         bool ownedByScene = true)
    {
        // The managers share one process and one slot, so the slot is set before the view is
        // created; otherwise the view would register with the manager used last.
        SetManagerInSlot(kNetworkManagerSlot, &manager);
        GameObject& object = ownedByScene ? m_Scene.Create(name) : *CreateGameObject(name, "Transform", nullptr);
        if (ownedByScene)
            SceneBuilder::Activate(object);
        // The view is attached to its object before it gets something to observe and an ID, so by
        // the time it can be looked up by ID it is complete.
        auto* view = static_cast<NetworkView*>(CreateObjectOfClass(kClassNetworkView, 0, kMemBaseObject, kCreateObjectDefault));
        object.AttachComponent(*view);
        view->SetStateSynchronization(synchronization);
        view->SetObserved(object.GetTransformComponent());
        view->SetViewID(id);
        return *view;
    }
    // Steps both sides a frame of 0.1 s apart until the condition holds (at most 100 frames).
    bool FramesUntil(const std::function<bool()>& done)
    {
        // 100 frames of 0.1 s make 10 s of stepped time. A condition that stays false therefore
        // doubles as a way to run a fixed stretch of frames.
        for (int frame = 0; frame < 100; ++frame)
        {
            // The clock moves once per frame, before the managers step, so both sides see the same
            // time.
            m_Time.Frame(0.1);
            for (NetworkManager* manager : m_Managers)
                Step(*manager);
            if (done())
                return true;
            // Stepped time does not carry packets: this short real pause gives the peers a chance
            // to deliver before the next frame.
            RakNet::RakSleep(2);
        }
        return false;
    }
    SteppedTimeManager m_Time;
};
} // namespace

TEST_F(NetworkViewState, TheServersViewReachesTheClientFullThenAsChanges)
{
    // Both modes run through the same steps; the expectations part where mode 1 keeps a previous
    // state to compare with and mode 2 does not.
    for (int32_t synchronization : {1, 2})
    {
        SCOPED_TRACE(synchronization == 1 ? "reliable delta" : "unreliable full");
        NetworkManager& server = MakeManager();
        NetworkManager& client = MakeManager();
        ASSERT_TRUE(server.InitializeServer(4, 0));
        Join(server, client);
        ASSERT_TRUE(StepUntil([&] { return server.GetPlayerCount() == 1; }));
        const NetworkViewID id = NetworkViewID::Allocated(1); // in the server's own batch
        NetworkView& sent = AddView(server, "ServerCube", id, synchronization);
        NetworkView& received = AddView(client, "ClientCube", id, synchronization);
        EXPECT_EQ(sent.GetOwnerAddress(), server.GetOwnAddress());
        // The client does not report the server's address as owner of this view but the zero
        // address, unlike the server's side above.
        EXPECT_EQ(received.GetOwnerAddress(), RakNet::SystemAddress(0, 0));
        Transform& source = *sent.GetGameObject().GetTransformComponent();
        Transform& target = *received.GetGameObject().GetTransformComponent();

        source.SetLocalPosition(Vector3f(1, 2, 3));
        ASSERT_TRUE(FramesUntil([&] { return target.GetLocalPosition() == Vector3f(1, 2, 3); }));
        EXPECT_TRUE(received.GetInitialStateReceived());
        // The delta mode has to remember what it last received: 40 bytes are ten 4-byte floats, as
        // a position, a quaternion and a scale add up to. The full mode keeps nothing.
        EXPECT_EQ(received.GetLastReceivedState().size(), synchronization == 1 ? 40u : 0u);

        client.SetDebugLevel(2);
        LogCapture log;
        // The step of 0.000005 is small but still a different float (neighbours near 3 lie about
        // 0.00000024 apart), so this exercises the threshold and not plain equality.
        source.SetLocalPosition(Vector3f(1, 2, 3.000005f)); // within the threshold
        // The condition never holds, so all 100 frames run; the false result is expected and
        // ignored.
        FramesUntil([] { return false; });
        const int updates = log.Count("Received state update for view ID AllocatedID: 1\n");
        if (synchronization == 1)
            EXPECT_EQ(updates, 0) << "nothing changed past the thresholds: nothing sent";
        else
            EXPECT_GT(updates, 10) << "unreliable views send everything every time";

        // Position and scale change before the next frame and so leave in one update: once the
        // position has arrived, the scale can be checked without another wait.
        source.SetLocalPosition(Vector3f(-4, 0, 0));
        source.SetLocalScale(Vector3f(2, 2, 2));
        ASSERT_TRUE(FramesUntil([&] { return target.GetLocalPosition() == Vector3f(-4, 0, 0); }));
        EXPECT_EQ(target.GetLocalScale(), Vector3f(2, 2, 2));
        client.Disconnect(0, true);
        server.Disconnect(0, true);
    }
}

TEST_F(NetworkViewState, ScopeAndInitialStateBitsFollowThePlayerIndices)
{
    NetworkManager& server = MakeManager();
    ASSERT_TRUE(server.InitializeServer(4, 0));
    NetworkView& view = AddView(server, "Cube", NetworkViewID::Allocated(1), 1);
    EXPECT_EQ(server.AllocatePlayerIndex(), 0);
    EXPECT_EQ(server.AllocatePlayerIndex(), 1);
    EXPECT_EQ(view.GetScopeCount(), 2u);
    view.SetScope(1, false);
    view.SetInitialStateSent(0, true);
    EXPECT_FALSE(view.CheckScope(1));
    // Asking about index 7 grows the vector from 2 entries to 8 (0 to 7), and the new entries
    // start in scope.
    EXPECT_TRUE(view.CheckScope(7)) << "past the vector: in scope";
    EXPECT_EQ(view.GetScopeCount(), 8u);
    // Index 0 is freed and reused: in scope again, without its initial state.
    std::vector<bool> indices = server.GetPlayerIndices();
    EXPECT_EQ(indices, (std::vector<bool>{true, true}));
    // Index 0 is put out of scope on purpose: the last check could not tell a reset from a
    // leftover value if it were still in scope here.
    view.SetScope(0, false);
    server.Disconnect(0, true);
    EXPECT_FALSE(view.GetInitialStateSent(0)) << "a disconnect forgets the initial states";
    ASSERT_TRUE(server.InitializeServer(4, 0));
    EXPECT_EQ(server.AllocatePlayerIndex(), 0);
    EXPECT_TRUE(view.CheckScope(0));
}

TEST_F(NetworkViewState, EngineRPCsMoveBatchesRelayInstantiationsAndDestroyOnlyForTheOwner)
{
    NetworkManager& server = MakeManager();
    NetworkManager& owner = MakeManager();
    NetworkManager& other = MakeManager();
    ASSERT_TRUE(server.InitializeServer(4, 0));
    Join(server, owner);
    Join(server, other);
    ASSERT_TRUE(StepUntil([&] { return server.GetPlayerCount() == 2; }));
    const RakNet::SystemAddress serverAddress = owner.GetServerAddress();

    // A further batch on request: the next one after the batches of both clients.
    ASSERT_TRUE(owner.GetPeer().RPC("__RPCRequestViewIDBatch", nullptr, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0,
                                    serverAddress, false, nullptr));
    ASSERT_TRUE(StepUntil([&] { return owner.GetViewIDAllocator().GetOwnBatches().size() == 3; }));
    // Batches are numbered from 0, so 0 to 4 were out before this request, two of them the
    // owner's.
    EXPECT_EQ(owner.GetViewIDAllocator().GetOwnBatches().back(), 5u);
    EXPECT_EQ(server.GetViewIDAllocator().GetBatchOwners().back(), owner.GetPlayerID());

    // An instantiation of an unknown asset fails everywhere, is relayed to the others and kept for joiners.
    LogCapture log;
    RakNet::BitStream instantiation;
    WriteNetworkInstantiation(instantiation, 0, NetworkAssetGUID(), 255, Vector3f(), Quaternionf::identity, {});
    const RakNet::Time when = 1234;
    ASSERT_TRUE(owner.GetPeer().RPC("__RPCNetworkInstantiate", &instantiation, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0,
                                    serverAddress, false, &when));
    const char* missing = "Network.Instantiate on the receiving client failed because the asset couldn't be found in the project";
    // The two failures are the server's and the other client's; the sender gets no copy of its own
    // instantiation back.
    ASSERT_TRUE(StepUntil([&] { return log.Count(missing) == 2; }));
    // The call is buffered although it failed on the server, and under the owner's ID, not the
    // server's.
    ASSERT_EQ(server.GetRPCBuffer().size(), 1u);
    EXPECT_EQ(server.GetRPCBuffer().front().name, "__RPCNetworkInstantiate");
    EXPECT_EQ(server.GetRPCBuffer().front().senderID, owner.GetPlayerID());

    // A view of the owner's batch on every peer; only its owner may destroy it.
    const NetworkViewID id = NetworkViewID::Allocated(60);
    NetworkView& onServer = AddView(server, "OnServer", id, 1, false);
    NetworkView& onOther = AddView(other, "OnOther", id, 1, false);
    // Instance IDs are taken while the objects live, since the view references dangle once the
    // network destroys them.
    const int serverObject = onServer.GetGameObject().GetInstanceID();
    const int otherObject = onOther.GetGameObject().GetInstanceID();
    RakNet::BitStream target;
    id.Write(target);
    ASSERT_TRUE(other.GetPeer().RPC("__RPCNetworkDestroy", &target, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0,
                                    serverAddress, false, nullptr));
    // Waiting for the refusal before the owner asks keeps the two requests apart: the object must
    // have outlived the first one.
    ASSERT_TRUE(StepUntil([&] { return log.CountContaining("refused: the sender does not own it") == 1; }));
    EXPECT_NE(FindInstanceIDInMap(serverObject), nullptr);
    ASSERT_TRUE(owner.GetPeer().RPC("__RPCNetworkDestroy", &target, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0,
                                    serverAddress, false, nullptr));
    ASSERT_TRUE(StepUntil([&] { return FindInstanceIDInMap(serverObject) == nullptr && FindInstanceIDInMap(otherObject) == nullptr; }))
        << "destroyed on the server and, relayed, on the other client";
}

TEST_F(NetworkViewState, AnUpdateBeforeTheInitialStateIsRefusedAndAnEmptyTableGetsNothing)
{
    NetworkManager& server = MakeManager();
    ASSERT_TRUE(server.InitializeServer(4, 0));
    NetworkView& view = AddView(server, "Cube", NetworkViewID::Allocated(1), 1);
    // The step sends nothing while nobody is connected, whatever the send rate.
    server.SetSendRate(1000.0f);
    // At 1000 sends a second, every 0.1 s frame is overdue, so the rate cannot be what holds the
    // sending back.
    for (int frame = 0; frame < 3; ++frame)
    {
        m_Time.Frame(0.1);
        Step(server);
    }
    EXPECT_EQ(server.GetLastSendTime(), -1.0);
    EXPECT_TRUE(view.GetLastSentState().empty());

    LogCapture log;
    RakNet::BitStream update;
    // A set bit followed by a float is the delta form of a changed value, here 5 for the first
    // float. Had it been applied, the position checked below would no longer be zero.
    update.WriteBit(true);
    update.Write(5.0f);
    NetworkMessageInfo info;
    view.Unpack(update, info, kNetworkStateUpdate);
    EXPECT_TRUE(log.Contains("Received state update for view ID AllocatedID: 1 but no initial state has ever been sent. Ignoring message.\n"));
    EXPECT_FALSE(view.GetInitialStateReceived());
    EXPECT_EQ(view.GetGameObject().GetTransformComponent()->GetLocalPosition(), Vector3f(0, 0, 0));
}
