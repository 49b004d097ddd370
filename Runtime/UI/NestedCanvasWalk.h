#pragma once
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

namespace UI
{
// Walks a tree of nested canvases depth first without recursion: canvases can nest as deep as the
// hierarchy holding them (thousands of levels from stored data), so the walks over them keep one
// frame per level in temporary memory. step(frame, entered) advances the top frame: it returns
// true with entered set to the frame of a nested canvas to walk next (its parent's frame resumes
// when that one is done), or false once the frame's canvas is done.
template<class Frame, class Step>
void WalkNestedCanvases(const Frame& rootFrame, Step&& step)
{
    dynamic_array<Frame> stack(kMemTempAlloc);
    stack.push_back(rootFrame);
    Frame entered = rootFrame;
    while (!stack.empty())
    {
        if (step(stack.back(), entered))
            stack.push_back(entered);
        else
            stack.pop_back();
    }
}
} // namespace UI
