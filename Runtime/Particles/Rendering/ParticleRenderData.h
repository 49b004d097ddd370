#pragma once
#include <cstdint>
#include <utility>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"

// The per-frame copies a particle range is drawn with: colours and sizes after the colour and
// size modules, and texture-sheet positions while the sheet module is on. The buffers belong to
// the render pass that fills it.
struct ParticleRenderData
{
    ColorRGBA32* colors = nullptr;
    float* sizes = nullptr;
    float* sheetPositions = nullptr; // null while no sheet module animates
    uint64_t capacity = 0;

    void Clear()
    {
        colors = nullptr;
        sizes = nullptr;
        sheetPositions = nullptr;
        capacity = 0;
    }
    void Swap(uint64_t i, uint64_t j)
    {
        std::swap(colors[i], colors[j]);
        std::swap(sizes[i], sizes[j]);
        if (sheetPositions != nullptr)
            std::swap(sheetPositions[i], sheetPositions[j]);
    }
};
