/*
 * Checks what Mesh sends to the graphics device and what it hands out for drawing. A recording
 * device is installed for each test, so uploaded buffers can be read back as bytes and device
 * calls inspected by name and arguments. Meshes are filled on the CPU first;
 * UploadChangedGeometry, GetDrawBuffers or loading then creates the device data that the checks
 * look at. Some tests change the global graphics capabilities and write the former value back at
 * their end.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestSupport.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

namespace
{
// The recording device as the current one; meshes made after it are destroyed before it.
class MeshUploadTest : public ::testing::Test
{
protected:
    void SetUp() override { SetGfxDevice(&m_Device); }
    void TearDown() override { SetGfxDevice(nullptr); }

    // Reads the device's copy, not the mesh's own indices. The mesh must have an index buffer when
    // this is called, since the pointer is used without a check.
    std::vector<uint16_t> UploadedIndices(const Mesh& mesh) const
    {
        const auto* buffer = static_cast<const NullIndexBuffer*>(mesh.GetDeviceIndexBuffer());
        // The buffer holds raw bytes, and each index takes two.
        std::vector<uint16_t> indices(buffer->data.size() / 2);
        std::memcpy(indices.data(), buffer->data.data(), indices.size() * 2);
        return indices;
    }

    RecordingGfxDevice m_Device;
};

void MakeIndexedMesh(Mesh& mesh, const std::vector<uint32_t>& indices, int32_t topology)
{
    // Positions come first because indices are checked against the vertex count. Ten vertices
    // allow indices up to 9.
    SetPositions(mesh, GridPositions(10));
    mesh.SetTriangles(indices.data(), static_cast<uint32_t>(indices.size()), 0, topology);
}
} // namespace

// Strips and quads are uploaded with a second, plain triangle version of their indices placed
// behind the real ones, so a draw can choose either from the same buffer.
TEST_F(MeshUploadTest, StripAndQuadCopiesFollowTheRealIndicesAndAreUploadedWithThem)
{
    struct Case
    {
        std::vector<uint32_t> indices;
        int32_t topology;
        std::vector<uint16_t> copy;
    };
    // In the first row, repeating index 2 makes two triangles without area, which are dropped; the
    // last one is at an odd position, so 2, 3, 4 becomes 3, 2, 4. In the last row, ten indices
    // hold two whole quads and the two left over give nothing.
    const Case cases[] = {
        {{0, 1, 2, 2, 3, 4}, kMeshTopologyTriangleStrip, {0, 1, 2, 3, 2, 4}},
        {{0, 1, 2, 3, 4}, kMeshTopologyTriangleStrip, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, kMeshTopologyQuads, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
    };
    for (const Case& c : cases)
    {
        TestMesh mesh;
        MakeIndexedMesh(*mesh, c.indices, c.topology);
        mesh->UploadChangedGeometry();
        std::vector<uint16_t> expected(c.indices.begin(), c.indices.end());
        expected.insert(expected.end(), c.copy.begin(), c.copy.end());
        EXPECT_EQ(UploadedIndices(*mesh), expected);
        // The copy starts right after the real indices: six of them at two bytes each put it at
        // byte 12.
        EXPECT_EQ(mesh->GetSubMesh(0).triangleFirstByte, 2 * c.indices.size());
        EXPECT_EQ(mesh->GetSubMesh(0).triangleIndexCount, c.copy.size());
        // The upload clears both change bits, so an unchanged mesh is not sent again.
        EXPECT_EQ(mesh->GetChangeFlags() & 3, 0);
    }
}

TEST_F(MeshUploadTest, TriangleMeshesUploadTheirOwnIndicesAndEmptiedOnesDeleteTheBuffer)
{
    TestMesh mesh;
    MakeIndexedMesh(*mesh, {0, 1, 2}, kMeshTopologyTriangles);
    m_Device.ClearCalls();
    mesh->UploadChangedGeometry();
    EXPECT_EQ(UploadedIndices(*mesh), (std::vector<uint16_t>{0, 1, 2}));
    // A triangle list can be drawn as it is, so no copy is made and its count stays 0.
    EXPECT_EQ(mesh->GetSubMesh(0).triangleIndexCount, 0u);
    // The mesh's own buffer outlives the call; a temporary copy would not.
    bool sawIndexUpload = false;
    for (const RecordedGfxCall& call : m_Device.Calls())
    {
        if (call.name != "UpdateIndexBuffer")
            continue;
        sawIndexUpload = true;
        // The 6 is the size in bytes: three indices of two bytes.
        EXPECT_NE(call.arguments.find(", 0, 0, 6, "), std::string::npos) << call.arguments;
        EXPECT_EQ(call.arguments.substr(call.arguments.size() - 3), ", 1") << call.arguments;
    }
    // Without this the loop would also pass if no index upload had happened at all.
    EXPECT_TRUE(sawIndexUpload);
    EXPECT_EQ(m_Device.Count("SetIndexBufferName"), 1);

    // A null array with count 0 empties the submesh. With no indices left, the next upload removes
    // the device buffer instead of keeping the old contents.
    mesh->SetTriangles(nullptr, 0, 0);
    mesh->UploadChangedGeometry();
    EXPECT_EQ(mesh->GetDeviceIndexBuffer(), nullptr);
    EXPECT_EQ(m_Device.Count("DeleteIndexBuffer"), 1);
}

TEST_F(MeshUploadTest, TwoStreamsGiveTwoBuffersWithTheirStrides)
{
    TestMesh mesh;
    SetPositions(*mesh, GridPositions(3));
    const ColorRGBA32 colors[3] = {};
    mesh->SetColors32(colors, 3);
    // Bone weights are what split the vertex data: positions stay in the first stream and colours
    // go to the second.
    BoneInfluence skin[3];
    mesh->SetBoneWeights(skin, 3);
    MeshBuffers buffers;
    // The mask 0x05 asks for bits 0 and 2, position and colour. No explicit upload came before, so
    // this call also creates the buffers.
    ASSERT_TRUE(mesh->GetDrawBuffers(buffers, 0x05, nullptr, 0));
    EXPECT_EQ(buffers.vertexStreamCount, 2u);
    EXPECT_EQ(buffers.vertexStreams[0].stride, 12u);
    EXPECT_EQ(buffers.vertexStreams[1].stride, 4u);
    EXPECT_NE(buffers.vertexDecl, nullptr);
    const auto* second = static_cast<const NullVertexBuffer*>(buffers.vertexStreams[1].buffer);
    // Three colours of four bytes each.
    EXPECT_EQ(second->data.size(), 12u);
    ASSERT_NE(mesh->GetVertexFormat(), nullptr);
    EXPECT_EQ(mesh->GetVertexFormat()->GetAvailableChannels(), 0x05u);
}

TEST_F(MeshUploadTest, DrawBuffersRefuseStreamsPastTheirFourSlots)
{
    TestMesh mesh;
    TestMesh extra;
    // Both meshes get the same two-stream layout, so together they fill the four slots exactly.
    for (Mesh* m : {mesh.get(), extra.get()})
    {
        SetPositions(*m, GridPositions(3));
        const ColorRGBA32 colors[3] = {};
        m->SetColors32(colors, 3);
        BoneInfluence skin[3];
        m->SetBoneWeights(skin, 3);
    }
    // The extra mesh lends the streams it has uploaded.
    extra->UploadChangedGeometry();
    MeshBuffers buffers;
    ASSERT_TRUE(mesh->GetDrawBuffers(buffers, 0x05, extra.get(), 0));
    EXPECT_EQ(buffers.vertexStreamCount, 4u);
    // Appending the pair again would need eight entries.
    ASSERT_TRUE(mesh->GetDrawBuffers(buffers, 0x05, extra.get(), 1));
    EXPECT_EQ(buffers.vertexStreamCount, 4u);

    TestMesh empty;
    MeshBuffers cleared;
    // A leftover count from an earlier use, to show that a failed call resets the structure and a
    // caller cannot draw with old streams.
    cleared.vertexStreamCount = 3;
    EXPECT_FALSE(empty->GetDrawBuffers(cleared, 0x01, nullptr, 0));
    EXPECT_EQ(cleared.vertexStreamCount, 0u);
    EXPECT_EQ(cleared.indexBuffer, nullptr);
}

// Which index range is drawn depends on the tessellation flag. Quads are drawn from their triangle
// copy without it and as quads with it; a strip is the reverse, drawn as a strip without it and
// from its copy with it.
TEST_F(MeshUploadTest, DrawRangesUseTheTriangleCopiesByTessellation)
{
    TestMesh mesh;
    SetPositions(*mesh, GridPositions(8));
    mesh->SetSubMeshCount(2);
    const uint32_t quads[4] = {0, 1, 2, 3};
    const uint32_t strip[4] = {4, 5, 6, 7};
    mesh->SetTriangles(quads, 4, 0, kMeshTopologyQuads);
    mesh->SetTriangles(strip, 4, 1, kMeshTopologyTriangleStrip);
    mesh->UploadChangedGeometry();
    const DrawBuffersRange quadRange = mesh->GetSubMeshDrawRange(0, false);
    EXPECT_EQ(quadRange.topology, kMeshTopologyTriangles);
    // In bytes, despite the name: the eight real indices of both submeshes take 16, and the copies
    // follow.
    EXPECT_EQ(quadRange.firstIndex, 16);
    EXPECT_EQ(quadRange.indexCount, 6);
    EXPECT_EQ(mesh->GetSubMeshDrawRange(0, true).topology, kMeshTopologyQuads);
    EXPECT_EQ(mesh->GetSubMeshDrawRange(1, false).topology, kMeshTopologyTriangleStrip);
    const DrawBuffersRange stripRange = mesh->GetSubMeshDrawRange(1, true);
    EXPECT_EQ(stripRange.topology, kMeshTopologyTriangles);
    // The quad copy holds six indices, 12 bytes, so the strip copy begins at 16 + 12 = 28.
    EXPECT_EQ(stripRange.firstIndex, 28);
    EXPECT_EQ(stripRange.indexCount, 6);
    EXPECT_EQ(UploadedIndices(*mesh).size(), 8u + 6u + 6u);
}

TEST_F(MeshUploadTest, LoadingConvertsHalvesForTheDeviceAndDropsUnreadableData)
{
    // The capabilities are global, so the value is kept and written back on the last line.
    const bool halves = gGraphicsCaps.hasHalfFloatVertices;
    gGraphicsCaps.hasHalfFloatVertices = false;
    TestMesh mesh;
    SetPositions(*mesh, GridPositions(2));
    ChannelFormat formats[kShaderChannelCount];
    std::memcpy(formats, kDefaultChannelFormats, sizeof(formats));
    // Four half floats per normal, a format this device setting cannot read, so loading has to
    // convert the channel.
    formats[kShaderChannelNormal] = ChannelFormat{kChannelFormatFloat16, 4};
    mesh->ResizeVerticesWithFormats(2, 0x03, 0x02, formats);
    // 0x3C00 is 1.0 as a half float. It goes into the x of the second vertex's normal.
    uint16_t one = 0x3C00;
    std::memcpy(mesh->GetVertexData().MakeStrideIterator(kShaderChannelNormal, 1).pointer, &one, 2);
    const uint32_t triangles[3] = {0, 1, 1};
    mesh->SetTriangles(triangles, 3, 0);
    // Set before loading, because loading is the step that uploads the data and then lets go of
    // the CPU copy.
    mesh->SetIsReadable(false);
    mesh->AwakeAfterLoad(0);
    EXPECT_EQ(mesh->GetSubMeshIndexPointer(0), nullptr) << "nor its CPU indices";
    EXPECT_EQ(UploadedIndices(*mesh), (std::vector<uint16_t>{0, 1, 1}));
    EXPECT_EQ(mesh->GetVertexData().GetChannel(kShaderChannelNormal).format, kChannelFormatFloat);
    // The fourth component was there for the half format and is dropped: a normal becomes three
    // floats, and a vertex takes 12 + 12 = 24 bytes.
    EXPECT_EQ(mesh->GetVertexData().GetChannel(kShaderChannelNormal).dimension, 3);
    const auto* stream = static_cast<const NullVertexBuffer*>(mesh->GetDeviceVertexStream(0).buffer);
    ASSERT_EQ(stream->data.size(), 2u * 24u);
    float converted;
    // Skips the first vertex of 24 bytes and the second one's position of 12 to reach the
    // converted normal.
    std::memcpy(&converted, stream->data.data() + 24 + 12, 4);
    EXPECT_EQ(converted, 1.0f);
    EXPECT_EQ(mesh->GetVertexData().GetDataPtr(), nullptr) << "an unreadable mesh keeps only the device copy";
    // The count outlives the data, so the mesh can still be drawn and measured.
    EXPECT_EQ(mesh->GetVertexCount(), 2u);
    EXPECT_NE(mesh->GetMeshPoolID(), 0u);
    gGraphicsCaps.hasHalfFloatVertices = halves;
}

TEST_F(MeshUploadTest, MissingChannelsTheDeviceNeedsComeFromItsDefaultStreams)
{
    const uint32_t always = gGraphicsCaps.alwaysPresentVertexChannels;
    // Makes colour a channel that the device must be given even when a mesh has none.
    gGraphicsCaps.alwaysPresentVertexChannels = 1u << kShaderChannelColor;
    TestMesh mesh;
    SetPositions(*mesh, GridPositions(3));
    const Vector2f uvs[3] = {};
    mesh->SetUVs(0, uvs, 3);
    MeshBuffers buffers;
    // Of these four channels the mesh stores just the position. Each missing one is handled
    // differently: colour comes from the default stream, the second texture set from the first,
    // and the normal from nowhere.
    const uint32_t wanted = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord1) |
                            (1u << kShaderChannelNormal);
    ASSERT_TRUE(mesh->GetDrawBuffers(buffers, wanted, nullptr, 0));
    ASSERT_EQ(buffers.vertexStreamCount, 2u);
    EXPECT_EQ(buffers.vertexStreams[1].stride, 8u);
    const auto* declaration = static_cast<const NullVertexDeclaration*>(buffers.vertexDecl);
    ASSERT_NE(declaration, nullptr);
    const ChannelInfo* channels = declaration->GetLayout().channels;
    EXPECT_EQ(channels[kShaderChannelColor].stream, 1);
    EXPECT_EQ(channels[kShaderChannelColor].offset, 0);
    EXPECT_EQ(channels[kShaderChannelColor].format, kChannelFormatColor);
    EXPECT_EQ(channels[kShaderChannelColor].dimension, 4);
    EXPECT_EQ(channels[kShaderChannelTexCoord1].offset, mesh->GetVertexData().GetChannel(kShaderChannelTexCoord0).offset)
        << "a missing set reads the one below";
    EXPECT_EQ(channels[kShaderChannelTexCoord1].dimension, 2);
    EXPECT_EQ(channels[kShaderChannelNormal].dimension, 0) << "a channel the device does not need stays absent";
    // The same request finds the same declaration.
    MeshBuffers again;
    mesh->GetDrawBuffers(again, wanted, nullptr, 0);
    // Declarations are looked up by layout, so equal requests share one pointer instead of
    // creating another.
    EXPECT_EQ(again.vertexDecl, buffers.vertexDecl);
    gGraphicsCaps.alwaysPresentVertexChannels = always;
}

TEST_F(MeshUploadTest, FormatsAreNumberedPerLayoutAndInternalMeshesSayItToTheDevice)
{
    MeshVertexFormatManager& manager = GetMeshVertexFormatManager();
    // The mask 0x0B is position, normal and the first texture set. Packed in that order, the
    // texture coordinates start at 12 + 12 = 24.
    VertexFormat* packed = manager.GetVertexFormatForChannels(0x0B);
    // The same mask gives the same object, so formats can be compared by pointer.
    EXPECT_EQ(manager.GetVertexFormatForChannels(0x0B), packed);
    EXPECT_EQ(packed->GetAvailableChannels(), 0x0Bu);
    EXPECT_EQ(packed->GetLayout().channels[kShaderChannelTexCoord0].offset, 24);
    EXPECT_EQ(packed->GetStreamCount(), 1);
    EXPECT_GT(manager.GetVertexFormatForChannels(0x03)->GetID(), 0);
    EXPECT_NE(manager.GetVertexFormatForChannels(0x03)->GetID(), packed->GetID());

    TestMesh mesh;
    // Has to be set before the upload, since the device is told when the buffers are updated. The
    // second number searched for below is then 1, where an ordinary mesh passes 0.
    mesh->SetEngineInternal(true);
    MakeIndexedMesh(*mesh, {0, 1, 2}, kMeshTopologyTriangles);
    m_Device.ClearCalls();
    mesh->UploadChangedGeometry();
    for (const RecordedGfxCall& call : m_Device.Calls())
    {
        if (call.name == "UpdateIndexBuffer" || call.name == "UpdateVertexBuffer")
        {
            EXPECT_NE(call.arguments.find(", 0, 1, "), std::string::npos) << call.name << " " << call.arguments;
        }
    }
    // Shows that the vertex upload did happen, so the loop above had something to check.
    EXPECT_EQ(m_Device.Count("UpdateVertexBuffer"), 1);
}

// Skin-weight buffers hold the records of each bone count: 32, 16 or 4 bytes a vertex.
TEST_F(MeshUploadTest, SkinWeightBuffersHoldTheRecordsOfTheirBoneCount)
{
    TestMesh mesh;
    SetPositions(*mesh, GridPositions(3));
    EXPECT_EQ(mesh->GetSkinWeightsBuffer(4), nullptr) << "no influences";
    std::vector<BoneInfluence> skin(mesh->GetVertexCount());
    for (size_t v = 0; v < skin.size(); ++v)
    {
        skin[v].weight[0] = 1.0f;
        skin[v].boneIndex[0] = int32_t(v);
    }
    mesh->SetBoneWeights(skin.data(), uint32_t(skin.size()));
    // For three vertices the buffers hold 96, 48 and 12 bytes. The smallest has room for one index
    // per vertex and no weight.
    for (const auto& [bones, size] : {std::pair{4, 32u}, std::pair{2, 16u}, std::pair{1, 4u}})
    {
        const auto* buffer = static_cast<const NullVertexBuffer*>(mesh->GetSkinWeightsBuffer(bones));
        ASSERT_NE(buffer, nullptr) << bones;
        EXPECT_EQ(buffer->data.size(), size * skin.size()) << bones;
        // Asking again returns the same buffer, so drawing repeatedly does not upload the weights
        // anew.
        EXPECT_EQ(mesh->GetSkinWeightsBuffer(bones), buffer) << "kept";
    }
    EXPECT_EQ(mesh->GetSkinWeightsBuffer(3), nullptr);
}
