#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include "Runtime/GfxDevice/opengles/Tests/GLESDeviceTestContext.h"

namespace
{
// The calls that end a frame on the GL side, as the device makes them through its API layer, and
// the fences it made that no wait (nor a finish) has yet seen done.
struct FrameEndCalls
{
    decltype(&glFenceSync) fenceSync = nullptr;
    decltype(&glClientWaitSync) clientWaitSync = nullptr;
    decltype(&glDeleteSync) deleteSync = nullptr;
    decltype(&glFlush) flush = nullptr;
    decltype(&glFinish) finish = nullptr;
    std::set<GLsync> undone;
    int fences = 0;
    int flushes = 0;
    int finishes = 0;
};
FrameEndCalls s_Calls;

GLsync GL_APIENTRY CountingFenceSync(GLenum condition, GLbitfield flags)
{
    GLsync fence = s_Calls.fenceSync(condition, flags);
    ++s_Calls.fences;
    s_Calls.undone.insert(fence);
    return fence;
}
GLenum GL_APIENTRY CountingClientWaitSync(GLsync fence, GLbitfield flags, GLuint64 timeout)
{
    const GLenum result = s_Calls.clientWaitSync(fence, flags, timeout);
    if (result == GL_ALREADY_SIGNALED || result == GL_CONDITION_SATISFIED)
        s_Calls.undone.erase(fence);
    return result;
}
void GL_APIENTRY CountingDeleteSync(GLsync fence) { s_Calls.deleteSync(fence); }
void GL_APIENTRY CountingFlush()
{
    ++s_Calls.flushes;
    s_Calls.flush();
}
void GL_APIENTRY CountingFinish()
{
    ++s_Calls.finishes;
    s_Calls.finish();
    s_Calls.undone.clear();
}

// The layer's slot of a GL function, found by name; -1 when the layer has none of that name.
int SlotNamed(const char* name)
{
    for (int slot = 0; slot < kGLESEntryPointCount; ++slot)
        if (std::strcmp(GetGLESEntryPointName(slot), name) == 0)
            return slot;
    return -1;
}

struct FrameEndCase
{
    const char* name;
    int shellAPI;
    // Every frame draws into a render texture alone; the back buffer is only presented.
    bool renderTextureOnly;
};
} // namespace

class GLESFrameEnd : public GLESDeviceTest, public testing::WithParamInterface<FrameEndCase>
{
protected:
    // Puts the counting stand-ins into the device's layer where it has the function.
    template<class Function>
    void Count(const char* name, Function& real, Function counting)
    {
        const int slot = SlotNamed(name);
        if (slot < 0 || Api().GetEntryPoint(slot) == nullptr)
            return;
        real = reinterpret_cast<Function>(Api().GetEntryPoint(slot));
        Api().SetEntryPoint(slot, reinterpret_cast<void*>(counting));
        m_Counted.push_back({slot, reinterpret_cast<void*>(real)});
    }
    void TearDown() override
    {
        if (m_Device != nullptr)
            for (const auto& [slot, real] : m_Counted)
                Api().SetEntryPoint(slot, real);
        s_Calls = FrameEndCalls();
        GLESDeviceTest::TearDown();
    }
    std::vector<std::pair<int, void*>> m_Counted;
};

// Headless nothing else ends a frame: without a swap or a read-back, every frame's commands would
// wait in the driver for as long as the run lasts.
TEST_P(GLESFrameEnd, EachPresentHandsItsFrameToTheDriverAndLeavesAtMostTwoFramesUndone)
{
    const FrameEndCase& c = GetParam();
    StartDevice(c.shellAPI);
    s_Calls = FrameEndCalls();
    Count("glFenceSync", s_Calls.fenceSync, &CountingFenceSync);
    Count("glClientWaitSync", s_Calls.clientWaitSync, &CountingClientWaitSync);
    Count("glDeleteSync", s_Calls.deleteSync, &CountingDeleteSync);
    Count("glFlush", s_Calls.flush, &CountingFlush);
    Count("glFinish", s_Calls.finish, &CountingFinish);
    RenderSurfaceBase* target = nullptr;
    if (c.renderTextureOnly)
        target = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 64, 64, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
    constexpr int kFrames = 12;
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        m_Device->BeginFrame();
        if (target != nullptr)
        {
            m_Device->SetRenderTargets(FramebufferGLES::SetupForSurfaces(target, nullptr));
            m_Device->SetViewport(RectInt(0, 0, 64, 64));
        }
        m_Device->Clear(1, ColorRGBAf{float(frame) / kFrames, 0.5f, 0.25f, 1.0f}, 1.0f, 0);
        m_Device->EndFrame();
        m_Device->PresentFrame();
        // Submitted behind a fence, or finished where the driver has no fences.
        EXPECT_EQ(s_Calls.flushes + s_Calls.finishes, frame) << "frame " << frame;
        EXPECT_EQ(s_Calls.fences + s_Calls.finishes, frame) << "frame " << frame;
        EXPECT_LE(s_Calls.undone.size(), 2u) << "frame " << frame;
    }
    EXPECT_EQ(m_Glue->presents, kFrames);
    EXPECT_EQ(GLES_CALL(Api(), glGetError)(), GLenum(GL_NO_ERROR));
    if (target != nullptr)
        m_Device->DestroyRenderSurface(target);
}

INSTANTIATE_TEST_SUITE_P(Frames, GLESFrameEnd,
                         testing::Values(FrameEndCase{"ES3BackBuffer", 3, false}, FrameEndCase{"ES3RenderTextureOnly", 3, true},
                                         FrameEndCase{"ES2BackBuffer", 2, false}),
                         [](const testing::TestParamInfo<FrameEndCase>& info) { return std::string(info.param.name); });
