#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"

// A serialised reference to a byte range of a file, through which streamed assets name their data.
// The owner reads m_Size bytes of m_Source from m_Offset itself; the read manager is not involved.
struct StreamedResource
{
    LabelledString m_Source; // path of the file holding the data
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;

    bool operator==(const StreamedResource& other) const
    {
        return m_Source == other.m_Source && m_Offset == other.m_Offset && m_Size == other.m_Size;
    }
    bool operator!=(const StreamedResource& other) const { return !(*this == other); }

    // The stored form: "m_Source" as a string (its length, its bytes, aligned to 4), then "m_Offset"
    // and "m_Size" as "UInt64". Written against the transfer kinds' members only, so this layer
    // needs no transfer headers; a user instantiates it with the kinds and the string transfer
    // included.
    static const char* GetTypeString() { return "StreamedResource"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Source, "m_Source");
        transfer.Transfer(m_Offset, "m_Offset");
        transfer.Transfer(m_Size, "m_Size");
    }
};
