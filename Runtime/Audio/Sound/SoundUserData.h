#pragma once
#include <cstdint>

// The record the engine gives kit sounds and channels as their user data, so that a kit callback
// can tell what it got before casting: a tag naming the type, the object, and the type's name.
enum SoundUserDataTag : uint32_t
{
    kSoundUserDataTagNone = 0,
    kSoundUserDataTagChannelInstance = 0x4E484353, // "SCHN"
    kSoundUserDataTagSoundInstance = 0x444E5353,   // "SSND"
};

struct SoundUserDataGeneric
{
    uint32_t tag = kSoundUserDataTagNone;
    void* instance = nullptr;
    const char* typeText = "";
};
