#pragma once
#include <cstdint>

namespace UI
{
// Steps taken by the canvases' walks over the hierarchy and over the canvas tree (up the parent
// canvases, up to a renderer's canvas, down a canvas's subtree, over the handles it numbers): tests
// hold a load, a frame and a destruction to a count linear in the objects they touch. Main thread.
inline uint64_t gCanvasWalkSteps = 0;

inline void CountCanvasWalkStep(uint64_t steps = 1)
{
    gCanvasWalkSteps += steps;
}

inline uint64_t GetCanvasWalkStepCount()
{
    return gCanvasWalkSteps;
}
} // namespace UI
