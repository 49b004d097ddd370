#pragma once
#include <algorithm>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Object;

// Progress of a bulk load, handed in by the loading operations: one step per object considered,
// and a callback per object read. Filled and stepped on the loading thread.
struct LoadProgress
{
    using Callback = void (*)(Object* object, void* userData);
    struct CallbackEntry
    {
        Callback function;
        void* userData;
    };

    float* progress = nullptr; // receives the fraction after each step; may be null
    float scale = 1.0f;        // the share of the whole operation this load stands for
    float totalCount = 0.0f;
    float doneCount = 0.0f;
    dynamic_array<CallbackEntry> callbacks{kMemSerialization};

    void AddCallback(Callback function, void* userData) { callbacks.push_back(CallbackEntry{function, userData}); }

    // One object further, never past the total. Nothing to load counts as finished.
    void Step()
    {
        doneCount = std::min(doneCount + 1.0f, totalCount);
        if (progress != nullptr)
            *progress = totalCount == 0.0f ? 1.0f : doneCount * scale / totalCount;
    }

    void InvokeCallbacks(Object* object) const
    {
        for (const CallbackEntry& entry : callbacks)
            entry.function(object, entry.userData);
    }
};
