#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Rect.h"

// The controls one GUI callback (a behaviour's or a window's) asked IDs for, in asking order, and
// where the current pass stands in the keyboard chain. A control recognises itself from one event
// to the next by asking with the same hint in the same order, so the entries outlive the pass;
// the owner (the behaviour, the window) keeps the list and only the GUI module reads or changes it.
struct ControlIDList
{
    enum ChainState : int32_t
    {
        kBeforeKeyboardControl = 1,
        kJustAfterKeyboardControl = 2,
        kAfterKnown = 3,
    };

    struct Entry
    {
        int32_t hint = 0;
        int32_t id = 0;
        bool focusable = false;
        Rectf rect = Rectf(-1.0f, -1.0f, -1.0f, -1.0f);
    };

    // A new pass: the chain starts again, the entries stay for the controls to find.
    void BeginPass()
    {
        chainState = kBeforeKeyboardControl;
        firstFocusable = lastFocusable = beforeFocus = afterFocus = -1;
        hasKeyboardControl = false;
        cursor = 0;
    }

    int32_t chainState = kBeforeKeyboardControl;
    int32_t firstFocusable = -1;
    int32_t lastFocusable = -1;
    int32_t beforeFocus = -1;
    int32_t afterFocus = -1;
    bool hasKeyboardControl = false;
    dynamic_array<Entry> entries{kMemDynamicArray};
    int32_t cursor = 0;
};
