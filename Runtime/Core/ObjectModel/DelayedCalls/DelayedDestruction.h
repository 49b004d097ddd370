#pragma once

class Object;

// Destruction requested with a delay (or from scripts, which always go through the queue) is a
// delayed call that destroys the object at once when it comes due, in the first fixed-step or
// update pass after the delay, or when the queue is cleared at shutdown.

// The immediate destroy path of scene objects. The destruction code sets it at start-up; until
// then, and while it is cleared (null), the plain object destroy path (DestroyObject) is used.
class IImmediateDestroy
{
public:
    virtual ~IImmediateDestroy() = default;
    virtual void DestroyObjectImmediate(Object* object, bool skipDependencyCheck) = 0;
};

IImmediateDestroy* GetIImmediateDestroy();
void SetIImmediateDestroy(IImmediateDestroy* destroy);

// Mode of the queued call: fixed-step and update passes, and the queue clear.
inline constexpr int kDelayedDestructionMode = 67;

// Queues the destruction of object (null queues a call for instance ID 0, which never resolves)
// after delaySeconds on the delayed-call manager; the call is dropped when the object is gone
// by then. Does nothing while there is no delayed-call manager.
void DestroyObjectDelayed(Object* object, float delaySeconds);
