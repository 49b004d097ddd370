/*
 * Forwards the scripts' immediate-mode drawing, matrix and clearing calls to the current graphics
 * device. Vertices and texture coordinates go straight through between a begin and an end, and
 * matrix setters write directly to the device. Only push, pop and reset touch the saved matrices,
 * which live in one set of stacks shared by all callers. Push and pop treat view, world and
 * projection as a unit, so the stacks keep the same depth.
 */
#include "Runtime/Mono/ScriptBindings/GLBindings.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Camera/Core/MatrixStack.h"
#include "Runtime/Camera/RenderLoops/CameraRender.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"
#include "Runtime/Shaders/Materials/Shader.h"

namespace
{
// The stacks are pushed, popped and reset together; handling one alone would pair a view with the
// world or projection of another save.
struct GLMatrixStacks
{
    MatrixStack view;
    MatrixStack world;
    MatrixStack projection;
};

GLMatrixStacks& GetGLMatrixStacks()
{
    // Built on first use and then kept for the process, so saves persist between calls until they
    // are popped or reset.
    static GLMatrixStacks stacks;
    return stacks;
}
} // namespace

// Script numbers and device numbers differ: 4 gives 0, 5 gives 1, 7 gives 2 and 1 gives 3, while 2
// gives -1. Since 0 is a valid primitive, callers must test for a negative result and not for
// zero.
int GetGLBeginPrimitive(int mode)
{
    switch (mode)
    {
    case kGLLines: return 3;
    case kGLTriangles: return 0;
    case kGLTriangleStrip: return 1;
    case kGLQuads: return 2;
    default: return -1;
    }
}

void GL_CUSTOM_Vertex3(float x, float y, float z) { GetGfxDevice().ImmediateVertex(x, y, z); }

void GL_CUSTOM_INTERNAL_CALL_Vertex(const Vector3f& vertex) { GetGfxDevice().ImmediateVertex(vertex.x, vertex.y, vertex.z); }

// Scripts give two coordinates; the third is filled with 0, here and in the single-unit call.
void GL_CUSTOM_TexCoord2(float x, float y) { GetGfxDevice().ImmediateTexCoordAll(x, y, 0.0f); }

void GL_CUSTOM_MultiTexCoord2(int unit, float x, float y) { GetGfxDevice().ImmediateTexCoord(unit, x, y, 0.0f); }

void GL_CUSTOM_Begin(int mode)
{
    const int primitive = GetGLBeginPrimitive(mode);
    if (primitive < 0)
        RaiseOrlenException("Invalid mode for GL.Begin");
    // The channels come from the last pass a script set, so the pass has to be set before the
    // batch begins. Without one, the device gets an empty map instead of a null pointer.
    const ChannelBindingMap* channels = GetLastScriptSetPass().channels;
    const ChannelBindingMap none;
    GetGfxDevice().ImmediateBegin(primitive, channels != nullptr ? channels : &none);
}

void GL_CUSTOM_End() { GetGfxDevice().ImmediateEnd(); }

void GL_CUSTOM_INTERNAL_CALL_LoadProjectionMatrix(const Matrix4x4f& matrix) { GetGfxDevice().SetProjectionMatrix(matrix); }

// Resets the view alone; the world and projection matrices keep their values.
void GL_CUSTOM_LoadIdentity() { GetGfxDevice().SetViewMatrix(Matrix4x4f::identity); }

void GL_CUSTOM_INTERNAL_CALL_MultMatrix(const Matrix4x4f& matrix) { GetGfxDevice().SetWorldMatrix(matrix); }

Matrix4x4f GL_CUSTOM_INTERNAL_CALL_GetGPUProjectionMatrix(const Matrix4x4f& projection, bool renderIntoTexture)
{
    // Under OpenGL conventions rendering into a texture does not flip the projection.
    const bool openGL = gGraphicsCaps.usesOpenGLConventions;
    // The conversion works in place, so it runs on a copy and the caller's matrix stays unchanged.
    Matrix4x4f converted = projection;
    GetGfxDevice().CalculateDeviceProjectionMatrix(converted, openGL, renderIntoTexture && !openGL);
    return converted;
}

void GL_CUSTOM_SetRevertBackfacing(bool revert) { GetGfxDevice().SetRevertBackfacing(revert); }

void GL_CUSTOM_ClearWithSkybox(bool clearDepth, ScriptingObjectArg<Camera> camera) { CameraClearWithSkybox(clearDepth, camera.GetNative()); }

void GL_CUSTOM_PushMatrix()
{
    GfxDevice& device = GetGfxDevice();
    GLMatrixStacks& stacks = GetGLMatrixStacks();
    stacks.view.Push(device.GetViewMatrix());
    stacks.world.Push(device.GetWorldMatrix());
    stacks.projection.Push(device.GetProjectionMatrix());
}

void GL_CUSTOM_PopMatrix()
{
    GfxDevice& device = GetGfxDevice();
    GLMatrixStacks& stacks = GetGLMatrixStacks();
    stacks.view.Pop();
    stacks.world.Pop();
    stacks.projection.Pop();
    device.SetViewMatrix(stacks.view.GetMatrix());
    device.SetWorldMatrix(stacks.world.GetMatrix());
    device.SetProjectionMatrix(stacks.projection.GetMatrix());
}

void GL_CUSTOM_LoadOrtho() { LoadFullScreenOrthoMatrix(0, GetGfxDevice(), -1.0f, 100.0f); }

void GL_CUSTOM_IssuePluginEvent(int eventID)
{
    // Uses the unchecked getter because an event may come when no device exists; it is then
    // dropped.
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->IssuePluginEvent(eventID);
}

void ResetGLMatrixStacks()
{
    GLMatrixStacks& stacks = GetGLMatrixStacks();
    stacks.view.Reset();
    stacks.world.Reset();
    stacks.projection.Reset();
}
