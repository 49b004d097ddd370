/*
 * Writes meshes to their stored form, changes or rebuilds the bytes, and reads them back to check
 * what the mesh makes of them. Most tests start from StreamOf, which pairs the written bytes with
 * the type tree describing them; a path in that tree then leads to the bytes of a field, to be
 * inspected or overwritten. Reads go through the linear reader, which relies on field order, or
 * through the matching reader, which follows a stored type tree and so also takes older layouts.
 * The file tests run the same data through a serialized file and the persistent manager.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/Cloning/ObjectCloning.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshStoredRecords.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestSupport.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Transfer/MemoryCacheWriter.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/CountingPhysics.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/Testing/Transfer/ByteBuilder.h"
#include "Runtime/Testing/Transfer/StoredLayoutWalk.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
// The part that the messages about refused data share; tests count it without depending on the
// mesh name or the reason.
const char* const kCorruptMeshFragment = "has corrupt stored data";

// Positions, normals, colours and one texture set on four vertices; a triangle submesh and a strip.
void FillSampleMesh(Mesh& mesh)
{
    mesh.SetName("Sample");
    SetPositions(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 2}});
    // The last two normals differ only in the sign of z, so a sign lost on the way would show.
    const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0.6f, 0.8f}, {0, 0.6f, -0.8f}};
    // The last colour has four different bytes, which reveals components that change places.
    const ColorRGBA32 colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {10, 20, 30, 40}};
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 0.5f}};
    mesh.SetNormals(normals, 4);
    mesh.SetColors32(colors, 4);
    mesh.SetUVs(0, uvs, 4);
    mesh.SetSubMeshCount(2, false);
    const uint32_t triangles[3] = {0, 1, 2};
    // With the triangle before it the strip makes seven indices, 14 bytes in all, and begins at
    // byte 6. The damage cases build on these numbers.
    const uint32_t strip[4] = {0, 1, 2, 3};
    mesh.SetTriangles(triangles, 3, 0);
    mesh.SetTriangles(strip, 4, 1, kMeshTopologyTriangleStrip);
}

// Gives each vertex two influences that add up to 1, the second naming a bone equal to the vertex
// number. The mesh must have four vertices, as there is one entry for each.
void FillSkin(Mesh& mesh)
{
    BoneInfluence skin[4];
    for (int v = 0; v < 4; ++v)
    {
        skin[v].weight[0] = 0.75f;
        skin[v].weight[1] = 0.25f;
        skin[v].boneIndex[0] = 1;
        skin[v].boneIndex[1] = v;
    }
    mesh.SetBoneWeights(skin, 4);
    Matrix4x4f pose;
    // Two elements off the diagonal make a transposed or shifted matrix differ from the original.
    pose.Get(0, 3) = 3.0f;
    pose.Get(2, 1) = -1.5f;
    mesh.SetBindPoses(&pose, 1);
    // This appends to the mesh's own list, so a second call on the same mesh would leave two
    // hashes where the pose count stays at one.
    mesh.GetBoneNameHashes().push_back(0xA5A5A5A5u);
    mesh.SetRootBoneNameHash(77);
}

// Every list gets exactly one entry, so each range in it already ends at the limit and raising an
// index or a count by one goes past it.
void FillBlendShape(Mesh& mesh)
{
    BlendShapeData shapes;
    BlendShapeVertex vertex;
    vertex.vertex = Vector3f(0, 0, 1);
    vertex.index = 3;
    shapes.vertices.push_back(vertex);
    MeshBlendShape frame;
    frame.vertexCount = 1;
    frame.hasNormals = true;
    shapes.shapes.push_back(frame);
    MeshBlendShapeChannel channel;
    channel.name.Assign("smile", kMemString);
    channel.nameHash = 1234;
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
    shapes.fullWeights.push_back(100.0f);
    mesh.SetBlendShapeData(shapes);
}

std::vector<uint8_t> VertexBytesOf(const Mesh& mesh)
{
    const VertexData& vertices = mesh.GetVertexData();
    // A mesh without a data block compares as an empty vector, so no pointer arithmetic is done on
    // null.
    if (vertices.GetDataPtr() == nullptr)
        return {};
    return std::vector<uint8_t>(vertices.GetDataPtr(), vertices.GetDataPtr() + vertices.GetDataSize());
}

std::vector<uint8_t> IndexBytesOf(const Mesh& mesh)
{
    return std::vector<uint8_t>(mesh.GetIndexBuffer().begin(), mesh.GetIndexBuffer().end());
}

// Compares what a read must restore exactly. Bytes and memcmp are used where a float comparison
// would treat 0 and -0 as equal. Of the blend shapes only the channel names and hashes are
// compared, and the mesh name, usage flags and bone name hashes are not looked at, so tests that
// care check those themselves.
void ExpectSameGeometry(const Mesh& actual, const Mesh& expected)
{
    EXPECT_EQ(VertexBytesOf(actual), VertexBytesOf(expected));
    EXPECT_EQ(IndexBytesOf(actual), IndexBytesOf(expected));
    EXPECT_EQ(actual.GetChannelMask(), expected.GetChannelMask());
    // The asserts on sizes leave this helper before a loop could index past the shorter list; the
    // calling test still goes on.
    ASSERT_EQ(actual.GetSubMeshCount(), expected.GetSubMeshCount());
    for (uint32_t s = 0; s < expected.GetSubMeshCount(); ++s)
    {
        EXPECT_EQ(actual.GetSubMesh(s).topology, expected.GetSubMesh(s).topology);
        EXPECT_EQ(actual.GetSubMesh(s).firstByte, expected.GetSubMesh(s).firstByte);
        EXPECT_EQ(actual.GetSubMesh(s).localAABB, expected.GetSubMesh(s).localAABB);
    }
    ASSERT_EQ(actual.GetBoneWeights().size(), expected.GetBoneWeights().size());
    for (size_t v = 0; v < expected.GetBoneWeights().size(); ++v)
        EXPECT_EQ(std::memcmp(&actual.GetBoneWeights()[v], &expected.GetBoneWeights()[v], sizeof(BoneInfluence)), 0);
    ASSERT_EQ(actual.GetBindPoses().size(), expected.GetBindPoses().size());
    for (size_t b = 0; b < expected.GetBindPoses().size(); ++b)
        EXPECT_EQ(std::memcmp(&actual.GetBindPoses()[b], &expected.GetBindPoses()[b], sizeof(Matrix4x4f)), 0);
    EXPECT_EQ(actual.GetLocalAABB(), expected.GetLocalAABB());
    EXPECT_EQ(actual.GetRootBoneNameHash(), expected.GetRootBoneNameHash());
    ASSERT_EQ(actual.GetBlendShapeData().channels.size(), expected.GetBlendShapeData().channels.size());
    for (size_t c = 0; c < expected.GetBlendShapeData().channels.size(); ++c)
    {
        EXPECT_STREQ(actual.GetBlendShapeData().channels[c].name.c_str(), expected.GetBlendShapeData().channels[c].name.c_str());
        EXPECT_EQ(actual.GetBlendShapeData().channels[c].nameHash, expected.GetBlendShapeData().channels[c].nameHash);
    }
}

// Holds a written mesh with its layout. The tree stays as built while the bytes may be edited, so
// edits must keep the stream walkable: changing a stored array size without its contents would
// move each later field.
struct MeshStream
{
    TypeTree tree;
    std::vector<uint8_t> bytes;

    uint64_t At(const std::string& path) const
    {
        // The walk starts from the first byte on each call, because the position of a field
        // depends on the sizes of the arrays before it.
        StoredLayoutWalk walk{bytes.data(), bytes.size()};
        walk.Walk(tree.Root(), 0);
        const StoredLeaf* leaf = walk.Find(path);
        EXPECT_NE(leaf, nullptr) << path;
        // An unknown path fails the test but still yields 0, so a Put after it writes over the
        // start of the stream.
        return leaf != nullptr ? leaf->position : 0;
    }
    template<class T>
    void Put(const std::string& path, T value)
    {
        // T must be as wide as the stored field, which is why callers spell it out: a uint32_t put
        // on a one-byte field would also overwrite the three bytes after it.
        std::memcpy(bytes.data() + At(path), &value, sizeof(T));
    }
};

MeshStream StreamOf(Mesh& mesh, uint32_t options = 0)
{
    MeshStream stream;
    // The tree and the bytes must be made with the same options, since options can change what is
    // written and the positions would no longer agree.
    BuildTypeTreeOfObject(mesh, stream.tree, options);
    stream.bytes = WriteObjectStream(mesh, options);
    return stream;
}

// Reads bytes into a fresh mesh with LinearRead; the caller destroys it.
Mesh* ReadFresh(const std::vector<uint8_t>& bytes, uint32_t options = 0)
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObjectStream<LinearRead>(*mesh, bytes, options);
    return mesh;
}

// Splices a hand-written vertex-data block in place of the stream's own.
std::vector<uint8_t> WithVertexData(const MeshStream& stream, const std::vector<uint8_t>& vertexData)
{
    // The block runs from its first field to the first field of the compressed mesh, which follows
    // it directly in the stored order. Both positions are taken from the untouched stream, before
    // anything is cut.
    const uint64_t begin = stream.At("Base/m_VertexData/m_CurrentChannels");
    const uint64_t end = stream.At("Base/m_CompressedMesh/m_Vertices/m_NumItems");
    std::vector<uint8_t> bytes(stream.bytes.begin(), stream.bytes.begin() + static_cast<std::ptrdiff_t>(begin));
    bytes.insert(bytes.end(), vertexData.begin(), vertexData.end());
    bytes.insert(bytes.end(), stream.bytes.begin() + static_cast<std::ptrdiff_t>(end), stream.bytes.end());
    return bytes;
}

// Writes one four-byte channel record: stream, offset, format, dimension. The offset is always 99,
// a value no expected layout has, so a reader that trusted it and did not work offsets out itself
// would fail.
ByteBuilder& Channel(ByteBuilder& out, uint8_t stream, uint8_t format, uint8_t dimension)
{
    return out.U8(stream).U8(99).U8(format).U8(dimension);
}
} // namespace

// The linear reader has no names to go by, so the order of the fields is part of the format. This
// test pins it down, along with types, versions and flags; moving a field makes existing streams
// unreadable to that reader.
TEST(MeshStoredForm, TheTypeTreeListsTheFieldsInOrderWithVersionsAndFlags)
{
    TestMesh mesh;
    TypeTree tree;
    BuildTypeTreeOfObject(*mesh, tree, 0);
    std::vector<std::string> fields;
    for (uint64_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        // Depth 1 holds the direct fields of the mesh; the root has depth 0 and the contents of
        // the fields lie deeper. The trailing 1 or 0 tells whether the field is hidden in the
        // inspector.
        if (node.GetNode()->depth == 1)
            fields.push_back(std::string(node.Name()) + " " + node.Type() + ((node.GetNode()->metaFlags & kMetaHideInInspector) != 0 ? " 1" : " 0"));
    }
    const std::vector<std::string> expected = {
        "m_Name string 1", "m_SubMeshes vector 1", "m_Shapes BlendShapeData 1", "m_BindPose vector 1",
        "m_BoneNameHashes vector 1", "m_RootBoneNameHash unsigned int 1", "m_MeshCompression UInt8 1", "m_IsReadable bool 1",
        "m_KeepVertices bool 1", "m_KeepIndices bool 1", "m_IndexBuffer vector 1", "m_Skin vector 1",
        "m_VertexData VertexData 1", "m_CompressedMesh CompressedMesh 1", "m_LocalAABB AABB 1", "m_MeshUsageFlags int 1",
        "m_BakedConvexCollisionMesh vector 1", "m_BakedTriangleCollisionMesh vector 1"};
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(tree.Root().GetNode()->version, 8);
    const std::vector<std::string> lines = DescribeTypeTree(tree);
    // The line reads depth, name, type, byte size, flags and version. Array elements are at depth
    // 3, below the mesh, the field and its array node.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "3 data SubMesh 44 0x1 v2"), lines.end());
    // Four float weights and four int bone indices make 32 bytes.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "3 data BoneInfluence 32 0x1 v1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "5 m_Center Vector3f 12 0x200001 v1"), lines.end());
}

TEST(MeshStoredForm, AFreshMeshWritesItsEmptyFieldsByteForByte)
{
    TestMesh mesh;
    ByteBuilder expected(false);
    expected.U32(0);                                   // m_Name
    expected.I32(1);                                   // one empty submesh
    // Eleven zero words are the 44 bytes of one submesh record.
    for (int i = 0; i < 11; ++i)
        expected.U32(0);
    expected.I32(0).I32(0).I32(0).I32(0);              // four empty blend-shape lists
    expected.I32(0).I32(0).U32(0);                     // bind poses, bone hashes, root hash
    expected.U8(0).U8(1).U8(0).U8(0);                  // compression, readable, keep vertices, keep indices
    expected.I32(0).I32(0);                            // index buffer, skin
    expected.U32(0).U32(0).I32(8);                     // channels, vertex count, eight records
    for (int i = 0; i < 8; ++i)
        expected.U32(0);
    expected.U32(0);                                   // no data bytes
    // Stands for the ten packed vectors of the compressed mesh in stored order; true marks those
    // that hold floats. These carry two more floats, the start and range that integers are scaled
    // by.
    const bool floatForm[10] = {true, true, true, true, false, false, false, true, false, false};
    for (bool isFloat : floatForm)
    {
        expected.U32(0);
        if (isFloat)
            expected.F32(0).F32(0);
        // The byte count of the data, then the bit width as one byte padded to four. An empty
        // float vector thus takes 20 bytes and an empty integer vector 12.
        expected.I32(0).U8(0).Pad();
    }
    expected.U32(0);                                   // m_UVInfo
    for (int i = 0; i < 6; ++i)
        expected.F32(0);                               // bounds
    expected.I32(0).I32(0).I32(0);                     // usage flags, both baked meshes
    EXPECT_EQ(WriteObjectStream(*mesh), expected.Bytes());
}

// Takes one mesh with all kinds of data through the linear and the matching reader, each in native
// and in reversed byte order, and expects the same geometry four times.
TEST(MeshStoredForm, EveryTransferKindRoundTripsTheGeometry)
{
    TestMesh source;
    FillSampleMesh(*source);
    FillSkin(*source);
    FillBlendShape(*source);
    source->SetMeshUsageFlags(6);
    source->SetKeepIndices(true);
    const MeshStream stream = StreamOf(*source);

    Mesh* linear = ReadFresh(stream.bytes);
    ExpectSameGeometry(*linear, *source);
    EXPECT_TRUE(linear->GetKeepIndices());
    EXPECT_EQ(linear->GetMeshUsageFlags(), 6);
    // Writing the copy again must give the same bytes, which also covers fields that
    // ExpectSameGeometry leaves out.
    EXPECT_EQ(WriteObjectStream(*linear), stream.bytes);
    DestroyObject(linear);

    TestMesh matching;
    // The returned size shows that the matching read went through the whole stream.
    EXPECT_EQ(ReadStoredObject(*matching, stream.tree, stream.bytes), stream.bytes.size());
    ExpectSameGeometry(*matching, *source);
    EXPECT_STREQ(matching->GetName(), "Sample");

    // A big-endian stream: every value reversed, and the geometry bytes the reader swaps itself.
    std::vector<uint8_t> swapped = SwapStreamByteOrder(stream.tree, stream.bytes.data(), stream.bytes.size());
    // Positions are those of the little-endian stream.
    const uint64_t indices = stream.At("Base/m_IndexBuffer/Array/size") + 4;
    // The tree lists index data as single bytes, so the swap along the tree leaves it alone and
    // the two bytes of each index are exchanged here.
    for (size_t i = 0; i < source->GetIndexBuffer().size(); i += 2)
        std::swap(swapped[indices + i], swapped[indices + i + 1]);
    // The data starts right after the four-byte size.
    const uint64_t block = stream.At("Base/m_VertexData/m_DataSize/size") + 4;
    const VertexData& layout = source->GetVertexData();
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        // Colours are single bytes with no order to reverse, so only float channels are handled.
        if (!layout.HasChannel(c) || layout.GetChannel(c).format != kChannelFormatFloat)
            continue;
        for (uint32_t v = 0; v < layout.GetVertexCount(); ++v)
        {
            // The channel's distance from the start of the live block is also its distance from
            // the start of the stored one, because the block is written as it lies in memory.
            const uint64_t at = block + layout.MakeStrideIterator(c, v).pointer - layout.GetDataPtr();
            for (int k = 0; k < layout.GetChannel(c).dimension; ++k)
                std::reverse(swapped.begin() + static_cast<std::ptrdiff_t>(at + 4 * k), swapped.begin() + static_cast<std::ptrdiff_t>(at + 4 * k + 4));
        }
    }
    TestMesh fromBig;
    ReadObjectStream<LinearReadSwapped>(*fromBig, swapped);
    ExpectSameGeometry(*fromBig, *source);
    TestMesh matchingBig;
    ReadStoredObject(*matchingBig, stream.tree, swapped, kTransferSwapByteOrder);
    ExpectSameGeometry(*matchingBig, *source);

    RecordingRemapFunctor functor;
    RemapObject(*source, functor, true);
    EXPECT_TRUE(functor.visits.empty()) << "a mesh refers to no object";
}

TEST(MeshStoredForm, ByteSwappedIndicesAndComponents)
{
    // The index bytes 0x01 0x02 give index 0x0102; halves reverse as two bytes, colours stay.
    TestMesh mesh;
    // 0x0103 is 259 vertices, the smallest count for which vertex 0x0102, or 258, exists. It is
    // also a count whose two low bytes differ, so reading it unswapped gives another number.
    SetPositions(*mesh, GridPositions(0x0103));
    const MeshStream stream = StreamOf(*mesh);
    std::vector<uint8_t> swapped = SwapStreamByteOrder(stream.tree, stream.bytes.data(), stream.bytes.size());
    const uint64_t block = stream.At("Base/m_VertexData/m_DataSize/size") + 4;
    // Positions are the only channel, so the whole block is floats and can be reversed four bytes
    // at a time.
    for (uint64_t at = block; at + 4 <= block + mesh->GetVertexData().GetDataSize(); at += 4)
        std::reverse(swapped.begin() + static_cast<std::ptrdiff_t>(at), swapped.begin() + static_cast<std::ptrdiff_t>(at + 4));
    TestMesh plain;
    ReadObjectStream<LinearReadSwapped>(*plain, swapped);
    ASSERT_EQ(plain->GetVertexCount(), 0x0103u);
    EXPECT_EQ(PositionsOf(*plain), PositionsOf(*mesh));

    SharedMeshData& shared = mesh->GetSharedMeshData();
    shared.m_IndexBuffer.push_back(0x01);
    shared.m_IndexBuffer.push_back(0x02);
    // The two bytes were added behind the mesh's back, so the submesh has to be told that it now
    // has one index.
    mesh->GetSharedMeshData().m_SubMeshes[0].indexCount = 1;
    mesh->SwapIndexBytes();
    // Before the swap the bytes 01 02 read as 0x0201 on a little-endian machine.
    EXPECT_EQ(mesh->GetSharedMeshData().GetIndices()[0], 0x0102);

    VertexData data;
    ChannelFormat formats[kShaderChannelCount];
    std::memcpy(formats, kDefaultChannelFormats, sizeof(formats));
    // Two half floats take four bytes, and the colour selected by the other bit of the mask 0x06
    // takes the next four, which makes the eight bytes filled below.
    formats[kShaderChannelNormal] = ChannelFormat{kChannelFormatFloat16, 2};
    data.Resize(1, 0x06, 0, kStreamMasksSingleStream, formats);
    const uint8_t raw[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::memcpy(data.GetDataPtr(), raw, 8);
    data.SwapEndianData();
    // Each half is reversed within its own two bytes: 1, 2, 3, 4 becomes 2, 1, 4, 3 and not 4, 3,
    // 2, 1.
    EXPECT_EQ(std::vector<uint8_t>(data.GetDataPtr(), data.GetDataPtr() + 8), (std::vector<uint8_t>{2, 1, 4, 3, 5, 6, 7, 8}));
}

TEST(MeshStoredForm, AMeshWhoseGeometryIsSwappedFirstWritesTheStreamABigEndianReadTakes)
{
    // A writer of big-endian files swaps the geometry, writes, swaps the values along the tree.
    TestMesh source;
    FillSampleMesh(*source);
    const MeshStream stream = StreamOf(*source);
    // The swap changes the mesh itself, so until the second call its positions and indices are
    // unusable for anything but writing.
    source->SwapGeometryByteOrder();
    const MeshStream reversed = StreamOf(*source);
    EXPECT_NE(reversed.bytes, stream.bytes);
    source->SwapGeometryByteOrder();
    EXPECT_EQ(StreamOf(*source).bytes, stream.bytes) << "swapping twice gives the mesh back";

    // Sizes, counts and other single values are still in native order in the reversed stream; this
    // step turns those and leaves the geometry bytes, so that in the end everything has been
    // reversed once.
    const std::vector<uint8_t> bigEndian = SwapStreamByteOrder(reversed.tree, reversed.bytes.data(), reversed.bytes.size());
    TestMesh read;
    ReadObjectStream<LinearReadSwapped>(*read, bigEndian);
    // The source is back in native order by now, otherwise this comparison would be against
    // swapped geometry.
    ExpectSameGeometry(*read, *source);
}

// Older streams hold six channel records or none, and in both the tangent is the sixth channel,
// bit 5, where it now is bit 7. The converted mesh must get today's mask and freshly computed
// offsets. Any other count is reported and leaves no channels.
TEST(MeshStoredForm, OlderChannelListsAreConverted)
{
    TestMesh base;
    const MeshStream stream = StreamOf(*base);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> vertexData;
        uint32_t channels;
        uint8_t stride;
        uint8_t tangentOffset;
        uint8_t colorDimension;
        int unknownCountErrors;
    };
    ByteBuilder six(false);
    // The mask is stored as 0, yet 0x8F is expected, so for six records the mask comes from the
    // records that have a dimension.
    six.U32(0).U32(2).I32(6);
    Channel(six, 0, kChannelFormatFloat, 3);
    Channel(six, 0, kChannelFormatFloat, 3);
    // The old colour record counts one packed colour; after conversion the dimension is 4, one for
    // each byte.
    Channel(six, 0, kChannelFormatColor, 1);
    Channel(six, 0, kChannelFormatFloat, 2);
    // A dimension of 0 means the channel is absent, so the second texture set is missing from the
    // result.
    Channel(six, 0, kChannelFormatFloat, 0);
    Channel(six, 0, kChannelFormatFloat, 4);
    // A vertex takes 12 + 12 + 4 + 8 + 16 = 52 bytes, with the tangent at 36, and there are two
    // vertices.
    six.U32(104);
    for (int i = 0; i < 104; ++i)
        six.U8(static_cast<uint8_t>(i));
    ByteBuilder none(false);
    // 0x2B is position, normal, first texture set and the old tangent bit. Moving bit 5 to bit 7
    // gives 0x8B. Without records the default formats apply: 12 + 12 + 8 + 16 = 48 bytes, with the
    // tangent at 32.
    none.U32(0x2B).U32(1).I32(0).U32(48);
    for (int i = 0; i < 48; ++i)
        none.U8(0);
    ByteBuilder seven(false);
    seven.U32(1).U32(1).I32(7);
    for (int i = 0; i < 7; ++i)
        Channel(seven, 0, kChannelFormatFloat, 3);
    // Six bytes are padded to eight. If the reader did not consume them and the padding, the
    // fields that follow would be read from the wrong place.
    seven.U32(6).U8(1).U8(2).U8(3).U8(4).U8(5).U8(6).Pad();
    const Case cases[] = {
        {"six", six.Bytes(), 0x8F, 52, 36, 4, 0},
        {"none", none.Bytes(), 0x8B, 48, 32, 0, 0},
        {"seven", seven.Bytes(), 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        Mesh* mesh = ReadFresh(WithVertexData(stream, c.vertexData));
        EXPECT_EQ(capture.Count("Unknown shader channel count"), c.unknownCountErrors);
        // An unknown count is a separate report and must not also be taken for damaged geometry.
        EXPECT_EQ(capture.CountContaining(kCorruptMeshFragment), 0);
        const VertexData& vertices = mesh->GetVertexData();
        EXPECT_EQ(vertices.GetChannelMask(), c.channels);
        EXPECT_EQ(vertices.GetStream(0).stride, c.stride);
        EXPECT_EQ(vertices.GetChannel(kShaderChannelTangent).offset, c.tangentOffset);
        EXPECT_EQ(vertices.GetChannel(kShaderChannelColor).dimension, c.colorDimension);
        if (c.unknownCountErrors != 0)
        {
            EXPECT_EQ(vertices.GetDataSize(), 6u) << "the bytes are still read";
            EXPECT_EQ(vertices.GetDataPtr()[5], 6);
        }
        else
        {
            EXPECT_EQ(vertices.GetDataSize(), c.stride * vertices.GetVertexCount());
        }
        DestroyObject(mesh);
    }
}

// Each case breaks one rule of an otherwise valid stream and expects one message with the matching
// reason, then a mesh as empty as a new one. Refusing everything at once matters because indices,
// weights and blend shapes all refer to vertices, and dropping one alone would leave the others
// pointing at nothing.
TEST(MeshStoredForm, DamagedGeometryIsRefusedAndTheMeshLeftEmpty)
{
    TestMesh source;
    FillSampleMesh(*source);
    FillSkin(*source);
    FillBlendShape(*source);
    const MeshStream live = StreamOf(*source);
    TestMesh compressedSource;
    FillSampleMesh(*compressedSource);
    compressedSource->SetMeshCompression(2);
    const MeshStream compressed = StreamOf(*compressedSource);
    TestMesh plainSource;
    // Vertices and weights without triangles: when the vertex count is lowered here, no index goes
    // out of range first, so the rule on weights is the one that is reached.
    SetPositions(*plainSource, GridPositions(3));
    BoneInfluence skin[3];
    plainSource->SetBoneWeights(skin, 3);
    const MeshStream plain = StreamOf(*plainSource);

    struct Case
    {
        const char* what;
        const char* reason;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    const char* const badChannel = "(a channel with a stream, format or dimension past its table)";
    const char* const badShape = "(a blend-shape range past its array)";
    const char* const badSubMesh = "(a submesh range past the indices)";
    // The stream is taken by value, so a change stays within its own case and the undamaged
    // streams can be read again at the end.
    auto damaged = [&cases](const char* what, const char* reason, MeshStream stream, auto&& change) {
        change(stream);
        cases.push_back(Case{what, reason, stream.bytes});
    };
    damaged("stream number 4", badChannel, live, [](MeshStream& s) { s.Put<uint8_t>("Base/m_VertexData/m_Channels/Array[1]/data/stream", 4); });
    damaged("format past the table", badChannel, live, [](MeshStream& s) { s.Put<uint8_t>("Base/m_VertexData/m_Channels/Array[0]/data/format", 7); });
    damaged("dimension past four", badChannel, live, [](MeshStream& s) { s.Put<uint8_t>("Base/m_VertexData/m_Channels/Array[0]/data/dimension", 200); });
    // The data was written for four vertices, so a count of 400 asks for a hundred times the
    // bytes.
    damaged("short vertex data", "(vertex data shorter than its layout)", live, [](MeshStream& s) { s.Put<uint32_t>("Base/m_VertexData/m_VertexCount", 400); });
    damaged("compression above 3", "(compression level above 3)", live, [](MeshStream& s) { s.Put<uint8_t>("Base/m_MeshCompression", 4); });
    // Twelve position items at 31 bits need 372 bits, or 47 bytes, more than was written for them
    // at this level.
    damaged("short bit data", "(compressed bit data shorter than its items)", compressed, [](MeshStream& s) { s.Put<uint8_t>("Base/m_CompressedMesh/m_Vertices/m_BitSize", 31); });
    // The strip starts at byte 6 of 14, which leaves room for four indices and not for 50.
    damaged("submesh past the indices", badSubMesh, live, [](MeshStream& s) { s.Put<uint32_t>("Base/m_SubMeshes/Array[1]/data/indexCount", 50); });
    // From byte 5 the strip's eight bytes would end at 13 and still fit in 14, so it is the odd
    // start, in the middle of a 16-bit index, that gets refused.
    damaged("odd submesh start", badSubMesh, live, [](MeshStream& s) { s.Put<uint32_t>("Base/m_SubMeshes/Array[1]/data/firstByte", 5); });
    // Byte 2 is the low byte of the second index, which turns from 1 into 9 in a mesh of four
    // vertices.
    damaged("index past the vertices", "(an index past the vertices)", live, [](MeshStream& s) { s.Put<uint8_t>("Base/m_IndexBuffer/Array[2]/data", 9); });
    // Fewer vertices than the data has room for is no error by itself; three weights for two
    // vertices is.
    damaged("skin count", "(bone weights that are not one per vertex)", plain, [](MeshStream& s) { s.Put<uint32_t>("Base/m_VertexData/m_VertexCount", 2); });
    // The only frame would need two blend vertices, and one is stored.
    damaged("frame past the blend vertices", badShape, live,
            [](MeshStream& s) { s.Put<uint32_t>("Base/m_Shapes/shapes/Array[0]/data/vertexCount", 2); });
    // One frame starting at index 1 ends at 2, past the single stored frame.
    damaged("channel past the frames", badShape, live, [](MeshStream& s) { s.Put<int32_t>("Base/m_Shapes/channels/Array[0]/data/frameIndex", 1); });
    // A count past what 16-bit indices reach, with no bytes to check it against.
    ByteBuilder tooMany(false);
    tooMany.U32(1).U32(70000).I32(8);
    Channel(tooMany, 0, kChannelFormatFloat, 3);
    // The other seven records are empty, which makes up the eight that the current layout has.
    for (int c = 1; c < 8; ++c)
        Channel(tooMany, 0, 0, 0);
    // With no data bytes the stream is also too short for its layout. The expected reason shows
    // that the vertex count is checked before the size.
    tooMany.U32(0);
    TestMesh empty;
    cases.push_back(Case{"too many vertices", "(more vertices than a mesh may hold)", WithVertexData(StreamOf(*empty), tooMany.Bytes())});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        Mesh* mesh = ReadFresh(c.bytes);
        EXPECT_EQ(capture.CountContaining(kCorruptMeshFragment), 1);
        // Counting the reason too makes sure that the case failed for what it changed and not for
        // a side effect.
        EXPECT_EQ(capture.CountContaining(c.reason), 1);
        EXPECT_EQ(mesh->GetVertexCount(), 0u);
        EXPECT_TRUE(mesh->GetIndexBuffer().empty());
        // An empty mesh still has one submesh, as a newly made one does.
        EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
        EXPECT_TRUE(mesh->GetBoneWeights().empty());
        EXPECT_TRUE(mesh->GetBlendShapeData().IsEmpty());
        // What is left is safe to use.
        EXPECT_TRUE(TrianglesOf(*mesh).empty());
        mesh->RecalculateNormals();
        DestroyObject(mesh);
    }
    // The undamaged streams read without a word.
    for (const MeshStream* stream : {&live, &compressed, &plain})
    {
        LogCapture capture;
        Mesh* mesh = ReadFresh(stream->bytes);
        EXPECT_TRUE(capture.Entries().empty());
        EXPECT_GT(mesh->GetVertexCount(), 0u);
        DestroyObject(mesh);
    }
}

// Weights that are NaN or infinite cost the mesh its skin but nothing more, unlike the damage that
// empties it. Both readers must behave alike.
TEST(MeshStoredForm, BoneWeightsThatAreNotFiniteAreReportedAndOnlyTheWeightsDropped)
{
    TestMesh source;
    FillSampleMesh(*source);
    FillSkin(*source);
    FillBlendShape(*source);
    const MeshStream live = StreamOf(*source);
    const std::string message =
        "Mesh 'Sample' has corrupt stored data (a bone weight that is not a finite number); its bone weights are dropped.";
    // The rows cover NaN and both infinities, in the first, a middle and the last vertex and in
    // all four slots, so a check that stops early or skips unused slots is caught.
    const struct
    {
        const char* field;
        float value;
    } cases[] = {
        {"Base/m_Skin/Array[0]/data/weight[0]", NAN},
        {"Base/m_Skin/Array[3]/data/weight[3]", NAN}, // a slot of weight 0 counts too
        {"Base/m_Skin/Array[2]/data/weight[1]", INFINITY},
        {"Base/m_Skin/Array[1]/data/weight[2]", -INFINITY},
    };
    for (const auto& c : cases)
    {
        for (bool matching : {false, true})
        {
            SCOPED_TRACE(std::string(c.field) + (matching ? ", matching read" : ", linear read"));
            MeshStream stream = live;
            stream.Put<float>(c.field, c.value);
            LogCapture capture;
            TestMesh copy;
            // The full size is returned although the weights are dropped: they are still read from
            // the stream, and the fields after them stay in place.
            if (matching)
                EXPECT_EQ(ReadStoredObject(*copy, stream.tree, stream.bytes), stream.bytes.size());
            else
                EXPECT_EQ(ReadObjectStream<LinearRead>(*copy, stream.bytes), stream.bytes.size());
            // One message is expected for the mesh, and none from any later stage that finds the
            // weights gone.
            ASSERT_EQ(capture.Entries().size(), 1u);
            EXPECT_EQ(capture.Entries().front().message, message);
            EXPECT_EQ(capture.Entries().front().instanceID, copy->GetInstanceID());
            EXPECT_TRUE(copy->GetBoneWeights().empty());
            // With the weights still there this would be false, as the first slot of each vertex
            // names bone 1.
            EXPECT_TRUE(copy->CheckBoneIndicesBelow(1)) << "no influence is left to name a bone";
            // The weights reach nothing else: the geometry, the bind poses, the bone names and the
            // blend shapes are those stored.
            EXPECT_EQ(VertexBytesOf(*copy), VertexBytesOf(*source));
            EXPECT_EQ(IndexBytesOf(*copy), IndexBytesOf(*source));
            EXPECT_EQ(copy->GetSubMeshCount(), 2u);
            ASSERT_EQ(copy->GetBindPoses().size(), 1u);
            EXPECT_EQ(std::memcmp(&copy->GetBindPoses()[0], &source->GetBindPoses()[0], sizeof(Matrix4x4f)), 0);
            EXPECT_EQ(copy->GetBoneNameHashes().size(), 1u);
            EXPECT_EQ(copy->GetBlendShapeData().channels.size(), 1u);
            EXPECT_EQ(copy->GetLocalAABB(), source->GetLocalAABB());
        }
    }
    // The weights as stored read without a word.
    LogCapture capture;
    Mesh* sound = ReadFresh(live.bytes);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(sound->GetBoneWeights().size(), 4u);
    DestroyObject(sound);
}

// A compressed mesh stores the codec's data in place of its plain geometry and so loses a little
// precision. An in-memory copy leaves the codec empty, because a clone has to match its source bit
// for bit.
TEST(MeshStoredForm, CompressedMeshesWriteTheCodecAndClonesKeepExactGeometry)
{
    TestMesh mesh;
    FillSampleMesh(*mesh);
    mesh->SetMeshCompression(2);
    const MeshStream stored = StreamOf(*mesh);
    StoredLayoutWalk walk{stored.bytes.data(), stored.bytes.size()};
    walk.Walk(stored.tree.Root(), 0);
    // The walk was done once and its positions are reused, which works because the stored bytes
    // are not changed afterwards.
    auto u32At = [&stored, &walk](const char* path) {
        uint32_t value = 0;
        std::memcpy(&value, stored.bytes.data() + walk.Find(path)->position, 4);
        return value;
    };
    EXPECT_EQ(u32At("Base/m_IndexBuffer/Array/size"), 0u);
    EXPECT_EQ(u32At("Base/m_VertexData/m_CurrentChannels"), 0u);
    EXPECT_EQ(u32At("Base/m_VertexData/m_VertexCount"), 0u);
    // The channel records are written even with no vertices. With an empty list the reader would
    // take the stream for an older form.
    EXPECT_EQ(u32At("Base/m_VertexData/m_Channels/Array/size"), 8u);
    // Four vertices of three components; the seven triangle items below are the three indices of
    // the triangle and the four of the strip.
    EXPECT_EQ(u32At("Base/m_CompressedMesh/m_Vertices/m_NumItems"), 12u);
    EXPECT_EQ(u32At("Base/m_CompressedMesh/m_Triangles/m_NumItems"), 7u);
    EXPECT_EQ(u32At("Base/m_CompressedMesh/m_UVInfo"), 0x5u);

    Mesh* back = ReadFresh(stored.bytes);
    EXPECT_EQ(back->GetVertexCount(), 4u);
    // Indices are packed without loss, so they are compared exactly, while positions get a
    // tolerance.
    EXPECT_EQ(IndexBytesOf(*back), IndexBytesOf(*mesh));
    const std::vector<Vector3f> expected = PositionsOf(*mesh);
    const std::vector<Vector3f> quantised = PositionsOf(*back);
    for (size_t v = 0; v < expected.size(); ++v)
    {
        EXPECT_NEAR(quantised[v].x, expected[v].x, 1e-4f);
        EXPECT_NEAR(quantised[v].z, expected[v].z, 1e-4f);
    }
    std::vector<ColorRGBA32> colors(4);
    back->ExtractColors32(colors.data());
    // A green of 20 is 20/255 of the range, which rounds to step 5 of 63, and 5/63 of 255 is 20.2,
    // back to 20.
    EXPECT_EQ(colors[3].g, 20) << "six bits keep the colour within a step";
    DestroyObject(back);

    const MeshStream copy = StreamOf(*mesh, kTransferInMemoryCopy);
    StoredLayoutWalk copyWalk{copy.bytes.data(), copy.bytes.size()};
    copyWalk.Walk(copy.tree.Root(), 0);
    // It starts at 1 so that the expected 0 must have come from the stream.
    uint32_t items = 1;
    std::memcpy(&items, copy.bytes.data() + copyWalk.Find("Base/m_CompressedMesh/m_Vertices/m_NumItems")->position, 4);
    EXPECT_EQ(items, 0u);
    Mesh* clone = static_cast<Mesh*>(CloneObject(*mesh));
    ExpectSameGeometry(*clone, *mesh);
    // The clone keeps the setting although the codec was not used to make it, so it is compressed
    // when it is stored later.
    EXPECT_EQ(clone->GetMeshCompression(), 2);
    DestroyObject(clone);
}

TEST(MeshStoredForm, AnInconsistentCompressedRecordLeavesTheGeometry)
{
    TestMesh mesh;
    FillSampleMesh(*mesh);
    mesh->SetMeshCompression(1);
    MeshStream stored = StreamOf(*mesh);
    // Ten items are fewer than were packed, so there are enough bits; the record is refused
    // because ten is not a multiple of three.
    stored.Put<uint32_t>("Base/m_CompressedMesh/m_Vertices/m_NumItems", 10);
    const std::vector<uint8_t> before = VertexBytesOf(*mesh);
    LogCapture capture;
    // The read goes into the mesh that already has geometry, not a fresh one, to show that a
    // refused record leaves the earlier vertices in place.
    ReadObjectStream<LinearRead>(*mesh, stored.bytes);
    EXPECT_EQ(capture.Count("Corrupt compressed mesh"), 1);
    EXPECT_EQ(VertexBytesOf(*mesh), before);
}

TEST(MeshStoredForm, BakedCollisionGoesToPhysicsWhenNotEmpty)
{
    TestMesh mesh;
    MeshStream stored = StreamOf(*mesh);
    {
        CountingPhysics physics;
        Mesh* plain = ReadFresh(stored.bytes);
        EXPECT_TRUE(physics.baked.empty());
        DestroyObject(plain);
    }
    // The two empty arrays are the stream's last eight bytes.
    stored.bytes.resize(stored.bytes.size() - 8);
    // Each array is its byte count, its bytes and padding to four: three bytes for the convex mesh
    // and two for the triangle mesh, so that both need padding.
    const std::vector<uint8_t> tail = ByteBuilder(false).I32(3).U8(7).U8(8).U8(9).Pad().I32(2).U8(1).U8(2).Pad().Bytes();
    stored.bytes.insert(stored.bytes.end(), tail.begin(), tail.end());
    CountingPhysics physics;
    // Asked for before the read, this is the handle the first bake will return. The convex mesh is
    // baked first, so it is the one to expect there.
    void* convex = physics.PeekNextHandle();
    Mesh* baked = ReadFresh(stored.bytes);
    ASSERT_EQ(physics.baked.size(), 2u);
    EXPECT_TRUE(physics.baked[0].convex);
    EXPECT_EQ(physics.baked[0].bytes, (std::vector<uint8_t>{7, 8, 9}));
    EXPECT_FALSE(physics.baked[1].convex);
    EXPECT_EQ(physics.baked[1].bytes, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(baked->GetCookedConvexCollisionMesh(), convex);
    EXPECT_NE(baked->GetCookedTriangleCollisionMesh(), nullptr);
    // A written copy never carries the cooked data.
    const std::vector<uint8_t> rewritten = WriteObjectStream(*baked);
    // Cooked handles mean something only to the running physics, so both arrays are written empty:
    // eight zero bytes.
    EXPECT_EQ(std::vector<uint8_t>(rewritten.end() - 8, rewritten.end()), ByteBuilder(false).I32(0).I32(0).Bytes());
    DestroyObject(baked);
    // The mesh owns its cooked data and gives the convex handle back exactly once when it is
    // destroyed.
    EXPECT_EQ(physics.releasedConvex, std::vector<void*>{convex});
}

namespace
{
// A submesh as stored before topologies: only whether it is a strip.
struct StoredSubMeshVersionOne
{
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    uint32_t isTriStrip = 0;
};

// A mesh stored before the vertex-data block: one array per channel.
struct StoredMeshVersionFive
{
    std::string name = "Old";
    dynamic_array<StoredSubMeshVersionOne> subMeshes{kMemTempAlloc};
    dynamic_array<uint8_t> indexBuffer{kMemTempAlloc};
    dynamic_array<Vector3f> vertices{kMemTempAlloc};
    dynamic_array<Vector2f> uv{kMemTempAlloc};
    dynamic_array<Vector3f> normals{kMemTempAlloc};
};
} // namespace

template<>
struct SerializeTraits<StoredSubMeshVersionOne> : SerializeTraitsForPlainRecord<StoredSubMeshVersionOne, 12>
{
    // The type name and the field names must equal those of the real submesh, since the matching
    // reader pairs stored data with fields by name and type.
    static const char* GetTypeString() { return "SubMesh"; }
    template<class Kind>
    static void Transfer(StoredSubMeshVersionOne& data, Kind& transfer)
    {
        // The stored version is what tells the reader to convert isTriStrip into a topology.
        transfer.SetVersion(1);
        transfer.Transfer(data.firstByte, "firstByte");
        transfer.Transfer(data.indexCount, "indexCount");
        transfer.Transfer(data.isTriStrip, "isTriStrip");
    }
};

template<>
struct SerializeTraits<StoredMeshVersionFive>
{
    static const char* GetTypeString() { return "Mesh"; }
    template<class Kind>
    static void Transfer(StoredMeshVersionFive& data, Kind& transfer)
    {
        // Version 5 makes the mesh reader, now at version 8, look for separate arrays for each
        // channel and build a vertex-data block from them.
        transfer.SetVersion(5);
        transfer.Transfer(data.name, "m_Name");
        transfer.Transfer(data.subMeshes, "m_SubMeshes");
        transfer.Transfer(data.indexBuffer, "m_IndexBuffer");
        transfer.Transfer(data.vertices, "m_Vertices");
        transfer.Transfer(data.uv, "m_UV");
        transfer.Transfer(data.normals, "m_Normals");
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 0;
};

TEST(MeshStoredForm, VersionFiveArraysAndVersionOneSubMeshesAreConverted)
{
    StoredMeshVersionFive old;
    // The strip flag is 7 and not 1, to show that any value other than zero means a strip.
    old.subMeshes.push_back(StoredSubMeshVersionOne{0, 4, 7});
    // Pairs of bytes, low byte first, spell the 16-bit indices 0, 1, 2, 3.
    for (uint8_t index : {0, 0, 1, 0, 2, 0, 3, 0})
        old.indexBuffer.push_back(index);
    for (int v = 0; v < 4; ++v)
    {
        old.vertices.push_back(Vector3f(static_cast<float>(v), 1, 2));
        old.uv.push_back(Vector2f(0.5f, static_cast<float>(v)));
    }
    // One normal fewer than there are vertices, so that the fill value of the missing one can be
    // seen.
    for (int v = 0; v < 3; ++v)
        old.normals.push_back(Vector3f(0, 0, 1));
    TypeTree tree;
    BuildTypeTreeOfValue(old, tree, 0);
    dynamic_array<uint8_t> written(kMemTempAlloc);
    {
        MemoryCacheWriter writer(written);
        LinearWrite transfer;
        transfer.GetCursor().InitWrite(writer);
        transfer.Transfer(old);
        // The writer's contents are complete only once EndWrite has succeeded, so the bytes are
        // copied out after this block.
        ASSERT_TRUE(transfer.GetCursor().EndWrite());
    }
    const std::vector<uint8_t> bytes(written.begin(), written.end());
    TestMesh mesh;
    LogCapture capture;
    ReadStoredObject(*mesh, tree, bytes);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
    // 0x0B is position, normal and the first texture set. Tangents and colours were not stored and
    // must not appear.
    EXPECT_EQ(mesh->GetChannelMask(), 0x0Bu);
    EXPECT_EQ(PositionsOf(*mesh)[3], Vector3f(3, 1, 2));
    float uvs[8] = {};
    mesh->ExtractUVs(0, uvs, 2);
    // Two components a vertex put the v of vertex 3 at item 7, and v was set to the vertex number.
    EXPECT_EQ(uvs[7], 3.0f);
    const StrideIterator normals = mesh->GetChannelStrideIterator(kShaderChannelNormal, kChannelFormatFloat, 3);
    // Starting from nines makes sure that the zeros compared below were read from the mesh.
    Vector3f fourth(9, 9, 9);
    std::memcpy(&fourth, normals.pointer + 3 * normals.stride, sizeof(fourth));
    EXPECT_EQ(fourth, Vector3f(0, 0, 0)) << "the missing fourth normal stays zero";
    ASSERT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetSubMesh(0).topology, kMeshTopologyTriangleStrip);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 4u);
}

// Adds a fresh persistent manager to the temporary folder of FilesTest. Meshes loaded from a file
// belong to no test variable, so they are destroyed in TearDown.
class MeshFileTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ResetPersistentManagerForTests();
    }
    void TearDown() override
    {
        // The live meshes are gathered into a list first, because destroying one changes the set
        // being gone through.
        dynamic_array<Object*> live(kMemTempAlloc);
        CollectLiveObjectsOfClass(kClassMesh, live, false);
        for (Object* object : live)
        {
            // Persistent meshes are those that came from a file; any other mesh has an owner of
            // its own and would be destroyed twice.
            if (object->IsPersistent())
                DestroyObject(object);
        }
        // The manager is reset after the loaded meshes are gone and before the folder with their
        // files is cleaned up.
        ResetPersistentManagerForTests();
        FilesTest::TearDown();
    }
};

TEST_F(MeshFileTest, AMeshFileLoadsItsGeometryAndFinishesLoading)
{
    TestMesh source;
    FillSampleMesh(*source);
    FillSkin(*source);
    FillBlendShape(*source);
    source->SetIsReadable(false);
    SerializedFileWriter writer;
    writer.AddObject(5, *source);
    const std::string path = m_Folder.Join("meshes.assets");
    ASSERT_TRUE(writer.WriteToFile(path));
    // Path and local ID, the 5 given to the writer, lead to an instance ID, and resolving that
    // loads the object from the file.
    Mesh* loaded = ObjectCast<Mesh>(ResolveInstanceIDToObject(GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), 5)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetName(), "Sample");
    // Skinned: an unreadable mesh keeps its CPU data for the skinning.
    ExpectSameGeometry(*loaded, *source);
    EXPECT_NE(loaded->GetMeshPoolID(), 0u) << "the load step ran";
    // The setting itself must survive, although the data was kept for the skinning.
    EXPECT_FALSE(loaded->GetIsReadable());
}

TEST_F(MeshFileTest, ABigEndianFileGivesTheSameGeometry)
{
    TestMesh source;
    FillSampleMesh(*source);
    FillSkin(*source);
    const MeshStream stream = StreamOf(*source);
    // The writer reverses the stored values along the tree; the geometry bytes it leaves alone are
    // reversed here so that the file holds them big-endian too.
    std::vector<uint8_t> bytes = stream.bytes;
    const uint64_t indices = stream.At("Base/m_IndexBuffer/Array/size") + 4;
    // These swaps work on the native stream, before the writer runs. The writer then reverses the
    // remaining values, so each value is turned exactly once.
    for (size_t i = 0; i < source->GetIndexBuffer().size(); i += 2)
        std::swap(bytes[indices + i], bytes[indices + i + 1]);
    const uint64_t block = stream.At("Base/m_VertexData/m_DataSize/size") + 4;
    const VertexData& layout = source->GetVertexData();
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!layout.HasChannel(c) || layout.GetChannel(c).format != kChannelFormatFloat)
            continue;
        for (uint32_t v = 0; v < layout.GetVertexCount(); ++v)
        {
            const uint64_t at = block + static_cast<uint64_t>(layout.MakeStrideIterator(c, v).pointer - layout.GetDataPtr());
            for (int k = 0; k < layout.GetChannel(c).dimension; ++k)
                std::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4 * k), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4 * k + 4));
        }
    }
    SerializedFileWriterSettings settings;
    settings.bigEndian = true;
    SerializedFileWriter writer(settings);
    // The bytes are handed over ready-made, so the writer needs the type tree to know where the
    // values to reverse begin and end.
    writer.AddType(kClassMesh, stream.tree);
    writer.AddObjectBytes(3, kClassMesh, kClassMesh, bytes);
    const std::string path = m_Folder.Join("big.assets");
    ASSERT_TRUE(writer.WriteToFile(path));
    LogCapture capture;
    Mesh* loaded = ObjectCast<Mesh>(ResolveInstanceIDToObject(GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), 3)));
    ASSERT_NE(loaded, nullptr);
    // An index or a count left unswapped would most likely be out of range and show up here as
    // damaged data.
    EXPECT_EQ(capture.CountContaining(kCorruptMeshFragment), 0);
    ExpectSameGeometry(*loaded, *source);
}

TEST_F(MeshFileTest, ANamelessMeshIsReportedByItsFileAndPathID)
{
    TestMesh source;
    FillSampleMesh(*source);
    FillSkin(*source);
    source->SetName("");
    MeshStream stream = StreamOf(*source);
    // The damage is there only to provoke a message, so that the test can see how the mesh is
    // named in it.
    stream.Put<float>("Base/m_Skin/Array[1]/data/weight[0]", NAN);
    SerializedFileWriter writer;
    writer.AddType(kClassMesh, stream.tree);
    writer.AddObjectBytes(9, kClassMesh, kClassMesh, stream.bytes);
    const std::string path = m_Folder.Join("nameless.assets");
    ASSERT_TRUE(writer.WriteToFile(path));
    LogCapture capture;
    Mesh* loaded = ObjectCast<Mesh>(ResolveInstanceIDToObject(GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), 9)));
    ASSERT_NE(loaded, nullptr);
    // The whole message is compared: it carries the path ID 9 given to the writer and the path the
    // file was opened with.
    EXPECT_EQ(capture.Count("Mesh at path ID 9 of '" + path +
                            "' has corrupt stored data (a bone weight that is not a finite number); its bone weights are dropped."),
              1);
    EXPECT_TRUE(loaded->GetBoneWeights().empty());
    // The four vertices are still there, as only the weights are dropped.
    EXPECT_EQ(loaded->GetVertexCount(), 4u);
}

namespace
{
// A vertex-data record without its bytes, in a mesh that stores nothing else.
struct StoredVertexDataWithoutBytes
{
    uint32_t channels = 1;
    uint32_t vertexCount = 2;
    dynamic_array<ChannelInfo> records{kMemTempAlloc};
};

struct StoredMeshWithoutVertexBytes
{
    // The mesh's other fields are absent from this tree, so a matching read leaves them as the
    // target mesh has them.
    StoredVertexDataWithoutBytes vertexData;
};
} // namespace

template<>
struct SerializeTraits<StoredVertexDataWithoutBytes>
{
    static const char* GetTypeString() { return "VertexData"; }
    template<class Kind>
    static void Transfer(StoredVertexDataWithoutBytes& data, Kind& transfer)
    {
        transfer.Transfer(data.channels, "m_CurrentChannels");
        transfer.Transfer(data.vertexCount, "m_VertexCount");
        // The size and the bytes of the data would come next in a full record. Leaving them out of
        // the tree is the point of this type.
        transfer.Transfer(data.records, "m_Channels");
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 0;
};

template<>
struct SerializeTraits<StoredMeshWithoutVertexBytes>
{
    static const char* GetTypeString() { return "Mesh"; }
    template<class Kind>
    static void Transfer(StoredMeshWithoutVertexBytes& data, Kind& transfer)
    {
        // This is the current version, so no conversion for older meshes steps in and the missing
        // bytes are the only difference.
        transfer.SetVersion(8);
        transfer.Transfer(data.vertexData, "m_VertexData");
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 0;
};

// The stored layout is taken over while the vertex block is whatever the mesh already had. Two
// positions of 12 bytes fill that block of 24 exactly and are kept; ten would need 120, so the
// block is dropped and not read past its end.
TEST(MeshStoredForm, AMatchingReadWithoutVertexBytesKeepsTheBlockThatFits)
{
    for (uint32_t storedCount : {2u, 10u})
    {
        SCOPED_TRACE(storedCount);
        StoredMeshWithoutVertexBytes stored;
        stored.vertexData.vertexCount = storedCount;
        // Eight records are today's count; a different one would be treated as an older list.
        stored.vertexData.records.resize_initialized(8, ChannelInfo());
        stored.vertexData.records[0] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        TypeTree tree;
        BuildTypeTreeOfValue(stored, tree, 0);
        dynamic_array<uint8_t> written(kMemTempAlloc);
        {
            MemoryCacheWriter writer(written);
            LinearWrite transfer;
            transfer.GetCursor().InitWrite(writer);
            transfer.Transfer(stored);
            ASSERT_TRUE(transfer.GetCursor().EndWrite());
        }
        TestMesh mesh;
        SetPositions(*mesh, {{1, 2, 3}, {4, 5, 6}});
        LogCapture capture;
        ReadStoredObject(*mesh, tree, std::vector<uint8_t>(written.begin(), written.end()));
        // The count follows the stream in both cases, even where no data is left to go with it.
        EXPECT_EQ(mesh->GetVertexCount(), storedCount);
        if (storedCount == 2)
        {
            EXPECT_TRUE(capture.Entries().empty());
            EXPECT_EQ(PositionsOf(*mesh), (std::vector<Vector3f>{{1, 2, 3}, {4, 5, 6}}));
        }
        else
            EXPECT_EQ(mesh->GetVertexData().GetDataPtr(), nullptr) << "a block the layout outgrows is dropped";
    }
}
