#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"

// The once-only set behind LogMessageOnce: every (message, mode, instance ID) logged since the set
// was last cleared. Main thread only; it takes no lock.
struct LogMessageOnceKey
{
    std::basic_string<char, std::char_traits<char>, StlAllocator<char, kMemUtility>> message;
    uint32_t mode = 0;
    int instanceID = 0;
};

// Instance ID first, then mode, then the text byte-wise (unsigned bytes; a prefix sorts first).
struct LogMessageOnceKeyLess
{
    bool operator()(const LogMessageOnceKey& a, const LogMessageOnceKey& b) const
    {
        if (a.instanceID != b.instanceID)
            return a.instanceID < b.instanceID;
        if (a.mode != b.mode)
            return a.mode < b.mode;
        return std::string_view(a.message.data(), a.message.size()) < std::string_view(b.message.data(), b.message.size());
    }
};

using LogMessagesOnceSet = std::set<LogMessageOnceKey, LogMessageOnceKeyLess, StlAllocator<LogMessageOnceKey, kMemUtility>>;
