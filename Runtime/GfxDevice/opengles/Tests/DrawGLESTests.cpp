/*
 * Draws small scenes with the GLES device and compares single pixels, frame counters and read-back
 * images with known values. The parameterised tests run at both shell API levels, each with the
 * shader text kind that fits it; the others use level 3 only. The usual path is to make and bind a
 * program, fill buffers or use immediate mode, draw, and read the target back. Most colours are
 * pure 0 or 1 so that they can be compared exactly; where a half or a quarter is used, the checks
 * allow a difference of 1.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Core/Foundation/Image/ImageReference.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"

namespace
{
// Pairs a shell API with the program text it takes: 3 goes with the ES 3 text and 2 with the older
// one.
struct ShellLevelCase
{
    int shellAPI;
    bool es3;
};

class DrawGLESLevels : public GLESDrawTest, public testing::WithParamInterface<ShellLevelCase>
{
protected:
    void SetUp() override { StartDrawing(GetParam().shellAPI); }
};

// Four corners of a quad from (x0, y0) to (x1, y1) in clip space: position then colour.
struct ColorVertex
{
    float position[3];
    float color[4];
};

VertexChannelLayout ColorVertexLayout()
{
    VertexChannelLayout layout;
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    // Colour starts at byte 12, after three position floats of 4 bytes. With four colour floats a
    // vertex is 28 bytes, which is the sizeof(ColorVertex) the streams pass as their stride; a
    // change to the struct must be made here too.
    layout.channels[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatFloat, 4};
    return layout;
}
}

TEST_P(DrawGLESLevels, AProgramTextBuildsBindsDrawsAndReadsBack)
{
    GlslGpuProgramGLES* program = MakeProgram(ColorProgramText(GetParam().es3, false));
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsSupported());
    // The map comes out of program creation and tells the draw which vertex channel feeds each
    // program input. The draw below must get the map of the same program that is bound.
    const ChannelBindingMap& channels = *LastOutput().channels;
    EXPECT_EQ(channels.GetChannel(0), kShaderChannelVertex);
    EXPECT_EQ(channels.GetChannel(1), kShaderChannelColor);
    BindLastProgram();

    const ColorVertex vertices[4] = {{{-1, -1, 0}, {0, 1, 0, 1}}, {{1, -1, 0}, {0, 1, 0, 1}}, {{1, 1, 0}, {0, 1, 0, 1}}, {{-1, 1, 0}, {0, 1, 0, 1}}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    VertexBuffer* vertexBuffer = m_Device->CreateVertexBuffer();
    IndexBuffer* indexBuffer = m_Device->CreateIndexBuffer();
    m_Device->UpdateVertexBuffer(vertexBuffer, 0, 0, sizeof(vertices), vertices, 0);
    m_Device->UpdateIndexBuffer(indexBuffer, 0, 0, sizeof(indices), indices, 0);
    const VertexChannelLayout layout = ColorVertexLayout();
    VertexStreamSource stream{vertexBuffer, sizeof(ColorVertex)};
    DrawBuffersRange range;
    range.indexCount = 6;
    range.vertexCount = 4;
    m_Device->DrawBuffers(indexBuffer, &stream, 1, &range, 1, m_Device->GetVertexDeclaration(layout.channels), &channels);
    const std::vector<uint8_t> pixels = ReadTarget();
    EXPECT_EQ(PixelAt(pixels, m_Size, 8, 8), (std::vector<uint8_t>{0, 255, 0, 255}));
    // A corner pixel as well as one near the middle, to show that the quad reaches the edge of the
    // target.
    EXPECT_EQ(PixelAt(pixels, m_Size, 0, 15), (std::vector<uint8_t>{0, 255, 0, 255}));
    // One call for one range, and 6 indices make 2 triangles.
    EXPECT_EQ(m_Device->GetFrameStats().Draws().drawCalls, 1);
    EXPECT_EQ(m_Device->GetFrameStats().Draws().primitives, 2);
    m_Device->DeleteVertexBuffer(vertexBuffer);
    m_Device->DeleteIndexBuffer(indexBuffer);
}

TEST_P(DrawGLESLevels, ImmediateModeDrawsThroughTheDevicesBuffers)
{
    MakeProgram(ColorProgramText(GetParam().es3, false));
    BindLastProgram();
    m_Device->ImmediateBegin(kPrimitiveTriangles, LastOutput().channels);
    for (int i = 0; i < 2; ++i)
    {
        // Left half in blue, then the right half in white (a second flush in the same frame).
        const float x0 = i == 0 ? -1.0f : 0.0f;
        // The colour is set once and holds for the six vertices that follow it.
        m_Device->ImmediateColor(i == 0 ? 0.0f : 1.0f, i == 0 ? 0.0f : 1.0f, 1.0f, 1.0f);
        // Two separate triangles for each half, as the topology is a plain triangle list.
        const float corners[6][2] = {{x0, -1}, {x0 + 1, -1}, {x0 + 1, 1}, {x0, -1}, {x0 + 1, 1}, {x0, 1}};
        for (const auto& corner : corners)
            m_Device->ImmediateVertex(corner[0], corner[1], 0.0f);
        // Ending and beginning again between the halves forces the second flush; the white
        // vertices must not disturb the blue ones already drawn. The second batch is ended after
        // the loop.
        if (i == 0)
        {
            m_Device->ImmediateEnd();
            m_Device->ImmediateBegin(kPrimitiveTriangles, LastOutput().channels);
        }
    }
    m_Device->ImmediateEnd();
    const std::vector<uint8_t> pixels = ReadTarget();
    // Column 3 lies in the left half, columns 0 to 7, and column 12 in the right half, columns 8
    // to 15.
    EXPECT_EQ(PixelAt(pixels, m_Size, 3, 8), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(pixels, m_Size, 12, 8), (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST_P(DrawGLESLevels, ReadbackFillsImagesOfSeveralFormats)
{
    // One half of 255 is 127.5, which may be stored as 127 or 128, so the bytes below are compared
    // with a tolerance of 1.
    m_Device->Clear(1, ColorRGBAf{1.0f, 0.5f, 0.0f, 1.0f}, 1.0f, 0);
    struct Case
    {
        int format;
        int bytes;
        std::vector<uint8_t> expected;
    };
    // The expected bytes are in memory order: ARGB32 has its alpha first, and Alpha8 keeps nothing
    // but the alpha.
    const Case cases[] = {
        {kImageTextureRGBA32, 4, {255, 128, 0, 255}},
        {kImageTextureRGB24, 3, {255, 128, 0}},
        {kImageTextureARGB32, 4, {255, 255, 128, 0}},
        {kImageTextureAlpha8, 1, {255}},
    };
    for (const Case& c : cases)
    {
        // A 5-pixel-wide image gets a 3 by 2 rectangle at (1, 1); the rest stays untouched.
        std::vector<uint8_t> data(size_t(5 * 4) * size_t(c.bytes), 0x11);
        ImageReference image(5, 4, 5 * c.bytes, c.format, data.data());
        // The rectangle is read from (2, 2) of the target, but as the whole target has one colour
        // the test checks where the pixels land and not where they came from.
        ASSERT_TRUE(m_Device->ReadbackImage(image, 2, 2, 3, 2, 1, 1)) << c.format;
        // The first byte of pixel (1, 1): (1 * 5 + 1) * 4 = 24 for RGBA32 and 18 for RGB24.
        const size_t inside = (size_t(1) * 5 + 1) * size_t(c.bytes);
        for (int i = 0; i < c.bytes; ++i)
            EXPECT_NEAR(data[inside + size_t(i)], c.expected[size_t(i)], 1) << c.format << " byte " << i;
        // The first and the last byte belong to pixels (0, 0) and (4, 3), both outside the
        // rectangle, so they must keep the fill value.
        EXPECT_EQ(data[0], 0x11) << c.format;
        EXPECT_EQ(data[data.size() - 1], 0x11) << c.format;
    }
    std::vector<uint8_t> unsupported(64, 0x22);
    ImageReference image(4, 4, 4, kImageTextureRGBA4444, unsupported.data());
    // A format that cannot be filled is reported by the return value, and the image's memory keeps
    // its 0x22.
    EXPECT_FALSE(m_Device->ReadbackImage(image, 0, 0, 4, 4, 0, 0));
    EXPECT_EQ(unsupported[0], 0x22);
}

INSTANTIATE_TEST_SUITE_P(ShellAPIs, DrawGLESLevels, testing::Values(ShellLevelCase{3, true}, ShellLevelCase{2, false}));

class DrawGLES3 : public GLESDrawTest
{
protected:
    void SetUp() override { StartDrawing(3); }
};

TEST_F(DrawGLES3, EveryRangeHonoursItsOwnBaseVertex)
{
    for (bool baseVertexDraws : {true, false})
    {
        // Sets the capability both ways, so that drawing with a base vertex and doing without it
        // must give the same picture.
        gGraphicsCaps.gl.hasDrawBaseVertex = baseVertexDraws;
        m_Device->Clear(1, ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
        MakeProgram(ColorProgramText(true, false));
        BindLastProgram();
        // Two quads, left red and right blue, drawn by the same six indices at two base vertices.
        std::vector<ColorVertex> vertices;
        for (int quad = 0; quad < 2; ++quad)
        {
            const float x0 = quad == 0 ? -1.0f : 0.0f;
            const float r = quad == 0 ? 1.0f : 0.0f;
            const float b = 1.0f - r;
            for (const auto& corner : {std::pair{x0, -1.0f}, std::pair{x0 + 1, -1.0f}, std::pair{x0 + 1, 1.0f}, std::pair{x0, 1.0f}})
                vertices.push_back({{corner.first, corner.second, 0}, {r, 0, b, 1}});
        }
        // The indices know only vertices 0 to 3; without the base vertex both ranges would draw
        // the red quad.
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        VertexBuffer* vertexBuffer = m_Device->CreateVertexBuffer();
        IndexBuffer* indexBuffer = m_Device->CreateIndexBuffer();
        m_Device->UpdateVertexBuffer(vertexBuffer, 0, 0, vertices.size() * sizeof(ColorVertex), vertices.data(), 0);
        m_Device->UpdateIndexBuffer(indexBuffer, 0, 0, sizeof(indices), indices, 0);
        const VertexChannelLayout layout = ColorVertexLayout();
        VertexStreamSource stream{vertexBuffer, sizeof(ColorVertex)};
        DrawBuffersRange ranges[2];
        for (int i = 0; i < 2; ++i)
        {
            ranges[i].indexCount = 6;
            ranges[i].vertexCount = 4;
            // The second range starts at vertex 4: its index 2 reads vertex 2 + 4 = 6, the corner
            // (1, 1) of the blue quad.
            ranges[i].baseVertex = 4 * i;
        }
        // The counters run on through both passes of the loop, so the checks use the difference
        // from here.
        const int drawCalls = m_Device->GetFrameStats().Draws().drawCalls;
        const int batches = m_Device->GetFrameStats().Draws().batches;
        m_Device->DrawBuffers(indexBuffer, &stream, 1, ranges, 2, m_Device->GetVertexDeclaration(layout.channels), LastOutput().channels);
        // Two ranges passed in one DrawBuffers call count as one draw call but as two batches.
        EXPECT_EQ(m_Device->GetFrameStats().Draws().drawCalls, drawCalls + 1);
        EXPECT_EQ(m_Device->GetFrameStats().Draws().batches, batches + 2);
        const std::vector<uint8_t> pixels = ReadTarget();
        EXPECT_EQ(PixelAt(pixels, m_Size, 3, 8), (std::vector<uint8_t>{255, 0, 0, 255})) << baseVertexDraws;
        EXPECT_EQ(PixelAt(pixels, m_Size, 12, 8), (std::vector<uint8_t>{0, 0, 255, 255})) << baseVertexDraws;
        m_Device->DeleteVertexBuffer(vertexBuffer);
        m_Device->DeleteIndexBuffer(indexBuffer);
    }
}

TEST_F(DrawGLES3, RepeatedDrawsSkipTheVertexSetUpUntilTheirBuffersChangeEvenToARecycledName)
{
    MakeProgram(ColorProgramText(true, false));
    BindLastProgram();
    const auto quadOf = [](float r, float g, float b) {
        std::vector<ColorVertex> vertices;
        for (const auto& corner : {std::pair{-1.0f, -1.0f}, std::pair{1.0f, -1.0f}, std::pair{1.0f, 1.0f}, std::pair{-1.0f, 1.0f}})
            vertices.push_back({{corner.first, corner.second, 0}, {r, g, b, 1}});
        return vertices;
    };
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    IndexBuffer* indexBuffer = m_Device->CreateIndexBuffer();
    m_Device->UpdateIndexBuffer(indexBuffer, 0, 0, sizeof(indices), indices, 0);
    const VertexChannelLayout layout = ColorVertexLayout();
    DrawBuffersRange range;
    range.indexCount = 6;
    range.vertexCount = 4;
    // Index buffer, layout and range stay the same for all draws of this test, so the vertex
    // buffer is the only vertex input that changes. The pixel is read at once, before the next
    // draw covers it.
    const auto drawWith = [&](VertexBuffer* buffer) {
        VertexStreamSource stream{buffer, sizeof(ColorVertex)};
        m_Device->DrawBuffers(indexBuffer, &stream, 1, &range, 1, m_Device->GetVertexDeclaration(layout.channels), LastOutput().channels);
        return PixelAt(ReadTarget(), m_Size, 8, 8);
    };
    const auto makeBuffer = [&](const std::vector<ColorVertex>& vertices) {
        VertexBuffer* buffer = m_Device->CreateVertexBuffer();
        m_Device->UpdateVertexBuffer(buffer, 0, 0, vertices.size() * sizeof(ColorVertex), vertices.data(), 0);
        return buffer;
    };

    VertexBuffer* red = makeBuffer(quadOf(1, 0, 0));
    EXPECT_EQ(drawWith(red), (std::vector<uint8_t>{255, 0, 0, 255}));
    // The count is taken after a first draw has set everything up; an equal draw after it must
    // leave the count as it is, yet still show red.
    const uint64_t afterFirstDraw = m_Device->GetApi().GetVertexInputChanges();
    EXPECT_EQ(drawWith(red), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(m_Device->GetApi().GetVertexInputChanges(), afterFirstDraw) << "the same inputs were set up again";

    // GL hands the next buffer the deleted one's name as a rule: the attribute must still be
    // pointed at it, since deleting the old one detached it.
    m_Device->DeleteVertexBuffer(red);
    VertexBuffer* green = makeBuffer(quadOf(0, 1, 0));
    EXPECT_EQ(drawWith(green), (std::vector<uint8_t>{0, 255, 0, 255}));
    VertexBuffer* blue = makeBuffer(quadOf(0, 0, 1));
    EXPECT_EQ(drawWith(blue), (std::vector<uint8_t>{0, 0, 255, 255}));
    // Green again after blue, with both buffers alive: the set-up kept for the last draw must not
    // be taken for this buffer's.
    EXPECT_EQ(drawWith(green), (std::vector<uint8_t>{0, 255, 0, 255}));
    // A reset of the GL state makes the next draw set its inputs up again.
    m_Device->InvalidateState();
    // The raster state and the program are set again after the reset, so that the draw below has
    // culling off and a program bound, as before.
    GfxRasterState raster;
    raster.cullMode = kCullOff;
    m_Device->SetRasterState(m_Device->CreateRasterState(raster));
    BindLastProgram();
    EXPECT_EQ(drawWith(green), (std::vector<uint8_t>{0, 255, 0, 255}));
    m_Device->DeleteVertexBuffer(green);
    m_Device->DeleteVertexBuffer(blue);
    m_Device->DeleteIndexBuffer(indexBuffer);
}

TEST_F(DrawGLES3, PrimitiveCountsFollowTheTopology)
{
    MakeProgram(ColorProgramText(true, false));
    BindLastProgram();
    // All vertices are zero, so nothing of use is drawn; this test looks at the counters alone.
    const ColorVertex vertices[6] = {};
    VertexBuffer* vertexBuffer = m_Device->CreateVertexBuffer();
    m_Device->UpdateVertexBuffer(vertexBuffer, 0, 0, sizeof(vertices), vertices, 0);
    const VertexChannelLayout layout = ColorVertexLayout();
    VertexStreamSource stream{vertexBuffer, sizeof(ColorVertex)};
    // The sixth value of a range is its vertex count n. A triangle strip gives n - 2 triangles, so
    // 2 vertices give 0 and 5 give 3; lines give n / 2, points n, and a line strip n - 1.
    const std::pair<DrawBuffersRange, int> cases[] = {
        {{kPrimitiveTriangleStrip, 0, 0, 0, 0, 2, 0}, 0}, {{kPrimitiveTriangleStrip, 0, 0, 0, 0, 5, 0}, 3}, {{kPrimitiveLines, 0, 0, 0, 0, 6, 0}, 3},
        {{kPrimitivePoints, 0, 0, 0, 0, 5, 0}, 5}, {{kPrimitiveLineStrip, 0, 0, 0, 0, 4, 0}, 3},
    };
    for (const auto& [range, primitives] : cases)
    {
        const int before = m_Device->GetFrameStats().Draws().primitives;
        // With no index buffer the vertices are taken in the order they are stored.
        m_Device->DrawBuffers(nullptr, &stream, 1, &range, 1, m_Device->GetVertexDeclaration(layout.channels), LastOutput().channels);
        EXPECT_EQ(m_Device->GetFrameStats().Draws().primitives - before, primitives) << range.topology << " " << range.vertexCount;
    }
    m_Device->DrawBuffers(nullptr, &stream, 1, &cases[0].first, 1, nullptr, LastOutput().channels); // no declaration: nothing
    // Five draws for the five cases, including the strip too short for a triangle; the call
    // without a declaration added none.
    EXPECT_EQ(m_Device->GetFrameStats().Draws().drawCalls, 5);
    m_Device->DeleteVertexBuffer(vertexBuffer);
}

TEST_F(DrawGLES3, PerDrawPropertiesReachTheProgramsUniforms)
{
    // Answers for one property only. A find returns -1 for a name the sheet does not have, and 0
    // here for the one it does.
    class TintSheet : public ShaderPropertySheet
    {
    public:
        int FindVector(int nameID, Vector4f& value) const override
        {
            if (nameID != GetShaderPropertyNameID("_Tint"))
                return -1;
            value = Vector4f(1.0f, 1.0f, 0.0f, 1.0f);
            return 0;
        }
        int FindMatrix(int, Matrix4x4f&) const override { return -1; }
        int FindTexture(int, TextureID&) const override { return -1; }
        int FindBuffer(int, ComputeBufferID&) const override { return -1; }
    };
    // Gives "_Tint" an ID of its own, 7, and passes other names on to the built-in table, so that
    // the built-in uniforms are still found.
    class TestNames : public IShaderPropertyNames
    {
    public:
        int GetPropertyNameID(const char* name) override { return std::string(name) == "_Tint" ? 7 : GetBuiltinShaderPropertyNameID(name); }
    };
    TestNames names;
    // Installed before the program is made, so that the program and the sheet know "_Tint" by the
    // same ID.
    SetIShaderPropertyNames(&names);
    MakeProgram(ColorProgramText(true, true));
    BindLastProgram();
    // The sheet is a temporary that ends with this statement, so the draw below depends on its
    // values being taken during the call.
    m_Device->SetShaderProperties(TintSheet());
    m_Device->ImmediateBegin(kPrimitiveQuads, LastOutput().channels);
    for (const auto& corner : {std::pair{-1.0f, -1.0f}, std::pair{1.0f, -1.0f}, std::pair{1.0f, 1.0f}, std::pair{-1.0f, 1.0f}})
        m_Device->ImmediateVertex(corner.first, corner.second, 0.0f);
    m_Device->ImmediateEnd();
    // Yellow is the tint from the sheet; no vertex colour was set, and the tinted program does not
    // read one.
    EXPECT_EQ(PixelAt(ReadTarget(), m_Size, 2, 2), (std::vector<uint8_t>{255, 255, 0, 255}));
    // The names object is a local, so it is taken out before it goes out of scope.
    SetIShaderPropertyNames(nullptr);
}

// The per-draw matrices derived from the world and view matrices reach exactly the programs that
// read them: a translation's inverse, its inverse transpose and its transpose, each read back as
// a colour from a program that uses only that one.
TEST_F(DrawGLES3, DerivedPerDrawMatricesReachTheProgramsThatReadThem)
{
    struct Case
    {
        const char* uniform;
        const char* colour;
    };
    // In GLSL m[3] is the fourth column, where a translation sits. The inverse holds it there
    // negated; transposing moves it to the fourth row, read as m[0][3], m[1][3] and m[2][3]. Each
    // expression undoes its matrix's sign and place, so all three cases must give the same colour.
    const Case cases[] = {
        {"_World2Object", "-m[3].xyz"},
        {"glstate_matrix_invtrans_modelview0", "-vec3(m[0][3], m[1][3], m[2][3])"},
        {"glstate_matrix_transpose_modelview0", "vec3(m[0][3], m[1][3], m[2][3])"},
    };
    Matrix4x4f world;
    // All three parts differ and lie between 0 and 1, so they can be read as a colour and a
    // swapped axis shows: 0.25 * 255 is about 64, 0.5 about 128 and 0.75 about 191.
    world.SetPosition(Vector3f(0.25f, 0.5f, 0.75f));
    for (const Case& c : cases)
    {
        // Each text declares a single matrix, so a matrix that is worked out only when some other
        // one is also read would be noticed.
        const std::string text = std::string("!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nout mediump vec4 c;\nuniform highp mat4 ") +
                                 c.uniform + ";\nvoid main() { highp mat4 m = " + c.uniform +
                                 "; gl_Position = vec4(_glesVertex.xyz, 1.0); c = vec4(" + c.colour +
                                 ", 1.0); }\n#endif\n#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nin mediump vec4 c;\nout lowp vec4 o;\n"
                                 "void main() { o = c; }\n#endif\n";
        ASSERT_NE(MakeProgram(text), nullptr) << c.uniform;
        BindLastProgram();
        // With this view matrix the world-view product equals the world matrix, so the same
        // translation is expected from the modelview cases and from the world one.
        m_Device->SetViewMatrix(Matrix4x4f());
        // Set again for each program, after it is bound and before it draws.
        m_Device->SetWorldMatrix(world);
        m_Device->ImmediateBegin(kPrimitiveQuads, LastOutput().channels);
        for (const auto& corner : {std::pair{-1.0f, -1.0f}, std::pair{1.0f, -1.0f}, std::pair{1.0f, 1.0f}, std::pair{-1.0f, 1.0f}})
            m_Device->ImmediateVertex(corner.first, corner.second, 0.0f);
        m_Device->ImmediateEnd();
        const std::vector<uint8_t> pixel = PixelAt(ReadTarget(), m_Size, 4, 4);
        EXPECT_NEAR(pixel[0], 64, 1) << c.uniform;
        EXPECT_NEAR(pixel[1], 128, 1) << c.uniform;
        EXPECT_NEAR(pixel[2], 191, 1) << c.uniform;
    }
}

// Asking the device for the world-view product between draws must not swallow the upload.
TEST_F(DrawGLES3, ReadingTheWorldViewMatrixLeavesTheNextDrawToUploadIt)
{
    // Shows the translation column of the world-view matrix as the colour, so a pixel tells which
    // matrix the draw used.
    const char* text = "!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nout mediump vec4 c;\nuniform highp mat4 glstate_matrix_modelview0;\n"
                       "void main() { gl_Position = vec4(_glesVertex.xyz, 1.0); c = vec4(glstate_matrix_modelview0[3].xyz, 1.0); }\n#endif\n"
                       "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nin mediump vec4 c;\nout lowp vec4 o;\nvoid main() { o = c; }\n#endif\n";
    ASSERT_NE(MakeProgram(text), nullptr);
    BindLastProgram();
    auto drawWith = [&](const Vector3f& position) {
        Matrix4x4f world;
        world.SetPosition(position);
        m_Device->SetWorldMatrix(world);
        // The order is the point of the test: the product is asked for after the world matrix has
        // changed and before the draw. If the question marked the matrix as up to date for the
        // program too, the draw would keep the old values.
        const Matrix4x4f& worldView = m_Device->GetWorldViewMatrix();
        EXPECT_FLOAT_EQ(worldView.GetPosition().x, position.x);
        m_Device->ImmediateBegin(kPrimitiveQuads, LastOutput().channels);
        for (const auto& corner : {std::pair{-1.0f, -1.0f}, std::pair{1.0f, -1.0f}, std::pair{1.0f, 1.0f}, std::pair{-1.0f, 1.0f}})
            m_Device->ImmediateVertex(corner.first, corner.second, 0.0f);
        m_Device->ImmediateEnd();
        return PixelAt(ReadTarget(), m_Size, 4, 4);
    };
    m_Device->SetViewMatrix(Matrix4x4f());
    const std::vector<uint8_t> first = drawWith(Vector3f(0.25f, 0.5f, 0.75f));
    EXPECT_NEAR(first[0], 64, 1);
    // Every component differs from the first position. A stale matrix would give 64, 128, 191
    // again in place of 191, 64, 128, which the first draw alone could not show.
    const std::vector<uint8_t> second = drawWith(Vector3f(0.75f, 0.25f, 0.5f));
    EXPECT_NEAR(second[0], 191, 1) << "the draw used the previous world-view matrix";
    EXPECT_NEAR(second[1], 64, 1);
    EXPECT_NEAR(second[2], 128, 1);
}
