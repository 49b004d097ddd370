#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "Platform/NetKit/Tests/LoopbackPeer.h"

using namespace RakNet;
using namespace NetKitTesting;

// Systems that stop halfway through connecting: at the transport's handshake, after it, or after
// a refusal. None may keep a good client out for longer than the request deadline.

namespace
{
// Systems that finish ENet's handshake with the server and never send the connection request.
struct SilentSystems
{
    std::vector<ENetHost*> hosts;
    explicit SilentSystems(int count, uint16_t port)
    {
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        for (int i = 0; i < count; ++i)
        {
            ENetHost* host = enet_host_create(nullptr, 1, 33, 0, 0);
            if (host != nullptr && enet_host_connect(host, &address, 33, 0) != nullptr)
                hosts.push_back(host);
        }
    }
    ~SilentSystems()
    {
        for (ENetHost* host : hosts)
            enet_host_destroy(host);
    }
    void Service()
    {
        ENetEvent event;
        for (ENetHost* host : hosts)
            while (enet_host_service(host, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
    }
    size_t Connected() const
    {
        return size_t(std::count_if(hosts.begin(), hosts.end(), [](ENetHost* host) { return host->peers[0].state == ENET_PEER_STATE_CONNECTED; }));
    }
};

// A plain datagram socket that sends the transport's connect command and never acknowledges the
// answer, as a flood of half-open connections does.
class UnacknowledgedConnects
{
public:
    explicit UnacknowledgedConnects(uint16_t serverPort)
    {
        m_Socket = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(m_Socket, reinterpret_cast<sockaddr*>(&own), sizeof own), 0);
        m_Server.sin_family = AF_INET;
        m_Server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_Server.sin_port = htons(serverPort);
    }
    ~UnacknowledgedConnects() { close(m_Socket); }
    UnacknowledgedConnects(const UnacknowledgedConnects&) = delete;
    UnacknowledgedConnects& operator=(const UnacknowledgedConnects&) = delete;

    // The server answers with our peer ID in its header: that tells the answers apart.
    void SendConnect(uint32_t connectID, uint16_t ourPeerID)
    {
        struct __attribute__((packed))
        {
            enet_uint16 peerID;
            ENetProtocolConnect connect;
        } datagram{};
        datagram.peerID = ENET_HOST_TO_NET_16(ENET_PROTOCOL_MAXIMUM_PEER_ID);
        ENetProtocolConnect& c = datagram.connect;
        c.header.command = uint8_t(ENET_PROTOCOL_COMMAND_CONNECT) | uint8_t(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
        c.header.channelID = 0xFF;
        c.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
        c.outgoingPeerID = ENET_HOST_TO_NET_16(ourPeerID);
        c.incomingSessionID = 0xFF;
        c.outgoingSessionID = 0xFF;
        c.mtu = ENET_HOST_TO_NET_32(ENET_HOST_DEFAULT_MTU);
        c.windowSize = ENET_HOST_TO_NET_32(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
        c.channelCount = ENET_HOST_TO_NET_32(1);
        c.packetThrottleInterval = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_INTERVAL);
        c.packetThrottleAcceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
        c.packetThrottleDeceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_DECELERATION);
        c.connectID = ENET_HOST_TO_NET_32(connectID);
        EXPECT_EQ(sendto(m_Socket, &datagram, sizeof datagram, 0, reinterpret_cast<const sockaddr*>(&m_Server), sizeof m_Server),
                  ssize_t(sizeof datagram));
    }
    // How many of our peer IDs in [first, last] the server has answered.
    size_t Answered(uint16_t first, uint16_t last)
    {
        uint8_t bytes[2048];
        ssize_t length;
        while ((length = recv(m_Socket, bytes, sizeof bytes, 0)) >= 2)
            m_Answered.insert(uint16_t(((bytes[0] << 8) | bytes[1]) & ENET_PROTOCOL_MAXIMUM_PEER_ID));
        return size_t(std::distance(m_Answered.lower_bound(first), m_Answered.upper_bound(last)));
    }

private:
    int m_Socket = -1;
    sockaddr_in m_Server{};
    std::set<uint16_t> m_Answered;
};

// Connects to the server and pumps both until the request is answered; true when accepted.
bool Attempt(LoopbackPeer& server, const char* hostAddress, const char* password)
{
    LoopbackPeer client(2, 0, hostAddress);
    EXPECT_TRUE(client.peer->Connect("127.0.0.1", server.Port(), password, int(strlen(password))));
    EXPECT_TRUE(PumpUntil({&client, &server}, [&] {
        return client.Got(ID_INVALID_PASSWORD) || client.Got(ID_CONNECTION_REQUEST_ACCEPTED) || client.Got(ID_CONNECTION_ATTEMPT_FAILED);
    }, 20000));
    return client.Got(ID_CONNECTION_REQUEST_ACCEPTED);
}

// A generous wait for a good client: far below the transport's own release of a held slot
// (about 30 s) and the client's attempts (6 s), far above what a loaded machine needs.
constexpr int kJoinWaitMs = 20000;

bool Joins(LoopbackPeer& client, LoopbackPeer& server, const std::function<void()>& alsoEachTurn = [] {})
{
    EXPECT_TRUE(client.peer->Connect("127.0.0.1", server.Port(), "pw", 2));
    PumpUntil({&client, &server}, [&] {
        alsoEachTurn();
        return client.Got(ID_CONNECTION_REQUEST_ACCEPTED) || client.Got(ID_CONNECTION_ATTEMPT_FAILED);
    }, kJoinWaitMs);
    return client.Got(ID_CONNECTION_REQUEST_ACCEPTED);
}
} // namespace

// Ten systems that connect at the transport and stay silent take no connection of a full-size
// password-protected peer: a good client joins before any deadline passes, and the silent ones go
// at the deadline, leaving the other three connections to three more clients.
TEST(NetKitHostilePeers, SilentSystemsLeaveRoomForAGoodClientAndGoAtTheRequestDeadline)
{
    StoppedKitClock clock;
    LoopbackPeer server(4, 4), client;
    server.peer->SetIncomingPassword("pw", 2);
    server.peer->SetConnectionRequestTimeout(400);
    SilentSystems silent(10, server.Port());
    ASSERT_EQ(silent.hosts.size(), 10u);
    ASSERT_TRUE(PumpUntil({&server}, [&] { silent.Service(); return silent.Connected() >= 8; }, kJoinWaitMs));

    EXPECT_TRUE(Joins(client, server, [&] { silent.Service(); }));
    clock.Advance(400);
    LoopbackPeer more[3];
    for (LoopbackPeer& other : more)
        EXPECT_TRUE(Joins(other, server, [&] { silent.Service(); client.Drain(); }));
    EXPECT_EQ(server.peer->NumberOfConnections(), 4);
}

// Ten connect commands never acknowledged take every transport slot of a four-player server. The
// kit's clock stands still: the client gets in at once, before any deadline passes.
TEST(NetKitHostilePeers, UnacknowledgedConnectsLeaveRoomForAGoodClient)
{
    StoppedKitClock clock;
    LoopbackPeer server(4, 4), client;
    server.peer->SetIncomingPassword("pw", 2);
    UnacknowledgedConnects flood(server.Port());
    for (uint16_t i = 1; i <= 10; ++i)
        flood.SendConnect(i, i);
    // Four slots and four spare ones: eight answers say that the flood holds every slot.
    ASSERT_TRUE(PumpUntil({&server}, [&] { return flood.Answered(1, 10) >= 8; }, kJoinWaitMs));
    EXPECT_TRUE(Joins(client, server, [&] { flood.Answered(1, 10); }));
}

// Connections left in the transport's handshake are let go at the request deadline: asked again
// afterwards, each is answered as a new connection (a repeat of one still held goes unanswered).
TEST(NetKitHostilePeers, UnacknowledgedConnectsAreReleasedAtTheRequestDeadline)
{
    StoppedKitClock clock;
    LoopbackPeer server(4, 4);
    server.peer->SetConnectionRequestTimeout(2000);
    UnacknowledgedConnects flood(server.Port());
    for (uint16_t i = 1; i <= 3; ++i)
        flood.SendConnect(i, i);
    ASSERT_TRUE(PumpUntil({&server}, [&] { return flood.Answered(1, 3) == 3; }, kJoinWaitMs));
    clock.Advance(2000);
    server.Drain();
    for (uint16_t i = 1; i <= 3; ++i)
        flood.SendConnect(i, uint16_t(100 + i));
    EXPECT_TRUE(PumpUntil({&server}, [&] { return flood.Answered(101, 103) == 3; }, kJoinWaitMs));
}

// Eight clients refused for a wrong password that stop listening right after the refusal hold the
// slots while the transport waits for them to acknowledge its goodbye; a good client from another
// address still gets in at once.
TEST(NetKitHostilePeers, RefusedClientsThatStopListeningLeaveRoomForAGoodClient)
{
    StoppedKitClock clock;
    LoopbackPeer server(4, 4);
    server.peer->SetIncomingPassword("pw", 2);
    std::vector<std::unique_ptr<LoopbackPeer>> refused;
    for (int i = 0; i < 8; ++i)
    {
        refused.push_back(std::make_unique<LoopbackPeer>(2, 0));
        LoopbackPeer& guesser = *refused.back();
        ASSERT_TRUE(guesser.peer->Connect("127.0.0.1", server.Port(), "no", 2));
        ASSERT_TRUE(PumpUntil({&guesser, &server}, [&] { return guesser.Got(ID_INVALID_PASSWORD); }, kJoinWaitMs)) << i;
    }
    LoopbackPeer client(2, 0, "127.0.0.2");
    EXPECT_TRUE(Joins(client, server));
}

// Wrong passwords count against the address, whichever port they come from: after the third the
// address is locked out, right password or not, while another address gets in. The lock-out grows
// with each further wrong password.
TEST(NetKitHostilePeers, WrongPasswordsFromFreshPortsLockTheAddressOutForAGrowingTime)
{
    StoppedKitClock clock;
    LoopbackPeer server(8, 8);
    server.peer->SetIncomingPassword("pw", 2);
    server.peer->SetPasswordLockout(3, 1000);
    struct Step
    {
        Time advance;
        const char* address;
        const char* password;
        bool accepted;
    };
    const Step steps[] = {
        {0, "127.0.0.1", "a", false},    {0, "127.0.0.1", "b", false},
        {0, "127.0.0.1", "c", false},    {0, "127.0.0.1", "pw", false}, // locked for 1 s
        {0, "127.0.0.2", "pw", true},    {999, "127.0.0.1", "pw", false},
        {1, "127.0.0.1", "d", false},                                    // locked for 2 s
        {1000, "127.0.0.1", "pw", false}, {999, "127.0.0.1", "pw", false},
        {1, "127.0.0.1", "pw", true},
    };
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        const Step& step = steps[i];
        clock.Advance(step.advance);
        EXPECT_EQ(Attempt(server, step.address, step.password), step.accepted) << "step " << i << ": " << step.address << " '"
                                                                              << step.password << "'";
    }
}

// Three wrong passwords from one address, then one from each of thousands of others over 4 s:
// the first stays refused for its whole 10 s lock-out and gets in after it. While the table has
// room a new address gets in with the right password; once the others fill it (the table's
// 65,536 addresses), the addresses past it share one count: three wrong passwords among them
// refuse every new address for the lock-out too, while a remembered address that is not locked
// out still gets in. The others are counted in-process, through connections they would take
// minutes; the first, the last others and the new addresses come through connections.
TEST(NetKitHostilePeers, ALockedOutAddressOutlastsGuessesFromMoreAddressesThanAreRemembered)
{
    const struct
    {
        uint32_t others;
        bool newAddressesGetIn;
    } cases[] = {{3000, true}, {PasswordLockout::kRememberedAddresses - 1, false}};
    const char* first = "127.0.0.2";
    const char* fresh = "127.3.0.1"; // never gave a password before
    const char* lastOther = "127.4.0.1";
    auto other = [](uint32_t i) { return htonl(0x7F010000u + i); }; // 127.1.0.1 and on
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.others << " other addresses remembered");
        StoppedKitClock clock;
        LoopbackPeer server(8, 8);
        server.peer->SetIncomingPassword("pw", 2); // locked out after 3 wrong passwords, for 10 s
        PasswordLockout& lockout = server.peer->GetPasswordLockoutForTesting();

        for (const char* guess : {"a", "b", "c"})
            EXPECT_FALSE(Attempt(server, first, guess));
        Time elapsed = 0;
        for (uint32_t i = 1; i <= c.others; ++i)
        {
            const Time at = Time(i) * 3840 / c.others;
            clock.Advance(at - elapsed);
            elapsed = at;
            lockout.CountWrongPassword(other(i), GetTime());
        }
        // 3.84 s in: with the table full these three share one count, now locked out.
        EXPECT_FALSE(Attempt(server, lastOther, "x"));
        EXPECT_FALSE(Attempt(server, "127.3.0.2", "y"));
        EXPECT_FALSE(Attempt(server, "127.3.0.3", "z"));

        clock.Advance(760);
        EXPECT_FALSE(Attempt(server, first, "pw")) << "4.6 s into the lock-out";
        EXPECT_EQ(Attempt(server, fresh, "pw"), c.newAddressesGetIn);
        EXPECT_EQ(Attempt(server, lastOther, "pw"), c.newAddressesGetIn);
        clock.Advance(10000 - 4600 - 1);
        EXPECT_FALSE(Attempt(server, first, "pw")) << "9.999 s into the lock-out";
        EXPECT_EQ(Attempt(server, fresh, "pw"), c.newAddressesGetIn);
        clock.Advance(1);
        EXPECT_TRUE(Attempt(server, first, "pw"));
        in_addr remembered{other(1)};
        EXPECT_TRUE(Attempt(server, inet_ntoa(remembered), "pw"));
    }
}
