/*
 * Draws meshes at once with a given matrix and clears the current render target, on the main
 * thread. Mesh drawing borrows the device's view and world matrices and puts the saved ones back
 * afterwards. Clearing uses the device's own clear where that matches the viewport and otherwise
 * draws a quad with the clear shader, whose pass is picked by the clear flags.
 */
#include "Runtime/Camera/Core/ImmediateDrawing.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshDrawing.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
// One pass per combination of the colour, depth and stencil clear bits.
constexpr size_t kClearShaderPassCount = 8;
constexpr uint32_t kTransformKindUniformScale = 1;
// The negated far value of the orthographic matrix loaded for the clear quad (−1 to 100), so the
// two have to change together.
constexpr float kClearQuadDepth = -100.0f;
} // namespace

void DrawMeshWithMatrix(const ChannelBindingMap& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex,
                        uint32_t transformType)
{
    ORLEN_ASSERT_MAIN_THREAD();
    CameraRegistry* registry = GetCameraRegistryPtr();
    // The registry exists only between the start-up and clean-up of the graphics settings class.
    // Without a registry or a current camera the view matrix already on the device is used.
    Camera* camera = registry != nullptr ? registry->GetCurrentCamera() : nullptr;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    if (camera != nullptr)
        device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    device.SetWorldMatrixAndType(matrix, transformType);
    // −1 stands for all sub-meshes, drawn in index order; another index goes to DrawMeshRaw
    // without a range check here.
    if (subMeshIndex == -1)
    {
        for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
            DrawMeshRaw(channels, mesh, static_cast<int>(s), nullptr);
    }
    else
        DrawMeshRaw(channels, mesh, subMeshIndex, nullptr);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void DrawMeshNow(const ChannelBindingMap& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // The matrix is not inspected: the uniform-scale kind is passed whatever it holds. A caller
    // that knows another kind goes through DrawMeshWithMatrix.
    DrawMeshWithMatrix(channels, mesh, matrix, subMeshIndex, kTransformKindUniformScale);
}

void ClearCurrentTarget(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil, Pipeform::PropertySheet* properties)
{
    ORLEN_ASSERT_MAIN_THREAD();
    GfxDevice& device = GetGfxDevice();
    const RectInt viewport = device.GetViewport();
    const int width = device.GetActiveRenderSurfaceWidth();
    const int height = device.GetActiveRenderSurfaceHeight();
    // A device clear that ignores the viewport would wipe the whole surface. On such a device a
    // 960 × 1080 viewport at (0, 0) of a 1920 × 1080 surface takes the quad path, and a viewport
    // covering all of it takes the direct clear. The properties matter only to the quad.
    const bool wholeSurface = viewport.x == 0 && viewport.y == 0 && viewport.width == width && viewport.height == height;
    if (gGraphicsCaps.clearRespectsViewport || wholeSurface)
        device.Clear(clearFlags, color, depth, stencil);
    else
        ClearCurrentTargetWithQuad(clearFlags, color, properties);
}

void ClearCurrentTargetWithQuad(uint32_t clearFlags, const ColorRGBAf& color, Pipeform::PropertySheet* properties)
{
    ORLEN_ASSERT_MAIN_THREAD();
    Shader* shader = Shader::GetClearShader();
    Pipeform::ParsedShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
    // With no parsed clear shader or an active sub-shader index out of range, nothing is drawn and
    // no error is reported.
    if (parsed == nullptr || parsed->activeSubShader < 0 || static_cast<size_t>(parsed->activeSubShader) >= parsed->subShaders.size())
        return;
    Pipeform::SubShader& subShader = *parsed->subShaders[static_cast<size_t>(parsed->activeSubShader)];
    // The exact count keeps the masked index below in range, since clearFlags & 7 runs from 0 to
    // 7. Flags of 5 pick pass 5; higher bits are ignored.
    if (subShader.passes.size() != kClearShaderPassCount)
        return;
    Pipeform::Pass& pass = *subShader.passes[clearFlags & 7];
    Pipeform::GlobalShaderState& global = Pipeform::GetGlobalShaderState();
    const uint32_t stateKey = Pipeform::ComputeStatePropertyKey(parsed->stateProperties, properties, global);
    // The pass is applied before drawing starts because ImmediateBegin needs the channel map it
    // returns.
    const ChannelBindingMap* channels = pass.ApplyPass(stateKey, properties, global, shader, global.keywords);

    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    // In wireframe mode only the quad's edges would be drawn, leaving its inside uncleared.
    device.SetWireframe(false);
    {
        // The block limits the life of savedMatrices to the quad, the only drawing here that needs
        // the full-screen matrix.
        SavedDeviceMatrices savedMatrices(device);
        LoadFullScreenOrthoMatrix(0, device, -1.0f, 100.0f);
        device.ImmediateBegin(kPrimitiveQuads, channels);
        // In immediate mode the colour applies to the vertices that follow, so it comes first. The
        // corners then run around the unit square in order; swapping two neighbours would make the
        // quad cross itself.
        device.ImmediateColor(color.r, color.g, color.b, color.a);
        device.ImmediateVertex(0.0f, 0.0f, kClearQuadDepth);
        device.ImmediateVertex(0.0f, 1.0f, kClearQuadDepth);
        device.ImmediateVertex(1.0f, 1.0f, kClearQuadDepth);
        device.ImmediateVertex(1.0f, 0.0f, kClearQuadDepth);
        device.ImmediateEnd();
    }
    device.SetWireframe(wireframe);
}
