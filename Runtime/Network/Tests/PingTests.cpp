#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>
#include <chrono>
#include <cstring>
#include <string>
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/Ping.h"
#include "Runtime/Network/Tests/NetworkLoopback.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
bool CanOpenIcmpSocket()
{
    for (int type : {SOCK_DGRAM, SOCK_RAW})
    {
        const int handle = socket(AF_INET, type, IPPROTO_ICMP);
        if (handle >= 0)
        {
            close(handle);
            return true;
        }
    }
    return false;
}
} // namespace

TEST(NetworkPing, TheEchoRequestAndItsChecksum)
{
    uint8_t request[64];
    Ping::BuildEchoRequest(request);
    EXPECT_EQ(request[0], 8);
    EXPECT_EQ(request[1], 0);
    EXPECT_EQ(request[4] | request[5] | request[6] | request[7], 0) << "identifier and sequence 0";
    for (int i = 8; i < 64; ++i)
        ASSERT_EQ(request[i], 'X') << i;
    // A packet with its checksum in place sums to all ones: the checksum over it is 0.
    EXPECT_EQ(Ping::Checksum(request, sizeof(request)), 0);
    const uint8_t words[] = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
    // RFC 1071's example, summed in memory order: 0x0100 + 0x03F2 + 0xF5F4 + 0xF7F6 -> 0xF2DD folded.
    EXPECT_EQ(Ping::Checksum(words, sizeof(words)), uint16_t(~0xF2DDu & 0xFFFF));
}

TEST(NetworkPing, AnAnsweredPingRecordsItsTime)
{
    if (!CanOpenIcmpSocket())
        GTEST_SKIP() << "this user may open no ICMP socket";
    Ping* ping = new Ping("127.0.0.1");
    ping->Retain(); // the run's reference
    Ping::Run(ping);
    EXPECT_TRUE(ping->GetIsDone());
    EXPECT_GE(ping->GetTime(), 0);
    EXPECT_LT(ping->GetTime(), 1000);
    EXPECT_EQ(ping->GetReferenceCount(), 1) << "the run released its reference";
    ping->Release();
}

// A script waiting on a ping that cannot be sent once waited for ever: it finishes with time -1.
TEST(NetworkPing, APingThatCannotBeSentFinishesWithTimeMinusOne)
{
    LogCapture log;
    for (const char* address : {"", "not an address"})
    {
        SCOPED_TRACE(address);
        Ping* ping = new Ping(address);
        ping->Retain();
        Ping::Run(ping);
        EXPECT_TRUE(ping->GetIsDone());
        EXPECT_EQ(ping->GetTime(), -1);
        EXPECT_EQ(ping->GetReferenceCount(), 1) << "the run released its reference";
        ping->Release();
    }
    EXPECT_TRUE(log.Contains("No IP present in PingTime structure."));
}

TEST(NetworkPing, InterfaceAddressesSkipTheLoopbackAndFitTheirSlots)
{
    char buffer[160];
    std::memset(buffer, 0x55, sizeof(buffer));
    const int count = GetInternalIPAddresses(buffer);
    ASSERT_GE(count, 0);
    ASSERT_LE(count, 10);
    for (int i = 0; i < 10; ++i)
    {
        const std::string slot(buffer + i * 16, strnlen(buffer + i * 16, 16));
        if (i < count)
        {
            EXPECT_FALSE(slot.empty());
            EXPECT_NE(slot, "127.0.0.1");
            EXPECT_LT(slot.size(), 16u);
        }
        else
            EXPECT_TRUE(slot.empty()) << "slots past the count are zero";
    }
}

TEST_F(NetworkLoopback, ThePingThreadRunsTheQueuedPingsOneAfterAnother)
{
    if (!CanOpenIcmpSocket())
        GTEST_SKIP() << "this user may open no ICMP socket";
    NetworkManager& manager = MakeManager();
    Ping* first = new Ping("127.0.0.1");
    Ping* second = new Ping("127.0.0.1");
    manager.QueuePing(*first);
    manager.QueuePing(*second);
    EXPECT_EQ(first->GetReferenceCount(), 2);
    ASSERT_TRUE(StepUntil([&] { return first->GetIsDone() && second->GetIsDone(); }, 5000));
    EXPECT_EQ(manager.GetPingQueueLength(), 0u);
    // The queue's references went with the runs; a third ping stays queued until the manager goes.
    ASSERT_TRUE(StepUntil([&] { return !manager.IsPingThreadRunning(); }));
    EXPECT_EQ(first->GetReferenceCount(), 1);
    first->Release();
    second->Release();
    Ping* third = new Ping("127.0.0.1");
    manager.QueuePing(*third);
    third->Retain(); // ours, to look after the manager is gone
    DestroyObject(&manager);
    m_Managers.clear();
    EXPECT_EQ(third->GetReferenceCount(), 2);
    third->Release();
    third->Release();
}
