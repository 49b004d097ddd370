#include "Runtime/Core/Foundation/Color/ColorSpace.h"

#include <atomic>

namespace
{
// Read from render and loading threads while the main thread may install it.
std::atomic<EffectiveColorSpaceQuery> g_EffectiveColorSpaceQuery{nullptr};
} // namespace

void SetEffectiveColorSpaceQuery(EffectiveColorSpaceQuery query)
{
    g_EffectiveColorSpaceQuery.store(query, std::memory_order_release);
}

int GetActiveColorSpace()
{
    EffectiveColorSpaceQuery query = g_EffectiveColorSpaceQuery.load(std::memory_order_acquire);
    return query != nullptr ? query() : kUninitializedColorSpace;
}
