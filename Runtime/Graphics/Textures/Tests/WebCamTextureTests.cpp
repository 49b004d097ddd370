// Camera textures over the shell's capture, with cameras whose frames the tests hand in, a GL
// context for the frames' textures and the recording device.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Shell/CameraCapture.h"
#include "Platform/Shell/GLContext.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Graphics/Textures/WebCamTexture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
constexpr const char* kNoWebcams =
    "No available webcams are found. Either there is no webcam connected, or they are all in use by other applications (like Skype).";

// Pixel (x, y) of the handed frames: B = x, G = y, R = 9, A = 255.
plat::PixelBufferRef Frame(int width, int height)
{
    // Rows are packed without padding, row 0 first. A coordinate is stored in one byte, so it
    // would wrap from 256 on.
    auto frame = std::make_shared<plat::PixelBuffer>();
    frame->width = width;
    frame->height = height;
    frame->bytesPerRow = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
            frame->bytes.insert(frame->bytes.end(), {uint8_t(x), uint8_t(y), 9, 255});
    }
    return frame;
}

// Gives each test a shell with no cameras but its own, allowed access and a current GL context.
// The device and the context are members, so both outlive the textures that TearDown destroys.
class WebCamTextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The machine's own cameras are hidden so that device lists and the default name depend
        // only on the cameras a test adds.
        plat::SetSystemCaptureDevicesListed(false);
        plat::RemoveAddedCaptureDevices();
        // Set for each test, because one of them switches it to denied and does not set it back.
        plat::SetCaptureAuthorizationStatus(plat::kCaptureAuthorizationAuthorized);
        plat::RunLoop::Main().Reset();
        m_Context.reset(plat::GLContext::Create(2));
        ASSERT_NE(m_Context, nullptr);
        ASSERT_TRUE(m_Context->MakeCurrent());
        m_PreviousCallback = plat::GetWebCamFrameArrivedCallback();
        plat::SetWebCamFrameArrivedCallback(&OrlenWebCamFrameArrived);
    }

    void TearDown() override
    {
        // Textures go first, while the callback, the cameras and the GL context they were using
        // are still in place.
        for (WebCamTexture* texture : m_Textures)
            DestroyTexture(texture);
        plat::SetWebCamFrameArrivedCallback(m_PreviousCallback);
        plat::RemoveAddedCaptureDevices();
        plat::SetSystemCaptureDevicesListed(true);
        plat::RunLoop::Main().Reset();
        plat::GLContext::ClearCurrent();
    }

    // The camera is returned so that a test can deliver frames through it. It offers 1280 by 720
    // at 2 to 30 frames a second.
    std::shared_ptr<plat::CaptureDevice> AddCamera(const std::string& name, bool front = false)
    {
        auto camera = std::make_shared<plat::CaptureDevice>(name, front ? plat::CaptureDevicePosition::Front : plat::CaptureDevicePosition::Back,
                                                            1280, 720, std::vector<plat::FrameRateRange>{{2.0, 30.0}});
        plat::AddCaptureDevice(camera);
        return camera;
    }

    // An empty name picks the default device as it is at this moment, so a camera has to be added
    // first to be found. The texture is kept in m_Textures for TearDown; a test that destroys one
    // itself must take it out of that list.
    WebCamTexture* NewTexture(const std::string& deviceName)
    {
        auto* texture = static_cast<WebCamTexture*>(CreateObjectOfClass(WebCamTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->AwakeAfterLoad(kAwakeCreatedFromCode);
        texture->SetRequestedWidth(640);
        texture->SetRequestedHeight(480);
        texture->SetRequestedFPS(29.97f);
        texture->SetDeviceName(deviceName.empty() ? texture->DefaultDeviceName() : deviceName);
        m_Textures.push_back(texture);
        return texture;
    }

    int CallCount(const std::string& name) const
    {
        int count = 0;
        for (const RecordedGfxCall& call : m_Device.device.Calls())
            count += call.name == name ? 1 : 0;
        return count;
    }

    TextureDeviceFixture m_Device;
    std::unique_ptr<plat::GLContext> m_Context;
    std::vector<WebCamTexture*> m_Textures;
    plat::WebCamFrameArrived m_PreviousCallback = nullptr;
};
} // namespace

TEST_F(WebCamTextureTest, DevicesGetUniqueNamesInThePlatformsOrderAndTheFirstIsTheDefault)
{
    // Created before any camera is added, so it gets the fallback text as its device name.
    WebCamTexture* none = NewTexture("");
    EXPECT_EQ(none->GetDeviceName(), "no camera available.");
    AddCamera("Cam");
    AddCamera("Cam");
    AddCamera("Cam");
    AddCamera("Selfie", true);
    const std::vector<WebCamDeviceEntry> devices = ListWebCamDevices();
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0].name, "Cam");
    EXPECT_EQ(devices[1].name, "Cam 1");
    // The second suffix follows the first instead of replacing it: the third Cam becomes Cam 1 2,
    // not Cam 2.
    EXPECT_EQ(devices[2].name, "Cam 1 2");
    EXPECT_EQ(devices[3].name, "Selfie");
    EXPECT_EQ(devices[0].flags, 0);
    EXPECT_EQ(devices[3].flags, 1);
    EXPECT_EQ(NewTexture("")->GetDeviceName(), "Cam");
    EXPECT_EQ(WebCamTexture::FindDeviceIndex("Cam 1 2"), 2);
}

// Playing and capturing are separate states: Play sets the first even when no capture could be
// opened.
TEST_F(WebCamTextureTest, WithoutTheCameraATexturePlaysButNeverCaptures)
{
    WebCamTexture* texture = NewTexture("");
    {
        LogCapture log;
        texture->Play();
        // The stored name's own period and the message's.
        EXPECT_TRUE(log.Contains("Cannot find webcam device no camera available..")) << log.Console();
    }
    EXPECT_TRUE(texture->IsPlaying());
    EXPECT_FALSE(texture->IsCapturing());
    {
        LogCapture log;
        EXPECT_EQ(WebCamTexture::FindDeviceIndex(""), -1);
        EXPECT_TRUE(log.Contains(kNoWebcams));
        EXPECT_EQ(texture->GetVideoRotationAngle(), 0);
        EXPECT_FALSE(texture->IsVideoVerticallyMirrored());
        EXPECT_TRUE(log.Contains("Accesing WebCamTexture.videoRotationAngle before it is fully inited. Returning 0"));
        EXPECT_TRUE(log.Contains("Accesing WebCamTexture.videoVerticallyMirrored before it is fully inited. Returning false"));
    }

    // A camera the platform refuses: no error, stopped, but playing.
    AddCamera("Cam");
    plat::SetCaptureAuthorizationStatus(plat::kCaptureAuthorizationDenied);
    WebCamTexture* refused = NewTexture("Cam");
    LogCapture log;
    refused->Play();
    EXPECT_TRUE(log.Entries().empty()) << log.Console();
    EXPECT_TRUE(refused->IsPlaying());
    EXPECT_FALSE(refused->IsCapturing());
}

TEST_F(WebCamTextureTest, EachDeliveredFrameBecomesTheTexturesContentInTheNextUpdate)
{
    auto camera = AddCamera("Cam");
    WebCamTexture* texture = NewTexture("Cam");
    texture->Play();
    ASSERT_TRUE(texture->IsCapturing());
    ASSERT_NE(texture->GetCaptureRecord(), nullptr);
    EXPECT_EQ(texture->GetCaptureRecord()->textureID, texture->GetTextureID());
    EXPECT_FALSE(texture->UsesFrameBuffer());

    m_Device.device.ClearCalls();
    // Handing in the frame and running one main-loop pass gets it as far as the capture record: a
    // native texture is registered and newFrame is set. The texture's own size and update flag are
    // checked after UpdateAllVideoTextures, which takes the frame over.
    camera->DeliverFrame(Frame(4, 3));
    plat::RunLoop::Main().RunPass();
    ASSERT_EQ(CallCount("RegisterNativeTexture"), 1);
    EXPECT_NE(texture->GetCaptureRecord()->nativeFrameTexture, 0);
    EXPECT_TRUE(texture->GetCaptureRecord()->newFrame);

    UpdateAllVideoTextures();
    EXPECT_TRUE(texture->DidUpdateThisFrame());
    EXPECT_EQ(texture->GetDataWidth(), 4);
    EXPECT_EQ(texture->GetDataHeight(), 3);
    EXPECT_EQ(CallCount("SetTextures"), 1);
    EXPECT_EQ(CallCount("SetTextureParams"), 1);
    // No frame since: not updated this frame.
    UpdateAllVideoTextures();
    EXPECT_FALSE(texture->DidUpdateThisFrame());

    // The pixels: bottom-up BGRA, read once a frame.
    const uint32_t* pixels = texture->ReadFramePixels();
    ASSERT_NE(pixels, nullptr);
    // Read from the top byte down this is A 255, R 9, G 2, B 0, so y is 2 and x is 0. The last
    // pixel has G 0 and B 3, the end of row 0.
    EXPECT_EQ(pixels[0], 0xFF090200u) << "the first pixel is the frame's last row's first";
    EXPECT_EQ(pixels[4 * 2 + 3], 0xFF090003u) << "the last is the frame's first row's last";
    EXPECT_TRUE(texture->GetCaptureRecord()->pixelsRead);
    // A second read in the same frame gives back the same buffer.
    EXPECT_EQ(texture->ReadFramePixels(), pixels);
    EXPECT_TRUE(texture->IsVideoVerticallyMirrored());
}

TEST_F(WebCamTextureTest, PauseKeepsTheCaptureStopClosesItAndPlayOpensANewOne)
{
    auto camera = AddCamera("Cam");
    WebCamTexture* texture = NewTexture("Cam");
    texture->Play();
    ASSERT_TRUE(texture->IsCapturing());
    // The controller's address serves only as an identity: if it is equal after Pause and Play,
    // the same capture went on.
    const void* controller = texture->GetCaptureRecord()->controller;
    texture->Pause();
    EXPECT_FALSE(texture->IsPlaying());
    camera->DeliverFrame(Frame(2, 2));
    plat::RunLoop::Main().RunPass();
    EXPECT_FALSE(texture->GetCaptureRecord()->newFrame) << "a paused session delivers nothing";
    texture->Play();
    EXPECT_EQ(texture->GetCaptureRecord()->controller, controller) << "resumed, not reopened";

    texture->Stop();
    EXPECT_FALSE(texture->IsCapturing());
    EXPECT_EQ(texture->GetCaptureRecord(), nullptr);
    // Stop dropped the record, so this Play has to open a new capture.
    texture->Play();
    EXPECT_TRUE(texture->IsCapturing());

    // Before a level unloads every video texture pauses; a recreated device stops them.
    PauseAllVideoTextures();
    EXPECT_FALSE(texture->IsPlaying());
    EXPECT_TRUE(texture->IsCapturing());
    RecreateAllVideoTextures();
    EXPECT_FALSE(texture->IsCapturing());

    // Destroying a playing texture closes its capture and leaves the list.
    texture->Play();
    // Taken just before the destruction and compared by difference, since other video textures may
    // be listed as well.
    const size_t listed = GetVideoTextureList().size();
    DestroyTexture(texture);
    // TearDown destroys what is in m_Textures, so leaving the pointer there would destroy the
    // texture twice.
    m_Textures.erase(std::find(m_Textures.begin(), m_Textures.end(), texture));
    EXPECT_EQ(GetVideoTextureList().size(), listed - 1);
    // No expectation follows: the frame is sent to exercise a camera that still delivers after its
    // texture is gone.
    camera->DeliverFrame(Frame(2, 2));
    plat::RunLoop::Main().RunPass();
}

TEST_F(WebCamTextureTest, TheRequestedRateReachesTheCaptureAsAWholeNumber)
{
    // Built by hand because AddCamera gives its cameras a rate range; this one has neither a range
    // nor an active format.
    auto camera = std::make_shared<plat::CaptureDevice>("Plain", plat::CaptureDevicePosition::Back, 640, 480, std::vector<plat::FrameRateRange>{});
    camera->SetHasActiveFormat(false);
    plat::AddCaptureDevice(camera);
    WebCamTexture* texture = NewTexture("Plain");
    texture->Play();
    ASSERT_TRUE(texture->IsCapturing());
    const auto* controller = static_cast<const CameraCaptureController*>(texture->GetCaptureRecord()->controller);
    // The requested 29.97 is cut to 29, not rounded to 30, so the shortest frame time is 1/29 of a
    // second.
    EXPECT_DOUBLE_EQ(controller->captureOutput->minFrameDuration, 1.0 / 29.0);
    EXPECT_EQ(controller->captureSession->SessionPreset(), "AVCaptureSessionPreset640x480");
}

TEST_F(WebCamTextureTest, TheFrameBufferPathMakesOpaqueBlackPixelsAndRefusesOverflowingSizes)
{
    // The base's frame-buffer path, as a video texture that keeps its pixels on the processor.
    struct CpuVideoTexture : BaseVideoTexture
    {
        using BaseVideoTexture::BaseVideoTexture;
        void Update() override {}
    };
    // A local object, neither made by the class factory nor listed in m_Textures, so the test
    // calls CleanupBeforeDestroy itself at the end.
    CpuVideoTexture texture(kMemTexture, kCreateObjectDefault);
    m_Device.device.ClearCalls();
    texture.AllocateFrameBuffer(8, 2);
    ASSERT_NE(texture.GetFrameBuffer(), nullptr);
    // 8 by 2 gives 16 pixels. Each is 255: one full byte for alpha and three zero colour bytes.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(texture.GetFrameBuffer()[i], 255u);
    EXPECT_EQ(CallCount("UploadTexture2D"), 1);
    EXPECT_TRUE(texture.DidUpdateThisFrame());
    EXPECT_EQ(texture.GetMemorySize(), 8u * 2u * 4u);
    texture.UploadFrameBuffer();
    EXPECT_EQ(CallCount("UploadTextureSubData2D"), 1);
    {
        LogCapture log;
        // This width times four bytes a pixel does not fit in 32 bits, and either message is
        // accepted. The failed call leaves no buffer, so the earlier 8 by 2 one is gone as well.
        texture.AllocateFrameBuffer(0x7FFFFFFF, 1);
        EXPECT_TRUE(log.Contains("integer overflow in addition") || log.Contains("integer overflow in multiplication")) << log.Console();
        EXPECT_EQ(texture.GetFrameBuffer(), nullptr);
    }
    LogCapture log;
    texture.AllocateFrameBuffer(4, 0x7FFFFFFF);
    EXPECT_TRUE(log.Contains("integer overflow in addition"));
    texture.CleanupBeforeDestroy();
}
