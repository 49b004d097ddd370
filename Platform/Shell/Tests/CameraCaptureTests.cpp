#include <gtest/gtest.h>
#include <GLES2/gl2.h>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "Platform/Shell/Application.h"
#include "Platform/Shell/CameraCapture.h"
#include "Platform/Shell/DisplayConnection.h"
#include "Platform/Shell/DisplaySurface.h"
#include "Platform/Shell/GLContext.h"
#include "Platform/Shell/RunLoop.h"

namespace
{
// A camera whose frames the test hands in, with the presets up to 1280 x 720.
std::shared_ptr<plat::CaptureDevice> HandedCamera(const std::string& name, plat::CaptureDevicePosition position,
                                                  std::vector<plat::FrameRateRange> ranges = {{2.0, 30.0}})
{
    return std::make_shared<plat::CaptureDevice>(name, position, 1280, 720, std::move(ranges));
}

// A frame whose pixel (x, y) is B = x, G = y, R = 7, A = 255, its rows padded to `pitch` bytes.
plat::PixelBufferRef NumberedFrame(int width, int height, size_t pitch)
{
    auto frame = std::make_shared<plat::PixelBuffer>();
    frame->width = width;
    frame->height = height;
    frame->bytesPerRow = pitch;
    frame->bytes.assign(pitch * size_t(height), 0xEE);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            uint8_t* pixel = frame->bytes.data() + size_t(y) * pitch + size_t(x) * 4;
            pixel[0] = uint8_t(x);
            pixel[1] = uint8_t(y);
            pixel[2] = 7;
            pixel[3] = 255;
        }
    }
    return frame;
}

struct FrameLog
{
    std::vector<intptr_t> textures;
    std::vector<void*> records;
};
FrameLog* g_Frames = nullptr;
void NoteFrame(intptr_t texture, void* record)
{
    g_Frames->textures.push_back(texture);
    g_Frames->records.push_back(record);
}

class CameraCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::SetSystemCaptureDevicesListed(false);
        plat::RemoveAddedCaptureDevices();
        plat::SetCaptureAuthorizationStatus(plat::kCaptureAuthorizationAuthorized);
        plat::SetCaptureAuthorizationQueryAvailable(true);
        plat::RunLoop::Main().Reset();
        m_Context.reset(plat::GLContext::Create(2));
        ASSERT_NE(m_Context, nullptr);
        ASSERT_TRUE(m_Context->MakeCurrent());
        g_Frames = &m_Frames;
        m_PreviousCallback = plat::GetWebCamFrameArrivedCallback();
        plat::SetWebCamFrameArrivedCallback(&NoteFrame);
    }

    void TearDown() override
    {
        plat::SetWebCamFrameArrivedCallback(m_PreviousCallback);
        g_Frames = nullptr;
        plat::RemoveAddedCaptureDevices();
        plat::SetSystemCaptureDevicesListed(true);
        plat::RunLoop::Main().Reset();
        plat::GLContext::ClearCurrent();
    }

    std::unique_ptr<plat::GLContext> m_Context;
    FrameLog m_Frames;
    plat::WebCamFrameArrived m_PreviousCallback = nullptr;
};
} // namespace

TEST_F(CameraCaptureTest, ThePresetIsTheNearestWidthTheSessionCanTake)
{
    plat::AddCaptureDevice(HandedCamera("Back", plat::CaptureDevicePosition::Back));
    struct Row
    {
        int width;
        const char* preset;
    };
    const Row rows[] = {
        {700, "AVCaptureSessionPreset640x480"},
        {1000, "AVCaptureSessionPreset1280x720"},
        {496, "AVCaptureSessionPreset352x288"}, // as near to 352 as to 640: the earlier row
        {4000, "AVCaptureSessionPreset1280x720"}, // the camera has no 1920 x 1080
    };
    for (const Row& row : rows)
    {
        void* capture = OrlenOpenCameraCapture(0, row.width, 100, 30, nullptr);
        ASSERT_NE(capture, nullptr);
        EXPECT_EQ(static_cast<CameraCaptureController*>(capture)->captureSession->SessionPreset(), row.preset) << row.width;
        OrlenCloseCameraCapture(capture);
    }
}

TEST_F(CameraCaptureTest, TheFrameRateChoosesARangeAndTheDeviceRunsOverItsWholeSpan)
{
    auto camera = HandedCamera("Back", plat::CaptureDevicePosition::Back, {{2.0, 30.0}});
    plat::AddCaptureDevice(camera);
    void* capture = OrlenOpenCameraCapture(0, 640, 480, 60, nullptr);
    ASSERT_NE(capture, nullptr);
    EXPECT_DOUBLE_EQ(camera->ActiveMinFrameDuration(), 1.0 / 30.0);
    EXPECT_DOUBLE_EQ(camera->ActiveMaxFrameDuration(), 1.0 / 2.0);
    EXPECT_EQ(static_cast<CameraCaptureController*>(capture)->captureOutput->minFrameDuration, 0.0);
    EXPECT_TRUE(static_cast<CameraCaptureController*>(capture)->captureOutput->alwaysDiscardsLateVideoFrames);
    OrlenCloseCameraCapture(capture);

    // The nearest of several ranges; a tie keeps the earlier.
    CameraCaptureController controller;
    controller.captureDevice = HandedCamera("Ranges", plat::CaptureDevicePosition::Back, {{1.0, 15.0}, {20.0, 60.0}, {45.0, 45.0}});
    EXPECT_DOUBLE_EQ(controller.pickFrameRateRange(17.5f)->minFrameRate, 1.0);
    EXPECT_DOUBLE_EQ(controller.pickFrameRateRange(50.0f)->minFrameRate, 20.0);
    EXPECT_DOUBLE_EQ(controller.pickFrameRateRange(100.0f)->minFrameRate, 20.0);
    controller.captureDevice->SetHasActiveFormat(false);
    EXPECT_FALSE(controller.pickFrameRateRange(30.0f).has_value());

    // Without a format the output takes the rate as its minimum frame duration.
    auto plain = HandedCamera("Plain", plat::CaptureDevicePosition::Back);
    plain->SetHasActiveFormat(false);
    plat::AddCaptureDevice(plain);
    void* plainCapture = OrlenOpenCameraCapture(1, 640, 480, 29, nullptr);
    ASSERT_NE(plainCapture, nullptr);
    EXPECT_DOUBLE_EQ(static_cast<CameraCaptureController*>(plainCapture)->captureOutput->minFrameDuration, 1.0 / 29.0);
    OrlenCloseCameraCapture(plainCapture);
}

TEST_F(CameraCaptureTest, AuthorizationStatesMapAndARefusedCameraOpensNothing)
{
    plat::AddCaptureDevice(HandedCamera("Back", plat::CaptureDevicePosition::Back));
    struct Row
    {
        int platformStatus;
        int video;
        bool opens;
    };
    const Row rows[] = {{0, 0, true}, {1, 2, false}, {2, 2, false}, {3, 1, true}};
    for (const Row& row : rows)
    {
        plat::SetCaptureAuthorizationStatus(row.platformStatus);
        EXPECT_EQ(OrlenCameraAuthorization(1), row.video) << row.platformStatus;
        EXPECT_EQ(OrlenCameraAuthorization(7), 2);
        void* capture = OrlenOpenCameraCapture(0, 640, 480, 30, nullptr);
        EXPECT_EQ(capture != nullptr, row.opens) << row.platformStatus;
        OrlenCloseCameraCapture(capture);
    }
    plat::SetCaptureAuthorizationQueryAvailable(false);
    EXPECT_EQ(OrlenCameraAuthorization(1), 1);
    EXPECT_EQ(OrlenCameraAuthorization(7), 1);
    EXPECT_EQ(OrlenOpenCameraCapture(5, 640, 480, 30, nullptr), nullptr) << "no device at that index";
}

TEST_F(CameraCaptureTest, FramesArriveOnTheMainQueueAsTexturesAndReadBackBottomUp)
{
    auto camera = HandedCamera("Back", plat::CaptureDevicePosition::Back);
    plat::AddCaptureDevice(camera);
    int record = 0;
    void* capture = OrlenOpenCameraCapture(0, 640, 480, 30, &record);
    ASSERT_NE(capture, nullptr);
    // Not running yet: a frame goes nowhere.
    camera->DeliverFrame(NumberedFrame(4, 3, 16));
    plat::RunLoop::Main().RunPass();
    EXPECT_TRUE(m_Frames.textures.empty());

    OrlenRunCameraCapture(capture);
    camera->DeliverFrame(NumberedFrame(4, 3, 20));
    EXPECT_TRUE(m_Frames.textures.empty()) << "frames come on the main queue";
    plat::RunLoop::Main().RunPass();
    ASSERT_EQ(m_Frames.textures.size(), 1u);
    EXPECT_EQ(m_Frames.records[0], &record);
    EXPECT_NE(m_Frames.textures[0], 0);
    EXPECT_EQ(glIsTexture(GLuint(m_Frames.textures[0])), GL_TRUE);
    int width = 0;
    int height = 0;
    OrlenCameraCaptureFrameSize(capture, &width, &height);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    EXPECT_TRUE(OrlenCameraCaptureIsFlipped(capture));

    std::vector<uint8_t> pixels(4 * 3 * 4, 0);
    ASSERT_TRUE(OrlenCameraCaptureReadToMemory(capture, pixels.data(), 4, 3));
    // The first row written is the frame's last (y = 2), tight, BGRA.
    EXPECT_EQ((std::vector<uint8_t>(pixels.begin(), pixels.begin() + 8)), (std::vector<uint8_t>{0, 2, 7, 255, 1, 2, 7, 255}));
    EXPECT_EQ(pixels[4 * 4 * 2 + 1], 0) << "the last row written is the frame's first";
    std::vector<uint8_t> untouched(4 * 4 * 4, 9);
    EXPECT_FALSE(OrlenCameraCaptureReadToMemory(capture, untouched.data(), 4, 4)) << "a size that is not the frame's";
    EXPECT_EQ(untouched, std::vector<uint8_t>(4 * 4 * 4, 9));

    // The next frame lets the previous texture go, deleted once at the flush.
    const GLuint first = GLuint(m_Frames.textures[0]);
    camera->DeliverFrame(NumberedFrame(4, 3, 16));
    plat::RunLoop::Main().RunPass();
    ASSERT_EQ(m_Frames.textures.size(), 2u);
    EXPECT_EQ(glIsTexture(first), GL_FALSE);

    // Paused, then closed with a frame on its way: nothing more reaches the engine.
    OrlenHaltCameraCapture(capture);
    camera->DeliverFrame(NumberedFrame(4, 3, 16));
    plat::RunLoop::Main().RunPass();
    OrlenRunCameraCapture(capture);
    camera->DeliverFrame(NumberedFrame(4, 3, 16));
    OrlenCloseCameraCapture(capture);
    plat::RunLoop::Main().RunPass();
    EXPECT_EQ(m_Frames.textures.size(), 2u);
}

TEST_F(CameraCaptureTest, TheRotationFollowsTheInterfaceAndTheCamerasSide)
{
    plat::AddCaptureDevice(HandedCamera("Back", plat::CaptureDevicePosition::Back));
    plat::AddCaptureDevice(HandedCamera("Front", plat::CaptureDevicePosition::Front));
    void* back = OrlenOpenCameraCapture(0, 640, 480, 30, nullptr);
    void* front = OrlenOpenCameraCapture(1, 640, 480, 30, nullptr);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    struct Row
    {
        int orientation;
        int back;
        int front;
    };
    const Row rows[] = {{1, 90, 90}, {2, 270, 270}, {3, 0, 180}, {4, 180, 0}};
    for (const Row& row : rows)
    {
        plat::Application::Shared().SetStatusBarOrientation(row.orientation);
        EXPECT_EQ(OrlenCameraCaptureVideoRotationDeg(back), row.back) << row.orientation;
        EXPECT_EQ(OrlenCameraCaptureVideoRotationDeg(front), row.front) << row.orientation;
    }
    plat::Application::Shared().SetStatusBarOrientation(0);
    std::vector<std::string> names;
    OrlenListCaptureDevices(&names, [](void* userData, const char* name, bool frontFacing) {
        static_cast<std::vector<std::string>*>(userData)->push_back(std::string(name) + (frontFacing ? " (front)" : ""));
    });
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "Front (front)"}));
    OrlenCloseCameraCapture(back);
    OrlenCloseCameraCapture(front);
}

TEST_F(CameraCaptureTest, TheSamplingRecordFlushesOnlyWhenAPreviousTextureExists)
{
    // OpenGL ES selected: the frames' textures get their sampler state.
    const int api = plat::apiOpenGLES2;
    ASSERT_EQ(plat::SelectRenderingAPI(&api, 1, 9), api);
    ASSERT_TRUE(m_Context->MakeCurrent());
    plat::CMVideoSampling sampling;
    plat::InitVideoSampling(sampling);
    ASSERT_NE(sampling.cvTextureCache, nullptr);
    int width = 0;
    int height = 0;
    const uintptr_t first = plat::TextureFromSampleBuffer(sampling, NumberedFrame(2, 2, 8), width, height);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(plat::CurrentVideoSamplingTexture(sampling), first);
    const uintptr_t second = plat::TextureFromSampleBuffer(sampling, NumberedFrame(3, 1, 12), width, height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(sampling.cvTextureCache->GetPendingDeletionCount(), 0u) << "the first texture went at the second frame's flush";
    EXPECT_EQ(glIsTexture(GLuint(first)), GL_FALSE);
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, GLuint(second));
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    // A frame that does not hold its rows makes no texture, but keeps its buffer and size.
    auto broken = std::make_shared<plat::PixelBuffer>(*NumberedFrame(2, 2, 8));
    broken->bytes.resize(4);
    EXPECT_EQ(plat::TextureFromSampleBuffer(sampling, broken, width, height), 0u);
    EXPECT_EQ(sampling.cvImageBuffer, broken);
    EXPECT_EQ(width, 2);
    plat::ReleaseVideoSampling(sampling);
    EXPECT_EQ(sampling.cvTextureCache, nullptr);
    EXPECT_EQ(glIsTexture(GLuint(second)), GL_FALSE);

    // Without a current context there is no cache, and frames make no textures.
    plat::GLContext::ClearCurrent();
    plat::CMVideoSampling withoutContext;
    plat::InitVideoSampling(withoutContext);
    EXPECT_EQ(withoutContext.cvTextureCache, nullptr);
    EXPECT_EQ(plat::TextureFromSampleBuffer(withoutContext, NumberedFrame(2, 2, 8), width, height), 0u);
    plat::ResetRenderingAPISelection();
}

TEST(SyntheticCaptureDevice, ARunningSessionDeliversDrawnFramesAtThePresetSize)
{
    plat::RunLoop::Main().Reset();
    auto camera = std::make_shared<plat::SyntheticCaptureDevice>("Synthetic", plat::CaptureDevicePosition::Front);
    auto output = std::make_shared<plat::CaptureVideoDataOutput>();
    std::vector<plat::PixelBufferRef> frames;
    output->sampleBufferDelegate = [&](const plat::PixelBufferRef& frame) { frames.push_back(frame); };
    plat::CaptureSession session;
    session.AddInput(camera);
    session.AddOutput(output);
    ASSERT_TRUE(session.CanSetSessionPreset("AVCaptureSessionPreset352x288"));
    session.SetSessionPreset("AVCaptureSessionPreset352x288");
    camera->LockForConfiguration();
    camera->SetActiveMinFrameDuration(1.0 / 60.0);
    camera->UnlockForConfiguration();
    session.StartRunning();
    for (int pass = 0; pass < 2000 && frames.size() < 2; ++pass)
    {
        plat::RunLoop::Main().RunPass();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    session.StopRunning();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0]->width, 352);
    EXPECT_EQ(frames[0]->height, 288);
    EXPECT_NE(frames[0]->bytes, frames[1]->bytes) << "each frame is drawn anew";
    plat::RunLoop::Main().Reset();
}
