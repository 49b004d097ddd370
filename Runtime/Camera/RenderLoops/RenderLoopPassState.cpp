/*
 * Works out small pieces of state for the render passes: the lightmap matrix, which goes into the
 * device's built-in parameters, the stencil table of the light layers, and the mask of layers that
 * some light leaves out.
 */
#include "Runtime/Camera/RenderLoops/RenderLoopPassState.h"
#include <vector>
#include "Runtime/Camera/RenderLoops/LightmapSTSetter.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Lighting/ActiveLightList.h"

namespace
{
constexpr int kLightLayerStencilBits = 4;
} // namespace

void SetLightmapMatrix(const BaseRenderer& renderer, GfxDevice& device, bool forceIdentity)
{
    Vector4f st(1.0f, 1.0f, 0.0f, 0.0f);
    if (!forceIdentity && RendererHasLightmap(renderer))
        st = renderer.GetLightmapST();
    Matrix4x4f matrix;
    matrix[0] = st.x;
    matrix[5] = st.y;
    matrix[12] = st.z;
    matrix[13] = st.w;
    // The name is looked up on the first call only; if it is not found the id stays -1 and no
    // matrix is written.
    static const int sMatrixID = [] {
        int id = -1;
        FindBuiltinMatrix("orlen_LightmapMatrix", &id);
        return id;
    }();
    if (sMatrixID >= 0)
        device.GetBuiltinParamValues().GetMatrix(sMatrixID) = matrix;
}

void BuildLightLayerTable(int32_t table[kLightLayerTableSize], uint32_t layerMask)
{
    table[0] = static_cast<int32_t>(layerMask);
    for (int j = 1; j <= 32; ++j)
        table[j] = -1;
    int count = 0;
    for (int layer = 0; layer < 32; ++layer)
    {
        if ((layerMask & (1u << layer)) == 0)
            continue;
        // For a mask with layers 1, 2 and 4, table[2] is 3, table[3] is 2, table[5] is 1 and
        // table[33] is 3. The count goes on past the four bits.
        if (count < kLightLayerStencilBits)
            table[layer + 1] = kLightLayerStencilBits - 1 - count;
        ++count;
    }
    table[33] = count;
}

uint32_t GetLayersExcludedByLights(const uint32_t* cullingMasks, size_t count)
{
    // Starting from all ones makes the result 0 without lights. Masks 0xFFFFFFFF and 0xFFFFFFFE
    // give 1, so only layer 0 is excluded.
    uint32_t lit = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i)
    {
        if (cullingMasks[i] != 0)
            lit &= cullingMasks[i];
    }
    return ~lit;
}

uint32_t GetLayersExcludedByLights()
{
    const ActiveLightList* lights = GetActiveLightList();
    if (lights == nullptr)
        return 0;
    std::vector<uint32_t> masks;
    for (const Light& light : *lights)
        masks.push_back(light.GetCullingMask());
    return GetLayersExcludedByLights(masks.data(), masks.size());
}
