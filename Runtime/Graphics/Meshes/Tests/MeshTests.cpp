/*
 * Exercises Mesh through its public calls: setting vertices, channels and indices, deriving bounds
 * and normals, sharing and copying geometry, skinning data, collision data and the messages sent
 * to users. Tests build a small mesh, change it and compare what it hands back, with LogCapture
 * counting the errors that refused calls report. Positions usually come first, since channel
 * counts and index values are checked against the vertex count. Several tests also hold a
 * reference to the shared geometry block, to show that edits to the mesh leave that block as it
 * was.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestSupport.h"
#include "Runtime/Testing/Foundation/CountingPhysics.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
// The texts are compared with what Mesh logs, so a change of wording there has to be repeated
// here.
const char* const kTooLarge = "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.";
const char* const kTooSmall =
    "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.";

std::string OutOfBounds(const char* name)
{
    return std::string("Mesh.") + name + " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";
}

} // namespace

TEST(MeshObject, StartsEmptyWithOneSubMeshAndBothChangeFlags)
{
    TestMesh mesh;
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    // Both low bits are set before anything is assigned, so a new mesh already counts as changed.
    EXPECT_EQ(mesh->GetChangeFlags() & 3, 3);
    EXPECT_TRUE(mesh->GetIsReadable());
    EXPECT_FALSE(mesh->GetKeepVertices());
    EXPECT_EQ(mesh->GetLocalAABB(), AABB::zero);
    EXPECT_EQ(mesh->GetSubMeshIndexPointer(0), nullptr);
    // A channel the mesh does not have gives a null pointer with stride 0 instead of an error, so
    // callers have to test the pointer before reading.
    const StrideIterator normal = mesh->GetChannelStrideIterator(kShaderChannelNormal, kChannelFormatFloat, 3);
    EXPECT_EQ(normal.pointer, nullptr);
    EXPECT_EQ(normal.stride, 0u);
}

TEST(MeshVertices, LimitIsSixtyFiveThousandFiveHundredAndThirtyFive)
{
    TestMesh mesh;
    // One vertex more than fits, so the same array serves both the accepted call with 65535 and
    // the refused one with 65536.
    const std::vector<Vector3f> many = GridPositions(65536);
    LogCapture capture;
    mesh->SetVertices(many.data(), 65535);
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);
    mesh->SetVertices(many.data(), 65536);
    EXPECT_EQ(capture.Count(kTooLarge), 1);
    EXPECT_EQ(capture.Entries()[0].instanceID, mesh->GetInstanceID());
    EXPECT_EQ(mesh->GetVertexCount(), 65535u) << "the refused call changes nothing";
}

TEST(MeshVertices, ShrinkingBelowAnIndexInUseIsRefused)
{
    TestMesh mesh;
    SetPositions(*mesh, GridPositions(4));
    // The highest index is 3, so at least four vertices must remain. Three are refused and leave
    // the count at 4, while growing to five is fine.
    const uint32_t triangles[3] = {0, 1, 3};
    ASSERT_TRUE(mesh->SetTriangles(triangles, 3, 0));
    // Created after the setup, so that the count below covers just the shrinking call.
    LogCapture capture;
    SetPositions(*mesh, GridPositions(3));
    EXPECT_EQ(capture.Count(kTooSmall), 1);
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
    SetPositions(*mesh, GridPositions(5));
    EXPECT_EQ(mesh->GetVertexCount(), 5u);
}

// Covers two effects of a new vertex count: channels that already exist are extended with default
// values, and the local bounds are computed again. Replacing positions without changing the count
// does neither.
TEST(MeshVertices, GrowingFillsDefaultsAndBoundsFollowTheCountOnly)
{
    TestMesh mesh;
    SetPositions(*mesh, {{0, 0, 0}, {2, 4, 6}});
    const ColorRGBA32 colors[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    mesh->SetColors32(colors, 2);
    // AABB takes centre and extent. Corners (0, 0, 0) and (2, 4, 6) give centre (1, 2, 3) and half
    // size (1, 2, 3).
    EXPECT_EQ(mesh->GetLocalAABB(), AABB(Vector3f(1, 2, 3), Vector3f(1, 2, 3)));
    SetPositions(*mesh, {{0, 0, 0}, {2, 4, 6}, {-2, 0, 0}});
    std::vector<ColorRGBA32> back(3);
    mesh->ExtractColors32(back.data());
    // The colour of an old vertex survives the resize; without that, growing a mesh would wipe its
    // other channels.
    EXPECT_EQ(back[1].g, 6);
    EXPECT_EQ(back[2].r, 255) << "added vertices get white";
    EXPECT_EQ(back[2].a, 255);
    // The new vertex widens x to the range -2 to 2, which gives centre 0 and extent 2; y and z
    // keep their ranges.
    EXPECT_EQ(mesh->GetLocalAABB(), AABB(Vector3f(0, 2, 3), Vector3f(2, 2, 3)));
    // Same count: the bounds wait for an explicit recalculation.
    SetPositions(*mesh, {{10, 0, 0}, {2, 4, 6}, {-2, 0, 0}});
    EXPECT_EQ(mesh->GetLocalAABB(), AABB(Vector3f(0, 2, 3), Vector3f(2, 2, 3)));
    // Now x runs from -2 to 10, so the centre moves to 4 and the extent to 6.
    mesh->RecalculateBounds();
    EXPECT_EQ(mesh->GetLocalAABB(), AABB(Vector3f(4, 2, 3), Vector3f(6, 2, 3)));
}

TEST(MeshChannels, WrongCountsAreRefusedWithTheChannelsName)
{
    TestMesh mesh;
    SetPositions(*mesh, GridPositions(3));
    // Three different normals, so that the later read of the second one can tell the old data from
    // zeros or from a shifted copy.
    const Vector3f normals[3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    mesh->SetNormals(normals, 3);
    const Vector2f uv[2] = {};
    const Vector4f tangents[2] = {};
    const ColorRGBA32 colors[2] = {};
    // One row per setter. Every lambda has the same signature, captures nothing and uses just the
    // array it needs, so it converts to a plain function pointer and the loop can treat all
    // setters alike.
    struct Case
    {
        const char* name;
        void (*call)(Mesh&, const Vector2f*, const Vector4f*, const ColorRGBA32*, const Vector3f*);
    };
    // Each row passes two elements to a mesh of three vertices. Texture set 1 is reported as uv2,
    // while sets 0 and 2 both report uv.
    const Case cases[] = {
        {"normals", [](Mesh& m, const Vector2f*, const Vector4f*, const ColorRGBA32*, const Vector3f* n) { m.SetNormals(n, 2); }},
        {"tangents", [](Mesh& m, const Vector2f*, const Vector4f* t, const ColorRGBA32*, const Vector3f*) { m.SetTangents(t, 2); }},
        {"colors", [](Mesh& m, const Vector2f*, const Vector4f*, const ColorRGBA32* c, const Vector3f*) { m.SetColors32(c, 2); }},
        {"uv", [](Mesh& m, const Vector2f* u, const Vector4f*, const ColorRGBA32*, const Vector3f*) { m.SetUVs(0, u, 2); }},
        {"uv2", [](Mesh& m, const Vector2f* u, const Vector4f*, const ColorRGBA32*, const Vector3f*) { m.SetUVs(1, u, 2); }},
        {"uv", [](Mesh& m, const Vector2f* u, const Vector4f*, const ColorRGBA32*, const Vector3f*) { m.SetUVs(2, u, 2); }},
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each row keeps the count at 1 even though "uv" occurs twice in the
        // table.
        LogCapture capture;
        c.call(*mesh, uv, tangents, colors, normals);
        EXPECT_EQ(capture.Count(OutOfBounds(c.name)), 1) << c.name;
    }
    // Bits 0 and 1 are positions and normals. A refused setter must not leave behind an empty
    // channel that would show up here.
    EXPECT_EQ(mesh->GetChannelMask(), 0x3u) << "nothing was added";
    const StrideIterator normal = mesh->GetChannelStrideIterator(kShaderChannelNormal, kChannelFormatFloat, 3);
    ASSERT_NE(normal.pointer, nullptr);
    Vector3f kept;
    // One stride past the start is the second vertex. The bytes are copied out because the
    // iterator gives a raw pointer into interleaved data.
    std::memcpy(&kept, normal.pointer + normal.stride, sizeof(Vector3f));
    EXPECT_EQ(kept, Vector3f(0, 1, 0)) << "the old normals stay";
    mesh->SetNormals(nullptr, 0);
    EXPECT_FALSE(mesh->GetVertexData().HasChannel(kShaderChannelNormal)) << "no data removes the channel";
}

TEST(MeshChannels, TextureSetsTakeTheirDimensionAndExtractConverts)
{
    TestMesh mesh;
    SetPositions(*mesh, GridPositions(2));
    const float uvw[6] = {1, 2, 3, 4, 5, 6};
    // The arguments are set, data, components per vertex and vertex count, so the six floats are
    // read as (1, 2, 3) and (4, 5, 6).
    mesh->SetUVsWithDimension(3, uvw, 3, 2);
    EXPECT_EQ(mesh->GetVertexData().GetChannel(kShaderChannelTexCoord3).dimension, 3);
    // Set 4 lies past the last set, and five components are more than a channel takes. Both calls
    // leave the channel mask alone.
    mesh->SetUVsWithDimension(4, uvw, 3, 2);
    mesh->SetUVsWithDimension(2, uvw, 5, 2);
    EXPECT_EQ(mesh->GetChannelMask(), (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord3)) << "bad sets and dimensions are ignored";
    float two[4] = {};
    mesh->ExtractUVs(3, two, 2);
    // Asking for two components from a three-component set drops the third of each vertex: 1, 2
    // and then 4, 5.
    EXPECT_EQ(std::vector<float>(two, two + 4), (std::vector<float>{1, 2, 4, 5}));
    // Filled with 9 so the test can see that extracting an absent set writes zeros and does not
    // merely leave the output alone.
    float missing[4] = {9, 9, 9, 9};
    mesh->ExtractUVs(0, missing, 2);
    EXPECT_EQ(std::vector<float>(missing, missing + 4), (std::vector<float>{0, 0, 0, 0}));

    const ColorRGBA32 colors[2] = {{255, 0, 51, 255}, {0, 0, 0, 0}};
    mesh->SetColors32(colors, 2);
    ColorRGBAf floats[2];
    mesh->ExtractColors(floats);
    EXPECT_FLOAT_EQ(floats[0].r, 1.0f);
    // Bytes become floats by dividing by 255, so 51 gives 0.2.
    EXPECT_FLOAT_EQ(floats[0].b, 0.2f);
    EXPECT_NE(mesh->GetChangeFlags() & kMeshColorsInDeviceOrder, 0);
    mesh->SetColors32(nullptr, 0);
    // The flag describes stored colours, so it has to go when the colour channel goes.
    EXPECT_EQ(mesh->GetChangeFlags() & kMeshColorsInDeviceOrder, 0);
}

// Submeshes share one index buffer laid end to end. The test follows the start of submesh 1 while
// submesh 0 changes length, and checks that refused calls leave the indices alone.
TEST(MeshIndices, SettingChecksAndShiftsLaterSubMeshes)
{
    TestMesh mesh;
    SetPositions(*mesh, GridPositions(8));
    mesh->SetSubMeshCount(2);
    const uint32_t first[3] = {0, 1, 2};
    const uint32_t second[3] = {5, 6, 7};
    ASSERT_TRUE(mesh->SetTriangles(first, 3, 0));
    ASSERT_TRUE(mesh->SetTriangles(second, 3, 1));
    // Indices are stored as 16 bits, so three of them put the next submesh at byte 6.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 6u);

    struct Case
    {
        std::vector<uint32_t> indices;
        bool nullIndices;
        uint32_t subMesh;
        int32_t topology;
        std::string message;
    };
    // The rows cover, in order, a null array, submesh 2 of a mesh with two, five indices for whole
    // triangles, and index 8 with eight vertices, where 7 is the highest allowed.
    const Case refused[] = {
        {{}, true, 0, 0, "failed setting triangles. triangles is NULL"},
        {{0, 1, 2}, false, 2, 0, "Failed setting triangles. Submesh index is out of bounds."},
        {{0, 1, 2, 3, 4}, false, 0, 0, "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {{0, 1, 8}, false, 0, 0, "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: 8"},
    };
    for (const Case& c : refused)
    {
        LogCapture capture;
        // The null row still passes a count of 3, because a null array with count 0 is a valid way
        // to empty a submesh.
        EXPECT_FALSE(mesh->SetIndices(c.nullIndices ? nullptr : c.indices.data(), c.nullIndices ? 3 : static_cast<uint32_t>(c.indices.size()),
                                      c.subMesh, c.topology, 0));
        EXPECT_EQ(capture.Count(c.message), 1) << c.message;
        EXPECT_EQ(capture.Entries()[0].instanceID, mesh->GetInstanceID());
    }
    EXPECT_EQ(IndicesOf(*mesh, 0), (std::vector<uint32_t>{0, 1, 2}));

    // Five indices as lines are accepted; a longer first submesh moves the second.
    const uint32_t lines[5] = {4, 0, 1, 2, 3};
    ASSERT_TRUE(mesh->SetTriangles(lines, 5, 0, kMeshTopologyLines));
    // Five 16-bit indices take 10 bytes, so the second submesh moves from byte 6 to byte 10 with
    // its contents intact.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 10u);
    EXPECT_EQ(IndicesOf(*mesh, 1), (std::vector<uint32_t>{5, 6, 7}));
    EXPECT_EQ(mesh->GetSubMesh(0).firstVertex, 0u);
    // The vertex range is derived from the lowest and highest index used: 0 to 4 gives five
    // vertices, and 5 to 7 in the other submesh gives three starting at 5.
    EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 5u);
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 5u);
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 3u);
    // Five line indices make two lines, with the odd one left over, and the second submesh adds
    // one triangle.
    EXPECT_EQ(mesh->GetPrimitiveCount(), 2u + 1u);
    const uint16_t narrow[3] = {7, 6, 5};
    // The same setter takes 16-bit input when told so. The shorter list also pulls submesh 1 back
    // from byte 10 to byte 6.
    ASSERT_TRUE(mesh->SetIndices(narrow, 3, 0, kMeshTopologyTriangles, kMeshIndices16Bit));
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 6u);
    EXPECT_EQ(IndicesOf(*mesh, 0), (std::vector<uint32_t>{7, 6, 5}));

    LogCapture capture;
    // An index past the last submesh logs an error and gives an empty list, so the caller's array
    // is still usable.
    EXPECT_TRUE(IndicesOf(*mesh, 2).empty());
    EXPECT_EQ(capture.Count("Failed getting indices. Submesh index is out of bounds."), 1);
}

// Covers GetTriangles, which joins all submeshes into one triangle list, whatever topology each
// was stored with.
TEST(MeshIndices, TrianglesOfStripsQuadsAndLines)
{
    TestMesh mesh;
    SetPositions(*mesh, GridPositions(8));
    mesh->SetSubMeshCount(3);
    const uint32_t triangles[3] = {0, 1, 2};
    const uint32_t quads[4] = {3, 4, 5, 6};
    const uint32_t lines[2] = {1, 7};
    mesh->SetTriangles(triangles, 3, 0);
    mesh->SetTriangles(quads, 4, 1, kMeshTopologyQuads);
    mesh->SetTriangles(lines, 2, 2, kMeshTopologyLines);
    LogCapture capture;
    // The quad 3, 4, 5, 6 is split along its first diagonal into 3, 4, 5 and 3, 5, 6. The line
    // submesh adds nothing but its error message, and the others are still returned.
    EXPECT_EQ(TrianglesOf(*mesh), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6}));
    EXPECT_EQ(capture.Count("Failed getting triangles. Submesh topology is lines or points."), 1);
    const uint32_t strip[5] = {0, 1, 2, 3, 4};
    mesh->SetTriangles(strip, 5, 2, kMeshTopologyTriangleStrip);
    // A strip flips the winding of every second triangle, so 1, 2, 3 is written as 2, 1, 3 to keep
    // all faces turned the same way. Five strip indices give three triangles.
    EXPECT_EQ(TrianglesOf(*mesh), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6, 0, 1, 2, 2, 1, 3, 2, 3, 4}));
}

TEST(MeshIndices, SubMeshCountCutsAndAppends)
{
    TestMesh mesh;
    SetPositions(*mesh, GridPositions(6));
    mesh->SetSubMeshCount(2);
    const uint32_t a[3] = {0, 1, 2};
    const uint32_t b[3] = {3, 4, 5};
    mesh->SetTriangles(a, 3, 0);
    mesh->SetTriangles(b, 3, 1);
    mesh->SetSubMeshCount(1);
    // The index buffer is measured in bytes: the three remaining indices take 6, so the cut
    // submesh took its own indices with it.
    EXPECT_EQ(mesh->GetIndexBuffer().size(), 6u);
    mesh->SetSubMeshCount(3);
    // An appended submesh is empty and starts where the existing data ends, so setting its indices
    // later moves nothing before it.
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 6u);
    EXPECT_EQ(mesh->GetSubMesh(2).indexCount, 0u);
    mesh->SetSubMeshCount(0);
    EXPECT_EQ(mesh->GetSubMeshCount(), 0u);
    EXPECT_TRUE(mesh->GetIndexBuffer().empty());
}

TEST(MeshBounds, SubMeshesAndBlendShapeOffsetsCount)
{
    TestMesh mesh;
    SetPositions(*mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}});
    const uint32_t triangles[3] = {0, 1, 2};
    mesh->SetTriangles(triangles, 3, 0);
    // The submesh box covers just the vertices its triangles use, which leaves (5, 5, 5) out.
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB, AABB(Vector3f(0.5f, 0.5f, 0), Vector3f(0.5f, 0.5f, 0)));
    BlendShapeData shapes;
    BlendShapeVertex moved;
    moved.vertex = Vector3f(0, 0, -3);
    // Vertex 1 sits at (1, 0, 0), so the shape can take it to z = -3. The mesh box has to contain
    // that position as well.
    moved.index = 1;
    shapes.vertices.push_back(moved);
    mesh->SetBlendShapeData(shapes);
    mesh->RecalculateBounds();
    // With the offset counted, z runs from -3 to 5, giving centre 1 and extent 4. Here (5, 5, 5)
    // does count, unlike in the submesh box.
    EXPECT_EQ(mesh->GetLocalAABB(), AABB(Vector3f(2.5f, 2.5f, 1), Vector3f(2.5f, 2.5f, 4)));
}

TEST(MeshNormals, RecalculatedFromAreaWeightedFaces)
{
    TestMesh mesh;
    SetPositions(*mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}, {4, 4, 4}});
    // The edge cross products are (0, 0, 1) for the first face and (0, 2, 0) for the second, whose
    // area is double. Vertex 0 belongs to both, so its sum is (0, 2, 1), with length sqrt(5).
    const uint32_t triangles[6] = {0, 1, 2, 1, 0, 3};
    mesh->SetTriangles(triangles, 6, 0);
    mesh->RecalculateNormals();
    ASSERT_TRUE(mesh->GetVertexData().HasChannel(kShaderChannelNormal));
    const StrideIterator normals = mesh->GetChannelStrideIterator(kShaderChannelNormal, kChannelFormatFloat, 3);
    Vector3f shared;
    Vector3f unused;
    std::memcpy(&shared, normals.pointer, sizeof(shared));
    // Vertex 4 is in no triangle. Its normal must come out as zero, not as the result of dividing
    // by a zero length.
    std::memcpy(&unused, normals.pointer + 4 * normals.stride, sizeof(unused));
    EXPECT_FLOAT_EQ(shared.y, 2.0f / std::sqrt(5.0f)) << "the larger face pulls the shared vertex";
    EXPECT_FLOAT_EQ(shared.z, 1.0f / std::sqrt(5.0f));
    EXPECT_EQ(unused, Vector3f(0, 0, 0));
}

TEST(MeshClear, KeepsTheLayoutOnRequest)
{
    TestMesh mesh;
    SetPositions(*mesh, GridPositions(3));
    const Vector3f normals[3] = {};
    mesh->SetNormals(normals, 3);
    const uint32_t triangles[3] = {0, 1, 2};
    mesh->SetTriangles(triangles, 3, 0);
    // With true, the vertices and indices go but the channel layout stays, and one submesh
    // remains. With false, the channels go too.
    mesh->Clear(true);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_TRUE(mesh->GetVertexData().HasChannel(kShaderChannelNormal));
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_TRUE(mesh->GetIndexBuffer().empty());
    SetPositions(*mesh, GridPositions(3));
    mesh->Clear(false);
    EXPECT_EQ(mesh->GetChannelMask(), 0u);
}

// Geometry lives in a reference-counted block. When someone else holds that block, the mesh must
// copy it before writing, or the other holder would see data change while reading it.
TEST(MeshSharing, AnEditCopiesGeometryOthersStillRead)
{
    TestMesh mesh;
    SetPositions(*mesh, {{1, 2, 3}});
    SharedMeshData* held = mesh->AcquireSharedMeshData();
    // One reference belongs to the mesh and one to this test.
    EXPECT_EQ(held->GetRefCount(), 2);
    SetPositions(*mesh, {{7, 8, 9}});
    Vector3f old;
    std::memcpy(&old, held->m_VertexData.GetDataPtr(), sizeof(old));
    EXPECT_EQ(old, Vector3f(1, 2, 3)) << "the held block is unchanged";
    EXPECT_EQ(PositionsOf(*mesh)[0], Vector3f(7, 8, 9));
    EXPECT_NE(&mesh->GetSharedMeshData(), held);
    // The mesh gave up its reference when it moved to a copy. The test's own is the last one and
    // has to be released by hand.
    EXPECT_EQ(held->GetRefCount(), 1);
    held->Release();
}

TEST(MeshSkinning, BonesSplitTheStreams)
{
    TestMesh mesh;
    SetPositions(*mesh, GridPositions(3));
    const Vector3f normals[3] = {};
    const ColorRGBA32 colors[3] = {};
    const Vector2f uvs[3] = {};
    mesh->SetNormals(normals, 3);
    mesh->SetColors32(colors, 3);
    mesh->SetUVs(0, uvs, 3);
    // Without bones all channels share one stream: 12 bytes of position, 12 of normal, 4 of colour
    // and 8 of texture coordinates.
    EXPECT_EQ(mesh->GetVertexData().GetStream(0).stride, 36);
    BoneInfluence skin[3];
    mesh->SetBoneWeights(skin, 3);
    const Vector4f tangents[3] = {};
    mesh->SetTangents(tangents, 3);
    const VertexData& vertices = mesh->GetVertexData();
    // Bits 0, 1 and 7 are position, normal and tangent, the channels skinning changes: 12 + 12 +
    // 16 = 40 bytes. Colour and texture coordinates move to the second stream.
    EXPECT_EQ(vertices.GetStream(0).channelMask, 0x83u);
    EXPECT_EQ(vertices.GetStream(0).stride, 40);
    EXPECT_EQ(vertices.GetStream(1).channelMask, 0x0Cu);
    EXPECT_EQ(vertices.GetStream(1).stride, 12);
    // Three vertices of 40 bytes end at 120, and the second stream starts at the next aligned
    // offset, 128.
    EXPECT_EQ(vertices.GetStream(1).offset, 128u);
}

TEST(MeshSkinning, TwoAndOneBoneCachesFollowTheWeights)
{
    TestMesh mesh;
    SetPositions(*mesh, GridPositions(2));
    BoneInfluence skin[2];
    skin[0].weight[0] = 0.6f;
    skin[0].weight[1] = 0.2f;
    skin[0].weight[2] = 0.2f;
    skin[0].boneIndex[0] = 3;
    skin[0].boneIndex[1] = 5;
    skin[1].boneIndex[0] = 7;
    mesh->SetBoneWeights(skin, 2);
    const dynamic_array<BoneInfluence2>& two = mesh->GetTwoBoneWeights();
    ASSERT_EQ(two.size(), 2u);
    // Dropping the third influence leaves 0.6 and 0.2, which are scaled to sum to one again: 0.6 /
    // 0.8 = 0.75.
    EXPECT_FLOAT_EQ(two[0].weight[0], 0.75f);
    EXPECT_FLOAT_EQ(two[0].weight[1], 0.25f);
    EXPECT_EQ(two[0].boneIndex[1], 5);
    // All weights of this vertex are zero, so the rescaling must not divide by their sum.
    EXPECT_EQ(two[1].weight[0], 0.0f) << "no weight at all stays zero";
    const dynamic_array<uint32_t>& one = mesh->GetOneBoneIndices();
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0], 3u);
    // The one-bone list takes the first index as it stands, whatever its weight.
    EXPECT_EQ(one[1], 7u);
    // An edit empties the caches; the next request builds them from the new weights.
    skin[0].boneIndex[0] = 9;
    mesh->SetBoneWeights(skin, 2);
    EXPECT_EQ(mesh->GetOneBoneIndices()[0], 9u);
}

// The reduced weight lists are built on demand inside the shared block, so a plain getter can turn
// into a write. Here another holder is present, and the mesh has to move to its own copy first.
TEST(MeshSkinning, CachesAreNeverBuiltOrClearedInABlockOthersHold)
{
    TestMesh mesh;
    SetPositions(*mesh, GridPositions(2));
    BoneInfluence skin[2];
    skin[0].weight[0] = 1.0f;
    skin[0].boneIndex[0] = 4;
    skin[1].weight[0] = 0.5f;
    skin[1].weight[1] = 0.5f;
    skin[1].boneIndex[0] = 6;
    mesh->SetBoneWeights(skin, 2);

    using Build = void (*)(Mesh&);
    // Each getter is tried as the first one to build, since either could be the call that writes
    // into a held block.
    const Build builds[] = {[](Mesh& m) { (void)m.GetTwoBoneWeights(); }, [](Mesh& m) { (void)m.GetOneBoneIndices(); }};
    for (Build build : builds)
    {
        // Empties the caches filled by the previous pass, so that each pass starts with a block
        // that has none.
        mesh->FinishLoading(false);
        SharedMeshData* held = mesh->AcquireSharedMeshData();
        ASSERT_TRUE(held->m_TwoBoneCache.empty() && held->m_OneBoneCache.empty());
        build(*mesh);
        EXPECT_TRUE(held->m_TwoBoneCache.empty()) << "the held block is not written";
        EXPECT_TRUE(held->m_OneBoneCache.empty());
        EXPECT_NE(&mesh->GetSharedMeshData(), held) << "the mesh built its caches in its own copy";
        EXPECT_EQ(mesh->GetOneBoneIndices()[1], 6u);
        EXPECT_FLOAT_EQ(mesh->GetTwoBoneWeights()[1].weight[1], 0.5f);
        held->Release();
    }

    // Built caches in a block others then hold stay for them through a reload of the mesh.
    SharedMeshData* held = mesh->AcquireSharedMeshData();
    ASSERT_EQ(held->m_OneBoneCache.size(), 2u);
    // Loading normally drops the caches, but this block has a second holder that may be reading
    // them. The mesh can still answer afterwards.
    mesh->FinishLoading(false);
    EXPECT_EQ(held->m_OneBoneCache.size(), 2u);
    EXPECT_EQ(held->m_TwoBoneCache.size(), 2u);
    EXPECT_EQ(mesh->GetOneBoneIndices()[0], 4u);
    held->Release();
}

TEST(MeshCopies, TransformedCopyMovesPositionsAndRenormalisesNormals)
{
    TestMesh source;
    SetPositions(*source, {{1, 0, 0}, {0, 1, 0}});
    const Vector3f normals[2] = {{1, 0, 0}, {0, 1, 0}};
    source->SetNormals(normals, 2);
    const uint32_t triangles[3] = {0, 1, 1};
    source->SetTriangles(triangles, 3, 0);
    Matrix4x4f matrix;
    // Doubles x, and the next line adds 5 to it. Thus (1, 0, 0) goes to 2 * 1 + 5 = 7, while (0,
    // 1, 0) goes to (5, 1, 0).
    matrix.Get(0, 0) = 2.0f;
    matrix.Get(0, 3) = 5.0f;
    TestMesh copy;
    copy->CopyTransformedFrom(*source, matrix);
    EXPECT_EQ(PositionsOf(*copy), (std::vector<Vector3f>{{7, 0, 0}, {5, 1, 0}}));
    const StrideIterator n = copy->GetChannelStrideIterator(kShaderChannelNormal, kChannelFormatFloat, 3);
    Vector3f first;
    std::memcpy(&first, n.pointer, sizeof(first));
    // Normals ignore the translation and are brought back to unit length, so the scale along x
    // does not show.
    EXPECT_EQ(first, Vector3f(1, 0, 0));
    EXPECT_EQ(IndicesOf(*copy, 0), (std::vector<uint32_t>{0, 1, 1}));
    EXPECT_EQ(PositionsOf(*source)[0], Vector3f(1, 0, 0));
}

TEST(MeshCopies, OwnerInstanceIsACopyNamedInstance)
{
    TestMesh shared;
    shared->SetName("Rock");
    SetPositions(*shared, {{1, 2, 3}, {4, 5, 6}});
    TestMesh owner;
    // Gives the owner a private copy of a shared mesh. The copy records the owner's instance ID,
    // which is how the second call recognises it and returns it unchanged.
    Mesh* instance = Mesh::GetOrCreateOwnerInstance(shared.get(), *owner);
    ASSERT_NE(instance, shared.get());
    EXPECT_STREQ(instance->GetName(), "Rock Instance");
    EXPECT_EQ(instance->GetOwnerInstanceID(), owner->GetInstanceID());
    EXPECT_EQ(PositionsOf(*instance), PositionsOf(*shared));
    EXPECT_EQ(Mesh::GetOrCreateOwnerInstance(instance, *owner), instance) << "already the owner's";

    owner->SetName("Filter");
    // Without a source mesh the result is an empty one named after the owner.
    Mesh* empty = Mesh::GetOrCreateOwnerInstance(nullptr, *owner);
    EXPECT_STREQ(empty->GetName(), "Filter");
    EXPECT_EQ(empty->GetVertexCount(), 0u);
    // Neither result has a TestMesh around it, so the test has to destroy both.
    DestroyObject(empty);
    DestroyObject(instance);
}

TEST(MeshCollision, MadeOnRequestOrOnLoadAndReleasedOnDestruction)
{
    // Declared outside the inner scope because it has to outlive the mesh, whose destruction
    // releases the collision data into it.
    CountingPhysics physics;
    void* triangles = nullptr;
    {
        TestMesh mesh;
        triangles = mesh->GetTriangleCollisionMesh();
        EXPECT_EQ(mesh->GetTriangleCollisionMesh(), triangles);
        EXPECT_EQ(physics.trianglesFromMesh, 1);
        mesh->SetMeshUsageFlags(kMeshUsageBuildConvexCollision | kMeshUsageBuildTriangleCollision);
        // Both kinds are requested, but the triangle mesh already exists from the call above, so
        // loading makes the convex one alone.
        mesh->AwakeAfterLoadThreaded();
        EXPECT_EQ(physics.convexFromMesh, 1);
        EXPECT_EQ(physics.trianglesFromMesh, 1) << "a present mesh is kept";
        SetPositions(*mesh, GridPositions(3));
        EXPECT_TRUE(mesh->IsCollisionDataStale());
    }
    EXPECT_EQ(physics.releasedTriangles, std::vector<void*>{triangles});
    EXPECT_EQ(physics.releasedConvex.size(), 1u);
}

// Messages reach components through a dispatch table, which must exist before a listener is
// created. The log is shared between tests, so it is cleared as well.
class MeshUsersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SceneTestEnvironment::BuildDispatchTable();
        ClearMessageListenerLog();
    }
    void TearDown() override { SceneTestEnvironment::DestroyDispatchTable(); }
};

TEST_F(MeshUsersTest, UsersHearChangesBoundsAndDeletion)
{
    SceneBuilder builder;
    GameObject& holder = builder.Create("Holder");
    MessageListener& listener = builder.AddListener(holder);
    // Creation and activation messages would otherwise mix with the mesh messages compared below.
    listener.recordLifecycle = false;
    MeshUserNode node(&listener);
    // Held by a bare pointer because the test destroys the mesh itself, halfway through, to see
    // the deletion message.
    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->AddUser(node);
    ClearMessageListenerLog();
    SetPositions(*mesh, GridPositions(3));
    // Going from 0 to 3 vertices changes data and bounds, so one call sends both messages, in this
    // order.
    EXPECT_EQ(MessageListenerLog(), (std::vector<std::string>{"Holder.OnDidModifyMesh", "Holder.OnDidModifyMeshBounds"}));
    ClearMessageListenerLog();
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    // Here the messages come one from each call: new normals leave the bounds alone, and new
    // bounds are no change of the vertex data.
    EXPECT_EQ(MessageListenerLog(), (std::vector<std::string>{"Holder.OnDidModifyMesh", "Holder.OnDidModifyMeshBounds"}));
    ClearMessageListenerLog();
    DestroyObject(mesh);
    EXPECT_EQ(MessageListenerLog(), std::vector<std::string>{"Holder.OnDidModifyMeshDelete"});
    // Destruction also unlinks the user's node, so the node does not point into a list that is
    // gone.
    EXPECT_FALSE(node.IsInList());
}

namespace
{
class RecordingIntermediateUser : public MeshIntermediateUser
{
public:
    void ReleaseResources() override { events.push_back("release"); }
    void MeshBoundsChanged() override { events.push_back("bounds"); }
    std::vector<std::string> events;
};
} // namespace

TEST(MeshUsers, IntermediateRenderersHearBoundsAndAreReleasedOnDestruction)
{
    RecordingIntermediateUser drawer;
    MeshIntermediateNode node(&drawer);
    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->AddIntermediateUser(node);
    mesh->RecalculateBounds();
    DestroyObject(mesh);
    // Destruction sends a release and no further bounds call, and the node ends up unlinked.
    EXPECT_EQ(drawer.events, (std::vector<std::string>{"bounds", "release"}));
    EXPECT_FALSE(node.IsInList());
}

// The skinning checks: every index of every influence counts, a negative one fails for good, and
// the answer is cached until the weights change.
TEST(MeshSkinning, BoneIndicesAreCheckedAgainstTheBoneCount)
{
    TestMesh mesh;
    SetPositions(*mesh, GridPositions(2));
    EXPECT_TRUE(mesh->CheckBoneIndicesBelow(1)) << "no influences";
    BoneInfluence skin[2];
    skin[0].boneIndex[0] = 3;
    skin[1].boneIndex[3] = 10; // weightless, still counted
    mesh->SetBoneWeights(skin, 2);
    // The limit is exclusive: index 10 needs a count of at least 11. Index 3 alone would have
    // passed.
    EXPECT_FALSE(mesh->CheckBoneIndicesBelow(10)) << "bone 10 with ten bind poses";
    EXPECT_TRUE(mesh->CheckBoneIndicesBelow(11));
    skin[1].boneIndex[2] = -1;
    mesh->SetBoneWeights(skin, 2);
    EXPECT_FALSE(mesh->CheckBoneIndicesBelow(100)) << "a negative index never fits";

    skin[1].boneIndex[2] = 0;
    mesh->SetBoneWeights(skin, 2);
    // The pointer form picks the list by bones per vertex: the full weights for 4 and the reduced
    // lists for 2 and 1. Three has no list of its own and gives null.
    EXPECT_EQ(mesh->GetBoneWeights(4), mesh->GetBoneWeights().data());
    EXPECT_EQ(mesh->GetBoneWeights(2), mesh->GetTwoBoneWeights().data());
    EXPECT_EQ(mesh->GetBoneWeights(1), mesh->GetOneBoneIndices().data());
    EXPECT_EQ(mesh->GetBoneWeights(3), nullptr);
}
