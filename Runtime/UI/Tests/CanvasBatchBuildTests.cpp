/*
 * Checks the stages of canvas batching one at a time on hand-made input: giving graphics a depth
 * and sorting them, cutting the sorted list into batches and draw records, and writing vertices
 * and indices. The first two stages are fed render instructions and the last is fed draw items
 * over a small mesh. No test here needs a scene or a frame, so each expected number can be worked
 * out from the values in the test.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Shaders/Core/Pipeform/ColorSpaceConversion.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatchBuild.h"
#include "Runtime/UI/Tests/FlatInstructions.h"

namespace UI
{

namespace
{
// Its rectangle lies within the first graphic of the case that uses it and shares that graphic's
// material, so only the cleared flat flag can give it a new depth.
RenderInstruction Raised(int index, int32_t material)
{
    RenderInstruction instruction = FlatInstruction(index, 0.0f, 0.0f, 10.0f, 10.0f, material);
    instruction.flat = false;
    return instruction;
}

// Takes the instruction by value and returns the changed copy, so calls can be nested inside an
// initializer list.
RenderInstruction WithVertices(RenderInstruction instruction, uint32_t vertices, uint32_t indices)
{
    instruction.submesh.vertexCount = vertices;
    instruction.submesh.indexCount = indices;
    return instruction;
}

// AssignDepthsAndSort returns records in draw order; this puts each depth back at its
// instruction's index so it can be compared with the input. An instruction without a record keeps
// -1, which none of the cases expects.
std::vector<int32_t> DepthsInInstructionOrder(const std::vector<RenderInstruction>& instructions)
{
    std::vector<CanvasSortRecord> records;
    AssignDepthsAndSort(instructions.data(), static_cast<int>(instructions.size()), records);
    std::vector<int32_t> depths(instructions.size(), -1);
    for (const CanvasSortRecord& record : records)
        depths[size_t(record.instruction)] = record.depth;
    return depths;
}

// depths[i] belongs to instructions[i], in hierarchy order and not in sorted order.
struct DepthCase
{
    const char* name;
    std::vector<RenderInstruction> instructions;
    std::vector<int32_t> depths;
};
} // namespace

TEST(CanvasBatchBuild, OnlyOverlappingGraphicsThatCannotShareADrawKeepTheirHierarchyOrder)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The cases for odd rectangles use one material throughout, so a plain overlap would leave
    // every depth at 0; the rising depths come from the rectangle alone. In "over the highest
    // beneath" the third graphic overlaps only the second, from 120 to 150, and so lands at 2
    // although it shares the first one's material.
    const std::vector<DepthCase> cases = {
        {"apart, other materials", {FlatInstruction(0, 0, 0, 100, 100, 1), FlatInstruction(1, 200, 0, 300, 100, 2)}, {0, 0}},
        {"overlapping, other materials", {FlatInstruction(0, 0, 0, 100, 100, 1), FlatInstruction(1, 50, 50, 150, 150, 2)}, {0, 1}},
        {"overlapping, same material and texture", {FlatInstruction(0, 0, 0, 100, 100, 1), FlatInstruction(1, 50, 50, 150, 150, 1)}, {0, 0}},
        {"overlapping, other textures", {FlatInstruction(0, 0, 0, 100, 100, 1, 7), FlatInstruction(1, 50, 50, 150, 150, 1, 8)}, {0, 1}},
        {"touching edges do not overlap", {FlatInstruction(0, 0, 0, 100, 100, 1), FlatInstruction(1, 100, 0, 200, 100, 2)}, {0, 0}},
        {"over the highest beneath", {FlatInstruction(0, 0, 0, 100, 100, 1), FlatInstruction(1, 50, 0, 150, 100, 2), FlatInstruction(2, 120, 0, 220, 100, 1)}, {0, 1, 2}},
        {"across grid cells", {FlatInstruction(0, 0, 0, 500, 20, 1), FlatInstruction(1, 400, 10, 410, 15, 2)}, {0, 1}},
        {"a raised graphic takes the next depth and the grid starts over above it",
         {FlatInstruction(0, 0, 0, 100, 100, 1), Raised(1, 1), FlatInstruction(2, 500, 500, 600, 600, 1)}, {0, 1, 2}},
        {"a nested canvas is placed like a raised graphic", {FlatInstruction(0, 0, 0, 10, 10, 1), [] {
             // Placed far from the first graphic, so the depth of 1 cannot come from an overlap.
             RenderInstruction nested = FlatInstruction(1, 500, 500, 600, 600, 0);
             nested.nestedCanvas = true;
             return nested;
         }()}, {0, 1}},
        {"an unbounded rectangle keeps its order", {FlatInstruction(0, 0, 0, 100, 100, 1), FlatInstruction(1, -inf, -inf, inf, inf, 1), FlatInstruction(2, 0, 0, 100, 100, 1)},
         {0, 1, 2}},
        {"a NaN rectangle keeps its order", {FlatInstruction(0, 0, 0, 100, 100, 1), FlatInstruction(1, nan, 0, nan, 100, 1)}, {0, 1}},
        {"a rectangle of too many cells keeps its order", {FlatInstruction(0, 0, 0, 100, 100, 1), FlatInstruction(1, 0, 0, 1e9f, 1e9f, 1)}, {0, 1}},
    };
    // The cases share one test, so the name in the message tells which one failed.
    for (const DepthCase& c : cases)
        EXPECT_EQ(DepthsInInstructionOrder(c.instructions), c.depths) << c.name;
}

TEST(CanvasBatchBuild, TheSortOrdersByDepthThenMaterialThenTextureThenHierarchy)
{
    // Instruction 3 overlaps instruction 0 with another material and gets depth 1, so it comes
    // last although its material 4 is lower than 5. At depth 0, material 3 goes first, with 1
    // before 4 because their textures are equal too; then material 5, with texture 1 (instruction
    // 2) before texture 2 (instruction 0).
    const std::vector<RenderInstruction> instructions = {
        FlatInstruction(0, 0, 0, 10, 10, 5, 2), FlatInstruction(1, 20, 0, 30, 10, 3, 9), FlatInstruction(2, 40, 0, 50, 10, 5, 1),
        FlatInstruction(3, 5, 5, 15, 15, 4), FlatInstruction(4, 60, 0, 70, 10, 3, 9),
    };
    std::vector<CanvasSortRecord> records;
    AssignDepthsAndSort(instructions.data(), static_cast<int>(instructions.size()), records);
    std::vector<int32_t> order;
    for (const CanvasSortRecord& record : records)
        order.push_back(record.instruction);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 4, 2, 0, 3}));
}

TEST(CanvasBatchBuild, BatchesBreakAtMaterialsAndDrawRecordsAtTexturesClipsAndTheIndexRange)
{
    RenderInstruction clipped = WithVertices(FlatInstruction(4, 0, 0, 10, 10, 2), 4, 6);
    clipped.clipping = true;
    clipped.clipRect = Rectf(0, 0, 50, 50);
    RenderInstruction nested = FlatInstruction(5, 0, 0, 10, 10, 0);
    nested.nestedCanvas = true;
    // The first two share a material, but their 40000 + 30000 vertices are more than 16-bit
    // indices can reach, so the second opens a new draw record within the same batch. The third
    // does so through its texture, and the clipped one through its clip rectangle.
    const std::vector<RenderInstruction> sorted = {
        WithVertices(FlatInstruction(0, 0, 0, 10, 10, 1), 40000, 60000), WithVertices(FlatInstruction(1, 0, 0, 10, 10, 1), 30000, 45000),
        WithVertices(FlatInstruction(2, 0, 0, 10, 10, 1, 7), 4, 6), WithVertices(FlatInstruction(3, 0, 0, 10, 10, 2), 4, 6), clipped, nested,
        WithVertices(FlatInstruction(6, 0, 0, 10, 10, 2), 4, 6),
    };
    CanvasBatchData data;
    std::vector<CanvasDrawItem> items;
    BuildCanvasBatches(data, sorted.data(), static_cast<int>(sorted.size()), ColorRGBA32(255, 255, 255, 255), items);

    struct Expected
    {
        int32_t marker, material, firstRecord, recordCount;
    };
    // The nested canvas is a batch of its own without draw records, and it splits material 2 into
    // two batches. Record numbering runs on across it, so the last batch starts at record 5.
    const std::vector<Expected> batches = {{0, 1, 0, 3}, {0, 2, 3, 2}, {1, 0, 0, 0}, {0, 2, 5, 1}};
    // Stops the test on a wrong count, since the loop below indexes both lists.
    ASSERT_EQ(data.batches.size(), batches.size());
    for (size_t i = 0; i < batches.size(); ++i)
    {
        EXPECT_EQ(data.batches[i].nestedCanvasMarker, batches[i].marker) << i;
        EXPECT_EQ(data.batches[i].material, batches[i].material) << i;
        EXPECT_EQ(data.batches[i].firstDrawRecord, batches[i].firstRecord) << i;
        EXPECT_EQ(data.batches[i].drawRecordCount, batches[i].recordCount) << i;
    }
    ASSERT_EQ(data.drawRecordsInUse, 6);
    // The second 16-bit record starts where the first one's 40000 vertices end.
    EXPECT_EQ(data.drawRecords[0].range.baseVertex, 0);
    EXPECT_EQ(data.drawRecords[0].range.vertexCount, 40000);
    EXPECT_EQ(data.drawRecords[1].range.baseVertex, 40000);
    // Two for each of the 60000 indices before it, the size in bytes of a 16-bit index.
    EXPECT_EQ(data.drawRecords[1].range.firstIndex, 60000 * 2);
    EXPECT_EQ(data.drawRecords[1].range.indexCount, 45000);
    EXPECT_EQ(data.drawRecords[2].range.baseVertex, 70000);
    // 70000 plus the four vertices of each of records 2, 3 and 4.
    EXPECT_EQ(data.drawRecords[5].range.baseVertex, 70012);
    // One draw item per drawn instruction, and an empty one for the nested canvas's marker.
    ASSERT_EQ(items.size(), sorted.size());
    EXPECT_FALSE(items[5].valid);
    EXPECT_EQ(items[1].baseVertex, 40000);
    // No canvas owns this data, so the test releases it itself.
    Canvas::ReleaseBatchData(data);
}

TEST(CanvasBatchBuild, ADrawsColourIsTheCanvasAlphaTimesTheGraphicsColourAndGroupAlpha)
{
    RenderInstruction instruction = WithVertices(FlatInstruction(0, 0, 0, 10, 10, 1), 4, 6);
    instruction.color = ColorRGBAf(0.5f, 1.0f, 0.25f, 0.5f);
    instruction.groupAlpha = 0.5f;
    CanvasBatchData data;
    std::vector<CanvasDrawItem> items;
    // A canvas alpha of 51 is 51 / 255 = 0.2, so the expected alpha is 0.2 * 0.5 * 0.5 = 0.05. The
    // group's alpha must leave red and blue as they were.
    BuildCanvasBatches(data, &instruction, 1, ColorRGBA32(255, 255, 255, 51), items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].color[0], 0.5f);
    EXPECT_FLOAT_EQ(items[0].color[2], 0.25f);
    EXPECT_FLOAT_EQ(items[0].color[3], 0.2f * 0.5f * 0.5f);
    Canvas::ReleaseBatchData(data);
}

namespace
{
// A quad of four vertices with vertex colours, in one triangle-list submesh.
class CanvasGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        const Vector3f positions[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        // The tests pick vertices by these values: 1 is a mid grey that a colour space conversion
        // changes, and 3 is the one with a partial alpha.
        const ColorRGBA32 colors[4] = {{255, 255, 255, 255}, {128, 128, 128, 255}, {0, 0, 0, 255}, {255, 0, 0, 128}};
        m_Mesh->SetVertices(positions, 4);
        m_Mesh->SetColors32(colors, 4);
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        m_Mesh->SetTriangles(triangles, 6, 0);
    }
    void TearDown() override { DestroyObject(m_Mesh); }

    // Covers the whole quad. The item holds a pointer to the mesh's data and not a copy, so the
    // fixture's mesh has to outlive it.
    CanvasDrawItem Item(int32_t baseVertex, const Matrix4x4f& matrix) const
    {
        CanvasDrawItem item;
        item.meshData = &m_Mesh->GetSharedMeshData();
        item.vertexCount = 4;
        item.indexCount = 6;
        item.matrix = matrix;
        item.baseVertex = baseVertex;
        item.valid = true;
        return item;
    }

    Mesh* m_Mesh = nullptr;
};
} // namespace

TEST_F(CanvasGeometryTest, VerticesAreMovedIntoRootSpaceTintedAndIndexedFromTheirRecordsBase)
{
    Matrix4x4f moved = Matrix4x4f::identity;
    moved.SetTranslate(Vector3f(100, 200, 0));
    CanvasDrawItem first = Item(0, Matrix4x4f::identity);
    CanvasDrawItem sameRecord = Item(0, moved);
    sameRecord.color[3] = 0.5f;
    // Vertices are written one item after another, so this item fills 8 to 11. With 8 as its base
    // its indices start again at 0, while the second item, with base 0, counts on from 4.
    CanvasDrawItem nextRecord = Item(8, Matrix4x4f::identity);
    const CanvasDrawItem items[3] = {first, sameRecord, nextRecord};
    std::vector<UIVertex> vertices(12);
    std::vector<uint16_t> indices(18);
    WriteCanvasGeometry(items, 3, false, vertices.data(), 12, indices.data(), 18);

    EXPECT_EQ(vertices[6].position, Vector3f(110, 210, 0));
    EXPECT_EQ(vertices[1].color, ColorRGBA32(128, 128, 128, 255));
    // 255 * 0.5 is 127.5, rounded up to 128; vertex 7 below starts from an alpha of 128 and gets
    // 64.
    EXPECT_EQ(vertices[4].color, ColorRGBA32(255, 255, 255, 128));
    EXPECT_EQ(vertices[7].color, ColorRGBA32(255, 0, 0, 64));
    // Indices count from the start of the item's draw record.
    EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.begin() + 12), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 12, indices.end()), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
}

TEST_F(CanvasGeometryTest, LinearColourSpaceConvertsTheVertexColourButNotItsAlpha)
{
    const CanvasDrawItem item = Item(0, Matrix4x4f::identity);
    std::vector<UIVertex> vertices(4);
    std::vector<uint16_t> indices(6);
    WriteCanvasGeometry(&item, 1, true, vertices.data(), 4, indices.data(), 6);
    // The cast cuts off the fraction, so adding 0.5 rounds to the nearest value.
    const uint8_t grey = static_cast<uint8_t>(GammaToLinearComponent(128.0f / 255.0f) * 255.0f + 0.5f);
    EXPECT_EQ(vertices[1].color, ColorRGBA32(grey, grey, grey, 255));
    // 0 and 255 are the same in both colour spaces, so this vertex shows that the alpha of 128 is
    // left alone.
    EXPECT_EQ(vertices[3].color, ColorRGBA32(255, 0, 0, 128));
}

TEST_F(CanvasGeometryTest, GeometryBeyondTheMeshOrTheBuffersIsSkipped)
{
    CanvasDrawItem pastTheMesh = Item(0, Matrix4x4f::identity);
    // Four vertices from 2 on would end at 6, past the mesh's four.
    pastTheMesh.firstVertex = 2;
    CanvasDrawItem pastTheIndices = Item(0, Matrix4x4f::identity);
    pastTheIndices.indexCount = 9;
    const CanvasDrawItem fits = Item(0, Matrix4x4f::identity);
    const CanvasDrawItem items[4] = {pastTheMesh, pastTheIndices, fits, fits};
    std::vector<UIVertex> vertices(6);
    // Twelve indices would hold both fitting quads, so it is the vertex buffer that turns the
    // second away. The fill value shows which entries were never written.
    std::vector<uint16_t> indices(12, 0xFFFF);
    WriteCanvasGeometry(items, 4, false, vertices.data(), 6, indices.data(), 12);
    // Only the first fitting quad is written: the second no longer fits six vertices.
    EXPECT_EQ(vertices[2].position, Vector3f(10, 10, 0));
    EXPECT_EQ(indices[5], 3);
    EXPECT_EQ(indices[6], 0xFFFF);
}
} // namespace UI
