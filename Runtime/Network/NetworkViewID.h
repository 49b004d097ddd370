#pragma once
#include <cstdint>
#include <string>

namespace RakNet
{
class BitStream;
}

// Names a network view: a scene view by its level prefix and number, an allocated view by its
// number alone. (0, 0, 0) names no view.
struct NetworkViewID
{
    uint32_t levelPrefix = 0;
    uint32_t id = 0;
    uint32_t isSceneID = 0;

    static NetworkViewID Scene(uint32_t prefix, uint32_t number) { return {prefix, number, 1}; }
    static NetworkViewID Allocated(uint32_t number) { return {0, number, 0}; }
    static NetworkViewID Unassigned() { return {}; }
    bool IsUnassigned() const { return levelPrefix == 0 && id == 0 && isSceneID == 0; }

    // The shortest wire form that holds the ID: 16 bits (scene: prefix <= 15 and id < 1024;
    // allocated: id <= 0x3FFF), else 32 bits (scene: prefix <= 0x7FFF and id <= 0x3FFF; allocated:
    // id below 2^29). An ID too large for both writes nothing.
    void Write(RakNet::BitStream& stream) const;
    // False when the stream runs out; a 64-bit form is taken after its three leading bits.
    bool Read(RakNet::BitStream& stream);
    // "SceneID: %u Level Prefix: %u" or "AllocatedID: %u".
    std::string ToString() const;

    friend bool operator==(const NetworkViewID& a, const NetworkViewID& b)
    {
        return a.levelPrefix == b.levelPrefix && a.id == b.id && a.isSceneID == b.isSceneID;
    }
    friend bool operator!=(const NetworkViewID& a, const NetworkViewID& b) { return !(a == b); }
};
