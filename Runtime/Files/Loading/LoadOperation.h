#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Serialization/Persistence/PersistentManager/IntegrationQueue.h"
#include "Runtime/Files/Loading/PreloadManagerOperation.h"

class Object;

// Reads a list of stored objects on the preload thread and lets the main thread integrate them a
// few at a time while the load goes on. Objects read there wait among the persistent manager's
// pending objects; their IDs reach the main thread through the integration queue (textures,
// meshes and class 74 as soon as they are read, everything else when Perform ends).
class LoadOperation : public PreloadManagerOperation
{
public:
    LoadOperation();
    ~LoadOperation() override;

    // Preload thread: reads the listed objects, hands every pending ID over, then empties the list.
    void Perform() override;
    // Main thread: integrates queued objects within the budget; true when none is left (and the
    // procedural-material system, when there is one, has no work pending).
    bool IntegrateTimeSliced(int32_t budgetMs) override;
    // Main thread: uploads waiting textures and frees the queue.
    void IntegrateMainThread() override;

    // Objects whose integration should overlap the rest of the load.
    static bool IsEarlyIntegratedClass(int classID);
    static bool IsIntegratedAssetClass(int classID);

    // Preload thread, a LoadProgress callback: queue is the operation's IntegrationQueue.
    static void OnObjectLoaded(Object* object, void* queue);
    // Main thread: integrates queued IDs until the budget (whole ms) is spent, the queue is empty
    // or the persistent manager's integration lock is held elsewhere (never waited for). True
    // when the queue is empty afterwards.
    static bool IntegrateQueuedObjects(IntegrationQueue& queue, int32_t budgetMs);

    // Filled by the creator before the operation is queued.
    dynamic_array<int32_t>& GetObjectsToLoad() { return m_ObjectsToLoad; }
    IntegrationQueue& GetIntegrationQueue() { return m_IntegrationQueue; }

protected:
    dynamic_array<int32_t> m_ObjectsToLoad{kMemDynamicArray};
    // Its first block comes with the first ID handed over: an operation that waits to be performed
    // holds none, however many are queued.
    IntegrationQueue m_IntegrationQueue{IntegrationQueue::kNoLimit, IntegrationQueue::kFirstBlockSize, kMemSerialization,
                                        IntegrationQueue::kFirstBlockAtFirstPush};
};
