/*
 * Follows the low-resolution blit texture through the screen manager's whole life, using a null
 * device that logs its texture calls as text. The test calls the binder without a manager, then
 * with three sources in turn, and then after the manager is released. Comparing the logs exactly
 * shows which device calls are made and also that no others are.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Player/Loop/LowerResBlitTexture.h"
#include "Runtime/Player/Loop/ScreenManager.h"
#include <vector>
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"

namespace
{
// The null device keeping the texture-ID calls the blit texture makes, in order.
class BlitTextureDevice : public NullGfxDevice
{
public:
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture) override
    {
        calls.push_back("RegisterNativeTexture " + std::to_string(texture) + " " + std::to_string(nativeTexture));
        // Forwarded after logging, so the null device's own handling still takes place.
        NullGfxDevice::RegisterNativeTexture(texture, nativeTexture);
    }
    void UnregisterNativeTexture(TextureID texture) override
    {
        calls.push_back("UnregisterNativeTexture " + std::to_string(texture));
        NullGfxDevice::UnregisterNativeTexture(texture);
    }
    // Logged only; the base class is not called.
    void FreeTextureID(TextureID texture) override { calls.push_back("FreeTextureID " + std::to_string(texture)); }
    // Logged so that a sampling change reaching the device would show up in the comparisons below.
    void SetTextureParams(TextureID texture, int, int, int, int, bool, int, float) override
    {
        calls.push_back("SetTextureParams " + std::to_string(texture));
    }
    std::vector<std::string> calls;
};
} // namespace

// The screen manager's blit texture as the shell's present reaches it through the device's
// binder: made once, pointed at each source in turn, gone with the manager.
TEST(LowerResBlitTextureTest, TheBinderPointsTheManagersTextureAtEachSourceAndTheManagerTakesItAlong)
{
    BlitTextureDevice device;
    SetGfxDevice(&device);
    // The manager is shared by the process, so one left by another test would spoil the case
    // without a manager.
    ASSERT_EQ(GetScreenManagerPtr(), nullptr);
    // Without a screen manager the binder binds nothing.
    EXPECT_EQ(BindNativeToScreenBlitTexture(41, 320, 240, 3), 0u);
    CreateScreenManager();
    const LowerResBlitTextureBinder binder = &BindNativeToScreenBlitTexture;
    // Creating the manager does not make the texture; the first bind does.
    EXPECT_EQ(GetScreenManagerPtr()->GetLowerResBlitTexturePtr(), nullptr);

    const struct
    {
        int api;
        intptr_t native;
        int width, height;
        // Expected vertical texel size: 1 / height for APIs 3 and 2, negated for API 4, so a
        // height of 50 gives -0.02.
        float texelY;
    } sources[] = {{3, 41, 320, 240, 1.0f / 240.0f}, {2, 42, 64, 32, 1.0f / 32.0f}, {4, 43, 100, 50, -1.0f / 50.0f}};
    LowerResBlitTexture* first = nullptr;
    for (const auto& source : sources)
    {
        // Cleared on every pass, so that the log compared at the end holds this source's calls
        // alone.
        device.calls.clear();
        const TextureID id = binder(source.native, source.width, source.height, source.api);
        LowerResBlitTexture* texture = GetScreenManagerPtr()->GetLowerResBlitTexturePtr();
        ASSERT_NE(texture, nullptr);
        if (first == nullptr)
            first = texture;
        // The same object must serve every source: rebinding changes its size and native texture
        // but does not make a new one.
        EXPECT_EQ(texture, first);
        EXPECT_NE(id, 0u);
        EXPECT_EQ(id, texture->GetTextureID());
        EXPECT_EQ(texture->GetDataWidth(), source.width);
        EXPECT_EQ(texture->GetDataHeight(), source.height);
        EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / float(source.width));
        EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), source.texelY);
        // One registration and nothing else: moving to a new source neither unregisters the
        // previous one nor sets sampling parameters.
        EXPECT_EQ(device.calls, std::vector<std::string>{"RegisterNativeTexture " + std::to_string(id) + " " + std::to_string(source.native)});
    }
    EXPECT_EQ(first->GetHideFlags(), 61u);
    EXPECT_EQ(first->GetDimension(), 2);
    // Its sampling belongs to the native texture's owner: a filter change reaches no device.
    device.calls.clear();
    first->SetFilterMode(0);
    first->SetFilterMode(2);
    EXPECT_TRUE(device.calls.empty());

    // Read before the release, because the manager destroys the texture and first dangles
    // afterwards.
    const TextureID id = first->GetTextureID();
    device.calls.clear();
    ReleaseScreenManager();
    // The order matters: the native texture is unregistered from the ID before the ID itself is
    // freed.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"UnregisterNativeTexture " + std::to_string(id), "FreeTextureID " + std::to_string(id)}));
    // With the manager gone the binder is back to returning 0, even for a source it bound earlier.
    EXPECT_EQ(binder(41, 320, 240, 3), 0u);
    // The device is a local object, so the global pointer is cleared before it goes out of scope.
    SetGfxDevice(nullptr);
}
