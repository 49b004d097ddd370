#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

class BaseRenderer;

// One draw collected by the render loops' batch renderer.
struct BatchInstance
{
    Matrix4x4f worldMatrix;
    BaseRenderer* renderer = nullptr;
    int32_t subsetIndex = 0;
    int32_t transformType = 0;
};

// What BaseRenderer::RenderMultiple receives: consecutive draws of one applied pass and renderer
// type. dynamicBatching 0 tells the renderer not to merge meshes.
struct BatchInstanceList
{
    const BatchInstance* instances = nullptr;
    uint32_t count = 0;
    uint8_t dynamicBatching = 0;
};
