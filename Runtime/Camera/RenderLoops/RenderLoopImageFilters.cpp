/*
 * Runs a camera's image-filter chain after the opaque geometry or at the end of the render, and
 * lets filters be added to and removed from the list kept in that camera's render loop.
 * RenderImageFilters brackets the chain with the matching pair of command buffer events and first
 * grabs the screen when the camera composited there.
 */
#include <algorithm>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferPlayback.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"

namespace
{
// A camera that composited on the screen hands its pixels to the chain's source, stored upside
// down as a grab leaves them.
void GrabScreenInto(Camera& camera, RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    device.ResetActiveRenderTargetFlags();
    const RectInt rect = AdjustDeviceRectNoOp(device, RectfToRectIntRounded(camera.GetPixelRect()));
    // The grab is cut to the texture: a rectangle 1920 wide and a texture 1280 wide copy 1280
    // columns, starting at the rectangle's x.
    texture->GrabPixels(rect.x, rect.y, std::min(rect.width, texture->GetGLWidth()), std::min(rect.height, texture->GetGLHeight()));
    texture->SetVerticalFlip(false);
}

class RenderLoopCameraImageFilters final : public ICameraImageFilters
{
public:
    void AddImageFilter(Object& cameraObject, const ImageFilter& filter) override
    {
        if (Camera* camera = dynamic_cast<Camera*>(&cameraObject))
        {
            // Makes the loop if the camera has none yet, so a filter can be added before the first
            // render.
            ImageFilters& filters = GetCameraRenderLoop(*camera).imageFilters;
            filters.AddImageFilter(filter);
            camera->SetHasAfterOpaqueImageFilters(!filters.GetAfterOpaqueFilters().empty());
        }
    }
    void RemoveImageFilter(Object& cameraObject, const ImageFilter& filter) override
    {
        if (Camera* camera = dynamic_cast<Camera*>(&cameraObject))
        {
            ImageFilters& filters = GetCameraRenderLoop(*camera).imageFilters;
            filters.RemoveImageFilter(filter.component, filter.renderFunc);
            // Worked out from the list that remains, so removing one of two after-opaque filters
            // leaves the flag set.
            camera->SetHasAfterOpaqueImageFilters(!filters.GetAfterOpaqueFilters().empty());
        }
    }
};
} // namespace

// The camera's command buffers of the events around this run (12 and 13, or 18 and 19) are to run
// first and last here once cameras have command buffers.
void RenderImageFilters(RenderLoop& loop, RenderTexture* finalDestination, bool afterOpaque)
{
    Camera& camera = *loop.camera;
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    ExecuteCommandBufferEvent(camera.GetCommandBuffers(), afterOpaque ? kCameraEventBeforeOpaqueImageEffects : kCameraEventBeforeImageEffects, context);
    ImageFilters& filters = loop.imageFilters;
    const bool forceIntoTexture = camera.GetForceIntoTexture();
    const bool compositesOnScreen = filters.HasFilters() && camera.GetCompositesOnScreen(forceIntoTexture);
    if (compositesOnScreen)
    {
        // Without after-opaque filters null is passed and the grab returns at once, which spares a
        // screen copy that no filter would read.
        if (afterOpaque)
            GrabScreenInto(camera, filters.GetAfterOpaqueFilters().empty() ? nullptr : filters.GetFirstTarget());
        else
            GrabScreenInto(camera, filters.GetSourceTexture(forceIntoTexture, true));
    }
    filters.DoRender(finalDestination, forceIntoTexture, afterOpaque, compositesOnScreen, camera.IsUsingHDR());
    // The transparent geometry is drawn into the filters' output (the chain left it bound).
    if (afterOpaque && !compositesOnScreen)
        if (RenderTexture* output = filters.GetSourceTexture(forceIntoTexture, false))
            camera.SetCurrentTargetTexture(output);
    // Runs after the target switch, so these command buffers find the filters' output as the
    // camera's current target.
    ExecuteCommandBufferEvent(camera.GetCommandBuffers(), afterOpaque ? kCameraEventAfterOpaqueImageEffects : kCameraEventAfterImageEffects, context);
}

ICameraImageFilters& GetRenderLoopImageFilters()
{
    // One instance serves all cameras, as it holds no state of its own.
    static RenderLoopCameraImageFilters filters;
    return filters;
}
