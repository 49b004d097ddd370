#pragma once
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>
#include "Platform/NetKit/RakPeer.h"

namespace NetKitTesting
{
using namespace RakNet;

struct Received
{
    std::vector<uint8_t> bytes;
    SystemAddress from;
};

// A peer on a loopback address (127.0.0.1 unless another is given) with what it received.
struct LoopbackPeer
{
    std::unique_ptr<RakPeer> peer = std::make_unique<RakPeer>();
    std::vector<Received> received;

    explicit LoopbackPeer(uint16_t maxConnections = 8, uint16_t maxIncoming = 8, const char* hostAddress = "127.0.0.1")
    {
        SocketDescriptor socket;
        socket.hostAddress = hostAddress;
        EXPECT_TRUE(peer->Startup(maxConnections, 0, &socket, 1));
        peer->SetMaximumIncomingConnections(maxIncoming);
    }
    uint16_t Port() const { return peer->GetInternalID().port; }
    SystemAddress Address() const { return peer->GetInternalID(); }
    void Drain(bool executeRPCs = true)
    {
        while (Packet* packet = executeRPCs ? peer->Receive() : peer->ReceiveIgnoreRPC())
        {
            received.push_back({packet->bytes, packet->systemAddress});
            peer->DeallocatePacket(packet);
        }
    }
    bool Got(uint8_t number) const
    {
        for (const Received& r : received)
            if (!r.bytes.empty() && r.bytes[0] == number)
                return true;
        return false;
    }
};

// Pumps every peer until the condition holds or the time is up (real time: the transport's own).
inline bool PumpUntil(std::initializer_list<LoopbackPeer*> peers, const std::function<bool()>& done, int milliseconds = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end)
    {
        for (LoopbackPeer* p : peers)
            p->Drain();
        if (done())
            return true;
        RakSleep(1);
    }
    return false;
}

inline void Connect(LoopbackPeer& client, LoopbackPeer& server, const char* password = nullptr)
{
    ASSERT_TRUE(client.peer->Connect("127.0.0.1", server.Port(), password, password ? int(strlen(password)) : 0));
    ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return client.Got(ID_CONNECTION_REQUEST_ACCEPTED) && server.Got(ID_NEW_INCOMING_CONNECTION); }));
}

// The kit's clock stands still at a value the test moves, so that the peers' deadlines pass only
// when the test says (the transport's own retransmissions keep the real clock).
class StoppedKitClock
{
public:
    StoppedKitClock()
    {
        s_Now = 1000000;
        SetTimeSourceForTesting([]() -> Time { return s_Now.load(); });
    }
    ~StoppedKitClock() { SetTimeSourceForTesting(nullptr); }
    StoppedKitClock(const StoppedKitClock&) = delete;
    StoppedKitClock& operator=(const StoppedKitClock&) = delete;
    void Advance(Time milliseconds) { s_Now += milliseconds; }

private:
    static inline std::atomic<Time> s_Now{0};
};
} // namespace NetKitTesting
