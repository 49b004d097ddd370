/*
 * Describes a 128-bit hash as sixteen one-byte fields, so a single Transfer body serves layout
 * building, reading and writing.
 */
#pragma once
#include "Runtime/Core/Foundation/Hashes/Hash128.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

// "Hash128": its sixteen bytes as "UInt8" fields "bytes[0]" … "bytes[15]" in memory order; being
// single bytes they are never swapped.
template<>
struct SerializeTraits<Hash128>
{
    static const char* GetTypeString() { return "Hash128"; }
    template<class Kind>
    static void Transfer(Hash128& data, Kind& transfer)
    {
        static const char* const kNames[16] = {"bytes[0]", "bytes[1]", "bytes[2]", "bytes[3]",
                                               "bytes[4]", "bytes[5]", "bytes[6]", "bytes[7]",
                                               "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]",
                                               "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        // The index picks both byte and name, so the two orders must stay in step.
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(data.bytes[i], kNames[i]);
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // Nothing lies between the fields, so the stream equals the memory image.
    static constexpr bool kIsRawCopyable = true;
    // Sixteen fields of one byte, with no length or padding.
    static constexpr uint32_t kMinimumStoredSize = 16;
};
