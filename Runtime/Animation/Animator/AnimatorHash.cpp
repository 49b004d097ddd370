/*
 * Runs a name's bytes through the CRC; AnimatorStringToHash accepts null, while ContinueStringHash
 * needs real text for strlen.
 */
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include <cstring>

uint32_t ContinueStringHash(uint32_t running, const char* text) { return CRC32Update(running, text, std::strlen(text)); }

uint32_t AnimatorStringToHash(const char* name)
{
    if (name == nullptr)
        return 0;
    return FinishStringHash(ContinueStringHash(kStringHashSeed, name));
}
