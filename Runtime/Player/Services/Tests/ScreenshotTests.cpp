/*
 * Drives the screenshot path end to end: a request is placed, the frame is captured as the present
 * step would do it, and the PNG is decoded again and compared. The recording device paints each
 * pixel with its own coordinates and read-back number, so a decoded colour tells where and in
 * which pass it was read. The recording scene stands in for cameras and textures and shares a log
 * with the loop hooks, which shows their order within a pass. Files are written on another thread,
 * so the tests wait for the writer before they decode a file or count write errors.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/Decoding/ImageDecoder.h"
#include "Runtime/Player/Services/Screenshot.h"
#include "Runtime/Player/Services/ScreenshotScene.h"
#include "Runtime/Player/Services/Tests/RecordingGfxDevice.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
std::vector<std::string> gScreenshotLog;

// A scene of cameras and textures by instance ID that records what the capture does to them.
class RecordingScreenshotScene final : public IScreenshotScene
{
public:
    // The viewport and projection are the live values that the capture changes; storedProjections
    // keeps each explicit projection it set, one per pass.
    struct CameraState
    {
        Rectf viewport{0.0f, 0.0f, 1.0f, 1.0f};
        bool orthographic = false;
        bool exists = true;
        Matrix4x4f projection;
        std::vector<Matrix4x4f> storedProjections;
    };
    struct TextureState
    {
        float bias = 0.0f;
        bool mipMaps = false;
        int dimension = 2;
        std::vector<float> appliedBiases;
    };

    RecordingScreenshotScene(int width, int height) : m_Width(width), m_Height(height) { SetIScreenshotScene(this); }
    ~RecordingScreenshotScene() override { SetIScreenshotScene(nullptr); }

    int GetScreenWidth() override { return m_Width; }
    int GetScreenHeight() override { return m_Height; }
    void GetCameras(dynamic_array<int>& instanceIDs) override
    {
        // The map yields ascending IDs, so camera -22 comes before -20 in the expected log.
        for (const auto& camera : m_Cameras)
            instanceIDs.push_back(camera.first);
    }
    // Subscripting the map adds a default entry for an unknown ID, so such a camera counts as
    // existing; unknown textures likewise get bias 0 and no mip maps.
    bool CameraExists(int camera) override { return m_Cameras[camera].exists; }
    Rectf GetNormalizedViewportRect(int camera) override { return m_Cameras[camera].viewport; }
    void SetNormalizedViewportRect(int camera, const Rectf& rect) override { m_Cameras[camera].viewport = rect; }
    void ResetMatrices(int camera) override
    {
        // Dropping the explicit projection lets each pass start from the same matrix, so the
        // shifts do not add up.
        m_Cameras[camera].projection = Matrix4x4f();
        gScreenshotLog.push_back("reset " + std::to_string(camera));
    }
    Rectf GetPixelRect(int) override { return Rectf(0.0f, 0.0f, static_cast<float>(m_Width), static_cast<float>(m_Height)); }
    Matrix4x4f GetProjectionMatrix(int camera) override { return m_Cameras[camera].projection; }
    bool IsOrthographic(int camera) override { return m_Cameras[camera].orthographic; }
    void SetProjectionMatrix(int camera, const Matrix4x4f& projection) override
    {
        m_Cameras[camera].projection = projection;
        m_Cameras[camera].storedProjections.push_back(projection);
    }
    void RenderCameras() override
    {
        gScreenshotLog.push_back("cameras");
        // The limit and the biases are copied here because the capture restores them before the
        // test can look; a later pass overwrites the copies of an earlier one.
        m_AnisoDuringRender = m_AnisoMaximum;
        for (const auto& texture : m_Textures)
            m_BiasDuringRender[texture.first] = texture.second.bias;
    }
    float GetMipBias(int texture) override { return m_Textures[texture].bias; }
    void SetMipBias(int texture, float bias) override { m_Textures[texture].bias = bias; }
    bool HasMipMap(int texture) override { return m_Textures[texture].mipMaps; }
    int GetDimension(int texture) override { return m_Textures[texture].dimension; }
    void ApplySettings(int texture) override { m_Textures[texture].appliedBiases.push_back(m_Textures[texture].bias); }
    void GetGlobalAnisoLimits(int& minimum, int& maximum) override
    {
        minimum = m_AnisoMinimum;
        maximum = m_AnisoMaximum;
    }
    void SetGlobalAnisoLimits(int minimum, int maximum) override
    {
        m_AnisoMinimum = minimum;
        m_AnisoMaximum = maximum;
    }

    int m_Width;
    int m_Height;
    std::map<int, CameraState> m_Cameras;
    std::map<int, TextureState> m_Textures;
    std::map<int, float> m_BiasDuringRender;
    int m_AnisoMinimum = 1;
    int m_AnisoMaximum = 9;
    int m_AnisoDuringRender = 0;
};

// Red and green name the pixel, blue the read-back pass; alpha is dropped by the writer.
uint32_t PaintedPixel(int x, int y, int readIndex)
{
    // Pixel (13, 7) of pass 2 becomes 0x0D07027F. A coordinate has one byte, so only positions up
    // to 255 can be told apart by colour.
    return (static_cast<uint32_t>(x) << 24) | (static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(readIndex) << 8) | 0x7Fu;
}

struct DecodedPNG
{
    int width = 0;
    int height = 0;
    int channels = 0;
    dynamic_array<uint8_t> pixels{kMemTempAlloc};
    // In an RGB image 6 pixels wide, (2, 1) starts at byte (1 * 6 + 2) * 3 = 24.
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * channels]; }
};

bool ReadPNGFile(const std::string& path, DecodedPNG& decoded)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    PngDecoder decoder;
    decoder.SetMemorySource(bytes.data(), bytes.size());
    // Failure is checked before the sizes are used and again after decoding, as the pixel data may
    // fail although the source was accepted.
    if (decoder.IsFailed())
        return false;
    decoded.width = decoder.GetWidth();
    decoded.height = decoder.GetHeight();
    decoded.channels = decoder.GetStoredChannelCount();
    // Row 0 at the bottom of the picture, as the writer's image; RGBA, then packed to the file's channels.
    dynamic_array<uint8_t> rgba(size_t(decoded.width) * size_t(decoded.height) * 4, kMemTempAlloc);
    decoder.Decode(rgba.data(), decoded.width * 4, true, kTextureFormatRGBA32);
    if (decoder.IsFailed())
        return false;
    // Keeps the leading channels of each four-byte pixel: with three, bytes 0 to 2 are copied and
    // byte 3 is skipped, so At can step by the file's own channel count.
    decoded.pixels.resize_uninitialized(size_t(decoded.width) * size_t(decoded.height) * size_t(decoded.channels));
    for (size_t i = 0; i < size_t(decoded.width) * size_t(decoded.height); ++i)
        std::memcpy(&decoded.pixels[i * size_t(decoded.channels)], &rgba[i * 4], size_t(decoded.channels));
    return true;
}

void RecordHook(const char* name)
{
    gScreenshotLog.push_back(name);
}

class ScreenshotTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        gScreenshotLog.clear();
        m_Device.m_Frame = &PaintedPixel;
    }
    void TearDown() override
    {
        // A write still running must end before the base class tears down what it set up. The
        // hooks are not tied to the fixture and would go on logging in later tests if they stayed
        // installed.
        WaitForScreenshotWriter();
        for (PlayerLoopHookSlot slot : {kUIScreenSpaceCameraUpdateHook, kUIWillRenderCanvasesHook, kUIScreenSpaceCameraRenderHook,
                                        kGUIRepaintHook, kUIRenderOverlaysHook})
            SetPlayerLoopHook(slot, nullptr);
        FilesTest::TearDown();
    }
    // Runs one request from placing to finished write. The request must be gone after the capture
    // whether or not the read-back worked, and on return no write runs, so the file may be read
    // and the log counted.
    std::string Capture(const char* name, int superSize)
    {
        const std::string path = m_Folder.Join(name);
        RequestScreenshot(path.c_str(), superSize);
        EXPECT_TRUE(IsScreenshotPending());
        CaptureScreenshotFromFrame();
        EXPECT_FALSE(IsScreenshotPending());
        WaitForScreenshotWriter();
        return path;
    }

    // The log comes before the device, which keeps a reference to it: members are built in this
    // order and destroyed in reverse.
    std::vector<std::string> m_DeviceLog;
    RecordingGfxDevice m_Device{m_DeviceLog};
};
} // namespace

TEST_F(ScreenshotTest, SupersizesBelowTwoReadTheScreenOnceIntoAnUprightRGBFile)
{
    RecordingScreenshotScene scene(6, 4);
    for (int superSize : {0, 1})
    {
        SCOPED_TRACE(superSize);
        m_DeviceLog.clear();
        m_Device.m_ReadCount = 0;
        const std::string path = Capture(superSize == 0 ? "zero.png" : "one.png", superSize);
        EXPECT_EQ(m_DeviceLog, (std::vector<std::string>{"read 0 0 6x4"}));
        DecodedPNG png;
        ASSERT_TRUE(ReadPNGFile(path, png));
        EXPECT_EQ(png.width, 6);
        EXPECT_EQ(png.height, 4);
        EXPECT_EQ(png.channels, 3);
        for (int y = 0; y < 4; ++y)
        {
            for (int x = 0; x < 6; ++x)
            {
                // Red must equal the column and green the row counted from the bottom, so a
                // picture stored upside down or mirrored would fail here.
                EXPECT_EQ(png.At(x, y)[0], x);
                EXPECT_EQ(png.At(x, y)[1], y);
            }
        }
    }
    // The files went to the paths given and nowhere else.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path()))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"one.png", "zero.png"}));
}

TEST_F(ScreenshotTest, AFailedReadBackIsReportedAndClearsTheRequest)
{
    RecordingScreenshotScene scene(4, 4);
    m_Device.m_ReadFails = true;
    LogCapture log;
    const std::string path = Capture("failed.png", 1);
    EXPECT_EQ(log.Count("Failed to capture screen shot"), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ScreenshotTest, AFailedWriteIsReportedFromTheWriter)
{
    RecordingScreenshotScene scene(4, 4);
    LogCapture log;
    // The folder does not exist, so the write fails on the writer thread; Capture has waited for
    // that thread, so the message is there when it is counted.
    Capture("missing folder/shot.png", 1);
    EXPECT_EQ(log.Count("Failed to store screen shot"), 1);
}

// A frame given several names is read back once, and each file gets the same picture; a file that
// cannot be written is said once and the others are still written.
TEST_F(ScreenshotTest, ARequestForSeveralFilesWritesEachFromTheOneReadBack)
{
    RecordingScreenshotScene scene(6, 4);
    // The unwritable path comes before c.png, which shows that writing goes on after a failure.
    // The repeated a.png must neither fail nor cause another read-back.
    const std::vector<std::string> paths = {m_Folder.Join("a.png"), m_Folder.Join("missing folder/b.png"), m_Folder.Join("c.png"),
                                            m_Folder.Join("a.png")};
    LogCapture log;
    RequestScreenshot(paths, 1);
    EXPECT_TRUE(IsScreenshotPending());
    CaptureScreenshotFromFrame();
    EXPECT_FALSE(IsScreenshotPending());
    WaitForScreenshotWriter();
    EXPECT_EQ(m_Device.m_ReadCount, 1);
    EXPECT_EQ(log.Count("Failed to store screen shot"), 1);
    DecodedPNG png;
    ASSERT_TRUE(ReadPNGFile(paths[0], png));
    EXPECT_EQ(png.width, 6);
    // Equal bytes, not just equal pixels: the files share one encoding.
    EXPECT_EQ(ReadFileDirectly(paths[2]), ReadFileDirectly(paths[0]));

    // No names withdraw a request, as a null path does.
    for (bool emptyList : {false, true})
    {
        SCOPED_TRACE(emptyList ? "an empty list" : "a null path");
        RequestScreenshot(paths, 1);
        if (emptyList)
            RequestScreenshot(std::span<const std::string>(), 1);
        else
            RequestScreenshot(nullptr, 0);
        EXPECT_FALSE(IsScreenshotPending());
        CaptureScreenshotFromFrame();
        // The count stays at 1 because a capture without a request reads nothing.
        EXPECT_EQ(m_Device.m_ReadCount, 1);
    }
}

// Supersize 2 renders the 100x50 frame four times with different sub-pixel shifts and spreads the
// passes over the 200x100 picture, one pixel of each 2x2 block per pass. Afterwards the biases,
// the viewport and the anisotropic limits must read as before.
TEST_F(ScreenshotTest, SupersizeTwoInterleavesFourShiftedPassesAndPutsEverythingBack)
{
    RecordingScreenshotScene scene(100, 50);
    scene.m_Cameras[-20].viewport = Rectf(0.25f, 0.0f, 0.5f, 1.0f);
    scene.m_Cameras[-22].orthographic = true;
    // Real objects are needed, since the capture takes the textures from the live objects; the
    // scene's map just holds the settings kept for their IDs.
    Object* mipMapped = CreateObjectOfClass(28, 0, kMemBaseObject, kCreateObjectDefault);
    Object* plain = CreateObjectOfClass(28, 0, kMemBaseObject, kCreateObjectDefault);
    scene.m_Textures[mipMapped->GetInstanceID()].mipMaps = true;
    scene.m_Textures[mipMapped->GetInstanceID()].bias = 0.5f;
    scene.m_Textures[plain->GetInstanceID()].bias = 0.25f;
    // The loop's canvas and GUI steps run around each tile's cameras.
    SetPlayerLoopHook(kUIScreenSpaceCameraUpdateHook, [] { RecordHook("update"); });
    SetPlayerLoopHook(kUIWillRenderCanvasesHook, [] { RecordHook("will render"); });
    SetPlayerLoopHook(kUIScreenSpaceCameraRenderHook, [] { RecordHook("canvas render"); });
    SetPlayerLoopHook(kGUIRepaintHook, [] { RecordHook("repaint"); });
    SetPlayerLoopHook(kUIRenderOverlaysHook, [] { RecordHook("overlays"); });

    const std::string path = Capture("super.png", 2);

    DecodedPNG png;
    ASSERT_TRUE(ReadPNGFile(path, png));
    EXPECT_EQ(png.width, 200);
    EXPECT_EQ(png.height, 100);
    EXPECT_EQ(png.channels, 3);
    for (int y : {0, 7, 49})
    {
        for (int x : {0, 13, 99})
        {
            for (int j = 0; j < 2; ++j)
            {
                for (int k = 0; k < 2; ++k)
                {
                    // k is the column and j the row within the block. For x = 13, y = 7, k = 1, j
                    // = 0 the pixel at (27, 14) must hold red 13, green 7 and blue 1, the number
                    // of its pass.
                    const uint8_t* pixel = png.At(2 * x + k, 2 * y + j);
                    EXPECT_EQ(pixel[0], x);
                    EXPECT_EQ(pixel[1], y);
                    EXPECT_EQ(pixel[2], 2 * j + k) << "pass of column offset k and row offset j";
                }
            }
        }
    }

    // Each pass: the cameras shifted, the canvas steps, the cameras, the GUI and the overlays.
    const std::vector<std::string> pass = {"reset -22", "reset -20", "update", "will render", "canvas render",
                                           "cameras", "repaint", "overlays"};
    std::vector<std::string> expected;
    for (int i = 0; i < 4; ++i)
        expected.insert(expected.end(), pass.begin(), pass.end());
    // After the last pass each camera is reset once more, so no shifted projection is left in
    // place.
    expected.push_back("reset -22");
    expected.push_back("reset -20");
    EXPECT_EQ(gScreenshotLog, expected);

    // Shifts of -0.5 and 0 pixels on each axis: perspective in column 2, orthographic (subtracted)
    // in column 3.
    const float shifts[2] = {-0.5f, 0.0f};
    const auto& perspective = scene.m_Cameras[-20].storedProjections;
    const auto& orthographic = scene.m_Cameras[-22].storedProjections;
    ASSERT_EQ(perspective.size(), 4u);
    ASSERT_EQ(orthographic.size(), 4u);
    for (int j = 0; j < 2; ++j)
    {
        for (int k = 0; k < 2; ++k)
        {
            const size_t index = static_cast<size_t>(2 * j + k);
            // Half the screen is 50 by 25 pixels, so at index 0 the perspective terms are -0.01
            // and -0.02 and the orthographic ones +0.01 and +0.02. The signs differ because the
            // column 2 term is multiplied by depth and then divided by w; where w is minus the
            // depth this flips it, and both kinds move the picture the same way.
            EXPECT_FLOAT_EQ(perspective[index].Get(0, 2), shifts[k] / 50.0f);
            EXPECT_FLOAT_EQ(perspective[index].Get(1, 2), shifts[j] / 25.0f);
            EXPECT_FLOAT_EQ(orthographic[index].Get(0, 3), -shifts[k] / 50.0f);
            EXPECT_FLOAT_EQ(orthographic[index].Get(1, 3), -shifts[j] / 25.0f);
        }
    }

    EXPECT_FLOAT_EQ(scene.m_BiasDuringRender[mipMapped->GetInstanceID()], -1.5f);
    EXPECT_FLOAT_EQ(scene.m_BiasDuringRender[plain->GetInstanceID()], 0.25f);
    EXPECT_EQ(scene.m_AnisoDuringRender, 16);
    EXPECT_EQ(scene.m_Textures[mipMapped->GetInstanceID()].bias, 0.5f);
    // Settings are applied twice, after the bias is lowered and after it is restored; a bias that
    // was merely stored would leave an entry out. The texture without mip maps goes through both
    // as well.
    EXPECT_EQ(scene.m_Textures[mipMapped->GetInstanceID()].appliedBiases, (std::vector<float>{-1.5f, 0.5f}));
    EXPECT_EQ(scene.m_Textures[plain->GetInstanceID()].appliedBiases, (std::vector<float>{0.25f, 0.25f}));
    EXPECT_EQ(scene.m_AnisoMinimum, 1);
    EXPECT_EQ(scene.m_AnisoMaximum, 9);
    EXPECT_TRUE(scene.m_Cameras[-20].viewport == Rectf(0.25f, 0.0f, 0.5f, 1.0f));
    // Textures left alive could be picked up by the captures of later tests.
    DestroyObject(mipMapped);
    DestroyObject(plain);
}

TEST_F(ScreenshotTest, SupersizeFourLowersMipBiasByThreeAndSkipsCamerasThatWent)
{
    RecordingScreenshotScene scene(2, 2);
    // The camera stays in the list that GetCameras returns but no longer exists, so the capture
    // has to ask before it touches the camera.
    scene.m_Cameras[-30].exists = false;
    Object* texture = CreateObjectOfClass(28, 0, kMemBaseObject, kCreateObjectDefault);
    scene.m_Textures[texture->GetInstanceID()].mipMaps = true;
    Capture("four.png", 4);
    // The bias starts at 0 and drops by 3, against 2 at supersize 2: both fit 1 + log2 of the
    // factor. Four by four tiles make the 16 camera renders counted below.
    EXPECT_FLOAT_EQ(scene.m_BiasDuringRender[texture->GetInstanceID()], -3.0f);
    EXPECT_TRUE(scene.m_Cameras[-30].storedProjections.empty());
    EXPECT_EQ(std::count(gScreenshotLog.begin(), gScreenshotLog.end(), "cameras"), 16);
    EXPECT_EQ(std::count(gScreenshotLog.begin(), gScreenshotLog.end(), "reset -30"), 0);
    DestroyObject(texture);
}

TEST_F(ScreenshotTest, ASecondCaptureWaitsForTheFirstFile)
{
    RecordingScreenshotScene scene(64, 64);
    const std::string first = m_Folder.Join("first.png");
    const std::string second = m_Folder.Join("second.png");
    RequestScreenshot(first.c_str(), 1);
    // No wait follows, so the first file may still be in the making when the second capture
    // begins.
    CaptureScreenshotFromFrame();
    RequestScreenshot(second.c_str(), 1);
    CaptureScreenshotFromFrame();
    // The second capture joined the first writer before starting its own.
    EXPECT_TRUE(std::filesystem::exists(first));
    WaitForScreenshotWriter();
    EXPECT_TRUE(std::filesystem::exists(second));
}

namespace
{
// What the capturing thread's temporary memory and the heaps hold, as the memory manager counts it.
struct CapturingThreadMemory
{
    size_t stackBytes = 0;
    size_t stackOverflowBytes = 0;
    size_t tempJobBytes = 0;
    size_t imageHeapBytes = 0;

    // Must run on the capturing thread, whose own stack it reads; the test asserts that this stack
    // exists before the first call.
    static CapturingThreadMemory Now()
    {
        MemoryManager& manager = GetMemoryManager();
        const StackAllocator* stack = manager.GetThreadTempAllocator()->GetThreadStack();
        return {stack->GetAllocatedMemorySize(), stack->GetOverflowBytes(),
                manager.GetAllocatorForLabel(kMemTempJobAlloc)->GetAllocatedMemorySize(),
                manager.GetAllocatorForLabel(kMemTexture)->GetAllocatedMemorySize()};
    }
    // Equal only if all four counters match, so memory moved from one allocator to another is
    // noticed too.
    bool operator==(const CapturingThreadMemory&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CapturingThreadMemory& memory)
{
    return out << "stack " << memory.stackBytes << " B (overflow " << memory.stackOverflowBytes << " B), TempJob "
               << memory.tempJobBytes << " B, image heap " << memory.imageHeapBytes << " B";
}
} // namespace

TEST_F(ScreenshotTest, TheWriterThreadReleasesThePixelsItIsHandedAndEveryByteComesBack)
{
    const StackAllocator* stack = GetMemoryManager().GetThreadTempAllocator()->GetThreadStack();
    ASSERT_NE(stack, nullptr) << "the capturing thread has temporary memory of its own";
    // Wider than the capturing thread's stack holds: its temporary memory would overflow.
    const int pastTheStack = static_cast<int>(stack->GetBufferSize() / (4 * 64)) + 64;
    // A column of 64 rows takes 256 bytes, so a stack of 1 MiB would give a width of 4096 + 64 =
    // 4160, and 4160 * 256 = 1064960 bytes exceed its 1048576. The last case reaches about that
    // picture size by supersizing half the width and height.
    const struct
    {
        int width;
        int height;
        int superSize;
    } cases[] = {{6, 4, 1}, {pastTheStack, 64, 1}, {16, 8, 2}, {pastTheStack / 2, 32, 2}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) + " supersize " + std::to_string(row.superSize));
        RecordingScreenshotScene scene(row.width, row.height);
        LogCapture log;
        // Taken once the scene and the log capture exist, and compared before the PNG is decoded
        // into temporary memory, so neither enters the difference.
        const CapturingThreadMemory before = CapturingThreadMemory::Now();
        const std::string path = Capture("handed-over.png", row.superSize);
        EXPECT_EQ(log.CountContaining("no allocator owns this pointer"), 0) << log.Console();
        EXPECT_EQ(CapturingThreadMemory::Now(), before);
        DecodedPNG png;
        ASSERT_TRUE(ReadPNGFile(path, png));
        EXPECT_EQ(png.width, row.width * row.superSize);
    }
}
