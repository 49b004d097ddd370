#include "Runtime/Mono/ScriptBindings/GraphicsBindings.h"
#include "Runtime/Camera/ImmediateDrawing.h"
#include "Runtime/GfxDevice/ChannelBindingMap.h"
#include "Runtime/Shaders/Materials/Shader.h"

void Graphics_CUSTOM_INTERNAL_CALL_Internal_DrawMeshNow2(ScriptingObjectArg<Mesh> mesh, int32_t subsetIndex, const Matrix4x4f& matrix)
{
    Mesh* native = mesh.GetNativeOrThrow();
    const ChannelBindingMap* channels = GetLastScriptSetPass().channels;
    const ChannelBindingMap none;
    DrawMeshNow(channels != nullptr ? *channels : none, *native, matrix, subsetIndex);
}

void GL_CUSTOM_INTERNAL_CALL_Internal_Clear(bool clearDepth, bool clearColor, const ColorRGBAf& color, float depth)
{
    const uint32_t flags = (clearColor ? 1u : 0u) | (clearDepth ? 2u : 0u);
    ClearCurrentTarget(flags, color, depth, 0, nullptr);
}
