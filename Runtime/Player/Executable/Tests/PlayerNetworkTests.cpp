/*
 * Starts a player in a child process, makes its network manager a server and connects a RakNet
 * client to it over loopback, all in that one process. The test body prepares the sample bundle
 * and judges the child by its exit code, while the helper does the work inside the child. One loop
 * drives both ends: each pass steps the player, then drains the client's packets.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "Platform/NetKit/RakPeer.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

namespace
{
// A failed ASSERT returns from this function at once, past PlayerCleanup and EndTestChild; the
// death test then fails because its statement returned instead of exiting.
void RunAClientThroughThePlayersHandshake(const std::string& bundle)
{
    setenv("ORLEN_BUNDLE_PATH", bundle.c_str(), 1);
    PlayerInitRuntime();
    ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
    if (PlayerInitEngineNoGraphics((bundle + "/Data").c_str(), bundle.c_str()) && PlayerInitEngineGraphics())
    {
        PlayerLoadFirstScene();
        NetworkManager* manager = GetNetworkManagerPtr();
        ASSERT_NE(manager, nullptr) << "mainData holds the network manager";
        EXPECT_NE(GetMasterServerInterfacePtr(), nullptr) << "and the master-server client";
        ASSERT_TRUE(manager->InitializeServer(2, 0));

        RakNet::RakPeer client;
        RakNet::SocketDescriptor socket;
        ASSERT_TRUE(client.Startup(1, 0, &socket, 1));
        ASSERT_TRUE(client.Connect("127.0.0.1", manager->GetOwnPort(), nullptr, 0));
        int32_t playerID = -1, batches = -1;
        // The cap turns a lost handshake into a failed check instead of a hang: playerID is still
        // -1 after 500 passes.
        for (int frame = 0; frame < 500 && playerID == -1; ++frame)
        {
            PlayerLoop(true, true);
            while (RakNet::Packet* packet = client.Receive())
            {
                RakNet::BitStream in(packet->data, packet->length);
                uint8_t number = 0;
                in.Read(number);
                if (number == RakNet::ID_CONNECTION_REQUEST_ACCEPTED)
                {
                    RakNet::BitStream hello;
                    hello.Write(uint8_t(kNetworkClientInitialization));
                    hello.Write(int32_t(1));
                    client.Send(&hello, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, packet->systemAddress, false);
                }
                else if (number == kNetworkServerInitialization)
                {
                    // The stream carries no field names, so the values must be read in this order
                    // and width; constant, serverID and batchSize are read only to reach the
                    // fields checked below.
                    int32_t constant = 0, serverID = 0;
                    uint32_t batchSize = 0;
                    in.Read(constant);
                    in.Read(serverID);
                    in.Read(playerID);
                    in.Read(batchSize);
                    in.Read(batches);
                }
                client.DeallocatePacket(packet);
            }
            RakNet::RakSleep(1);
        }
        EXPECT_EQ(playerID, 1);
        EXPECT_EQ(batches, 2);
        EXPECT_EQ(manager->GetPlayerCount(), 1);
        client.Shutdown(0);
        manager->Disconnect(0, true);
    }
    else
        ADD_FAILURE() << "the player did not start";
    PlayerCleanup(true);
    EndTestChild(bundle);
}
} // namespace

// The player loads the network manager and the master-server client of "mainData" and steps them
// every frame: a server started on the manager takes a client through the handshake while the
// loop runs, and answers its request for an ID with the first player ID and view-ID batches.
TEST(PlayerNetworkDeathTest, TheLoopsNetworkStepTakesAClientThroughTheHandshake)
{
    // The threadsafe style runs the test binary again for the child, so the lines up to
    // EXPECT_EXIT run there too and the child writes a bundle of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path());
    const std::string bundle = folder.Path();
    EXPECT_EXIT(
        {
            RunAClientThroughThePlayersHandshake(bundle);
        },
        testing::ExitedWithCode(0), "");
}
