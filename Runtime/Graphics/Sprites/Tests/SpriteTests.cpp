/*
 * Tests sprites and their renderers from stored bytes to recorded draw calls. The fixture makes a
 * recording device current, and its helpers build small sprites, textures and renderers whose
 * pointers collect in one list. Drawing tests clear the recorded calls, draw, then read back batch
 * capacities, fences or vertex bytes. Loading tests write a sprite to bytes, read it into a fresh
 * one and, where regeneration or checking matters, call AwakeAfterLoad themselves. Several tests
 * change process-wide settings (colour space, texture limit, layout query) and put them back
 * before they end.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransformSprite.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Serialization/Transfer/Transfers/CommonTransfers.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Transfer/MatchingReadTestUtilities.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Makes an object of the class and hands its ownership to the list. A test that destroys such an
// object itself must take it off the list first, or TearDown would destroy it twice.
template<class T>
T& MakeSpriteTestObject(std::vector<Object*>& made)
{
    T* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    made.push_back(object);
    return *object;
}

// A recording device as the current one, and the objects a test made, destroyed in reverse.
class SpriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The device that was current before is kept so that TearDown can restore it.
        m_Previous = GetGfxDeviceUnchecked();
        m_Device = std::make_unique<RecordingGfxDevice>(kGfxRendererNull, 64, 64);
        SetGfxDevice(m_Device.get());
    }
    void TearDown() override
    {
        // Reverse order destroys a renderer before the sprite it was given. The recording device
        // must still be current here, since a sprite drawn in a batch waits on its fence when it
        // is destroyed.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroyObject(*it);
        SetGfxDevice(m_Previous);
    }

    // A unit quad with corners (0,0), (1,0), (0,1) and (1,1), taken from the two bits of the
    // vertex number. The indices just cycle through the corners, so six of them read 0, 1, 2, 3,
    // 0, 1: valid for counting and copying, though not the usual two triangles of a quad. Any
    // count stays within the four vertices.
    Sprite& MakeSprite(uint32_t indexCount = 6)
    {
        Sprite& sprite = MakeSpriteTestObject<Sprite>(m_Made);
        SpriteRenderData& rd = sprite.GetWritableRenderData();
        const uint32_t vertices = 4;
        for (uint32_t v = 0; v < vertices; ++v)
            rd.vertices.push_back(SpriteVertex{Vector3f(float(v & 1), float(v >> 1), 0), Vector2f(0, 0)});
        for (uint32_t i = 0; i < indexCount; ++i)
            rd.indices.push_back(uint16_t(i % vertices));
        return sprite;
    }
    Texture2D& MakeTexture(int width, int height)
    {
        // The texture is made by its own function instead of the template, so it is added to the
        // list by hand.
        Texture2D* texture = CreateTexture2DObject(kAwakeCreatedFromCode, kMemTexture);
        texture->InitTexture(width, height, kTextureFormatRGBA32, 0, 1, -1, 0);
        m_Made.push_back(texture);
        return *texture;
    }
    SpriteRenderer& MakeRenderer(Sprite* sprite)
    {
        SpriteRenderer& renderer = MakeSpriteTestObject<SpriteRenderer>(m_Made);
        // The sprite's textures are copied into the renderer's property block at this call, so a
        // test must set them on the sprite beforehand.
        renderer.SetSprite(PPtr<Sprite>(sprite));
        return renderer;
    }
    // The vertex and index capacities of every dynamic batch begun, in order.
    std::vector<std::pair<int, int>> BatchCapacities() const
    {
        std::vector<std::pair<int, int>> out;
        for (const RecordedGfxCall& call : m_Device->Calls())
        {
            if (call.name != "BeginDynamicBatching")
                continue;
            // The recorded arguments are one string joined by ", ". The loop cuts a piece at each
            // separator and the push after it adds the last piece, which has none behind it.
            // Pieces 4 and 5, counted from zero, are the vertex and index capacities.
            std::vector<std::string> parts;
            size_t start = 0;
            for (size_t comma; (comma = call.arguments.find(", ", start)) != std::string::npos; start = comma + 2)
                parts.push_back(call.arguments.substr(start, comma - start));
            parts.push_back(call.arguments.substr(start));
            out.emplace_back(std::stoi(parts[4]), std::stoi(parts[5]));
        }
        return out;
    }
    // Draws the renderers as one list, in the order given. The list must not be empty, as the
    // first renderer receives the call for all of them. The default mask 0x0D has bits 0, 2 and 3:
    // position, colour and texture coordinate 0.
    void DrawBatch(const std::vector<SpriteRenderer*>& renderers, uint32_t passChannels = 0x0D)
    {
        std::vector<BatchInstance> instances(renderers.size());
        for (size_t i = 0; i < renderers.size(); ++i)
            instances[i].renderer = renderers[i];
        BatchInstanceList list{instances.data(), uint32_t(instances.size()), 1};
        ChannelBindingMap channels;
        // Each channel in the mask is bound to the shader channel of the same number.
        for (int c = 0; c < kShaderChannelCount; ++c)
            if ((passChannels & (1u << c)) != 0)
                channels.Bind(c, c);
        renderers.front()->RenderMultiple(&list, channels);
    }

    // Owned by the fixture through TearDown, not by the vector itself.
    std::vector<Object*> m_Made;
    std::unique_ptr<RecordingGfxDevice> m_Device;
    GfxDevice* m_Previous = nullptr;
};
} // namespace

TEST_F(SpriteTest, BoundsCentreOnThePivotLessTheOffsetInUnits)
{
    struct Row
    {
        Rectf rect;
        Vector2f offset;
        float pixelsToUnits;
        Vector3f center;
        Vector3f extent;
    };
    // The centre is minus the offset over the pixels per unit, and the extent is half the size in
    // units: in the second row -10 / 10 = -1 and 100 / 10 / 2 = 5. The third row's width of -40
    // gives the positive extent 40 / 20 / 2 = 1. The depth stays 0.1 whatever the scale.
    const Row rows[] = {
        {Rectf(0, 0, 100, 50), Vector2f(0, 0), 100, Vector3f(0, 0, 0), Vector3f(0.5f, 0.25f, 0.1f)},
        {Rectf(0, 0, 100, 50), Vector2f(10, 0), 10, Vector3f(-1, 0, 0), Vector3f(5, 2.5f, 0.1f)},
        {Rectf(0, 0, -40, 20), Vector2f(0, 20), 20, Vector3f(0, -1, 0), Vector3f(1, 0.5f, 0.1f)},
    };
    for (const Row& row : rows)
    {
        Sprite& sprite = MakeSprite();
        sprite.SetRect(row.rect);
        sprite.SetOffset(row.offset);
        sprite.SetPixelsToUnits(row.pixelsToUnits);
        const AABB bounds = sprite.GetBounds(0, 0);
        EXPECT_EQ(bounds.m_Center, row.center);
        EXPECT_EQ(bounds.m_Extent, row.extent);
    }
}

TEST_F(SpriteTest, ARenderersTransformIsAlwaysScaledNonUniformlyAndItsBoxTheSpritesBounds)
{
    Sprite& sprite = MakeSprite();
    sprite.SetRect(Rectf(0, 0, 100, 50));
    sprite.SetPixelsToUnits(100);
    // Without a game object the world matrix is the identity of type 0, which sprites still draw
    // as non-uniformly scaled.
    SpriteRenderer& renderer = MakeRenderer(&sprite);
    const TransformInfo& info = renderer.RefreshTransformInfo();
    EXPECT_EQ(info.transformType, 2);
    EXPECT_TRUE(info.worldMatrix.IsIdentity());
    // Under an identity matrix the world box equals the local one: 100 / 100 / 2 = 0.5 and 50 /
    // 100 / 2 = 0.25.
    EXPECT_EQ(info.worldAABB.m_Center, Vector3f(0, 0, 0));
    EXPECT_EQ(info.worldAABB.m_Extent, Vector3f(0.5f, 0.25f, 0.1f));
}

TEST_F(SpriteTest, NewSpritesAndRenderersHaveTheirDefaults)
{
    Sprite& sprite = MakeSpriteTestObject<Sprite>(m_Made);
    EXPECT_EQ(sprite.GetPixelsToUnits(), 100.0f);
    EXPECT_TRUE(sprite.IsUVDirty());
    EXPECT_FALSE(sprite.IsGPUFenceValid());
    // Scale 1 and offset 0 on both axes, stored as x scale, x offset, y scale, y offset.
    EXPECT_EQ(sprite.GetRenderData().uvTransform, Vector4f(1, 0, 1, 0));
    SpriteRenderer& renderer = MakeSpriteTestObject<SpriteRenderer>(m_Made);
    EXPECT_EQ(renderer.GetRendererType(), kRendererSprite);
    EXPECT_EQ(renderer.GetCastShadows(), 0);
    EXPECT_FALSE(renderer.GetReceiveShadows());
    EXPECT_EQ(renderer.GetReflectionProbeUsage(), 0);
    EXPECT_EQ(renderer.GetUseLightProbes(), 0);
    EXPECT_TRUE(renderer.SupportsRenderMultiple());
    EXPECT_EQ(renderer.GetColor().a, 1.0f);
}

TEST_F(SpriteTest, UVsFollowThePackingRotationInsideTheSpritesOwnSpan)
{
    // A 64 x 32 sprite packed at pixel 100 of a 256 x 128 atlas: u runs over [100, 164] / 256.
    struct Row
    {
        uint32_t rotation;
        Vector2f uvOfFirstCorner;
    };
    const float u0 = 100.0f / 256, u1 = 164.0f / 256, v0 = 0.0f, v1 = 32.0f / 128;
    // The corner lies at pixel (-32 + 132, -16 + 16) = (100, 0), which is (u0, v0) unrotated.
    // Rotations 1 and 2 mirror it in u and in v within the sprite's own span, and 3 does both.
    // Rotation 5 has no case of its own, so the vertex keeps the (7, 7) it was given.
    const Row rows[] = {
        {0, Vector2f(u0, v0)}, {1, Vector2f(u1, v0)}, {2, Vector2f(u0, v1)}, {3, Vector2f(u1, v1)},
        {4, Vector2f(100.0f / 256, 0.32f / 128 * 100)}, {5, Vector2f(7, 7)},
    };
    Texture2D& atlas = MakeTexture(256, 128);
    for (const Row& row : rows)
    {
        Sprite& sprite = MakeSpriteTestObject<Sprite>(m_Made);
        sprite.SetRect(Rectf(0, 0, 64, 32));
        sprite.SetPixelsToUnits(100);
        SpriteRenderData& rd = sprite.GetWritableRenderData();
        rd.texture = PPtr<Texture2D>(&atlas);
        rd.textureRect = Rectf(100, 0, 64, 32);
        // Positions in units around the centre pivot; pixel = position × 100 + (132, 16).
        rd.uvTransform = Vector4f(100, 132, 100, 16);
        // The rotation sits above the two lowest bits of the settings, hence the shift by 2.
        rd.settingsRaw = kSpritePacked | kSpriteRectanglePacked | (row.rotation << 2);
        rd.vertices.push_back(SpriteVertex{Vector3f(-0.32f, -0.16f, 0), Vector2f(7, 7)});
        sprite.GenerateUVs(false, Vector2f(0.5f, 0.5f), sprite.GetRect());
        const Vector2f uv = sprite.GetRenderData().vertices[0].uv;
        // Here u = (-16 + 132) / 256 = 116 / 256 and v = (-32 + 16) / 128 = -0.125. The v lies
        // below the sprite's span, so exchanged coordinates are not clamped to it.
        if (row.rotation == 4)
        {
            // Axes exchanged: u from y, v from x.
            EXPECT_NEAR(uv.x, (-0.16f * 100 + 132) / 256, 1e-6f);
            EXPECT_NEAR(uv.y, (-0.32f * 100 + 16) / 128, 1e-6f);
        }
        else
        {
            EXPECT_NEAR(uv.x, row.uvOfFirstCorner.x, 1e-6f) << "rotation " << row.rotation;
            EXPECT_NEAR(uv.y, row.uvOfFirstCorner.y, 1e-6f) << "rotation " << row.rotation;
        }
        // The flag clears for rotation 5 too, although its UV did not change.
        EXPECT_FALSE(sprite.IsUVDirty());
    }
}

TEST_F(SpriteTest, WithoutATextureTheUVsStayAndStayDirty)
{
    Sprite& sprite = MakeSprite();
    // A marker value that the vertex could not have by default, so an overwrite would show.
    sprite.GetWritableRenderData().vertices[1].uv = Vector2f(3, 4);
    sprite.GenerateUVs(true, Vector2f(0.5f, 0.5f), sprite.GetRect());
    EXPECT_EQ(sprite.GetRenderData().vertices[1].uv, Vector2f(3, 4));
    // The flag must stay up so that the UVs can still be generated once a texture is there.
    EXPECT_TRUE(sprite.IsUVDirty());
    // With no texture size to divide by, both UV rectangles fall back to the whole texture.
    EXPECT_EQ(sprite.GetOuterUV(), Vector4f(0, 0, 1, 1));
    EXPECT_EQ(sprite.GetInnerUV(), Vector4f(0, 0, 1, 1));
}

TEST_F(SpriteTest, OuterAndInnerUVsAndPaddingComeFromTheTextureRectangle)
{
    Texture2D& texture = MakeTexture(128, 64);
    Sprite& sprite = MakeSprite();
    sprite.SetRect(Rectf(0, 0, 40, 20));
    sprite.SetBorder(Vector4f(4, 2, 6, 8));
    SpriteRenderData& rd = sprite.GetWritableRenderData();
    rd.texture = PPtr<Texture2D>(&texture);
    rd.textureRect = Rectf(32, 16, 30, 16);
    rd.textureRectOffset = Vector2f(2, 1);
    // Left and bottom are the rectangle's offset; right is 40 - 30 - 2 = 8 and top is 20 - 16 - 1
    // = 3.
    EXPECT_EQ(sprite.GetPadding(), Vector4f(2, 1, 8, 3));
    // The trimmed rectangle over the texture size: its right edge is 32 + 30 = 62 and its top 16 +
    // 16 = 32.
    EXPECT_EQ(sprite.GetOuterUV(), Vector4f(32.0f / 128, 16.0f / 64, 62.0f / 128, 32.0f / 64));
    // Borders are measured from the untrimmed sprite, whose corner lies at (32 - 2, 16 - 1) = (30,
    // 15). Left is 30 + 4 = 34, bottom 15 + 2 = 17, right 30 + 40 - 6 = 64 and top 15 + 20 - 8 =
    // 27. The right edge therefore passes the trimmed edge at 62.
    EXPECT_EQ(sprite.GetInnerUV(), Vector4f(34.0f / 128, 17.0f / 64, 64.0f / 128, 27.0f / 64));
    // Opposite borders added: 4 + 6 across and 2 + 8 up.
    EXPECT_EQ(sprite.GetMinSize(), Vector2f(10, 10));

    rd.textureRect = Rectf(0, 0, 40, 20);
    rd.textureRectOffset = Vector2f(0, 0);
    EXPECT_EQ(sprite.GetPadding(), Vector4f(0, 0, 0, 0));
}

TEST_F(SpriteTest, MarkingAllSpritesSetsEveryUVDirtyFlag)
{
    Texture2D& texture = MakeTexture(16, 16);
    Sprite& first = MakeSprite();
    Sprite& second = MakeSprite();
    for (Sprite* sprite : {&first, &second})
    {
        // The texture is needed for the flag to clear at all; without it the marking below would
        // prove nothing.
        sprite->GetWritableRenderData().texture = PPtr<Texture2D>(&texture);
        sprite->GenerateUVs(false, Vector2f(0.5f, 0.5f), sprite->GetRect());
        ASSERT_FALSE(sprite->IsUVDirty());
    }
    MarkAllSpritesForUVUpdate();
    EXPECT_TRUE(first.IsUVDirty());
    EXPECT_TRUE(second.IsUVDirty());

    // Textures going up again (a master-limit change with reload) do the same.
    for (Sprite* sprite : {&first, &second})
        sprite->GenerateUVs(false, Vector2f(0.5f, 0.5f), sprite->GetRect());
    ASSERT_FALSE(first.IsUVDirty());
    const int limit = GetMasterTextureLimit();
    SetSpriteUVRefresh(&MarkAllSpritesForUVUpdate); // as the player's composition sets it
    // The new limit has to differ from the old one, and true asks for the reload that runs the
    // hook.
    SetMasterTextureLimit(limit + 1, true);
    SetSpriteUVRefresh(nullptr);
    EXPECT_TRUE(first.IsUVDirty());
    EXPECT_TRUE(second.IsUVDirty());
    // The limit is process-wide and goes back for later tests, this time without a reload.
    SetMasterTextureLimit(limit, false);
}

TEST_F(SpriteTest, TheStoredFormRoundTripsPositionsButNotUVs)
{
    Sprite& source = MakeSprite();
    source.SetName("hero");
    source.SetRect(Rectf(1, 2, 30, 40));
    source.SetOffset(Vector2f(3, 4));
    source.SetBorder(Vector4f(1, 2, 3, 4));
    source.SetPixelsToUnits(16.0f);
    source.SetExtrude(2);
    SpriteRenderData& rd = source.GetWritableRenderData();
    // Set to show that it is lost: the copy's vertex 2 must come back with (0, 0).
    rd.vertices[2].uv = Vector2f(9, 9);
    rd.textureRect = Rectf(5, 6, 7, 8);
    rd.settingsRaw = 0x13;
    dynamic_array<uint8_t> bytes(kMemDefault);
    SaveObjectToBytes(source, bytes, 0);
    Sprite& copy = MakeSpriteTestObject<Sprite>(m_Made);
    LoadObjectFromBytes(copy, bytes, 0);
    EXPECT_STREQ(copy.GetName(), "hero");
    EXPECT_EQ(copy.GetRect().height, 40.0f);
    EXPECT_EQ(copy.GetOffset(), Vector2f(3, 4));
    EXPECT_EQ(copy.GetBorder(), Vector4f(1, 2, 3, 4));
    EXPECT_EQ(copy.GetPixelsToUnits(), 16.0f);
    EXPECT_EQ(copy.GetExtrude(), 2u);
    ASSERT_EQ(copy.GetRenderData().vertices.size(), 4u);
    EXPECT_EQ(copy.GetRenderData().vertices[3].pos, Vector3f(1, 1, 0));
    EXPECT_EQ(copy.GetRenderData().vertices[2].uv, Vector2f(0, 0));
    EXPECT_EQ(copy.GetRenderData().indices.size(), 6u);
    EXPECT_EQ(copy.GetRenderData().textureRect.width, 7.0f);
    EXPECT_EQ(copy.GetRenderData().settingsRaw, 0x13u);
    // Reading raises the flag, and the copy has no texture from which its UVs could be generated.
    EXPECT_TRUE(copy.IsUVDirty());
}

TEST_F(SpriteTest, BatchedSpritesAreDrawnInRunsOfAtMost2048Indices)
{
    struct Row
    {
        std::vector<uint32_t> indexCounts;
        std::vector<std::pair<int, int>> batches;  // (vertices, indices) of each run
    };
    std::vector<uint32_t> many(342, 6);
    // A run takes whole sprites while the sum stays within 2048: 341 × 6 = 2046 fits, and the
    // 342nd sprite would make 2052, so it starts a second run. A sprite of 3000 indices exceeds
    // the limit by itself and gets a batch of its own, which also parts its two small neighbours.
    const Row rows[] = {
        {std::vector<uint32_t>(10, 6), {{40, 60}}},
        {many, {{341 * 4, 2046}, {4, 6}}},
        {{6, 3000, 6}, {{4, 6}, {4, 3000}, {4, 6}}},
    };
    for (const Row& row : rows)
    {
        std::vector<SpriteRenderer*> renderers;
        for (uint32_t count : row.indexCounts)
            renderers.push_back(&MakeRenderer(&MakeSprite(count)));
        // Making the sprites and renderers may reach the device as well; clearing here leaves just
        // the draw's calls.
        m_Device->ClearCalls();
        DrawBatch(renderers);
        EXPECT_EQ(BatchCapacities(), row.batches) << row.indexCounts.size() << " sprites";
        // One fence is inserted for each batch, whatever number of sprites it holds.
        EXPECT_EQ(m_Device->Count("InsertCPUFence"), int(row.batches.size()));
    }
}

TEST_F(SpriteTest, SpritesBatchTogetherOnlyWithEqualPropertyBlocks)
{
    // Four sprites on two textures, alternating: each run may only hold one texture.
    Texture2D& red = MakeTexture(4, 4);
    Texture2D& blue = MakeTexture(8, 8);
    std::vector<SpriteRenderer*> renderers;
    for (int i = 0; i < 4; ++i)
    {
        Sprite& sprite = MakeSprite();
        // The texture goes in before the renderer is made, because that is when the property block
        // is filled from the sprite.
        sprite.GetWritableRenderData().texture = PPtr<Texture2D>(i < 2 ? &red : &blue);
        renderers.push_back(&MakeRenderer(&sprite));
    }
    m_Device->ClearCalls();
    DrawBatch(renderers);
    // In the order red, red, blue, blue, two runs of two sprites form, with 2 × 4 vertices and 2 ×
    // 6 indices each.
    EXPECT_EQ(BatchCapacities(), (std::vector<std::pair<int, int>>{{8, 12}, {8, 12}}));

    // The order is now red, blue, red, blue. Instances are not regrouped, so each change of
    // texture ends a run and four batches of one sprite remain.
    std::swap(renderers[1], renderers[2]);
    m_Device->ClearCalls();
    DrawBatch(renderers);
    EXPECT_EQ(BatchCapacities().size(), 4u);
}

TEST_F(SpriteTest, AMissingSpriteIsPassedOverInABatch)
{
    std::vector<SpriteRenderer*> renderers = {&MakeRenderer(&MakeSprite()), &MakeRenderer(nullptr), &MakeRenderer(&MakeSprite())};
    m_Device->ClearCalls();
    DrawBatch(renderers);
    // One batch of both real sprites: the empty renderer between them adds no geometry and does
    // not end the run, even though its properties differ from theirs.
    EXPECT_EQ(BatchCapacities(), (std::vector<std::pair<int, int>>{{8, 12}}));
}

TEST_F(SpriteTest, ADestroyedSpriteWaitsForTheFenceOfItsLastBatch)
{
    Sprite& batched = MakeSprite();
    Sprite& never = MakeSprite();
    SpriteRenderer& a = MakeRenderer(&batched);
    SpriteRenderer& b = MakeRenderer(&batched);
    MakeRenderer(&never);
    // Both renderers show the same sprite, so a single sprite carries the fence of this batch.
    DrawBatch({&a, &b});
    EXPECT_TRUE(batched.IsGPUFenceValid());
    EXPECT_FALSE(never.IsGPUFenceValid());

    m_Device->ClearCalls();
    // Taken off the list before it is destroyed, so that TearDown does not meet it again.
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), &never));
    DestroyObject(&never);
    // A sprite that was not drawn has no valid fence, so destroying it does not wait.
    EXPECT_EQ(m_Device->Count("WaitOnCPUFence"), 0);
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), &batched));
    DestroyObject(&batched);
    ASSERT_EQ(m_Device->Count("WaitOnCPUFence"), 1);
}

TEST_F(SpriteTest, ASecondMaterialSlotWarnsAndDrawsNothing)
{
    SpriteRenderer& renderer = MakeRenderer(&MakeSprite());
    // The map stays empty, yet the draw below still writes position, colour and texture coordinate
    // 0, as the sprite's channel mask includes these whatever the pass reads.
    ChannelBindingMap channels;
    m_Device->ClearCalls();
    LogCapture log;
    renderer.Render(1, channels);
    EXPECT_EQ(log.Count("SpriteRenderer has more than 1 material attached to its SpriteRenderer. Use Debug Inspector to reset the SpriteRenderer's "
                        "material list."),
              1);
    EXPECT_EQ(m_Device->Count("DrawBuffers"), 0);
    renderer.SetColor(ColorRGBAf(1, 0, 0, 1));
    renderer.Render(0, channels);
    // Still the one warning from slot 1, so drawing slot 0 logged nothing.
    EXPECT_EQ(log.Entries().size(), 1u);
    // The first slot draws the sprite's quad once, position, colour and uv a vertex.
    ASSERT_EQ(m_Device->GetDraws().size(), 1u);
    const NullDrawRecord& draw = m_Device->GetDraws()[0];
    EXPECT_EQ(draw.ranges[0].indexCount, 6);
    ASSERT_GE(draw.vertexBytes.size(), 4u * 24u);
    float position[3];
    uint32_t color = 0;
    // A vertex takes 12 bytes of position, 4 of colour and 8 of UV, 24 in all. Vertex 3, the
    // corner (1, 1), begins at byte 72 and its colour at byte 84.
    std::memcpy(position, draw.vertexBytes.data() + 3 * 24, sizeof(position));
    std::memcpy(&color, draw.vertexBytes.data() + 3 * 24 + 12, sizeof(color));
    EXPECT_EQ(position[0], 1.0f);
    EXPECT_EQ(position[1], 1.0f);
    // Pure red with full alpha has the same bytes in gamma and linear colour space, so the check
    // does not depend on the current one.
    EXPECT_EQ(color, ColorRGBA32(255, 0, 0, 255).AsUInt32());
}

TEST_F(SpriteTest, ThePassDecidesWhetherNormalsAndTangentsAreWritten)
{
    EXPECT_EQ(GetSpriteChannelMask(0x01), 0x0Du);
    // The pass contributes bits 1 and 7 at most: 0xFF & 0x82 = 0x82, and with 0x0D that is 0x8F.
    EXPECT_EQ(GetSpriteChannelMask(0xFF), 0x8Fu);
    EXPECT_EQ(GetSpriteVertexStride(0x0D), 24u);
    EXPECT_EQ(GetSpriteVertexStride(0x0F), 36u);
    EXPECT_EQ(GetSpriteVertexStride(0x8F), 52u);
    // A tangent without a normal is not written, so the size stays 24 instead of growing by 16.
    EXPECT_EQ(GetSpriteVertexStride(0x8D), 24u);
}

namespace
{
// Forces linear colour space for as long as it is installed.
class LinearColorSpaceForSprites final : public IEffectiveColorSpace
{
public:
    int GetEffectiveColorSpace() override { return kLinearColorSpace; }
};
} // namespace

TEST_F(SpriteTest, InLinearColorSpaceTheTintReachesTheVerticesLinear)
{
    SpriteRenderer& renderer = MakeRenderer(&MakeSprite());
    renderer.SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    // In gamma space the tint goes straight to bytes: 0.5 × 255 = 127.5, rounded to 128.
    EXPECT_EQ(renderer.GetVertexColor(), ColorRGBA32(128, 128, 128, 128));
    LinearColorSpaceForSprites linear;
    IEffectiveColorSpace* previous = GetIEffectiveColorSpace();
    SetIEffectiveColorSpace(&linear);
    // The sRGB curve takes 0.5 to about 0.214, and 0.214 × 255 rounds to 55. Alpha is not a colour
    // and keeps 128.
    EXPECT_EQ(renderer.GetVertexColor(), ColorRGBA32(55, 55, 55, 128));
    // The installed pointer refers to a local object, so it must be replaced before the test
    // returns. The checks before it are EXPECTs, which do not leave the function on failure.
    SetIEffectiveColorSpace(previous);
}

TEST_F(SpriteTest, TheSpritesTexturesGoIntoTheRenderersProperties)
{
    Texture2D& texture = MakeTexture(32, 16);
    Sprite& sprite = MakeSprite();
    sprite.GetWritableRenderData().texture = PPtr<Texture2D>(&texture);
    SpriteRenderer& renderer = MakeRenderer(nullptr);
    // Setting a null sprite on a renderer that has none is no change, so no block is made.
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
    renderer.SetSprite(PPtr<Sprite>(&sprite));
    ASSERT_NE(renderer.GetCustomProperties(), nullptr);
    const ShaderPropertyBlock& block = *renderer.GetCustomProperties();
    const float* texel = block.GetVector(FastPropertyName::Init("_MainTex_TexelSize"));
    ASSERT_NE(texel, nullptr);
    // Elements 2 and 3 are the texture's width and height in pixels.
    EXPECT_EQ(texel[2], 32.0f);
    EXPECT_EQ(texel[3], 16.0f);
    const float* split = block.GetFloat(FastPropertyName::Init("_AlphaSplitEnabled"));
    ASSERT_NE(split, nullptr);
    // The sprite has no separate alpha texture, so the shader's split is switched off.
    EXPECT_EQ(*split, 0.0f);
    // Recomputing on a copy shows that the stored hash was brought up to date after the textures
    // were written.
    EXPECT_EQ(block.GetHash(), ShaderPropertyBlock(block).ComputeHash());

    // The same sprite again changes nothing.
    const uint32_t hash = block.GetHash();
    renderer.SetSprite(PPtr<Sprite>(&sprite));
    EXPECT_EQ(renderer.GetCustomProperties()->GetHash(), hash);
    AABB box;
    renderer.GetWorldAABB(box);
    EXPECT_EQ(box.m_Extent, sprite.GetBounds(0, 0).m_Extent);
}

// The layout query the sprite library installs: a rect transform added beside a SpriteRenderer
// takes its size and pivot from the renderer's sprite.
TEST_F(SpriteTest, TheRenderersSpriteSizesARectTransformAddedBesideIt)
{
    struct Row
    {
        const char* what;
        bool hasSprite;
        bool spriteDestroyed;
        Rectf spriteRect;
        Vector2f offset;
        float pixelsToUnits;
        Vector2f sizeDelta;
        Vector2f pivot;
    };
    // The size is the rectangle over the pixels per unit, and the pivot is the distance from the
    // bounds' lower corner to the origin as a share of that size. At 32 pixels per unit the width
    // is 64 / 32 = 2 and the centre 16 / 32 = 0.5, so the left edge is at -0.5 and the pivot 0.5 /
    // 2 = 0.25. A missing or destroyed sprite gives one unit by one. A zero width has no such
    // share, so the old pivot stays.
    const Row rows[] = {
        {"no sprite", false, false, Rectf(), Vector2f::zero, 100.0f, Vector2f(1.0f, 1.0f), Vector2f(0.5f, 0.5f)},
        {"a destroyed sprite", true, true, Rectf(0, 0, 64, 64), Vector2f::zero, 100.0f, Vector2f(1.0f, 1.0f), Vector2f(0.5f, 0.5f)},
        {"centred pivot", true, false, Rectf(10, 20, 200, 100), Vector2f::zero, 100.0f, Vector2f(2.0f, 1.0f), Vector2f(0.5f, 0.5f)},
        // The pivot 50 × 25 pixels right of and above the centre: bounds from (-1.5, -0.75).
        {"offset pivot", true, false, Rectf(0, 0, 200, 100), Vector2f(50.0f, 25.0f), 100.0f, Vector2f(2.0f, 1.0f), Vector2f(0.75f, 0.75f)},
        {"32 pixels per unit", true, false, Rectf(0, 0, 64, 16), Vector2f(-16.0f, 0.0f), 32.0f, Vector2f(2.0f, 0.5f), Vector2f(0.25f, 0.5f)},
        {"zero width keeps the pivot", true, false, Rectf(0, 0, 0, 50), Vector2f(5.0f, 5.0f), 100.0f, Vector2f(0.0f, 0.5f),
         Vector2f(0.5f, 0.5f)},
        {"zero pixels per unit keeps the layout", true, false, Rectf(0, 0, 64, 32), Vector2f::zero, 0.0f, Vector2f(100.0f, 100.0f),
         Vector2f(0.5f, 0.5f)},
    };
    SetISpriteLayoutQuery(&GetSpriteLayoutQuery());
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The list of component names ends with nullptr.
        GameObject* gameObject = CreateGameObject("sprite", "RectTransform", "SpriteRenderer", nullptr);
        ASSERT_NE(gameObject, nullptr);
        RectTransform* rect = ObjectCast<RectTransform>(gameObject->GetTransformComponent());
        SpriteRenderer* renderer = ObjectCast<SpriteRenderer>(gameObject->FindComponentDerivedFrom(kClassSpriteRenderer));
        ASSERT_NE(rect, nullptr);
        ASSERT_NE(renderer, nullptr);
        // A size that no sprite in the table produces, so the rows show whether the reset replaced
        // it or left it alone.
        rect->SetSizeDelta(Vector2f(100.0f, 100.0f));
        rect->SetPivot(Vector2f(0.5f, 0.5f));
        Sprite* sprite = nullptr;
        if (row.hasSprite)
        {
            sprite = &MakeSpriteTestObject<Sprite>(m_Made);
            sprite->SetRect(row.spriteRect);
            sprite->SetOffset(row.offset);
            sprite->SetPixelsToUnits(row.pixelsToUnits);
            renderer->SetSprite(PPtr<Sprite>(sprite));
            if (row.spriteDestroyed)
            {
                // The sprite was the last object made, so popping the back removes exactly this
                // one. The renderer keeps its reference, which no longer resolves.
                m_Made.pop_back();
                DestroyObject(sprite);
            }
        }
        // The layout query is asked during this reset, so the renderer must have its sprite by
        // now.
        rect->ResetFromContext();
        EXPECT_EQ(rect->GetSizeDelta(), row.sizeDelta);
        EXPECT_EQ(rect->GetPivot(), row.pivot);
        // The renderer and the rect transform go with their game object; neither is on the
        // fixture's list.
        DestroyGameObject(*gameObject);
    }
    // The query is process-wide and is taken out again for later tests.
    SetISpriteLayoutQuery(nullptr);
}

namespace
{
// Sprite data as version 1 stored it: vertices with a stored UV beside the position.
struct VersionOneSpriteVertex
{
    Vector3f pos;
    Vector2f uv;
};
struct VersionOneRenderData
{
    // Fields are matched by name when read, so those left out here, such as the textures and the
    // UV transform, simply keep the sprite's defaults.
    dynamic_array<VersionOneSpriteVertex> vertices{kMemDefault};
    dynamic_array<uint16_t> indices{kMemDefault};
    Rectf textureRect;
};
struct VersionOneSprite
{
    LabelledString m_Name;
    Rectf m_Rect;
    float m_PixelsToUnits = 100;
    VersionOneRenderData m_RD;
    // The name of the real class, as which this data is read back.
    static const char* GetTypeString() { return "Sprite"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TRANSFER(m_Name);
        TRANSFER(m_Rect);
        TRANSFER(m_PixelsToUnits);
        TRANSFER(m_RD);
    }
};
} // namespace

// Stored as 20 bytes, 12 of position and 8 of UV, under the current record's type name but with
// version 1, which is what leads the reader into its branch for the old UV.
template<>
struct SerializeTraits<VersionOneSpriteVertex> : SerializeTraitsForPlainRecord<VersionOneSpriteVertex, 20>
{
    static const char* GetTypeString() { return "SpriteVertex"; }
    template<class Kind>
    static void Transfer(VersionOneSpriteVertex& data, Kind& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(data.pos, "pos");
        transfer.Transfer(data.uv, "uv");
    }
};

template<>
struct SerializeTraits<VersionOneRenderData>
{
    static const char* GetTypeString() { return "SpriteRenderData"; }
    template<class Kind>
    static void Transfer(VersionOneRenderData& data, Kind& transfer)
    {
        transfer.Transfer(data.vertices, "vertices");
        transfer.Transfer(data.indices, "indices");
        transfer.Transfer(data.textureRect, "textureRect");
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    // Two array counts of 4 bytes and a rectangle of 16.
    static constexpr uint32_t kMinimumStoredSize = 24;
};

TEST_F(SpriteTest, VersionOneVerticesLoadWithTheirUVsUntilTheTextureGivesNewOnes)
{
    // The matching read looks up its conversions in these tables, so they must be registered
    // before the read below.
    RegisterMatchingReadTables();
    VersionOneSprite old;
    old.m_Name = "old";
    old.m_Rect = Rectf(0, 0, 64, 64);
    old.m_RD.vertices.push_back(VersionOneSpriteVertex{Vector3f(0.32f, 0.32f, 0), Vector2f(0.25f, 0.75f)});
    // One index to the one vertex, so the bounds check at load passes.
    old.m_RD.indices.push_back(0);
    old.m_RD.textureRect = Rectf(0, 0, 64, 64);
    const StoredData stored = StoreValue(old);
    Sprite& read = MakeSpriteTestObject<Sprite>(m_Made);
    MemoryCacheReader reader(stored.bytes.data(), stored.bytes.size());
    // The stored type tree goes along with the bytes, so the reader can tell the old layout and
    // version from the current ones.
    ReadObjectWithMatchingRead(read, stored.tree.Root(), reader, 0, stored.bytes.size(), 0);
    ASSERT_EQ(read.GetRenderData().vertices.size(), 1u);
    EXPECT_EQ(read.GetRenderData().vertices[0].pos, Vector3f(0.32f, 0.32f, 0));
    // The stored UV survives the read itself; the flag raised by the read is what has it replaced
    // later.
    EXPECT_EQ(read.GetRenderData().vertices[0].uv, Vector2f(0.25f, 0.75f));

    // With a 64 x 64 texture and pixel = position × 100 + 32, the corner at (0.32, 0.32) is u = v = 1.
    Texture2D& texture = MakeTexture(64, 64);
    SpriteRenderData& rd = read.GetWritableRenderData();
    rd.texture = PPtr<Texture2D>(&texture);
    rd.uvTransform = Vector4f(100, 32, 100, 32);
    // Regenerates the UVs now that a texture and a transform are there.
    read.AwakeAfterLoad(kAwakeCreatedFromCode);
    EXPECT_NEAR(read.GetRenderData().vertices[0].uv.x, 1.0f, 1e-6f);
    EXPECT_NEAR(read.GetRenderData().vertices[0].uv.y, 1.0f, 1e-6f);
}

// Stored indices go straight into the device's buffers: one past the vertices empties the sprite.
TEST_F(SpriteTest, AStoredSpriteWhoseIndicesLeaveItsVerticesLoadsEmptyWithAnError)
{
    struct Case
    {
        std::vector<uint16_t> indices;
        bool kept;
    };
    // With four vertices the highest valid index is 3. Index 4 is the first one outside, and
    // 0xFFFF is the largest that 16 bits hold.
    for (const Case& c : {Case{{0, 1, 2, 0, 2, 3}, true}, Case{{0, 1, 4}, false}, Case{{0, 1, 0xFFFF}, false}})
    {
        Sprite& source = MakeSprite();
        SpriteRenderData& rd = source.GetWritableRenderData();
        rd.indices.clear();
        for (uint16_t index : c.indices)
            rd.indices.push_back(index);
        dynamic_array<uint8_t> bytes(kMemDefault);
        SaveObjectToBytes(source, bytes, 0);
        Sprite& copy = MakeSpriteTestObject<Sprite>(m_Made);
        LoadObjectFromBytes(copy, bytes, 0);
        // Capturing starts after the bytes are read, because the check and its error belong to
        // AwakeAfterLoad.
        LogCapture log;
        copy.AwakeAfterLoad(kAwakeCreatedFromCode);
        SCOPED_TRACE(c.indices.back());
        // Both arrays are emptied together, so a rejected sprite has no geometry left to draw.
        EXPECT_EQ(copy.GetRenderData().indices.size(), c.kept ? c.indices.size() : 0u);
        EXPECT_EQ(copy.GetRenderData().vertices.size(), c.kept ? 4u : 0u);
        EXPECT_EQ(log.Count("Failed loading sprite. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: 4"),
                  c.kept ? 0 : 1);
    }
}
