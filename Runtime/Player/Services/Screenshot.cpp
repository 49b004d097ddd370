/*
 * Turns a screenshot request into PNG files in three stages. A request only stores its paths and
 * size under a lock. CaptureScreenshotFromFrame later takes it and reads the frame back, or
 * renders the scene again several times for a larger image. A writer thread then encodes the
 * pixels and writes the result to each path. The image belongs to the writer job once handed over,
 * and a single Thread object is reused, so a new hand-over first waits for the previous write.
 */
#include "Runtime/Player/Services/Screenshot.h"
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Core/Foundation/Containers/StaticObjectHolder.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/Foundation/Image/ImageFormatConvert.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Graphics/Textures/Decoding/ImageDecoder.h"
#include "Runtime/Graphics/Textures/Image/OwnedImage.h"
#include "Runtime/Player/Services/GfxDeviceServices.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Player/Services/ScreenshotScene.h"

namespace
{
constexpr int kScreenshotTextureClassID = 27; // Texture
constexpr int kTexture2DDimension = 2;

// The label of an image that goes to the writer thread: a heap, which any thread may release. A
// thread's temporary memory may only be released by that thread.
constexpr MemoryLabel kHandedOverImageLabel = kMemTexture;

// An RGBA32 image, row 0 at the bottom of the screen.
struct ScreenshotImage
{
    int width = 0;
    int height = 0;
    dynamic_array<uint8_t> pixels;

    ScreenshotImage(int inWidth, int inHeight, MemoryLabel label) : width(inWidth), height(inHeight), pixels(label)
    {
        // Four bytes per pixel; the casts widen the factors before they are multiplied.
        pixels.resize_initialized(static_cast<size_t>(inWidth) * static_cast<size_t>(inHeight) * 4, 0);
    }
};

// Owned by the writer thread once handed over.
struct ScreenshotWriterJob
{
    std::vector<std::string> paths;
    // An owning raw pointer: ScreenshotWriterThread deletes the image and then the job.
    ScreenshotImage* image;
};

struct ScreenshotRequest
{
    // The files the frame's one read-back is written to; pending exactly while there are any.
    std::vector<std::string> paths;
    // Below 2 the finished frame is read back as it is; from 2 up the scene is rendered superSize
    // × superSize times.
    int superSize = 0;
};

ScreenshotRequest gScreenshotRequest;
// The main thread asks; behind a threaded device client the render thread captures.
std::mutex gScreenshotRequestLock;

StaticObjectHolder<Thread> s_ScreenshotWriter("ScreenshotWriter", "Player", kMemThread, 16,
                                             kStaticObjectCreateAtInitialization, 0);

// Frees the job and its image on whichever thread it runs, since the capture calls it directly
// when no thread can be started. A path that fails is reported and the remaining ones are still
// tried; a failed encode is reported once per path.
void* ScreenshotWriterThread(void* userData)
{
    ScreenshotWriterJob* job = static_cast<ScreenshotWriterJob*>(userData);
    ScreenshotImage& image = *job->image;
    // Written as RGB: the alpha channel goes in the copy to RGB24.
    const ImageReference rgba(image.width, image.height, image.width * 4, kTextureFormatRGBA32, image.pixels.data());
    OwnedImage rgb(image.width, image.height, kTextureFormatRGB24);
    rgb.BlitImage(rgba, kImageBlitCopy);
    // Temporary memory is fine here because the array is created and released on this same thread.
    dynamic_array<uint8_t> png(kMemTempAlloc);
    const bool encoded = EncodeImageToPNG(rgb, png);
    for (const std::string& path : job->paths)
        if (!encoded || !WriteBytesToFile(png.data(), png.size(), path.c_str()))
            ErrorString("Failed to store screen shot");
    delete job->image;
    delete job;
    return nullptr;
}

// Holds an ID instead of a pointer, as a camera may be destroyed by code that runs during the
// renders.
struct RecordedCamera
{
    int instanceID;
    Rectf viewport;
};

// The bias before the capture, so that it is restored exactly and not by reversing the arithmetic.
struct RecordedTexture
{
    int instanceID;
    float mipBias;
};

bool TextureStillExists(int instanceID)
{
    return FindInstanceIDInMap(instanceID) != nullptr;
}

// s × s renders, each with the cameras shifted by a sub-pixel offset, interleaved into one image.
ScreenshotImage* CaptureSuperSized(IScreenshotScene& scene, IGfxDeviceServices& device, int width, int height, int superSize)
{
    // A 320 × 480 screen at superSize 2 gives a 640 × 960 result, filled from four renders that
    // each pass through the one tile below.
    ScreenshotImage* result = new ScreenshotImage(width * superSize, height * superSize, kHandedOverImageLabel);
    ScreenshotImage tile(width, height, kMemTempAlloc);

    dynamic_array<int> cameraIDs(kMemTempAlloc);
    scene.GetCameras(cameraIDs);
    dynamic_array<RecordedCamera> cameras(kMemTempAlloc);
    for (int camera : cameraIDs)
        cameras.push_back(RecordedCamera{camera, scene.GetNormalizedViewportRect(camera)});

    dynamic_array<Object*> liveTextures(kMemTempAlloc);
    CollectLiveObjectsOfClass(kScreenshotTextureClassID, liveTextures, false);
    dynamic_array<RecordedTexture> textures(kMemTempAlloc);
    // The finer output needs mip levels log2(superSize) sharper, and one more level is taken on
    // top: 2 gives -2 and 4 gives -3.
    const float biasChange = -1.0f - std::log2(static_cast<float>(superSize));
    for (Object* texture : liveTextures)
    {
        const int id = texture->GetInstanceID();
        // Recorded before the change, and also for textures that are not changed, so the restore
        // loop can treat them alike.
        textures.push_back(RecordedTexture{id, scene.GetMipBias(id)});
        if (scene.HasMipMap(id) && scene.GetDimension(id) == kTexture2DDimension)
            scene.SetMipBias(id, scene.GetMipBias(id) + biasChange);
    }
    for (const RecordedTexture& texture : textures)
        scene.ApplySettings(texture.instanceID);

    int anisoMinimum = 0;
    int anisoMaximum = 0;
    // Read first, because the limits set next must be undone after the last render.
    scene.GetGlobalAnisoLimits(anisoMinimum, anisoMaximum);
    scene.SetGlobalAnisoLimits(16, 16);

    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // j is the vertical and k the horizontal position of a render's pixels within each superSize ×
    // superSize block.
    for (int j = 0; j < superSize; ++j)
    {
        for (int k = 0; k < superSize; ++k)
        {
            // Offsets are in screen pixels and start at -0.5: superSize 2 gives -0.5 and 0, and 4
            // gives -0.5, -0.25, 0 and 0.25.
            const float dx = static_cast<float>(k) / static_cast<float>(superSize) - 0.5f;
            const float dy = static_cast<float>(j) / static_cast<float>(superSize) - 0.5f;
            for (const RecordedCamera& camera : cameras)
            {
                if (!scene.CameraExists(camera.instanceID))
                    continue;
                // Starts again from the camera's own projection; otherwise the offsets of
                // successive renders would add up.
                scene.ResetMatrices(camera.instanceID);
                const Rectf pixels = scene.GetPixelRect(camera.instanceID);
                Matrix4x4f projection = scene.GetProjectionMatrix(camera.instanceID);
                // Clip space is 2 units wide, so a pixel offset is divided by half the width: -0.5
                // on 640 pixels gives -0.0015625.
                const float ox = dx / (0.5f * pixels.width);
                const float oy = dy / (0.5f * pixels.height);
                if (scene.IsOrthographic(camera.instanceID))
                {
                    // With an orthographic projection w is 1, so the translation column moves the
                    // picture directly.
                    projection.Get(0, 3) -= ox;
                    projection.Get(1, 3) -= oy;
                }
                else
                {
                    // This column is multiplied by view-space z, and the divide by w = -z turns
                    // the added ox into a shift of -ox, the same direction as in the orthographic
                    // case.
                    projection.Get(0, 2) += ox;
                    projection.Get(1, 2) += oy;
                }
                scene.SetProjectionMatrix(camera.instanceID, projection);
            }
            // The hooks run again for each tile, and the read-back follows the last of them, so
            // what they draw is part of every tile.
            hooks.Call(kUIScreenSpaceCameraUpdateHook);
            hooks.Call(kUIWillRenderCanvasesHook);
            hooks.Call(kUIScreenSpaceCameraRenderHook);
            scene.RenderCameras();
            hooks.Call(kGUIRepaintHook);
            hooks.Call(kUIRenderOverlaysHook);

            device.ReadPixelsRGBA32(0, 0, width, height, tile.pixels.data());
            for (int y = 0; y < height; ++y)
            {
                for (int x = 0; x < width; ++x)
                {
                    const size_t from = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
                    // Spreads the tile's pixels superSize apart: with superSize 2, k = 1 and j =
                    // 0, tile pixel (3, 1) lands at column 7, row 2. Both images start at the
                    // bottom, so no row is flipped.
                    const size_t to = (static_cast<size_t>(y * superSize + j) * static_cast<size_t>(result->width) +
                                       static_cast<size_t>(x * superSize + k)) * 4;
                    std::memcpy(&result->pixels[to], &tile.pixels[from], 4);
                }
            }
        }
    }

    scene.SetGlobalAnisoLimits(anisoMinimum, anisoMaximum);
    for (const RecordedTexture& texture : textures)
    {
        // Looked up again because the texture may have gone during the renders.
        if (!TextureStillExists(texture.instanceID))
            continue;
        scene.SetMipBias(texture.instanceID, texture.mipBias);
        scene.ApplySettings(texture.instanceID);
    }
    for (const RecordedCamera& camera : cameras)
    {
        if (!scene.CameraExists(camera.instanceID))
            continue;
        scene.SetNormalizedViewportRect(camera.instanceID, camera.viewport);
        // Drops the projection shifted for the last tile, which would otherwise stay on the camera
        // after the capture.
        scene.ResetMatrices(camera.instanceID);
    }
    return result;
}

// Returns an image the caller owns, or null when there is no scene, no device, an empty screen or
// a failed plain read-back.
ScreenshotImage* CaptureImage(int superSize)
{
    IScreenshotScene* scene = GetIScreenshotScene();
    IGfxDeviceServices* device = GetIGfxDeviceServices();
    if (scene == nullptr || device == nullptr)
        return nullptr;
    // The screen rectangle in whole pixels; the device takes it unchanged on this platform.
    const int width = scene->GetScreenWidth();
    const int height = scene->GetScreenHeight();
    if (width <= 0 || height <= 0)
        return nullptr;
    if (superSize >= 2)
        return CaptureSuperSized(*scene, *device, width, height, superSize);
    ScreenshotImage* image = new ScreenshotImage(width, height, kHandedOverImageLabel);
    if (!device->ReadPixelsRGBA32(0, 0, width, height, image->pixels.data()))
    {
        delete image;
        return nullptr;
    }
    return image;
}
} // namespace

void RequestScreenshot(std::span<const std::string> paths, int superSize)
{
    ORLEN_ASSERT_MAIN_THREAD();
    ScreenshotRequest request{std::vector<std::string>(paths.begin(), paths.end()), superSize};
    // The request replaced goes whole, outside the lock.
    std::lock_guard<std::mutex> lock(gScreenshotRequestLock);
    // An empty path list is swapped in like any other, which cancels a request still waiting.
    std::swap(request, gScreenshotRequest);
}

void RequestScreenshot(const char* path, int superSize)
{
    if (path == nullptr)
    {
        // A null path therefore cancels a pending screenshot.
        RequestScreenshot(std::span<const std::string>(), superSize);
        return;
    }
    const std::string one[] = {path};
    RequestScreenshot(one, superSize);
}

// Turns false as soon as a capture takes the request, even though the files may still be being
// written.
bool IsScreenshotPending()
{
    std::lock_guard<std::mutex> lock(gScreenshotRequestLock);
    return !gScreenshotRequest.paths.empty();
}

void CaptureScreenshotFromFrame()
{
    ORLEN_ASSERT_MAIN_OR_REAL_DEVICE_THREAD();
    // The request is taken whether or not the capture succeeds.
    ScreenshotRequest request;
    {
        std::lock_guard<std::mutex> lock(gScreenshotRequestLock);
        // Swapping with an empty request leaves nothing pending. The lock covers only this swap,
        // so new requests are not held up by the slow capture.
        std::swap(request, gScreenshotRequest);
    }
    if (request.paths.empty())
        return;
    ScreenshotImage* image = CaptureImage(request.superSize);
    if (image != nullptr)
    {
        ScreenshotWriterJob* job = new ScreenshotWriterJob{std::move(request.paths), image};
        Thread& writer = *s_ScreenshotWriter;
        // The writer may still be busy with the previous image, so this thread blocks until that
        // job has ended before reusing it.
        writer.WaitForExit(true);
        if (!writer.Run(&ScreenshotWriterThread, job, 0, -1))
            ScreenshotWriterThread(job); // no thread to be had: write here rather than lose it
    }
    else
    {
        ErrorString("Failed to capture screen shot");
    }
}

// Covers a job already handed to the writer; a request that no frame has captured yet is not
// waited for.
void WaitForScreenshotWriter()
{
    if (Thread* writer = s_ScreenshotWriter.Get())
        writer->WaitForExit(true);
}
