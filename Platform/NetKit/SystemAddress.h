#pragma once
#include <cstdint>
#include <string>

namespace RakNet
{
class BitStream;

// An IPv4 endpoint: the address as it travels (network byte order, as in in_addr) and the port.
// All ones in both fields is the unassigned address.
struct SystemAddress
{
    uint32_t binaryAddress = 0xFFFFFFFFu;
    uint16_t port = 0xFFFF;

    SystemAddress() = default;
    SystemAddress(uint32_t address, uint16_t portNumber) : binaryAddress(address), port(portNumber) {}
    // From dotted text ("a.b.c.d", optionally ":port"); text that is not an address leaves it
    // unassigned. The port given here wins over none in the text.
    static SystemAddress FromString(const std::string& text, uint16_t portNumber = 0);

    // A host name or dotted text looked up for its first IPv4 address; unassigned when none.
    static SystemAddress Resolve(const std::string& host, uint16_t portNumber);

    bool IsUnassigned() const { return binaryAddress == 0xFFFFFFFFu && port == 0xFFFF; }
    // "a.b.c.d", or "a.b.c.d:port" with the port.
    std::string ToString(bool withPort = true) const;

    // In a stream: the address complemented, then the port (48 bits).
    void Write(BitStream& stream) const;
    bool Read(BitStream& stream);

    friend bool operator==(const SystemAddress& a, const SystemAddress& b)
    {
        return a.binaryAddress == b.binaryAddress && a.port == b.port;
    }
    friend bool operator!=(const SystemAddress& a, const SystemAddress& b) { return !(a == b); }
    friend bool operator<(const SystemAddress& a, const SystemAddress& b)
    {
        return a.binaryAddress != b.binaryAddress ? a.binaryAddress < b.binaryAddress : a.port < b.port;
    }
};

inline const SystemAddress kUnassignedSystemAddress{};

// A peer's identifier for its whole life, chosen when it starts.
struct RakNetGUID
{
    uint64_t g = ~uint64_t(0);

    std::string ToString() const { return std::to_string(g); }
    friend bool operator==(const RakNetGUID& a, const RakNetGUID& b) { return a.g == b.g; }
    friend bool operator!=(const RakNetGUID& a, const RakNetGUID& b) { return a.g != b.g; }
};

inline const RakNetGUID kUnassignedGUID{};
} // namespace RakNet
