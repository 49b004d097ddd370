/*
 * Checks how DrawMeshRendererBatch groups a list of instances into draws. Each test builds meshes
 * from small specs, creates one renderer per node, draws the list into a recording device and then
 * inspects the recorded calls or draw data. The rule table condenses the calls into a short string
 * such as "S2 D3", while the other tests look into ranges, indices, vertices, statistics and
 * flags. The recorder must be cleared after the setup and before the draw, or setup calls could be
 * counted as well.
 */
#include <cstring>
#include <ios>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/DynamicBatching.h"
#include "Runtime/Graphics/Renderers/Tests/MeshRendererTestSupport.h"

namespace
{
constexpr uint32_t kBatchTestVertexBit = 1u << kShaderChannelVertex;
constexpr uint32_t kBatchTestNormalBit = 1u << kShaderChannelNormal;
constexpr uint32_t kBatchTestUV0Bit = 1u << kShaderChannelTexCoord0;

// A mesh of vertexCount vertices along x with one submesh per index list (all of one topology);
// uvDimension > 0 adds texture coordinate 0 of that dimension, normals adds normals.
struct BatchTestMeshSpec
{
    // The defaults describe the smallest useful mesh, one triangle on three vertices with
    // positions only.
    uint32_t vertexCount = 3;
    std::vector<std::vector<uint32_t>> subMeshes{{0, 1, 2}};
    int32_t topology = kMeshTopologyTriangles;
    int uvDimension = 0;
    bool normals = false;
};

// Vertices go in before the submeshes, whose indices must stay below vertexCount. Positions are
// (v, v % 2, 0), so a vertex can be recognised by its x.
Mesh* CreateBatchTestMesh(const BatchTestMeshSpec& spec)
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    std::vector<Vector3f> positions;
    for (uint32_t v = 0; v < spec.vertexCount; ++v)
        positions.emplace_back(static_cast<float>(v), static_cast<float>(v % 2), 0.0f);
    mesh->SetVertices(positions.data(), spec.vertexCount);
    if (spec.normals)
    {
        const std::vector<Vector3f> normals(spec.vertexCount, Vector3f(0, 0, 1));
        mesh->SetNormals(normals.data(), spec.vertexCount);
    }
    if (spec.uvDimension > 0)
    {
        // The values are all alike, because only the presence and dimension of the channel matter
        // to the batching rules.
        const std::vector<float> uvs(size_t(spec.vertexCount) * size_t(spec.uvDimension), 0.5f);
        mesh->SetUVsWithDimension(0, uvs.data(), spec.uvDimension, spec.vertexCount);
    }
    mesh->SetSubMeshCount(static_cast<uint32_t>(spec.subMeshes.size()));
    for (uint32_t s = 0; s < spec.subMeshes.size(); ++s)
        EXPECT_TRUE(mesh->SetTriangles(spec.subMeshes[s].data(), static_cast<uint32_t>(spec.subMeshes[s].size()), s, spec.topology));
    return mesh;
}

// count indices cycling over the three vertices from first.
std::vector<uint32_t> CyclingIndices(uint32_t count, uint32_t first)
{
    // CyclingIndices(5, 3) gives 3, 4, 5, 3, 4: many indices while using only three vertices, so
    // that index limits are reached without touching vertex limits.
    std::vector<uint32_t> indices(count);
    for (uint32_t i = 0; i < count; ++i)
        indices[i] = first + i % 3;
    return indices;
}

// One instance of a batch: which mesh, which subset, static-batched or not, its transform type.
struct BatchTestNode
{
    // An index into the meshes of the same test case, so two nodes can share one mesh.
    int mesh = 0;
    int subset = 0;
    bool staticBatched = false;
    // Passed on as given and not derived from the node's matrix, which is a plain translation. The
    // value 4 marks a mirrored node.
    int32_t transformType = 0;
};

struct BatchTestCase
{
    const char* name;
    std::vector<BatchTestMeshSpec> meshes;
    std::vector<BatchTestNode> nodes;
    // One bit per shader channel the pass reads; BatchTestChannels turns it into bindings.
    uint32_t channelMask;
    uint8_t dynamicBatching;
    // The draws in order: "S<n>" a DrawBuffers of n ranges, "D<n>" a dynamic batch of n meshes.
    std::string expected;
};

std::vector<BatchTestNode> RepeatedNodes(int count, BatchTestNode node)
{
    return std::vector<BatchTestNode>(size_t(count), node);
}

// Turns the recorded calls into the notation of BatchTestCase::expected, joined by spaces. Calls
// that are neither draws nor part of a dynamic batch are ignored.
std::string DescribeBatchDraws(const RecordingGfxDevice& device)
{
    std::string out;
    // -1 means no dynamic batch is open; from 0 up it counts the meshes appended to the open one.
    int batched = -1;
    bool skipChunkDraw = false;
    for (const RecordedGfxCall& call : device.Calls())
    {
        std::string entry;
        if (call.name == "BeginDynamicBatching")
            batched = 0;
        else if (call.name == "DynamicBatchMesh" && batched >= 0)
            ++batched;
        else if (call.name == "EndDynamicBatching" && batched >= 0)
        {
            entry = "D" + std::to_string(batched);
            batched = -1;
            skipChunkDraw = true;
        }
        else if (call.name == "DrawBuffers")
        {
            // The dynamic chunk's own draw follows its EndDynamicBatching.
            if (skipChunkDraw)
            {
                // Only one draw is skipped per batch, so a static or single draw that comes after
                // it is still listed.
                skipChunkDraw = false;
                continue;
            }
            // Steps over four ", " separators to the fifth argument, the number of ranges.
            // DrawBuffers must therefore be recorded with at least five arguments, and a change to
            // its argument order has to be followed here.
            size_t start = 0;
            for (int field = 0; field < 4; ++field)
                start = call.arguments.find(", ", start) + 2;
            entry = "S" + call.arguments.substr(start, call.arguments.find(", ", start) - start);
        }
        if (!entry.empty())
            out += (out.empty() ? "" : " ") + entry;
    }
    return out;
}

ChannelBindingMap BatchTestChannels(uint32_t mask)
{
    ChannelBindingMap channels;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        // Each selected channel is bound to itself, so mask bit and channel number coincide.
        if ((mask & (1u << channel)) != 0)
            channels.Bind(channel, channel);
    }
    return channels;
}

class MeshRendererBatchTest : public MeshRendererTest
{
protected:
    // Renderers for the nodes (one game object each) and their instances.
    std::vector<BatchInstance> MakeInstances(const std::vector<Mesh*>& meshes, const std::vector<BatchTestNode>& nodes)
    {
        std::vector<BatchInstance> instances;
        // Node i gets its own game object and a translation of i along x, so tests can tell from a
        // position whose matrix was used.
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            auto* renderer = Add<MeshRenderer>(Create(("N" + std::to_string(i)).c_str()));
            renderer->SetSharedMesh(PPtr<Mesh>(meshes[size_t(nodes[i].mesh)]));
            // Setting a subset index on a material slot is what makes a renderer static-batched
            // here. The slot is created first, so that index 0 exists.
            if (nodes[i].staticBatched)
            {
                renderer->SetMaterialCount(1);
                renderer->SetSubsetIndex(0, nodes[i].subset);
            }
            Matrix4x4f world;
            world.SetTranslate(Vector3f(static_cast<float>(i), 0, 0));
            instances.push_back({world, renderer, nodes[i].subset, nodes[i].transformType});
        }
        return instances;
    }
    // Each mesh goes through Keep, and the returned pointers line up with the specs so that nodes
    // can refer to them by index.
    std::vector<Mesh*> MakeMeshes(const std::vector<BatchTestMeshSpec>& specs)
    {
        std::vector<Mesh*> meshes;
        for (const BatchTestMeshSpec& spec : specs)
            meshes.push_back(Keep(CreateBatchTestMesh(spec)));
        return meshes;
    }
};
} // namespace

TEST(DynamicBatchTexCoordMask, TakesColourAndTexCoordBitsWithTheGapsFilled)
{
    struct Case
    {
        uint32_t mask;
        uint32_t expected;
    };
    // Only bits 2 to 6 count, and the gaps between the lowest and highest of them are filled. 0x83
    // has none of them and gives 0. 0x14 is bits 2 and 4, so bit 3 is added: 0x1C. 0x29 drops bit
    // 0 and fills bit 4 between 3 and 5: 0x38.
    const Case cases[] = {{0x00, 0x00}, {0x83, 0x00}, {0x08, 0x08}, {0x14, 0x1C}, {0x44, 0x7C}, {0xFF, 0x7C}, {0x29, 0x38}};
    for (const Case& c : cases)
        EXPECT_EQ(GetDynamicBatchTexCoordMask(c.mask), c.expected) << std::hex << c.mask;
}

TEST_F(MeshRendererBatchTest, RunsAreJoinedSplitOrDrawnAloneByTheBatchingRules)
{
    const BatchTestMeshSpec small;
    BatchTestMeshSpec large;  // submeshes of 24576, 24576 and 3 indices
    large.vertexCount = 9;
    // The first two submeshes add up to exactly 49152 indices, and the third passes that by 3.
    // Each uses three vertices of its own.
    large.subMeshes = {CyclingIndices(24576, 0), CyclingIndices(24576, 3), CyclingIndices(3, 6)};
    BatchTestMeshSpec wide;  // 300 vertices in its one triangle
    wide.vertexCount = 300;
    // The indices reach from vertex 0 to 299, so each copy brings 300 vertices to a batch with a
    // single triangle.
    wide.subMeshes = {{0, 150, 299}};
    BatchTestMeshSpec uv2 = small;
    uv2.uvDimension = 2;
    BatchTestMeshSpec uv3 = small;
    uv3.uvDimension = 3;
    BatchTestMeshSpec strip;
    strip.vertexCount = 5;
    strip.subMeshes = {{0, 1, 2, 3, 4}};
    strip.topology = kMeshTopologyTriangleStrip;
    BatchTestMeshSpec lineStrip = strip;
    lineStrip.topology = kMeshTopologyLineStrip;
    BatchTestMeshSpec tooMany;  // 301 vertices
    // One vertex more than the wide mesh, which puts it just over the limit for merging.
    tooMany.vertexCount = 301;
    tooMany.subMeshes = {{0, 150, 300}};

    const uint32_t position = kBatchTestVertexBit;
    // 218 copies of the wide mesh hold 65400 vertices and one more would make 65700, past 65536,
    // so the last is drawn alone. A missing static subset is left out without splitting its run,
    // hence S2 for three nodes. A mirrored node breaks a run on both sides, and a run cut down to
    // one mesh becomes a plain draw instead of a batch of one.
    const BatchTestCase cases[] = {
        {"static run past 49152 indices is split before the node that passes it",
         {large},
         {{0, 0, true}, {0, 1, true}, {0, 2, true}},
         position,
         1,
         "S2 S1"},
        {"static run of exactly 49152 indices is one draw", {large}, {{0, 0, true}, {0, 1, true}}, position, 1, "S2"},
        {"static runs of another mesh are apart",
         {small, small},
         {{0, 0, true}, {1, 0, true}, {1, 0, true}},
         position,
         1,
         "S1 S2"},
        {"a static subset the mesh does not have is not drawn", {small}, {{0, 0, true}, {0, 5, true}, {0, 0, true}}, position, 1, "S2"},
        {"small meshes are one dynamic batch", {small, small}, {{0}, {1}, {0}}, position, 1, "D3"},
        {"a single small mesh is drawn alone", {small}, {{0}}, position, 1, "S1"},
        {"dynamic batching off draws each alone", {small}, {{0}, {0}, {0}}, position, 0, "S1 S1 S1"},
        {"the batch stops before 65536 vertices", {wide}, RepeatedNodes(219, {0}), position, 1, "D218 S1"},
        {"texture coordinate 0 of another dimension is not merged", {uv2, uv3}, {{0}, {1}}, position | kBatchTestUV0Bit, 1, "S1 S1"},
        {"texture coordinate 0 of one dimension is merged", {uv2, uv2}, {{0}, {1}}, position | kBatchTestUV0Bit, 1, "D2"},
        {"texture coordinate 0 in the gap between colour and texture coordinate 1 must match too",
         {uv2, uv3},
         {{0}, {1}},
         position | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord1),
         1,
         "S1 S1"},
        {"unlike channels outside the pass still merge", {uv2, uv3}, {{0}, {1}}, position, 1, "D2"},
        {"a mesh with a channel the other lacks is not merged", {small, uv2}, {{0}, {1}}, position | kBatchTestUV0Bit, 1, "S1 S1"},
        {"a mirrored node is not merged", {small}, {{0}, {0, 0, false, 4}, {0}}, position, 1, "S1 S1 S1"},
        {"a mirrored first node does not start a batch", {small}, {{0, 0, false, 4}, {0}, {0}}, position, 1, "S1 D2"},
        {"a static node ends a dynamic batch", {small}, {{0}, {0}, {0, 0, true}, {0}}, position, 1, "D2 S1 S1"},
        {"strips are merged", {strip}, {{0}, {0}}, position, 1, "D2"},
        {"line strips are never merged", {lineStrip}, {{0}, {0}}, position, 1, "S1 S1"},
        {"a mesh above 300 vertices is not merged", {tooMany, small}, {{0}, {1}, {1}}, position, 1, "S1 D2"},
        {"a pass reading no channel of the mesh does not batch", {small}, {{0}, {0}}, 0, 1, "S1 S1"},
    };
    for (const BatchTestCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<Mesh*> meshes = MakeMeshes(c.meshes);
        const std::vector<BatchInstance> instances = MakeInstances(meshes, c.nodes);
        // The list only points at the instances, so the vector has to outlive the draw.
        const BatchInstanceList list{instances.data(), static_cast<uint32_t>(instances.size()), c.dynamicBatching};
        const ChannelBindingMap channels = BatchTestChannels(c.channelMask);
        // Building meshes and renderers may record calls of its own, so the recorder is emptied
        // just before the draw.
        m_Device.ClearCalls();
        m_Device.ClearDraws();
        DrawMeshRendererBatch(list, channels);
        EXPECT_EQ(DescribeBatchDraws(m_Device), c.expected);
    }
}

TEST_F(MeshRendererBatchTest, StaticBatchDrawsInWorldSpaceWithItsStatistics)
{
    BatchTestMeshSpec spec;
    spec.vertexCount = 6;
    spec.subMeshes = {{0, 1, 2}, {3, 4, 5, 3, 5, 4}};
    const std::vector<Mesh*> meshes = MakeMeshes({spec});
    // Transform type 2 is passed on purpose: the check for type 0 below then shows that the static
    // path replaces the node's type.
    const std::vector<BatchInstance> instances = MakeInstances(meshes, {{0, 0, true, 2}, {0, 1, true, 2}});
    const BatchInstanceList list{instances.data(), 2, 1};
    const ChannelBindingMap channels = BatchTestChannels(kBatchTestVertexBit);
    m_Device.ClearCalls();
    m_Device.ClearDraws();
    DrawMeshRendererBatch(list, channels);
    ASSERT_EQ(m_Device.GetDraws().size(), 1u);
    ASSERT_EQ(m_Device.GetDraws()[0].ranges.size(), 2u);
    // firstIndex is compared with the submesh's firstByte, so it is an offset in bytes and not a
    // count of indices.
    EXPECT_EQ(m_Device.GetDraws()[0].ranges[1].firstIndex, static_cast<int>(meshes[0]->GetSubMesh(1).firstByte));
    EXPECT_EQ(m_Device.Count("AddBatchStats"), 1);
    for (const RecordedGfxCall& call : m_Device.Calls())
    {
        if (call.name == "AddBatchStats")
        {
            // The submeshes have 3 and 6 indices, so 3 triangles, on 3 vertices each, so 6, from 2
            // instances.
            EXPECT_EQ(call.arguments, "3, 6, 2");
        }
        if (call.name == "SetWorldMatrixAndType")
        {
            // The separator is part of the comparison, so a last argument such as 10 would not
            // pass for 0.
            EXPECT_EQ(call.arguments.substr(call.arguments.rfind(", ")), ", 0") << "a static batch is in world space";
        }
    }
    // The second node sits at x = 1, so a zero position can only come from the first.
    EXPECT_EQ(m_Device.GetWorldMatrix().GetPosition(), Vector3f(0, 0, 0)) << "the first node's matrix";
}

TEST_F(MeshRendererBatchTest, AnUnbatchedSlotPastTheSubmeshesDrawsTheLastSubmesh)
{
    BatchTestMeshSpec spec;
    spec.vertexCount = 6;
    spec.subMeshes = {{0, 1, 2}, {3, 4, 5}};
    const std::vector<Mesh*> meshes = MakeMeshes({spec});
    // Subset 7 is past the two submeshes and falls back to the last one. That holds for unbatched
    // nodes only; a static node with such a subset is left out of the draw.
    const std::vector<BatchInstance> instances = MakeInstances(meshes, {{0, 7}, {0, 0}});
    const BatchInstanceList list{instances.data(), 2, 0};
    m_Device.ClearDraws();
    DrawMeshRendererBatch(list, BatchTestChannels(kBatchTestVertexBit));
    ASSERT_EQ(m_Device.GetDraws().size(), 2u);
    EXPECT_EQ(m_Device.GetDraws()[0].ranges[0].firstIndex, static_cast<int>(meshes[0]->GetSubMesh(1).firstByte));
    EXPECT_EQ(m_Device.GetDraws()[1].ranges[0].firstIndex, 0);
}

TEST_F(MeshRendererBatchTest, StripsAreJoinedByDegenerateTriangles)
{
    BatchTestMeshSpec five;
    five.vertexCount = 5;
    five.subMeshes = {{0, 1, 2, 3, 4}};
    five.topology = kMeshTopologyTriangleStrip;
    BatchTestMeshSpec four = five;
    four.vertexCount = 4;
    four.subMeshes = {{0, 1, 2, 3}};
    const std::vector<Mesh*> meshes = MakeMeshes({five, four});
    // The strips share one draw although their lengths differ; an odd first strip is needed to see
    // the padding index.
    const std::vector<BatchInstance> instances = MakeInstances(meshes, {{0}, {1}});
    const BatchInstanceList list{instances.data(), 2, 1};
    m_Device.ClearDraws();
    DrawMeshRendererBatch(list, BatchTestChannels(kBatchTestVertexBit));
    ASSERT_EQ(m_Device.GetDraws().size(), 1u);
    const NullDrawRecord& draw = m_Device.GetDraws()[0];
    ASSERT_EQ(draw.ranges.size(), 1u);
    EXPECT_EQ(draw.ranges[0].topology, kPrimitiveTriangleStrip);
    ASSERT_EQ(draw.ranges[0].indexCount, 12) << "5 + 1, then 2 + 4";
    uint16_t drawn[12];
    std::memcpy(drawn, draw.indexBytes.data() + draw.ranges[0].firstIndex, sizeof(drawn));
    // The first strip is padded with a repeated 4 to an even length of 6. The joint adds 4 and 5,
    // the last index before it and the first after it. The second strip then starts at position 8,
    // and because that is even its triangles keep their winding. Its own indices are shifted by
    // the 5 vertices in front of them.
    const uint16_t expected[12] = {0, 1, 2, 3, 4, 4, 4, 5, 5, 6, 7, 8};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(drawn[i], expected[i]) << i;
    // The second mesh's vertices are moved by its own matrix (x + 1).
    float vertex[3];
    // A vertex is 12 bytes, three floats of position, so this skips the first mesh's five
    // vertices. The vertex read was at x = 0 in its mesh and moves by 1.
    std::memcpy(vertex, draw.vertexBytes.data() + 5 * 12, sizeof(vertex));
    EXPECT_EQ(vertex[0], 1.0f);
}

TEST_F(MeshRendererBatchTest, NormalsAreRenormalisedOnlyForNonUniformScaleWhenThePassReadsThem)
{
    struct Case
    {
        int32_t transformType;
        uint32_t channelMask;
        const char* expectedFlags;
    };
    // Only type 2 together with a bound normal channel changes the flags. Dropping the normals
    // from the pass, or using type 0 or 1, leaves them at 0.
    const Case cases[] = {
        {2, kBatchTestVertexBit | kBatchTestNormalBit, "16"},
        {2, kBatchTestVertexBit, "0"},
        {0, kBatchTestVertexBit | kBatchTestNormalBit, "0"},
        {1, kBatchTestVertexBit | kBatchTestNormalBit, "0"},
    };
    BatchTestMeshSpec spec;
    spec.normals = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.transformType << " mask " << c.channelMask);
        const std::vector<Mesh*> meshes = MakeMeshes({spec});
        // Two nodes are needed, as a single one would be drawn without a dynamic batch and record
        // no DynamicBatchMesh.
        const std::vector<BatchInstance> instances = MakeInstances(meshes, {{0, 0, false, c.transformType}, {0, 0, false, c.transformType}});
        const BatchInstanceList list{instances.data(), 2, 1};
        m_Device.ClearCalls();
        DrawMeshRendererBatch(list, BatchTestChannels(c.channelMask));
        ASSERT_EQ(m_Device.Count("DynamicBatchMesh"), 2);
        // Each appended mesh hands one reference to its geometry to the device, inside the batch.
        const std::string geometry = Format("%p", static_cast<const void*>(&meshes[0]->GetSharedMeshData()));
        int released = 0;
        bool open = false;
        for (const RecordedGfxCall& call : m_Device.Calls())
        {
            // Becomes true at BeginDynamicBatching and stays so until EndDynamicBatching. It is
            // updated before the checks below, so a release recorded after the end is not counted.
            open = call.name == "BeginDynamicBatching" || (open && call.name != "EndDynamicBatching");
            if (call.name == "DynamicBatchMesh")
            {
                EXPECT_EQ(call.arguments.substr(call.arguments.rfind(", ") + 2), c.expectedFlags);
            }
            if (call.name == "ReleaseSharedMeshData" && open)
            {
                EXPECT_EQ(call.arguments, geometry);
                ++released;
            }
        }
        // Both nodes use the same mesh, so the same geometry is released twice, once per appended
        // instance.
        EXPECT_EQ(released, 2);
        EXPECT_EQ(m_Device.Count("EndDynamicBatching"), 1);
    }
}
