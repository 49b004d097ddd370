#include "Runtime/Network/Ping.h"
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "Platform/NetKit/NetClock.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"

namespace
{
constexpr size_t kEchoSize = 64;

void ReportSocketError(const char* what)
{
    std::fprintf(stderr, "%s: %s\n", what, std::strerror(errno));
}

// A datagram ICMP socket where the system allows one to this user, else a raw one.
int OpenIcmpSocket()
{
    int socketHandle = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (socketHandle < 0)
        socketHandle = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    return socketHandle;
}
} // namespace

Ping::Ping(const std::string& ip) : m_IP(ip)
{
}

void Ping::Retain()
{
    m_RefCount.fetch_add(1, std::memory_order_seq_cst);
}

void Ping::Release()
{
    if (m_RefCount.fetch_add(-1, std::memory_order_seq_cst) == 1)
        delete this;
}

std::string Ping::GetIP()
{
    MutexGuard guard(m_Lock);
    return m_IP;
}

void Ping::SetIP(const std::string& ip)
{
    MutexGuard guard(m_Lock);
    m_IP = ip;
}

int32_t Ping::GetTime()
{
    MutexGuard guard(m_Lock);
    return m_Time;
}

bool Ping::GetIsDone()
{
    MutexGuard guard(m_Lock);
    return m_IsDone != 0;
}

void Ping::SetResult(int32_t time, bool done)
{
    {
        MutexGuard guard(m_Lock);
        m_Time = time;
    }
    MutexGuard guard(m_Lock);
    m_IsDone = done ? 1 : 0;
}

uint16_t Ping::Checksum(const uint8_t* data, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < length; i += 2)
    {
        uint16_t word = 0;
        std::memcpy(&word, data + i, 2);
        sum += word;
    }
    if ((length & 1) != 0)
        sum += data[length - 1];
    while ((sum >> 16) != 0)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return uint16_t(~sum);
}

void Ping::BuildEchoRequest(uint8_t (&packet)[64])
{
    std::memset(packet, 'X', sizeof(packet));
    packet[0] = 8; // echo request
    packet[1] = 0;
    std::memset(packet + 2, 0, 6); // checksum, identifier, sequence
    const uint16_t checksum = Checksum(packet, sizeof(packet));
    std::memcpy(packet + 2, &checksum, 2);
}

void* Ping::RunThreadEntry(void* ping)
{
    Run(static_cast<Ping*>(ping));
    return nullptr;
}

void Ping::Run(Ping* ping)
{
    ping->SetResult(-1, false);
    const std::string ip = ping->GetIP();
    if (ip.empty())
    {
        ErrorString("No IP present in PingTime structure.");
        ping->SetResult(-1, true); // a script waiting on it finishes with time -1
        ping->Release();
        return;
    }
    const int socketHandle = OpenIcmpSocket();
    if (socketHandle < 0)
    {
        ReportSocketError("Ping: Error creating socket");
        ping->SetResult(-1, true); // a script waiting on it finishes with time -1
        ping->Release();
        return;
    }
    timeval timeout{1, 0};
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (setsockopt(socketHandle, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
    {
        ReportSocketError("Ping: Error setting socket options");
        close(socketHandle);
        ping->SetResult(-1, true); // a script waiting on it finishes with time -1
        ping->Release();
        return;
    }
    if (inet_pton(AF_INET, ip.c_str(), &target.sin_addr) != 1 ||
        connect(socketHandle, reinterpret_cast<sockaddr*>(&target), sizeof(target)) != 0)
    {
        ReportSocketError("Ping: Error during connect");
        close(socketHandle);
        ping->SetResult(-1, true); // a script waiting on it finishes with time -1
        ping->Release();
        return;
    }
    uint8_t request[kEchoSize];
    BuildEchoRequest(request);
    const RakNet::Time start = RakNet::GetTime();
    if (send(socketHandle, request, sizeof(request), 0) < ssize_t(sizeof(request)))
    {
        ReportSocketError("Ping: Error sending ICMP packet");
        close(socketHandle);
        ping->SetResult(-1, true); // a script waiting on it finishes with time -1
        ping->Release();
        return;
    }
    uint8_t reply[kEchoSize];
    int32_t time = -1;
    const ssize_t received = recv(socketHandle, reply, sizeof(reply), 0);
    if (received < 0)
        ReportSocketError("Ping: Error receiving ICMP packet response. Possibly a timeout.");
    else if (received == 0)
    {
        PrintfConsole("Ping: Nothing to receive\n");
        close(socketHandle);
        ping->SetResult(-1, true); // a script waiting on it finishes with time -1
        ping->Release();
        return;
    }
    else
        time = int32_t(RakNet::GetTime() - start);
    if (close(socketHandle) != 0)
        ReportSocketError("Ping: Error closing socket");
    ping->SetResult(time, true);
    ping->Release();
}

int GetInternalIPAddresses(char (&buffer)[160])
{
    std::memset(buffer, 0, sizeof(buffer));
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
    {
        std::fprintf(stderr, "Error getting interface addresses\n");
        return 0;
    }
    int count = 0;
    for (ifaddrs* entry = interfaces; entry != nullptr && count < 10; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0)
            continue;
        char* slot = buffer + count * 16;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, slot, 16) == nullptr)
        {
            PrintfConsole("%s: inet_ntop failed!\n", entry->ifa_name);
            continue;
        }
        if (std::strcmp(slot, "127.0.0.1") == 0)
        {
            std::memset(slot, 0, 16);
            continue;
        }
        ++count;
    }
    freeifaddrs(interfaces);
    return count;
}
