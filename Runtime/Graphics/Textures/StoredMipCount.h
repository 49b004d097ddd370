#pragma once
#include <cstdint>
#include <type_traits>
#include "Runtime/Serialization/Transfer/TransferKinds.h"

// Version 1 data stored whether there were mips ("m_MipMap") where later data stores their count;
// such data gets the full chain the caller names, or one level.
template<class Kind, class FullChain>
void TransferStoredMipCount(Kind& transfer, int32_t& mipCount, FullChain fullChain)
{
    if constexpr (std::is_same_v<Kind, MatchingRead>)
    {
        if (transfer.IsVersionAtMost(1))
        {
            bool mipMap = false;
            transfer.Transfer(mipMap, "m_MipMap");
            mipCount = mipMap ? fullChain() : 1;
            return;
        }
    }
    transfer.Transfer(mipCount, "m_MipCount");
}
