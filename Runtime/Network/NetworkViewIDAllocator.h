#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Network/NetworkViewID.h"

// The server hands out view IDs in batches of batchSize numbers: batch b holds the IDs from
// b * batchSize on. The server records each batch's owner; a client the batches it was given.
class NetworkViewIDAllocator
{
public:
    NetworkViewIDAllocator() { Clear(50, 100, 0, -1); }

    void Clear(uint32_t batchSize, int32_t minimumAvailable, int32_t serverPlayerID, int32_t ownPlayerID);
    // Server: the next batch number, now owned by the player.
    uint32_t AllocateBatch(int32_t player);
    // Client: a batch the server gave this player.
    void FeedAvailableBatch(uint32_t batch);
    // The player that allocated the ID: scene IDs are the server's; -1 on a server for a batch it
    // never gave out.
    int32_t FindOwner(const NetworkViewID& viewID) const;

    uint32_t GetBatchSize() const { return m_BatchSize; }
    int32_t GetMinimumAvailable() const { return m_MinimumAvailable; }
    int32_t GetPendingRequests() const { return m_PendingRequests; }
    void ReceivedPendingRequest() { --m_PendingRequests; }
    int32_t GetOwnPlayerID() const { return m_OwnPlayerID; }
    int32_t GetServerPlayerID() const { return m_ServerPlayerID; }
    const std::vector<int32_t>& GetBatchOwners() const { return m_BatchOwners; }
    const std::vector<uint32_t>& GetOwnBatches() const { return m_OwnBatches; }
    // (first ID, count) ranges this player may allocate from.
    const std::vector<std::pair<uint32_t, uint32_t>>& GetFreeRanges() const { return m_FreeRanges; }

private:
    std::vector<int32_t> m_BatchOwners;
    std::vector<uint32_t> m_OwnBatches;
    std::vector<std::pair<uint32_t, uint32_t>> m_FreeRanges;
    uint32_t m_BatchSize = 50;
    int32_t m_MinimumAvailable = 100;
    int32_t m_PendingRequests = 0;
    int32_t m_OwnPlayerID = -1;
    int32_t m_ServerPlayerID = 0;
};
