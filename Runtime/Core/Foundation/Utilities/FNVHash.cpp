#include "Runtime/Core/Foundation/Utilities/FNVHash.h"

uint32_t ComputeFNVHash(const char* text)
{
    uint32_t hash = 0x811c9dc5u;
    for (const char* character = text; *character != '\0'; ++character)
    {
        const int32_t signedByte = static_cast<signed char>(*character);
        hash = (hash ^ static_cast<uint32_t>(signedByte)) * 16777619u;
    }
    hash += hash << 13;
    hash ^= hash >> 7;
    hash += hash << 3;
    hash ^= hash >> 17;
    hash += hash << 5;
    return hash;
}
