#pragma once
#include <cstdint>

namespace RakNet
{
// The first byte of every packet the kit hands over. Below 134 the numbers are the kit's own;
// the engine's messages start at ID_USER_PACKET_ENUM.
enum MessageID : uint8_t
{
    ID_INTERNAL_PING = 1,
    ID_RPC = 11,
    ID_CONNECTION_REQUEST_ACCEPTED = 14,
    ID_CONNECTION_ATTEMPT_FAILED = 15,
    ID_ALREADY_CONNECTED = 16,
    ID_NEW_INCOMING_CONNECTION = 17,
    ID_NO_FREE_INCOMING_CONNECTIONS = 18,
    ID_DISCONNECTION_NOTIFICATION = 19,
    ID_CONNECTION_LOST = 20,
    ID_RSA_PUBLIC_KEY_MISMATCH = 21,
    ID_CONNECTION_BANNED = 22,
    ID_INVALID_PASSWORD = 23,
    ID_MODIFIED_PACKET = 26,
    ID_TIMESTAMP = 27,
    ID_PONG = 28,
    ID_NAT_PUNCHTHROUGH_REQUEST = 66, // to the facilitator: the target's GUID
    ID_NAT_CONNECT_AT = 67,           // from the facilitator: who initiated, the other's address and GUID
    ID_NAT_TARGET_NOT_CONNECTED = 69,
    ID_NAT_CONNECTION_TO_TARGET_LOST = 71,
    ID_NAT_PUNCHTHROUGH_FAILED = 73,
    ID_NAT_PUNCHTHROUGH_SUCCEEDED = 74,
    ID_DATABASE_QUERY_REPLY = 78,
    ID_DATABASE_UNKNOWN_TABLE = 79,
    ID_DATABASE_INCORRECT_PASSWORD = 80,
    ID_NAT_TYPE_DETECTION_REQUEST = 107,
    ID_NAT_TYPE_DETECTION_RESULT = 108,
    ID_USER_PACKET_ENUM = 127,
    // What a master server sends of its own.
    ID_MASTER_SERVER_IDENTIFIER = 200, // the row identifier of a new registration (32 bits)
    ID_MASTER_SERVER_REDIRECT = 201,   // the new master server's and facilitator's addresses
    ID_MASTER_SERVER_MESSAGE = 202,    // a 32-bit length, then the text
};

// A packet's message number: its first byte, or, when it starts with ID_TIMESTAMP and holds the
// 8-byte time and a number after it, the byte after the time. The packet must not be empty.
inline uint8_t GetPacketIdentifier(const uint8_t* data, uint32_t length)
{
    return data[0] == ID_TIMESTAMP && length >= 10 ? data[9] : data[0];
}

enum PacketPriority : int
{
    SYSTEM_PRIORITY = 0,
    HIGH_PRIORITY = 1,
    MEDIUM_PRIORITY = 2,
    LOW_PRIORITY = 3,
};

enum PacketReliability : int
{
    UNRELIABLE = 0,
    UNRELIABLE_SEQUENCED = 1,
    RELIABLE = 2,
    RELIABLE_ORDERED = 3,
};
} // namespace RakNet
