#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include "Runtime/Core/Foundation/Threads/Mutex.h"

// One ICMP echo to an IPv4 address, timed on a thread of its own. Shared by its owner and the
// thread that runs it: each holds a reference, and the last release destroys it. The results
// appear under the lock, the time first, then the done flag.
class Ping
{
public:
    // One reference, the creator's.
    explicit Ping(const std::string& ip);

    // The thread body: sends the echo, waits at most a second for the answer, records the time
    // (-1 when none came), then releases the caller's reference.
    static void Run(Ping* ping);
    static void* RunThreadEntry(void* ping);

    void Retain();
    void Release();
    std::string GetIP();
    void SetIP(const std::string& ip);
    int32_t GetTime();
    bool GetIsDone();
    int32_t GetReferenceCount() const { return m_RefCount.load(); }

    // The 64-byte echo request: type 8, code 0, its checksum, identifier and sequence 0, then 56
    // bytes of 'X'.
    static void BuildEchoRequest(uint8_t (&packet)[64]);
    // The Internet checksum of the bytes, summed over 16-bit words as they lie in memory.
    static uint16_t Checksum(const uint8_t* data, size_t length);

private:
    ~Ping() = default;
    void SetResult(int32_t time, bool done);

    int32_t m_Time = -1;
    int32_t m_IsDone = 0;
    std::string m_IP;
    std::atomic<int32_t> m_RefCount{1};
    Mutex m_Lock;
};

// The device's IPv4 addresses as text, each in a 16-byte slot of the 160-byte buffer (zeroed
// first): interfaces that are up, "127.0.0.1" left out, at most 10. The count of addresses.
int GetInternalIPAddresses(char (&buffer)[160]);
