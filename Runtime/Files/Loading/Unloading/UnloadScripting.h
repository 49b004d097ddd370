#pragma once
#include <cstddef>

class Behaviour;

// What unloading unused assets asks of the scripting layer: which engine objects the managed heap
// keeps alive, and the notification a script behaviour gets before the collector deletes it. The
// scripting integration installs its implementation when it starts (SetIUnloadScripting) and
// removes it when it shuts down; while none is installed nothing managed keeps an object alive
// and no behaviour is notified. Main thread only.

// Receives a batch of reached engine objects as their native instance IDs (0 for a managed object
// without a native one).
using ScriptingLivenessCallback = void (*)(const int* instanceIDs, size_t count, void* userData);

// One reachability pass over the managed heap, owned by the scripting layer.
struct ScriptingLivenessState;

class IUnloadScripting
{
public:
    virtual ~IUnloadScripting() = default;

    // Starts a pass that reports the managed objects of the class bound to filterClassID (and its
    // subclasses) through callback; capacity is the expected number of engine objects.
    virtual ScriptingLivenessState* BeginLivenessCalculation(int filterClassID, size_t capacity,
                                                             ScriptingLivenessCallback callback, void* userData) = 0;
    // Everything the managed static fields reach.
    virtual void CalculateLivenessFromStatics(ScriptingLivenessState* state) = 0;
    // Everything the behaviour's managed instance (when it has one) and the managed objects of its
    // running coroutines reach.
    virtual void CalculateLivenessFromBehaviour(Behaviour& behaviour, ScriptingLivenessState* state) = 0;
    virtual void EndLivenessCalculation(ScriptingLivenessState* state) = 0;

    // Runs the behaviour's script notification before it is unloaded; true when its managed
    // instance still lives afterwards.
    virtual bool NotifyBehaviourBeforeUnload(Behaviour& behaviour) = 0;
};

// The installed scripting layer, or null.
IUnloadScripting* GetIUnloadScripting();
void SetIUnloadScripting(IUnloadScripting* scripting);
