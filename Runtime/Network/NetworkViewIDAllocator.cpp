#include "Runtime/Network/NetworkViewIDAllocator.h"
#include <algorithm>

void NetworkViewIDAllocator::Clear(uint32_t batchSize, int32_t minimumAvailable, int32_t serverPlayerID, int32_t ownPlayerID)
{
    m_BatchOwners.clear();
    m_OwnBatches.clear();
    m_FreeRanges.clear();
    m_BatchSize = batchSize;
    m_MinimumAvailable = minimumAvailable;
    m_ServerPlayerID = serverPlayerID;
    m_OwnPlayerID = ownPlayerID;
    m_PendingRequests = 0;
}

uint32_t NetworkViewIDAllocator::AllocateBatch(int32_t player)
{
    m_BatchOwners.push_back(player);
    return uint32_t(m_BatchOwners.size() - 1);
}

void NetworkViewIDAllocator::FeedAvailableBatch(uint32_t batch)
{
    m_OwnBatches.push_back(batch);
    m_FreeRanges.emplace_back(batch * m_BatchSize, m_BatchSize);
}

int32_t NetworkViewIDAllocator::FindOwner(const NetworkViewID& viewID) const
{
    if (viewID.isSceneID != 0)
        return m_ServerPlayerID;
    const uint32_t batch = m_BatchSize == 0 ? 0 : viewID.id / m_BatchSize;
    if (m_OwnBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
    return std::find(m_OwnBatches.begin(), m_OwnBatches.end(), batch) != m_OwnBatches.end() ? m_OwnPlayerID : m_ServerPlayerID;
}
