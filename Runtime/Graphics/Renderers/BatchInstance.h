#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

class BaseRenderer;

// One draw collected for a batched call: the renderer with the world matrix, transform type and
// subset it is drawn with.
struct BatchInstance
{
    Matrix4x4f worldMatrix;
    BaseRenderer* renderer = nullptr;
    int32_t subsetIndex = 0;
    int32_t transformType = 0;
};

// The argument of BaseRenderer::RenderMultiple: consecutive draws of one pass and renderer type.
struct BatchInstanceList
{
    const BatchInstance* instances = nullptr;
    uint32_t count = 0;
    uint8_t dynamicBatching = 1;  // 0: the draws must not be merged
};
