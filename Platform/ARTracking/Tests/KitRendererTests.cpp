// The kit's renderer over a real OpenGL ES context, driven as the managed extension drives it: its
// GL objects live while the camera runs and go with it, however often the AR view is entered.
#include <gtest/gtest.h>
#include <GLES2/gl2.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>
#include <opencv2/core.hpp>
#include "Platform/ARTracking/KitSession.h"
#include "Platform/ARTracking/PluginLayer.h"
#include "Platform/Shell/GLContext.h"

namespace ark
{
namespace
{
// Programs, shaders, textures and buffers alive among the first names of the current context.
int LiveGLObjects()
{
    int live = 0;
    for (GLuint name = 1; name <= 256; ++name)
        live += int(glIsProgram(name)) + int(glIsShader(name)) + int(glIsTexture(name)) + int(glIsBuffer(name));
    return live;
}

void PushGreyFrame(KitSession& kit, unsigned char grey)
{
    const cv::Mat frame(480, 640, CV_8UC1, cv::Scalar(grey));
    ASSERT_TRUE(kit.PushScriptedFrame(frame.cols, frame.rows, 1, frame.data));
}

// The kit started as the AR behaviour starts it: initialised, the camera on, the renderer set up.
void StartKit(KitSession& kit)
{
    kit.ConfigureFeed("scripted");
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS);
    ASSERT_TRUE(kit.StartCamera());
    kit.RenderEvent(AR_RENDER_EVENT_SETUP_RENDERER);
}

// A frame shown and drawn: its image uploaded into the background's texture.
void DrawFrame(KitSession& kit, unsigned char grey)
{
    PushGreyFrame(kit, grey);
    kit.Update(kit.AdvancedFrame() + 1, nullptr, 0);
    kit.RenderEvent(AR_RENDER_EVENT_DRAW_BACKGROUND);
}

struct KitRendererFixture : ::testing::Test
{
    std::unique_ptr<plat::GLContext> context;

    void SetUp() override
    {
        context.reset(plat::GLContext::Create(2));
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(context->MakeCurrent());
    }
    void TearDown() override { plat::GLContext::ClearCurrent(); }
};

TEST_F(KitRendererFixture, TheRenderersObjectsAreAsManyAfterEightStartsAsAfterOne)
{
    // The ways the renderer is set up again while its context lives.
    const struct
    {
        const char* what;
        void (*again)(KitSession& kit);
    } cases[] = {
        {"the AR view left and entered again",
         [](KitSession& kit) {
             // As the AR behaviour's end: the camera stops (its release event), then the kit stops.
             kit.StopCamera();
             kit.RenderEvent(AR_RENDER_EVENT_RELEASE_RENDERER);
             EXPECT_EQ(LiveGLObjects(), 0) << "the camera's stop deletes the renderer's objects";
             kit.Deinitialize();
             StartKit(kit);
         }},
        {"the camera stopped and started again",
         [](KitSession& kit) {
             kit.StopCamera();
             kit.RenderEvent(AR_RENDER_EVENT_RELEASE_RENDERER);
             kit.StartCamera();
             kit.RenderEvent(AR_RENDER_EVENT_SETUP_RENDERER);
         }},
        {"the surface recreated",
         [](KitSession& kit) {
             kit.OnSurfaceRecreated();
             EXPECT_FALSE(kit.RendererReady());
             kit.RenderEvent(AR_RENDER_EVENT_SETUP_RENDERER);
         }},
        {"set up again without a stop", [](KitSession& kit) { kit.RenderEvent(AR_RENDER_EVENT_SETUP_RENDERER); }},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.what);
        KitSession kit;
        StartKit(kit);
        DrawFrame(kit, 40);
        ASSERT_TRUE(kit.RendererReady());
        const int afterOne = LiveGLObjects();
        EXPECT_GT(afterOne, 0);
        for (int start = 2; start <= 8; ++start)
        {
            row.again(kit);
            ASSERT_TRUE(kit.RendererReady());
            DrawFrame(kit, static_cast<unsigned char>(40 + start));
        }
        EXPECT_EQ(kit.BackgroundDrawCount(), 8u);
        EXPECT_EQ(LiveGLObjects(), afterOne);
        kit.StopCamera();
        kit.RenderEvent(AR_RENDER_EVENT_RELEASE_RENDERER);
        kit.Deinitialize();
        EXPECT_EQ(LiveGLObjects(), 0);
    }
}

// The names of a context that is gone are forgotten, not deleted: the new context may have given
// the same names to objects of its own.
TEST_F(KitRendererFixture, ASetupOnANewContextLeavesItsObjectsOfTheSameNames)
{
    KitSession kit;
    StartKit(kit);
    DrawFrame(kit, 40);
    plat::GLContext::ClearCurrent();
    context.reset(plat::GLContext::Create(2));
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->MakeCurrent());
    std::vector<GLuint> textures(4, 0);
    glGenTextures(GLsizei(textures.size()), textures.data());
    for (GLuint texture : textures)
        glBindTexture(GL_TEXTURE_2D, texture);
    glBindTexture(GL_TEXTURE_2D, 0);

    kit.RenderEvent(AR_RENDER_EVENT_SETUP_RENDERER);
    DrawFrame(kit, 50);
    for (GLuint texture : textures)
        EXPECT_TRUE(glIsTexture(texture)) << texture;
    kit.RenderEvent(AR_RENDER_EVENT_RELEASE_RENDERER);
    for (GLuint texture : textures)
        EXPECT_TRUE(glIsTexture(texture)) << texture;
    glDeleteTextures(GLsizei(textures.size()), textures.data());
    EXPECT_EQ(LiveGLObjects(), 0);
    kit.Deinitialize();
}

// With a device client's worker thread the render events run there while the main thread shows
// the next frames and stops and starts the camera: the frame being drawn stays the renderer's.
TEST_F(KitRendererFixture, RenderEventsOnTheDevicesThreadDrawWhileFramesAreShown)
{
    plat::GLContext::ClearCurrent();
    KitSession kit;
    kit.ConfigureFeed("scripted");
    ASSERT_EQ(kit.Initialize(), AR_INIT_SUCCESS);
    ASSERT_TRUE(kit.StartCamera());
    std::atomic<bool> stop{false};
    std::atomic<int> liveAfterRelease{-1};
    std::thread renderThread([&] {
        if (!context->MakeCurrent())
            return;
        kit.RenderEvent(AR_RENDER_EVENT_SETUP_RENDERER);
        while (!stop)
            kit.RenderEvent(AR_RENDER_EVENT_DRAW_BACKGROUND);
        kit.RenderEvent(AR_RENDER_EVENT_RELEASE_RENDERER);
        liveAfterRelease = LiveGLObjects();
        plat::GLContext::ClearCurrent();
    });
    for (int frame = 0; frame < 40; ++frame)
    {
        PushGreyFrame(kit, static_cast<unsigned char>(frame));
        kit.Update(kit.AdvancedFrame() + 1, nullptr, 0);
        if (frame % 10 == 9)
        {
            kit.StopCamera();
            kit.StartCamera();
        }
    }
    // The last frame stays shown: the render thread draws it, however late it started.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (kit.BackgroundDrawCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    stop = true;
    renderThread.join();
    kit.Deinitialize();
    EXPECT_GT(kit.BackgroundDrawCount(), 0u);
    EXPECT_EQ(liveAfterRelease.load(), 0);
}
} // namespace
} // namespace ark
