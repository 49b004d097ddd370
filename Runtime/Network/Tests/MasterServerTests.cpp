#include <gtest/gtest.h>
#include <limits>
#include <cstring>
#include "Platform/NetKit/MasterServer.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/Ping.h"
#include "Runtime/Network/Tests/NetworkLoopback.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/SteppedTimeManager.h"

using namespace RakNet;
using namespace RakNet::DataStructures;

namespace
{
// A server's network manager with the master-server client in its slot, and a master server in
// the process; every step pumps all three.
class MasterServerClient : public NetworkLoopback
{
protected:
    void SetUp() override
    {
        NetworkLoopback::SetUp();
        m_Interface = static_cast<MasterServerInterface*>(
            CreateObjectOfClass(kClassMasterServerInterface, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInSlot(kMasterServerInterfaceSlot, m_Interface);
        m_Interface->SetMasterServerAddress(m_Master.GetAddress());
        m_Server = &MakeManager();
        m_Pumps.push_back([this] {
            SetManagerInSlot(kNetworkManagerSlot, m_Server);
            m_Interface->NetworkUpdate();
            m_Master.Update();
            if (m_Redirected != nullptr)
                m_Redirected->Update();
        });
    }
    void TearDown() override
    {
        SetManagerInSlot(kNetworkManagerSlot, m_Server);
        m_Server->Disconnect(0, true);
        SetManagerInSlot(kMasterServerInterfaceSlot, nullptr);
        DestroyObject(m_Interface);
        NetworkLoopback::TearDown();
    }
    // Frames of 0.5 s until the condition holds.
    bool FramesUntil(const std::function<bool()>& done, int frames = 200)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            m_Time.Frame(0.5);
            if (StepUntil(done, 5))
                return true;
        }
        return false;
    }
    void Register(const std::string& name = "My game")
    {
        ASSERT_TRUE(m_Server->InitializeServer(4, 0));
        SetManagerInSlot(kNetworkManagerSlot, m_Server);
        m_Interface->RegisterHost("orlen-test", name, "hello");
        ASSERT_TRUE(FramesUntil([&] { return m_Interface->GetHostIdentifier() != -1; }));
    }
    // One byte from the master server, as the client's step would hand it over.
    void Answer(uint8_t number)
    {
        Packet packet;
        packet.Assign(&number, 1);
        packet.systemAddress = m_Master.GetAddress();
        SetManagerInSlot(kNetworkManagerSlot, m_Server);
        m_Interface->ProcessPacket(packet);
    }
    const Row& OnlyRow()
    {
        const Table* table = m_Master.FindTable("orlen-test");
        EXPECT_NE(table, nullptr);
        EXPECT_EQ(table->rows.size(), 1u);
        return table->rows.front();
    }

    SteppedTimeManager m_Time;
    MasterServer m_Master;
    std::unique_ptr<MasterServer> m_Redirected;
    MasterServerInterface* m_Interface = nullptr;
    NetworkManager* m_Server = nullptr;
};
} // namespace

TEST_F(MasterServerClient, ARegisteredServerGetsItsIdentifierAndItsRow)
{
    Register();
    EXPECT_TRUE(Logged("Scripts.OnMasterServerEvent(0x3)"));
    EXPECT_EQ(m_Interface->GetHostIdentifier(), 1);
    EXPECT_TRUE(m_Interface->GetHostUpdateSent());
    const uint8_t* version = m_Master.GetLastProtocolVersion();
    EXPECT_EQ(version[0], 2);
    EXPECT_EQ(version[1] | version[2], 0);
    const Row& row = OnlyRow();
    EXPECT_EQ(row.cells[4].i, 0.0) << "no NAT";
    EXPECT_EQ(row.cells[5].c, "My game");
    EXPECT_EQ(row.cells[6].i, 1.0) << "a server that is not dedicated counts itself";
    EXPECT_EQ(row.cells[7].i, 5.0);
    EXPECT_EQ(row.cells[8].i, 0.0);
    EXPECT_EQ(row.cells[9].c.size() % 16, 0u);
    char addresses[160];
    EXPECT_EQ(row.cells[9].c.size(), size_t(GetInternalIPAddresses(addresses)) * 16);
    EXPECT_EQ(row.cells[10].i, double(m_Server->GetOwnPort()));
    EXPECT_EQ(row.cells[12].c, "hello");

    // Disconnecting the server removes its row.
    SetManagerInSlot(kNetworkManagerSlot, m_Server);
    m_Server->Disconnect(100, true);
    ASSERT_TRUE(FramesUntil([&] { return m_Master.FindTable("orlen-test")->rows.empty(); }));
    EXPECT_EQ(m_Interface->GetHostIdentifier(), -1);
}

TEST_F(MasterServerClient, RegistrationRefusalsAndTheTwoSecondRule)
{
    LogCapture log;
    SetManagerInSlot(kNetworkManagerSlot, m_Server);
    m_Interface->RegisterHost("orlen-test", "Game", "");
    EXPECT_TRUE(log.Contains("It's not possible to register a host until it is running."));
    ASSERT_TRUE(m_Server->InitializeServer(4, 0));
    SetManagerInSlot(kNetworkManagerSlot, m_Server);
    m_Interface->RegisterHost("", "Game", "");
    EXPECT_TRUE(log.Contains("Empty game type given during host registration, aborting"));
    m_Interface->RegisterHost("orlen-test", "", "");
    EXPECT_TRUE(log.Contains("Empty game name given during host registration, aborting"));
    EXPECT_TRUE(Logged("Scripts.OnMasterServerEvent(0x2)"));
    EXPECT_TRUE(Logged("Scripts.OnMasterServerEvent(0x0)"));
    EXPECT_TRUE(Logged("Scripts.OnMasterServerEvent(0x1)"));

    m_Interface->RegisterHost("orlen-test", "Game", "c");
    ASSERT_TRUE(FramesUntil([&] { return m_Interface->GetHostIdentifier() != -1; }, 4));
    m_Interface->RegisterHost("orlen-test", "Other", "c");
    EXPECT_EQ(m_Interface->GetGameName(), "Game") << "a second registration within 2 seconds is ignored";
}

TEST_F(MasterServerClient, PeriodicUpdatesNeedAChangeAndANameOfTwoCharacters)
{
    for (const char* name : {"X", "XY"})
    {
        SCOPED_TRACE(name);
        Register(name);
        m_Interface->SetUpdateRate(1);
        const int updates = m_Master.GetUpdateCount();
        // The player limit changes: a new row is due.
        SetManagerInSlot(kNetworkManagerSlot, m_Server);
        m_Server->SetIncomingPassword("now protected");
        FramesUntil([] { return false; }, 10);
        if (std::strlen(name) == 1)
            EXPECT_EQ(m_Master.GetUpdateCount(), updates);
        else
        {
            EXPECT_EQ(m_Master.GetUpdateCount(), updates + 1) << "one update for the one change";
            EXPECT_EQ(OnlyRow().cells[8].i, 1.0);
        }
        SetManagerInSlot(kNetworkManagerSlot, m_Server);
        m_Server->Disconnect(100, true);
        FramesUntil([&] { return m_Master.FindTable("orlen-test")->rows.empty(); });
    }
}

TEST_F(MasterServerClient, AHostListArrivesWithItsRowsChecked)
{
    Register();
    Table& table = m_Master.TableFor("orlen-test");
    // A row with a 20-byte address cell stays, without addresses; one without a comment goes.
    Row odd = table.rows.front();
    odd.rowId = 50;
    odd.cells[5] = Cell::Text("Odd");
    odd.cells[9] = Cell::Text(std::string("1.2.3.4\0\0\0\0\0\0\0\0\0\0\0\0\0", 20));
    // Numbers beyond the counts' range saturate.
    odd.cells[6] = Cell::Number(1e300);
    odd.cells[7] = Cell::Number(-1e300);
    Row broken = table.rows.front();
    broken.rowId = 51;
    broken.cells[12] = Cell();
    table.rows.push_back(odd);
    table.rows.push_back(broken);

    LogCapture log;
    m_Interface->QueryHostList("orlen-test");
    EXPECT_TRUE(m_Interface->GetPendingQuery());
    ASSERT_TRUE(FramesUntil([&] { return Logged("Scripts.OnMasterServerEvent(0x4)"); }));
    const std::vector<HostRecord>& hosts = m_Interface->GetHostList();
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(hosts[0].gameName, "My game");
    EXPECT_EQ(hosts[0].gameType, "orlen-test");
    EXPECT_EQ(hosts[0].port, int(m_Server->GetOwnPort()));
    EXPECT_EQ(hosts[0].comment, "hello");
    EXPECT_EQ(hosts[0].extraText, "127.0.0.1") << "the master server's own column: the address it saw";
    EXPECT_EQ(hosts[1].gameName, "Odd");
    EXPECT_TRUE(hosts[1].addresses.empty());
    EXPECT_EQ(hosts[1].connectedPlayers, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(hosts[1].playerLimit, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(log.Count("Malformed data inside IP information packet. Size was 20.000000"), 1);
    EXPECT_EQ(log.Count("Received malformed data in the host list from the master server\n"), 1);
    EXPECT_TRUE(log.Contains("Message from master server: hi") == false);

    // Text messages are logged; the own peer closes 20 seconds after the last query.
    ASSERT_TRUE(m_Master.SendText(m_Interface->GetPeer()->GetInternalID(), "hi"));
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("Message from master server: hi"); }, 20));
    SetManagerInSlot(kNetworkManagerSlot, m_Server);
    m_Interface->UnregisterHost();
    ASSERT_TRUE(FramesUntil([&] { return !m_Interface->GetPeer()->IsActive(); }, 60));
}

TEST_F(MasterServerClient, ARedirectRepeatsTheQueryAgainstTheNewMasterServer)
{
    m_Redirected = std::make_unique<MasterServer>();
    m_Redirected->TableFor("orlen-test");
    // A client's query: the first master server knows no such game type.
    LogCapture log;
    m_Interface->QueryHostList("orlen-test");
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("Unkown game type"); }));
    const SystemAddress queryPeer = m_Interface->GetPeer()->GetInternalID();
    ASSERT_TRUE(m_Master.SendRedirect(queryPeer, m_Redirected->GetAddress(), SystemAddress::FromString("127.0.0.1", 50010)));
    ASSERT_TRUE(FramesUntil([&] { return Logged("Scripts.OnMasterServerEvent(0x4)"); }));
    EXPECT_EQ(m_Redirected->GetQueryCount(), 1);
    EXPECT_EQ(m_Interface->GetMasterServerAddress(), m_Redirected->GetAddress());
    SetManagerInSlot(kNetworkManagerSlot, m_Server);
    EXPECT_EQ(m_Server->GetFacilitatorAddress(), SystemAddress::FromString("127.0.0.1", 50010));
}

TEST_F(MasterServerClient, EachMasterServerAnswerHasItsTextAndNotification)
{
    const std::string masterText = m_Master.GetAddress().ToString();
    struct Case
    {
        uint8_t number;
        std::string text;
        const char* notification; // null: none
    };
    for (const Case& c :
         {Case{ID_CONNECTION_ATTEMPT_FAILED, "Failed to connect to master server at " + masterText,
               "Scripts.OnFailedToConnectToMasterServer(0xf)"},
          Case{ID_ALREADY_CONNECTED,
               "Already connected to the master server, the server probably hasn't cleaned up because of an abrupt disconnection.",
               "Scripts.OnFailedToConnectToMasterServer(0x10)"},
          Case{ID_DISCONNECTION_NOTIFICATION, "", "Scripts.OnDisconnectedFromMasterServer(0x13)"},
          Case{ID_CONNECTION_LOST, "Connection with master server lost", "Scripts.OnDisconnectedFromMasterServer(0x14)"},
          Case{ID_CONNECTION_BANNED, "Temporarily banned from the master server", "Scripts.OnFailedToConnectToMasterServer(0x16)"},
          Case{ID_DATABASE_UNKNOWN_TABLE, "Unkown game type", nullptr},
          Case{ID_DATABASE_INCORRECT_PASSWORD, "Incorrect master server password", nullptr},
          Case{99, "Unknown message from master server (" + masterText + ") 99", nullptr}})
    {
        SCOPED_TRACE(int(c.number));
        ClearMessageListenerLog();
        LogCapture log;
        Answer(c.number);
        if (!c.text.empty())
        {
            EXPECT_EQ(log.Count(c.text), 1) << ::testing::PrintToString(log.Messages());
        }
        EXPECT_EQ(MessageListenerLog(), c.notification != nullptr ? std::vector<std::string>{c.notification} : std::vector<std::string>{});
    }
    // A failed connection drops every pending operation.
    m_Interface->QueryHostList("orlen-test");
    ASSERT_TRUE(m_Interface->GetPendingQuery());
    Answer(ID_CONNECTION_ATTEMPT_FAILED);
    EXPECT_FALSE(m_Interface->GetPendingQuery());
    EXPECT_FALSE(m_Interface->GetPendingRegistration());
}

TEST_F(MasterServerClient, AServerThatLosesTheMasterServerRegistersAgain)
{
    Register();
    const int updates = m_Master.GetUpdateCount();
    SetManagerInSlot(kNetworkManagerSlot, m_Server);
    m_Server->SetDebugLevel(1);
    m_Server->SetIncomingPassword("changed meanwhile"); // an update is sent only for a change
    LogCapture log;
    Answer(ID_CONNECTION_LOST);
    EXPECT_TRUE(log.Contains("Lost connection to master server, reconnecting and resending host info"));
    EXPECT_FALSE(Logged("Scripts.OnDisconnectedFromMasterServer(0x14)")) << "a server does not tell its scripts";
    ASSERT_TRUE(FramesUntil([&] { return m_Master.GetUpdateCount() == updates + 1; }));
    EXPECT_EQ(OnlyRow().rowId, 1u) << "the update carried the row's identifier";
}
