/*
 * Invokes the managed texture cases by name on the embedded runtime and checks from the native
 * side what they left behind. A case is a static method without parameters: it answers either a
 * string, empty when it passed, or a wrapper whose native texture the test then inspects. Expected
 * engine messages are counted by a LogCapture opened before the case runs. The tests that need a
 * temporary pool or a graphics device install it themselves and take it away before they end.
 */
#include <string>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/Texture3D.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptBindings/TextureBindings.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Testing/GfxDevice/RenderTextureTestCaps.h"
#include "Runtime/Testing/ObjectModel/ObjectsMadeInScope.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
class TextureBindings : public testing::Test
{
protected:
    // A fatal failure here makes the test body be skipped, so no case is looked up in an image
    // that is null.
    void SetUp() override
    {
        ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr) << "the managed runtime did not start";
    }

    // Failures are recorded with EXPECT and null is answered, because the ASSERT macros only work
    // in functions returning void. Callers must be ready for null after a missing class, a missing
    // method or an exception.
    static ScriptingObjectPtr Call(const char* method)
    {
        ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Textures", "TextureCases");
        EXPECT_NE(klass, nullptr);
        ScriptingArguments none;
        // A missing class gives an empty method, so the one IsNull check below covers both
        // lookups.
        ScriptingMethod found = klass != nullptr ? FindScriptingMethod(klass, method, 0) : ScriptingMethod{};
        EXPECT_FALSE(found.IsNull()) << method;
        if (found.IsNull())
            return nullptr;
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(found, nullptr, none, &thrown);
        // The streamed text is evaluated only when the comparison fails, so the message is read
        // from a real exception and not from null.
        EXPECT_EQ(thrown, nullptr) << method << " threw " << GetScriptingExceptionMessage(thrown);
        return result;
    }
    // "no result" is deliberately not empty: a case that is missing or threw can't pass for one
    // that answered "". The case must return a string, since the cast isn't checked.
    static std::string CallText(const char* method)
    {
        ScriptingObjectPtr text = Call(method);
        return text != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(text)) : std::string("no result");
    }
    template<class T>
    static T* CallNative(const char* method)
    {
        // The class is checked before the cast, so a wrapper of another texture kind comes back as
        // null and stops the caller at its ASSERT_NE.
        Object* native = GetCachedPtrFromScriptingWrapper(Call(method));
        return native != nullptr && native->IsDerivedFrom(T::kClassID) ? static_cast<T*>(native) : nullptr;
    }

    // The textures the cases make go with their test; the built-in ones stay.
    ObjectsMadeInScope m_MadeTextures{Texture::kClassID};
};

TEST_F(TextureBindings, ScriptsMakeRenderTexturesLazilyAndBorrowThemFromThePool)
{
    RenderTexture* texture = CallNative<RenderTexture>("ConfiguredRenderTexture");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 128);
    EXPECT_EQ(texture->GetHeight(), 32);
    EXPECT_EQ(texture->GetDepthFormat(), kDepthFormat16);
    EXPECT_EQ(texture->GetColorFormat(), kRTFormatRHalf);
    EXPECT_FALSE(texture->GetSRGBReadWrite());
    // Setting size and formats only stores them; the texture isn't created on the device until it
    // is needed.
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(texture->GetWrapMode(), kTexWrapClamp);

    // The pool must exist before the case borrows from it, and it is emptied and destroyed at the
    // end so that later tests start without one.
    CreateTempTexturePool();
    {
        LogCapture capture;
        EXPECT_EQ(CallText("RenderTextures"), "");
        EXPECT_EQ(capture.Count("Invalid RenderTextureFormat!"), 1) << capture.Console();
        EXPECT_EQ(capture.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 1);
    }
    TempTexturePool& pool = *GetTempTexturePool();
    // The case made the pool create two textures, and one of them lies free again when it ends.
    EXPECT_EQ(pool.GetCreatedCount(), 2);
    ASSERT_EQ(pool.GetFreeCount(), 1u);
    // The free list keeps instance IDs, so the texture is looked up in the object map, and null
    // would mean the pool lists an object that is gone.
    RenderTexture* pooled = static_cast<RenderTexture*>(FindInstanceIDInMap(pool.GetFreeTexture(0).instanceID));
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(pooled->GetDepthFormat(), kDepthFormat16);
    EXPECT_FALSE(pooled->IsCreated()); // scripts' temporaries are made lazily
    pool.ReleaseAll();
    DestroyTempTexturePool();
}

TEST_F(TextureBindings, RenderBuffersCreateTheirTextureAndNameItsSurfaces)
{
    RecordingGfxDevice device;
    GfxDevice* previous = GetGfxDeviceUnchecked();
    // The inner block ends before the previous device returns, so the caps and the texture both go
    // while the recording device is still current.
    SetGfxDevice(&device);
    {
        ScopedRenderTextureCaps caps;
        RenderTexture* texture = CallNative<RenderTexture>("ConfiguredRenderTexture");
        ASSERT_NE(texture, nullptr);
        const ScriptingObjectArg<RenderTexture> self{GetOrCreateScriptingWrapper(texture)};
        // The fields start at -1, which no check below expects, so a call that writes nothing
        // can't pass.
        ScriptingRenderBuffer color{-1, nullptr};
        ScriptingRenderBuffer depth{-1, nullptr};
        // Asking for the colour buffer is what creates the texture; the depth call then finds it
        // made.
        RenderTexture_CUSTOM_GetColorBuffer(self, &color);
        ASSERT_TRUE(texture->IsCreated());
        RenderTexture_CUSTOM_GetDepthBuffer(self, &depth);
        EXPECT_EQ(color.renderTextureInstanceID, texture->GetInstanceID());
        EXPECT_EQ(color.buffer, texture->GetColorSurface());
        EXPECT_EQ(depth.renderTextureInstanceID, texture->GetInstanceID());
        EXPECT_EQ(depth.buffer, texture->GetDepthSurface());

        RenderTexture_Set_Custom_PropActive(self);
        EXPECT_EQ(RenderTexture::GetActive(), texture);
        // Passing null clears the active texture, which also keeps it from naming the one
        // destroyed below.
        RenderTexture_Set_Custom_PropActive(ScriptingObjectArg<RenderTexture>{nullptr});
        EXPECT_EQ(RenderTexture::GetActive(), nullptr);

        const ScriptingObjectArg<RenderTexture> none{nullptr};
        // The same record is reused: the IDs and surface from the first call must be overwritten
        // with 0 and null.
        RenderTexture_CUSTOM_GetColorBuffer(none, &color);
        EXPECT_EQ(color.renderTextureInstanceID, 0);
        EXPECT_EQ(color.buffer, nullptr);
        DestroyObject(texture);
    }
    SetGfxDevice(previous);
}

TEST_F(TextureBindings, ScriptsCreateTexturesAndTheTexturesRefusalsReachThem)
{
    LogCapture capture;
    EXPECT_EQ(CallText("Creation"), "");
    EXPECT_EQ(capture.Count("Texture has out of range width / height"), 2) << capture.Console();
    EXPECT_EQ(capture.Count("TextureFormat is invalid!"), 1);
    EXPECT_EQ(capture.Count("Texture3D has non-power of two size"), 1);
    EXPECT_EQ(capture.Count("Invalid texture format for Texture3D"), 1);
}

TEST_F(TextureBindings, SettingsReachTheNativeTextureAndCreationStoresTheColourSpace)
{
    Texture2D* texture = CallNative<Texture2D>("Configured");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetFilterMode(), 2);
    EXPECT_EQ(texture->GetWrapMode(), 1);
    EXPECT_EQ(texture->GetAnisoLevel(), 5);
    EXPECT_EQ(texture->GetStoredColorSpace(), 0) << "linear asked for";
    EXPECT_EQ(texture->CountMipmaps(), 4);
    EXPECT_EQ(texture->GetTextureFormat(), kTextureFormatRGBA32);
    DestroyObject(texture);

    // Wrappers are compared by pointer, so the script must receive the very managed object that
    // stands for the native white texture.
    ScriptingObjectPtr white = Call("White");
    EXPECT_EQ(white, GetOrCreateScriptingWrapper(GetWhiteTexture()));
}

TEST_F(TextureBindings, PixelsRoundTripThroughScripts)
{
    LogCapture capture;
    EXPECT_EQ(CallText("PixelRoundTrips"), "");
    EXPECT_TRUE(capture.Entries().empty()) << capture.Console();
}

TEST_F(TextureBindings, ThirtyTwoBitReadsAreSizedByLevelAndBlockAndMipLevelsAreChecked)
{
    LogCapture capture;
    EXPECT_EQ(CallText("GetPixels32Sizes"), "");
    // A last level of 6 means seven levels, as a side of 64 has: 64, 32, 16, 8, 4, 2, 1. The last
    // level of 0 below is a texture without mips.
    EXPECT_EQ(capture.Count("GetPixels32 failed: invalid miplevel, must be between 0 and 6"), 2) << capture.Console();
    EXPECT_EQ(capture.Count("SetPixels32 failed: invalid miplevel, must be between 0 and 0"), 1);
}

TEST_F(TextureBindings, AReadTooLargeForOneArrayIsRefusedBeforeAnythingIsAllocated)
{
    LogCapture capture;
    EXPECT_EQ(CallText("HugeRectangle"), "");
    EXPECT_EQ(capture.CountContaining("Texture rectangle is out of bounds"), 1) << capture.Console();
}

TEST_F(TextureBindings, UnreadableAndDestroyedTexturesRaiseAndTheOthersLog)
{
    LogCapture capture;
    EXPECT_EQ(CallText("Refusals"), "");
    EXPECT_EQ(capture.Count("Can't resize to a compressed texture format"), 1) << capture.Console();
    EXPECT_EQ(capture.Count("Array size must be at least width*height"), 1);
    EXPECT_EQ(capture.Count("Texture is not readable."), 1);
}

TEST_F(TextureBindings, VolumePixelsAreWrittenByLevelAndApplyRebuildsTheMips)
{
    LogCapture capture;
    Texture3D* volume = CallNative<Texture3D>("Volume");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(capture.Count("Invalid mip level"), 1) << capture.Console();
    // Level 0 has 2 by 2 by 2 texels of four bytes, 32 in all, and level 1 a single texel of four:
    // 36 bytes.
    ASSERT_EQ(volume->GetDataSize(), 8u * 4u + 4u);
    const uint8_t* data = volume->GetData();
    int sum = 0;
    for (int i = 0; i < 8; ++i)
    {
        // The first channel climbs by 30 a texel while the second falls by 30, so texel 7 holds
        // 210 and 45; swapped channels or a wrong texel order would show.
        EXPECT_EQ(data[i * 4], i * 30) << i;
        EXPECT_EQ(data[i * 4 + 1], 255 - i * 30) << i;
        sum += i * 30;
    }
    // The first channel sums to 840, so its average is 105; rounding may give anything from 104 to
    // 106. Byte 32 is the first one after level 0.
    EXPECT_NEAR(data[32], sum / 8.0, 1.0) << "level 1 averages the eight texels";
    DestroyObject(volume);
}
} // namespace
