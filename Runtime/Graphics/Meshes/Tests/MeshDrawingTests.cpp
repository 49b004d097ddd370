/*
 * Draws meshes and procedural geometry against a recording device and checks which calls reach it,
 * with which arguments. The fixture puts its own device in place of the global one and saves the
 * graphics capabilities, so a test may change both freely and TearDown restores the capabilities
 * and clears the device. Tests then read the recorded draws, the calls by name, the frame
 * statistics or the captured log. Records pile up over a test, so tests with several rows clear
 * them before each row.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Meshes/MeshDrawing.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestSupport.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

namespace
{
class MeshDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The capabilities are global, and the procedural test overwrites some of them.
        m_SavedCaps = gGraphicsCaps;
        SetGfxDevice(&m_Device);
        // Declarations cached by the formats belong to the device that made them.
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        m_Channels.Bind(kShaderChannelVertex, 0);
    }
    void TearDown() override
    {
        // The cached declarations have to go while the device that made them is still the current
        // one.
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        SetGfxDevice(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }

    // subMeshes triangles over one vertex row; submesh s draws the triangle starting at vertex s.
    static void MakeSubMeshes(Mesh& mesh, uint32_t subMeshes)
    {
        // Neighbouring triangles share two vertices, so n submeshes need n + 2 vertices.
        SetPositions(mesh, GridPositions(subMeshes + 2));
        mesh.SetSubMeshCount(subMeshes);
        for (uint32_t s = 0; s < subMeshes; ++s)
        {
            const uint32_t triangle[3] = {s, s + 1, s + 2};
            mesh.SetTriangles(triangle, 3, s);
        }
    }
    // The first index each draw read, as submesh numbers.
    std::vector<int> DrawnSubMeshes(const Mesh& mesh) const
    {
        std::vector<int> drawn;
        for (const NullDrawRecord& draw : m_Device.GetDraws())
        {
            for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
                if (draw.ranges[0].firstIndex == static_cast<int>(mesh.GetSubMesh(s).firstByte))
                    drawn.push_back(static_cast<int>(s));
        }
        return drawn;
    }
    // Gives the argument text of the calls with this name, in the order they were made.
    std::vector<std::string> ArgumentsOf(const std::string& name) const
    {
        std::vector<std::string> out;
        for (const RecordedGfxCall& call : m_Device.Calls())
            if (call.name == name)
                out.push_back(call.arguments);
        return out;
    }

    RecordingGfxDevice m_Device;
    ChannelBindingMap m_Channels;
    GraphicsCaps m_SavedCaps;
};
} // namespace

TEST_F(MeshDrawingTest, TheSubmeshIndexIsClampedAsUnsignedToTheLastSubmesh)
{
    TestMesh mesh;
    MakeSubMeshes(*mesh, 2);
    const struct
    {
        int requested;
        int drawn;
    } rows[] = {{0, 0}, {1, 1}, {7, 1}, {-1, 1}};
    for (const auto& row : rows)
    {
        m_Device.ClearDraws();
        DrawMeshRaw(m_Channels, *mesh, row.requested, nullptr);
        EXPECT_EQ(DrawnSubMeshes(*mesh), std::vector<int>{row.drawn}) << row.requested;
        ASSERT_EQ(m_Device.GetDraws().size(), 1u);
        EXPECT_EQ(m_Device.GetDraws()[0].ranges[0].indexCount, 3);
    }
}

TEST_F(MeshDrawingTest, AMeshWithoutIndicesOrAnEmptyRangeDrawsNothing)
{
    TestMesh empty;
    DrawMeshRaw(m_Channels, *empty, 0, nullptr);
    // This mesh has vertices, so it is the lack of indices alone that stops the draw.
    TestMesh noIndices;
    SetPositions(*noIndices, GridPositions(3));
    DrawMeshRaw(m_Channels, *noIndices, 0, nullptr);
    EXPECT_EQ(m_Device.Count("DrawBuffers"), 0);
    DrawMeshForCanvas(m_Channels, *noIndices, 1);
    EXPECT_EQ(m_Device.Count("DrawBuffers"), 0);

    TestMesh canvas;
    MakeSubMeshes(*canvas, 2);
    DrawMeshForCanvas(m_Channels, *canvas, 1);
    // The mesh has two submeshes, yet the canvas draw covers just the first.
    EXPECT_EQ(DrawnSubMeshes(*canvas), std::vector<int>{0});
}

// A direct draw needs instancing only from the second instance on. An indirect draw needs both
// capabilities and then a buffer that is not 0; the row with both capabilities and buffer 0 shows
// the buffer error appearing by itself.
TEST_F(MeshDrawingTest, ProceduralDrawsNeedTheirDeviceSupportAndABuffer)
{
    struct Row
    {
        bool instancing;
        bool indirect;
        bool indirectCall;
        int instances;
        ComputeBufferID buffer;
        const char* error;  // null: drawn
    };
    const Row rows[] = {
        {false, false, false, 1, 0, nullptr},
        {false, false, false, 2, 0, "Can't do instanced Graphics.DrawProcedural"},
        {true, false, false, 2, 0, nullptr},
        {true, false, true, 1, 5, "Can't do indirect Graphics.DrawProcedural"},
        {false, true, true, 1, 5, "Can't do indirect Graphics.DrawProcedural"},
        {true, true, true, 1, 0, "Graphics.DrawProcedural with invalid buffer"},
        {true, true, true, 1, 5, nullptr},
    };
    for (const Row& row : rows)
    {
        gGraphicsCaps.hasInstancing = row.instancing;
        gGraphicsCaps.gl.hasDrawIndirect = row.indirect;
        m_Device.ClearCalls();
        // The counters add up over a frame, so without this reset an earlier row's draw would be
        // counted again.
        m_Device.GetFrameStats().ResetFrame();
        LogCapture log;
        if (row.indirectCall)
            DrawProceduralIndirect(kPrimitiveTriangles, row.buffer, 16);
        else
            DrawProceduralInstanced(kPrimitiveTriangles, 3, row.instances);
        const char* drawCall = row.indirectCall ? "DrawNullGeometryIndirect" : "DrawNullGeometry";
        const GfxDeviceStats::DrawCounters& draws = m_Device.GetFrameStats().Draws();
        if (row.error != nullptr)
        {
            EXPECT_EQ(log.Messages(), std::vector<std::string>{row.error});
            EXPECT_EQ(m_Device.Count(drawCall), 0);
            EXPECT_EQ(draws.batches, 0);
            continue;
        }
        EXPECT_TRUE(log.Messages().empty());
        EXPECT_EQ(m_Device.Count(drawCall), 1);
        // The vertex count of an indirect draw sits in the buffer, out of reach of these
        // statistics, so it is counted as 1. A direct draw of 3 vertices and 2 instances counts 6.
        const int expected = row.indirectCall ? 1 : 3 * row.instances;
        EXPECT_EQ(draws.batches, 1);
        EXPECT_EQ(draws.primitives, expected);
        EXPECT_EQ(draws.vertices, expected);
        EXPECT_EQ(draws.primitivesSecondCount, expected);
    }
    // Calls are cleared at the start of each row, so what is left comes from the last row: the
    // primitive type, buffer 5 and byte offset 16.
    EXPECT_EQ(ArgumentsOf("DrawNullGeometryIndirect"), std::vector<std::string>{"0, 5, 16"});
}

// The last two arguments are the largest u and v. Flipping leaves the corners and u as they are
// and swaps v between 0 and its maximum, so the first corner goes from v 0 to v 0.75.
TEST_F(MeshDrawingTest, TheFullScreenQuadFlipsItsVWhenAsked)
{
    DrawFullScreenQuadWithPass(m_Device, &m_Channels, false, 0.5f, 0.75f);
    EXPECT_EQ(ArgumentsOf("ImmediateVertex"), (std::vector<std::string>{"0, 0, 0.1", "0, 1, 0.1", "1, 1, 0.1", "1, 0, 0.1"}));
    EXPECT_EQ(ArgumentsOf("ImmediateTexCoordAll"), (std::vector<std::string>{"0, 0, 0", "0, 0.75, 0", "0.5, 0.75, 0", "0.5, 0, 0"}));
    EXPECT_EQ(ArgumentsOf("ImmediateColor"), std::vector<std::string>{"1, 1, 1, 1"});
    m_Device.ClearCalls();
    DrawFullScreenQuadWithPass(m_Device, &m_Channels, true, 1.0f, 0.75f);
    EXPECT_EQ(ArgumentsOf("ImmediateTexCoordAll"), (std::vector<std::string>{"0, 0.75, 0", "0, 0, 0", "1, 0, 0", "1, 0.75, 0"}));
    // The calls were cleared after the first quad, so one begin and one end belong to the second.
    EXPECT_EQ(ArgumentsOf("ImmediateBegin").size(), 1u);
    EXPECT_EQ(ArgumentsOf("ImmediateEnd").size(), 1u);
}

// The load and store actions are copied into the device's setup and then set back to 0 on the
// surfaces. A request to discard contents thus holds for one bind; were it to stay, the second
// bind would discard as well.
TEST_F(MeshDrawingTest, ALoadOrStoreActionAppliesToOneBindOnly)
{
    RenderSurfaceBase first;
    RenderSurfaceBase second;
    RenderSurfaceBase depth;
    first.loadAction = kLoadActionDontCare;
    second.storeAction = kStoreActionDontCare;
    depth.loadAction = kLoadActionDontCare;
    depth.storeAction = kStoreActionDontCare;
    RenderSurfaceBase* colors[2] = {&first, &second};
    SetRenderTargetsOnDevice(m_Device, 2, colors, &depth, 1, 3, 0x10);
    RenderTargetSetup bound = m_Device.GetRenderTargets();
    EXPECT_EQ(bound.colorCount, 2);
    EXPECT_EQ(bound.color[1], &second);
    EXPECT_EQ(bound.depth, &depth);
    EXPECT_EQ(bound.mipLevel, 1);
    EXPECT_EQ(bound.cubeFace, 3);
    EXPECT_EQ(bound.flags, 0x10u);
    EXPECT_EQ(bound.colorLoadActions[0], kLoadActionDontCare);
    EXPECT_EQ(bound.colorStoreActions[1], kStoreActionDontCare);
    // The single colour action repeats that of the first colour surface.
    EXPECT_EQ(bound.colorLoadAction, kLoadActionDontCare);
    EXPECT_EQ(bound.depthLoadAction, kLoadActionDontCare);
    EXPECT_EQ(bound.depthStoreAction, kStoreActionDontCare);
    EXPECT_EQ(first.loadAction, 0);
    EXPECT_EQ(second.storeAction, 0);
    EXPECT_EQ(depth.loadAction, 0);

    // The same surfaces are bound again without setting any action, so the zeros below can only
    // come from the reset.
    SetRenderTargetsOnDevice(m_Device, 2, colors, &depth, 0, 0, 0);
    bound = m_Device.GetRenderTargets();
    EXPECT_EQ(bound.colorLoadActions[0], 0);
    EXPECT_EQ(bound.colorStoreActions[1], 0);
    EXPECT_EQ(bound.depthLoadAction, 0);
    EXPECT_EQ(bound.depthStoreAction, 0);
}
