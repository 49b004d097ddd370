/*
 * Checks how vertex formats are shared, how their declarations are cached and what a shader reads
 * for a channel the mesh lacks. The fixture installs a recording device, so the layout inside a
 * declaration and the bytes inside a vertex buffer can be read back. Such a gap is filled in two
 * halves that must agree: the declaration names a stream and offset, and AddDefaultVertexStreams
 * binds the buffer at that stream. Both depend on the global mask of channels fed by default,
 * which the tests set and the fixture restores.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestSupport.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

namespace
{
constexpr uint32_t kPosition = 1u << kShaderChannelVertex;
constexpr uint32_t kNormal = 1u << kShaderChannelNormal;
constexpr uint32_t kColor = 1u << kShaderChannelColor;
constexpr uint32_t kUV0 = 1u << kShaderChannelTexCoord0;
constexpr uint32_t kUV1 = 1u << kShaderChannelTexCoord1;

// The recording device as the current one, with the default-channel mask of the device kind.
class VertexFormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The mask is global state that tests overwrite, so it is saved here and put back in
        // TearDown.
        m_SavedAlways = gGraphicsCaps.alwaysPresentVertexChannels;
        SetGfxDevice(&m_Device);
        // Declarations cached by the formats belong to the device that made them.
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
    }
    void TearDown() override
    {
        // This has to come before the device is taken away, so that no format keeps a declaration
        // of a device that is about to be destroyed with the fixture.
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        SetGfxDevice(nullptr);
        gGraphicsCaps.alwaysPresentVertexChannels = m_SavedAlways;
    }

    // A layout of the channels with the default packed formats, one stream.
    static VertexChannelLayout PackedLayout(uint32_t channels)
    {
        VertexChannelLayout layout;
        BuildDefaultChannelLayout(channels, kDefaultChannelFormats, layout.channels);
        return layout;
    }
    static const VertexChannelLayout& LayoutOf(VertexDeclaration* declaration)
    {
        // The cast is unchecked: it holds for declarations made by the recording device and must
        // not be used on others.
        return static_cast<NullVertexDeclaration*>(declaration)->GetLayout();
    }

    RecordingGfxDevice m_Device;
    uint32_t m_SavedAlways = 0;
};
} // namespace

TEST_F(VertexFormatTest, IdenticalLayoutsShareOneFormatAndItsDeclarations)
{
    TestMesh first;
    TestMesh second;
    SetPositions(*first, GridPositions(4));
    SetPositions(*second, GridPositions(9));
    const Vector2f uvs[9] = {};
    first->SetUVs(0, uvs, 4);
    second->SetUVs(0, uvs, 9);
    MeshBuffers a;
    MeshBuffers b;
    ASSERT_TRUE(first->GetDrawBuffers(a, kPosition | kUV0, nullptr, 0));
    ASSERT_TRUE(second->GetDrawBuffers(b, kPosition | kUV0, nullptr, 0));
    // The meshes have 4 and 9 texture coordinates, yet share a format: the vertex count is not
    // part of it, just the channel layout.
    EXPECT_EQ(first->GetVertexFormat(), second->GetVertexFormat());
    EXPECT_EQ(a.vertexDecl, b.vertexDecl);

    MeshVertexFormatManager& manager = GetMeshVertexFormatManager();
    const VertexChannelLayout layout = PackedLayout(kPosition | kNormal | kUV1);
    VertexFormat* format = manager.GetVertexFormat(layout.channels);
    // The layout is a temporary with equal contents, so the lookup has to compare channels by
    // value and not by address.
    EXPECT_EQ(manager.GetVertexFormat(PackedLayout(kPosition | kNormal | kUV1).channels), format);
    EXPECT_EQ(format->GetAvailableChannels(), kPosition | kNormal | kUV1);
    EXPECT_FALSE(format->UsesRealDevice());
    // Numbers follow creation: a later new layout gets a higher one.
    VertexChannelLayout odd;
    // Stream 3, offset 4, three floats: a layout unlike the packed ones, so the manager has to
    // create a format for it.
    odd.channels[kShaderChannelVertex] = ChannelInfo{3, 4, kChannelFormatFloat, 3};
    VertexFormat* earlier = manager.GetVertexFormat(odd.channels);
    // Moving the offset from 4 to 8 is enough to make a different format.
    odd.channels[kShaderChannelVertex].offset = 8;
    VertexFormat* later = manager.GetVertexFormat(odd.channels);
    EXPECT_GT(later->GetID(), earlier->GetID());
    // The count is the highest stream used plus one, so a single channel on stream 3 gives 4.
    EXPECT_EQ(later->GetStreamCount(), 4);
}

TEST_F(VertexFormatTest, DeclarationsAreCachedByMaskAndExtraFormat)
{
    gGraphicsCaps.alwaysPresentVertexChannels = kColor;
    MeshVertexFormatManager& manager = GetMeshVertexFormatManager();
    VertexFormat* format = manager.GetVertexFormat(PackedLayout(kPosition | kNormal | kUV0 | 0x100).channels);
    // Float colours, so its declaration differs from the default stream's bytes.
    VertexChannelLayout extraLayout;
    extraLayout.channels[kShaderChannelColor] = ChannelInfo{0, 0, kChannelFormatFloat, 4};
    VertexFormat* extra = manager.GetVertexFormat(extraLayout.channels);
    // The format comes from the shared manager, so the cache is measured relative to what it
    // already holds.
    const size_t before = format->GetCachedDeclarationCount();
    // The format has no colour, so the two declarations have to find one elsewhere: from the
    // default stream here, from the extra format below.
    VertexDeclaration* plain = format->GetVertexDeclaration(kPosition | kColor, nullptr);
    VertexDeclaration* withExtra = format->GetVertexDeclaration(kPosition | kColor, extra);
    EXPECT_NE(plain, withExtra);
    EXPECT_EQ(format->GetCachedDeclarationCount(), before + 2);
    EXPECT_EQ(format->GetVertexDeclaration(kPosition | kColor, nullptr), plain);
    EXPECT_EQ(format->GetVertexDeclaration(kPosition | kColor, extra), withExtra);
    // Channels neither present nor fed by default fold into the same key.
    EXPECT_EQ(format->GetVertexDeclaration(kPosition | kColor | 0x80, nullptr), plain);
    EXPECT_EQ(format->GetCachedDeclarationCount(), before + 2);

    // The extra format's colour comes on the stream after this format's one, not from a default.
    const ChannelInfo& colour = LayoutOf(withExtra).channels[kShaderChannelColor];
    // In its own layout the extra colour sits on stream 0; it moves up by the one stream this
    // format occupies.
    EXPECT_EQ(colour.stream, 1);
    EXPECT_EQ(colour.format, kChannelFormatFloat);
    EXPECT_EQ(colour.dimension, 4);
    // Without it the colour reads the white of default buffer 0.
    const ChannelInfo& white = LayoutOf(plain).channels[kShaderChannelColor];
    EXPECT_EQ(white.stream, 1);
    EXPECT_EQ(white.offset, 0);
    EXPECT_EQ(white.format, kChannelFormatColor);
    EXPECT_EQ(white.dimension, 4);
}

TEST_F(VertexFormatTest, MissingChannelsReadALowerSetADefaultStreamOrNothing)
{
    struct Case
    {
        const char* what;
        uint32_t present;
        uint32_t always;
        uint32_t wanted;
        int channel;
        int expectedStream;     // -1: absent
        int expectedOffset;
        // When this is set, the whole channel entry is compared and the expected stream and offset
        // are not looked at.
        int copiedFrom;         // a channel of the layout the result must equal, or -1
    };
    // The number 4 in the second column is the colour bit. Default streams are numbered after the
    // mesh's own: with position on stream 0, a fed normal takes stream 1 and the colour stream 2,
    // while a tangent shares stream 1 with the normal. A lower texture coordinate set is reused
    // even though it is not in the fed mask.
    const Case cases[] = {
        {"a second UV set repeats the first", kPosition | kUV0, 4, kPosition | kUV0 | kUV1, kShaderChannelTexCoord1, 0, -1,
         kShaderChannelTexCoord0},
        {"OpenGL ES feeds a missing colour white", kPosition, 4, kPosition | kColor, kShaderChannelColor, 1, 0, -1},
        {"Metal leaves a missing colour absent", kPosition, 0, kPosition | kColor, kShaderChannelColor, -1, 0, -1},
        {"no lower UV set and UVs are not fed by default", kPosition | kNormal, 4, kPosition | kNormal | kUV0,
         kShaderChannelTexCoord0, -1, 0, -1},
        {"a fed normal reads (0, 0, 1, 0) from buffer 1", kPosition, kNormal | kColor, kPosition | kNormal | kColor,
         kShaderChannelNormal, 1, 0, -1},
        {"the colour after it gets buffer 0 on the next stream", kPosition, kNormal | kColor, kPosition | kNormal | kColor,
         kShaderChannelColor, 2, 0, -1},
        {"a fed tangent shares the normal's stream at offset 4", kPosition, kNormal | 0x80, kPosition | kNormal | 0x80,
         kShaderChannelTangent, 1, 4, -1},
    };
    for (const Case& c : cases)
    {
        gGraphicsCaps.alwaysPresentVertexChannels = c.always;
        const VertexChannelLayout layout = PackedLayout(c.present);
        // Built directly instead of through the manager, so each case starts with a cache of its
        // own and cannot get back a declaration made under another case's mask.
        VertexFormat format(1000, layout);
        const ChannelInfo& got = LayoutOf(format.GetVertexDeclaration(c.wanted, nullptr)).channels[c.channel];
        if (c.expectedStream < 0)
        {
            // A dimension of 0 is what marks a channel as absent, so the other fields are not
            // checked.
            EXPECT_EQ(got.dimension, 0) << c.what;
            continue;
        }
        if (c.copiedFrom >= 0)
        {
            EXPECT_EQ(std::memcmp(&got, &layout.channels[c.copiedFrom], sizeof(ChannelInfo)), 0) << c.what;
            continue;
        }
        EXPECT_EQ(got.stream, c.expectedStream) << c.what;
        EXPECT_EQ(got.offset, c.expectedOffset) << c.what;
        EXPECT_EQ(got.format, kChannelFormatColor) << c.what;
        EXPECT_EQ(got.dimension, 4) << c.what;
    }
}

TEST_F(VertexFormatTest, DefaultStreamsMatchTheDeclarationsAndCoverTheDrawRange)
{
    gGraphicsCaps.alwaysPresentVertexChannels = kNormal | kColor;
    VertexStreamSource streams[4] = {};
    // Slot 0 stands for the mesh's own stream; the defaults are appended from the current count
    // on.
    uint32_t count = 1;
    AddDefaultVertexStreams(streams, count, 3, kPosition | kNormal | kColor, kPosition);
    ASSERT_EQ(count, 3u);
    const auto* normals = static_cast<const NullVertexBuffer*>(streams[1].buffer);
    const auto* whites = static_cast<const NullVertexBuffer*>(streams[2].buffer);
    ASSERT_NE(normals, nullptr);
    ASSERT_NE(whites, nullptr);
    EXPECT_EQ(streams[1].stride, 8u);
    const std::vector<uint8_t> normalBytes(normals->data.begin(), normals->data.begin() + 8);
    const std::vector<uint8_t> whiteBytes(whites->data.begin(), whites->data.begin() + 8);
    // The first four bytes are the normal (0, 0, 1, 0), and the next four, at offset 4, are the
    // tangent (1, 0, 0, 0). That is why the stride is 8 and why one buffer can feed both.
    EXPECT_EQ(normalBytes, (std::vector<uint8_t>{0, 0, 0xFF, 0, 0xFF, 0, 0, 0}));
    EXPECT_EQ(whiteBytes, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    // Three vertices are asked for and four are allocated, at 8 bytes each.
    EXPECT_EQ(whites->data.size(), 4u * 8u) << "grown to the next power of two";

    // A draw range needs base + first + count vertices.
    DrawBuffersRange range;
    range.baseVertex = 10;
    range.firstVertex = 2;
    range.vertexCount = 5;
    // Resetting the count makes the next call reuse slot 1.
    count = 1;
    AddDefaultVertexStreamsForDrawRange(streams, count, range, kPosition | kColor, kPosition);
    // The normal is still in the fed mask but is not wanted here, so just the colour gets a
    // stream.
    ASSERT_EQ(count, 2u);
    // 10 + 2 + 5 = 17 vertices, rounded up to 32. Sizing by the vertex count of 5 alone would
    // leave the draw reading past the buffer.
    EXPECT_EQ(static_cast<const NullVertexBuffer*>(streams[1].buffer)->data.size(), 32u * 8u);
    // Nothing missing: nothing appended.
    count = 1;
    AddDefaultVertexStreams(streams, count, 3, kPosition | kColor, kPosition | kColor);
    EXPECT_EQ(count, 1u);
}

TEST_F(VertexFormatTest, ACachedFormatIsTakenOnceFromTheManager)
{
    CachedVertexFormat cached(kPosition | kUV0);
    // The constructor only takes the mask; the manager is first asked in Get, and later calls
    // return the stored pointer.
    EXPECT_EQ(cached.format, nullptr);
    VertexFormat* format = cached.Get();
    EXPECT_EQ(format, GetMeshVertexFormatManager().GetVertexFormatForChannels(kPosition | kUV0));
    EXPECT_EQ(cached.Get(), format);
    // The third argument sets the real-device flag, which is off for the format taken from the
    // manager in the first test.
    VertexFormat real(2000, PackedLayout(kPosition), true);
    EXPECT_TRUE(real.UsesRealDevice());
    EXPECT_NE(real.GetVertexDeclaration(kPosition, nullptr), nullptr);
}
