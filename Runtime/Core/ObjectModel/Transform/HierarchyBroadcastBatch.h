#pragma once
#include <cstdint>

class Transform;
struct MessageDefinition;

// A load's awake pass, or the activation or deactivation of a subtree, makes many components come
// or go at once, and some announce that to everything below them: each canvas of a chain of nested
// canvases would tell the whole chain below it, a number of messages quadratic in the chain. While
// a batch is open such a broadcast is recorded instead; when the outermost batch closes (or a step
// of it ends, SendRecordedHierarchyBroadcasts), each recorded message is sent once to every
// transform below any of its recorded roots: the roots with no recorded root above them are walked
// in the order recorded, each subtree top down, so every transform hears it once and after the
// transforms above it. Outside a batch a broadcast is sent at once. Main thread only.
class HierarchyBroadcastBatch
{
public:
    HierarchyBroadcastBatch();
    ~HierarchyBroadcastBatch();
    HierarchyBroadcastBatch(const HierarchyBroadcastBatch&) = delete;
    HierarchyBroadcastBatch& operator=(const HierarchyBroadcastBatch&) = delete;

    static bool IsOpen();
};

// Sends the message (it takes no argument) to root's game object and every one below it, as
// Transform::DispatchMessageToHierarchy does; inside a batch, once when the batch closes. True when
// it was sent now, false when recorded.
bool BroadcastToHierarchyOnceABatch(Transform& root, const MessageDefinition& message);

// Sends what the open batches recorded so far, now, as their end would: a batch made of steps (the
// buckets of an awake pass) has each step's announcements heard before the next step runs.
void SendRecordedHierarchyBroadcasts();
