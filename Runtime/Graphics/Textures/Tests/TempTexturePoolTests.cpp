/*
 * Exercises a pool that hands out render textures by description, takes them back, and reuses or
 * destroys them. A request takes a matching free texture or makes a new one, a release moves a
 * taken texture to the free list, and garbage collection destroys free ones by their age in
 * collections. The fixture creates the pool for each test and destroys it afterwards, so name
 * numbers, counts and frame numbers start afresh. The last test does without the fixture because
 * it checks the pool's own creation and destruction.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Files/Scenes/SceneLoadingHooks.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/RenderTextureTestCaps.h"

namespace
{
// The members are built before the constructor's body and destroyed after the destructor's, so the
// device exists whenever the pool makes or destroys a texture.
class TempTexturePoolTest : public testing::Test
{
protected:
    TempTexturePoolTest() { CreateTempTexturePool(); }
    ~TempTexturePoolTest() override
    {
        Pool().ReleaseAll();
        DestroyTempTexturePool();
    }
    // Valid only while the pool exists, since the pointer is dereferenced unchecked.
    static TempTexturePool& Pool() { return *GetTempTexturePool(); }
    // Orders the arguments by how often the tests vary them, which is not the order GetTemporary
    // takes. Linear read-write is the default, so a plain request does not depend on the project's
    // colour space.
    static RenderTexture* Get(int width, int height, uint32_t flags = 0, int readWrite = kRTReadWriteLinear, int depthFormat = kDepthFormat24,
                              int format = kRTFormatARGB32, int antiAliasing = 1)
    {
        return Pool().GetTemporary(width, height, depthFormat, format, flags, readWrite, antiAliasing);
    }
    // Looks up the ID because a pointer to a destroyed texture may not be used; tests take the ID
    // before the texture can go.
    static bool Alive(int instanceID) { return FindInstanceIDInMap(instanceID) != nullptr; }

    TextureDeviceFixture fixture;
    ScopedRenderTextureCaps caps;
};

// Installs itself as the project's colour space for as long as it lives. The destructor sets null
// and does not restore an earlier one, so two of these must not overlap.
class FixedProjectColorSpace final : public IEffectiveColorSpace
{
public:
    explicit FixedProjectColorSpace(int colorSpace) : m_ColorSpace(colorSpace) { SetIEffectiveColorSpace(this); }
    ~FixedProjectColorSpace() override { SetIEffectiveColorSpace(nullptr); }
    int GetEffectiveColorSpace() override { return m_ColorSpace; }

private:
    int m_ColorSpace;
};
} // namespace

// The number in a name counts the textures made, so reuse does not use one up.
TEST_F(TempTexturePoolTest, EqualRequestsReuseReleasedTexturesAndNewOnesAreNamedInOrder)
{
    RenderTexture* first = Get(64, 32);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName(), "TempBuffer 1 64x32");
    EXPECT_TRUE(first->IsCreated());
    EXPECT_EQ(first->GetHideFlags(), 61u);
    EXPECT_EQ(first->GetWrapMode(), kTexWrapClamp);
    RenderTexture* second = Get(64, 32);
    ASSERT_NE(second, first);
    EXPECT_STREQ(second->GetName(), "TempBuffer 2 64x32");
    EXPECT_EQ(Pool().GetTakenCount(), 2u);

    Pool().ReleaseTemporary(first);
    // Changed while the texture lies in the free list, so the defaults seen below must have been
    // set by the request that takes it again.
    first->SetFilterMode(kTexFilterTrilinear);
    first->SetWrapMode(kTexWrapRepeat);
    EXPECT_EQ(Get(64, 32), first);
    // A reused texture comes back with the default sampling, clamped and without anisotropy.
    EXPECT_EQ(first->GetFilterMode(), kTexFilterBilinear);
    EXPECT_EQ(first->GetWrapMode(), kTexWrapClamp);
    EXPECT_EQ(first->GetAnisoLevel(), 0);
    EXPECT_EQ(Pool().GetFreeCount(), 0u);
    EXPECT_EQ(Pool().GetCreatedCount(), 2);
}

// The order is that of release, not of creation: b was made after a but released before it. The 8
// x 8 texture is first in the list and is passed over, keeping its place, until a request fits it.
TEST_F(TempTexturePoolTest, TheOldestMatchingReleaseIsTakenFirst)
{
    RenderTexture* a = Get(16, 16);
    RenderTexture* b = Get(16, 16);
    RenderTexture* other = Get(8, 8);
    Pool().ReleaseTemporary(other);
    Pool().ReleaseTemporary(b);
    Pool().ReleaseTemporary(a);
    EXPECT_EQ(Pool().GetFreeTexture(0).instanceID, other->GetInstanceID());
    EXPECT_EQ(Get(16, 16), b);
    EXPECT_EQ(Get(16, 16), a);
    EXPECT_EQ(Get(8, 8), other);
}

TEST_F(TempTexturePoolTest, EveryPartOfTheDescriptionMustMatch)
{
    // In a linear project the default read-write mode means sRGB; without this the second row
    // below might not differ from the base.
    FixedProjectColorSpace linear(kLinearColorSpace);
    RenderTexture* base = Get(32, 32);
    ASSERT_NE(base, nullptr);
    EXPECT_FALSE(base->GetSRGBReadWrite());
    // Stays free throughout the loop, so each request below could wrongly be given it.
    Pool().ReleaseTemporary(base);
    struct Case
    {
        const char* what;
        int width, height;
        uint32_t flags;
        int readWrite, depthFormat, format, antiAliasing;
    };
    // Each row changes one thing from the base request. The cube map row can keep 32 x 32, which
    // is square and a power of two.
    const Case cases[] = {
        {"sRGB", 32, 32, 0, kRTReadWriteSRGB, kDepthFormat24, kRTFormatARGB32, 1},
        {"default read-write in a linear project is sRGB", 32, 32, 0, kRTReadWriteDefault, kDepthFormat24, kRTFormatARGB32, 1},
        {"depth-buffer option", 32, 32, kTempTextureDepthBufferOption, kRTReadWriteLinear, kDepthFormat24, kRTFormatARGB32, 1},
        {"depth format", 32, 32, 0, kRTReadWriteLinear, kDepthFormat16, kRTFormatARGB32, 1},
        {"colour format", 32, 32, 0, kRTReadWriteLinear, kDepthFormat24, kRTFormatRHalf, 1},
        {"dimension", 32, 32, kTempTextureCubemap, kRTReadWriteLinear, kDepthFormat24, kRTFormatARGB32, 1},
        {"anti-aliasing", 32, 32, 0, kRTReadWriteLinear, kDepthFormat24, kRTFormatARGB32, 2},
        {"width", 16, 32, 0, kRTReadWriteLinear, kDepthFormat24, kRTFormatARGB32, 1},
        {"height", 32, 16, 0, kRTReadWriteLinear, kDepthFormat24, kRTFormatARGB32, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        RenderTexture* texture = Get(test.width, test.height, test.flags, test.readWrite, test.depthFormat, test.format, test.antiAliasing);
        ASSERT_NE(texture, nullptr);
        EXPECT_NE(texture, base);
        Pool().ReleaseTemporary(texture);
        // The kind it was made as is the kind it is reused as.
        EXPECT_EQ(Get(test.width, test.height, test.flags, test.readWrite, test.depthFormat, test.format, test.antiAliasing), texture);
    }
    EXPECT_EQ(Get(32, 32), base);
}

// A default format is replaced by the device's own before the texture is stored. That is why the
// last request, which names ARGB32 outright, is given the texture made with kRTFormatDefault.
TEST_F(TempTexturePoolTest, DefaultFormatsAreTheDevicesAndSRGBNeverGoesWithTheDefaultHDRFormat)
{
    FixedProjectColorSpace linear(kLinearColorSpace);
    RenderTexture* hdr = Get(8, 8, 0, kRTReadWriteSRGB, kDepthFormatNone, kRTFormatDefaultHDR);
    ASSERT_NE(hdr, nullptr);
    EXPECT_EQ(hdr->GetColorFormat(), fixture.device.GetDefaultHDRRenderTextureFormat());
    EXPECT_FALSE(hdr->GetSRGBReadWrite());
    RenderTexture* ldr = Get(8, 8, 0, kRTReadWriteSRGB, kDepthFormatNone, kRTFormatDefault);
    EXPECT_EQ(ldr->GetColorFormat(), fixture.device.GetDefaultRenderTextureFormat());
    EXPECT_TRUE(ldr->GetSRGBReadWrite());
    Pool().ReleaseTemporary(ldr);
    EXPECT_EQ(Get(8, 8, 0, kRTReadWriteSRGB, kDepthFormatNone, kRTFormatARGB32), ldr);
}

// A size of 0 means the camera's full size and a negative one divides it: -2 of 800 x 600 gives
// 400 x 300, and 0 with -3 gives 800 x 200.
TEST_F(TempTexturePoolTest, RelativeSizesComeFromTheCurrentCamera)
{
    EXPECT_EQ(Get(-2, -2), nullptr); // no camera
    FixedRectCameras cameras(RectInt(0, 0, 800, 600), false);
    SetIRenderTextureCameras(&cameras);
    RenderTexture* half = Get(-2, -2);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetWidth(), 400);
    EXPECT_EQ(half->GetHeight(), 300);
    RenderTexture* full = Get(0, -3);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetWidth(), 800);
    EXPECT_EQ(full->GetHeight(), 200);
    // The camera's 800 x 600 is not square, so it cannot size a cube map.
    EXPECT_EQ(Get(0, 0, kTempTextureCubemap), nullptr);
    // Divisors too large leave nothing to make; the most negative one must not overflow.
    EXPECT_EQ(Get(-801, 16), nullptr);
    // Negating this value does not fit in an int. It is written as a difference because 2147483648
    // itself is not an int literal.
    EXPECT_EQ(Get(-2147483647 - 1, -2), nullptr);
    // Unhooked before cameras goes out of scope, or the interface would point at a dead object.
    SetIRenderTextureCameras(nullptr);
}

TEST_F(TempTexturePoolTest, InvalidRequestsGiveNullWithoutAMessage)
{
    LogCapture log;
    // Not square; the next is square, but 96 is not a power of two.
    EXPECT_EQ(Get(128, 64, kTempTextureCubemap), nullptr);
    EXPECT_EQ(Get(96, 96, kTempTextureCubemap), nullptr);
    for (const int samples : {0, 3, 16, -1})
        EXPECT_EQ(Get(16, 16, 0, kRTReadWriteLinear, kDepthFormat24, kRTFormatARGB32, samples), nullptr) << samples;
    // Format codes from scripts outside their tables.
    EXPECT_EQ(Get(16, 16, 0, kRTReadWriteLinear, kDepthFormat24, -1), nullptr);
    EXPECT_EQ(Get(16, 16, 0, kRTReadWriteLinear, kDepthFormat24, 22), nullptr);
    EXPECT_EQ(Get(16, 16, 0, kRTReadWriteLinear, 3), nullptr);
    EXPECT_EQ(Get(16, 16, 0, kRTReadWriteLinear, -1), nullptr);
    EXPECT_TRUE(log.Entries().empty());
    // Refused requests must not count as creations, or later names would skip numbers.
    EXPECT_EQ(Pool().GetCreatedCount(), 0);

    // A valid size does give a cube map, so the nulls above came from the sizes.
    RenderTexture* cube = Get(64, 64, kTempTextureCubemap);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetDimension(), kTexDimCube);
}

TEST_F(TempTexturePoolTest, ReleasingATextureNotHandedOutLogsAndChangesNothing)
{
    RenderTexture* texture = Get(16, 16);
    // Null adds no entry: the free count at the end is 1, for the texture alone.
    Pool().ReleaseTemporary(nullptr);
    Pool().ReleaseTemporary(texture);
    LogCapture log;
    Pool().ReleaseTemporary(texture);
    ASSERT_EQ(log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 1);
    EXPECT_EQ(log.Entries()[0].instanceID, texture->GetInstanceID());
    // A second entry for the same texture would let two callers be handed it at once.
    EXPECT_EQ(Pool().GetFreeCount(), 1u);
}

// Age is measured in collections: one call moves the frame number on by one. With a limit of 15, a
// texture outlives fifteen calls after its release and goes in the sixteenth.
TEST_F(TempTexturePoolTest, AReleasedTextureIsDestroyedByTheSixteenthCollection)
{
    RenderTexture* texture = Get(16, 16);
    const int id = texture->GetInstanceID();
    Pool().ReleaseTemporary(texture);
    EXPECT_EQ(Pool().GetFreeTexture(0).releaseFrame, Pool().GetFrameNumber());
    for (int frame = 1; frame <= 15; ++frame)
    {
        Pool().GarbageCollect(15);
        ASSERT_TRUE(Alive(id)) << frame;
    }
    Pool().GarbageCollect(15);
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(Pool().GetFreeCount(), 0u);

    // GarbageCollect(0) destroys every free texture at once; taken ones stay.
    RenderTexture* kept = Get(16, 16);
    RenderTexture* freed = Get(16, 16);
    const int freedID = freed->GetInstanceID();
    Pool().ReleaseTemporary(freed);
    Pool().GarbageCollect(0);
    EXPECT_FALSE(Alive(freedID));
    EXPECT_TRUE(Alive(kept->GetInstanceID()));
}

// The pool keeps the entry of a texture destroyed by others until the next collection. A request
// passes over it and makes a new texture, hence the number 2 in the name, and the collection drops
// it however young it is.
TEST_F(TempTexturePoolTest, TexturesDestroyedElsewhereAreSkippedAndDropped)
{
    RenderTexture* texture = Get(16, 16);
    Pool().ReleaseTemporary(texture);
    DestroyObject(texture);
    RenderTexture* fresh = Get(16, 16);
    ASSERT_NE(fresh, nullptr);
    EXPECT_STREQ(fresh->GetName(), "TempBuffer 2 16x16");
    EXPECT_EQ(Pool().GetFreeCount(), 1u);
    Pool().GarbageCollect(15);
    EXPECT_EQ(Pool().GetFreeCount(), 0u);
}

TEST_F(TempTexturePoolTest, LazyRequestsMakeNoSurfacesAndDiscardReusedContents)
{
    RenderTexture* texture = Get(16, 16, kTempTextureCreateLazily);
    EXPECT_FALSE(texture->IsCreated());
    // Gives the texture its surfaces, so that there is something to discard when it is reused.
    ASSERT_TRUE(texture->Create());
    Pool().ReleaseTemporary(texture);
    fixture.device.ClearCalls();
    EXPECT_EQ(Get(16, 16, kTempTextureCreateLazily), texture);
    // Counted for a texture with both colour and a 24-bit depth buffer.
    EXPECT_EQ(fixture.device.Count("DiscardContents"), 2);
    Pool().ReleaseTemporary(texture);
    fixture.device.ClearCalls();
    // A plain request may take a texture first made by a lazy one, as laziness is not part of the
    // match, and its contents are not discarded.
    EXPECT_EQ(Get(16, 16), texture);
    EXPECT_EQ(fixture.device.Count("DiscardContents"), 0);
}

TEST_F(TempTexturePoolTest, ReleaseAllDestroysTakenAndFreeTextures)
{
    const int taken = Get(16, 16)->GetInstanceID();
    RenderTexture* released = Get(8, 8);
    const int freeID = released->GetInstanceID();
    Pool().ReleaseTemporary(released);
    // The fixture's destructor calls this again, so it must also work on an empty pool.
    Pool().ReleaseAll();
    EXPECT_FALSE(Alive(taken));
    EXPECT_FALSE(Alive(freeID));
    EXPECT_EQ(Pool().GetTakenCount(), 0u);
    EXPECT_EQ(Pool().GetFreeCount(), 0u);
}

TEST_F(TempTexturePoolTest, ALevelChangeReachesThePoolThroughTheSceneInterface)
{
    SetISceneTempTextures(&GetPoolSceneTempTextures());  // as the player's composition does
    RenderTexture* texture = Get(16, 16);
    const int id = texture->GetInstanceID();
    Pool().ReleaseTemporary(texture);
    // Goes through the interface, not Pool(); the frame number of 1 below shows that the call
    // reached this pool.
    GetISceneTempTextures()->GarbageCollect(0);
    // The interface outlives the test, and ThePoolExistsBetweenCreationAndDestruction expects to
    // find it null.
    SetISceneTempTextures(nullptr);
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(Pool().GetFrameNumber(), 1);
}

TEST(TempTexturePoolLife, ThePoolExistsBetweenCreationAndDestruction)
{
    EXPECT_EQ(GetTempTexturePool(), nullptr);
    CreateTempTexturePool();
    TempTexturePool* pool = GetTempTexturePool();
    ASSERT_NE(pool, nullptr);
    // Creating again keeps the existing pool, so textures already handed out stay known to it.
    CreateTempTexturePool();
    EXPECT_EQ(GetTempTexturePool(), pool);
    DestroyTempTexturePool();
    EXPECT_EQ(GetTempTexturePool(), nullptr);
    // Creating and destroying the pool leaves no scene interface behind; installing one is a
    // separate step, as the level change test shows.
    EXPECT_EQ(GetISceneTempTextures(), nullptr);
}
