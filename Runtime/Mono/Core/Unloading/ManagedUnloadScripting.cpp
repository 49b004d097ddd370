/*
 * Connects the unload pass to the scripting backend's reachability calculation. A run begins by
 * allocating a state, marks from statics and from single behaviours in between, and ends by
 * closing the backend pass and freeing the state. Whatever wrappers the backend reaches come back
 * in batches, are turned into instance IDs and are handed to the collector's callback. The
 * installed object holds no data of its own; everything about a run lives in its state.
 */
#include "Runtime/Mono/Core/Unloading/ManagedUnloadScripting.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentScripting.h"
#include "Runtime/Files/Loading/Unloading/UnloadScripting.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/MonoBehaviour/Coroutine.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldServices.h"

// One collector run: the backend's pass, and where its wrappers go once turned into instance IDs.
struct ScriptingLivenessState
{
    ScriptingLivenessCalculation* pass = nullptr;
    ScriptingLivenessCallback callback = nullptr;
    void* userData = nullptr;
    dynamic_array<int> instanceIDs{kMemGarbageCollector};
};

namespace
{
void ReportReachedWrappers(ScriptingObjectPtr* wrappers, int count, void* userData)
{
    ScriptingLivenessState& state = *static_cast<ScriptingLivenessState*>(userData);
    // Leaving the elements uninitialized is fine because the loop writes all of them. The buffer
    // is reused for the next batch, so the IDs are valid only during the callback.
    state.instanceIDs.resize_uninitialized(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        state.instanceIDs[static_cast<size_t>(i)] = GetInstanceIDFromScriptingWrapper(wrappers[i]);
    state.callback(state.instanceIDs.data(), state.instanceIDs.size(), state.userData);
}

class ManagedUnloadScripting final : public IUnloadScripting
{
public:
    ScriptingLivenessState* BeginLivenessCalculation(int filterClassID, size_t capacity, ScriptingLivenessCallback callback,
                                                     void* userData) override
    {
        // The state must exist before the backend pass begins, because its address is the user
        // data that ReportReachedWrappers casts back.
        ScriptingLivenessState* state = ORLEN_NEW(ScriptingLivenessState, kMemGarbageCollector)();
        state->callback = callback;
        state->userData = userData;
        IComponentScripting* scripting = GetIComponentScripting();
        ScriptingClassPtr filterClass = scripting != nullptr ? scripting->GetManagedClassForClassID(filterClassID) : nullptr;
        // The backend takes an int, so a larger capacity is clamped: 5,000,000,000 becomes
        // INT32_MAX instead of being cut to an unrelated value.
        const int batchCapacity = capacity < static_cast<size_t>(INT32_MAX) ? static_cast<int>(capacity) : INT32_MAX;
        state->pass = BeginScriptingLivenessCalculation(filterClass, batchCapacity, &ReportReachedWrappers, state, nullptr, nullptr);
        return state;
    }

    void CalculateLivenessFromStatics(ScriptingLivenessState* state) override
    {
        CalculateScriptingLivenessFromStatics(state->pass);
    }

    // A behaviour's managed instance is its wrapper; each running coroutine brings its enumerator,
    // whose fields hold the coroutine's locals and what it last yielded.
    void CalculateLivenessFromBehaviour(Behaviour& behaviour, ScriptingLivenessState* state) override
    {
        // A behaviour without a managed wrapper adds no root here, but its coroutines are still
        // looked at.
        if (ScriptingObjectPtr instance = behaviour.GetManagedWrapper())
            CalculateScriptingLivenessFromRoot(instance, state->pass);
        // Other kinds of behaviour give null here, which makes the coroutine loop start and end
        // with no record.
        MonoBehaviour* script = DynamicCastToMonoBehaviour(&behaviour);
        for (CoroutineRecord* record = script != nullptr ? script->GetFirstCoroutine() : nullptr; record != nullptr;
             record = record->listNext)
        {
            if (record->enumerator != nullptr)
                CalculateScriptingLivenessFromRoot(record->enumerator, state->pass);
        }
    }

    void EndLivenessCalculation(ScriptingLivenessState* state) override
    {
        // The backend pass is closed before the state is deleted, since it was given a pointer to
        // that state. The caller must not use the state afterwards.
        EndScriptingLivenessCalculation(state->pass);
        ORLEN_DELETE(state, kMemGarbageCollector);
    }

    // A script object without a game object gets OnDisable and the internal disable (its script
    // kind decides); true when the instance survived them.
    bool NotifyBehaviourBeforeUnload(Behaviour& behaviour) override
    {
        // A behaviour that is no MonoBehaviour gets no notification and yields false.
        MonoBehaviour* script = DynamicCastToMonoBehaviour(&behaviour);
        return script != nullptr && script->WillUnloadScriptableObject();
    }
};

// Has static storage because only its address is installed; it stays valid until
// RemoveManagedUnloadScripting clears the pointer.
ManagedUnloadScripting s_ManagedUnloadScripting;
} // namespace

void InstallManagedUnloadScripting()
{
    SetIUnloadScripting(&s_ManagedUnloadScripting);
}

void RemoveManagedUnloadScripting()
{
    SetIUnloadScripting(nullptr);
}
