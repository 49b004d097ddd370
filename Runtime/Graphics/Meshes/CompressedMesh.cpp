/*
 * Packs a mesh's channels, indices and skin into bit-packed vectors and rebuilds a mesh from them.
 * Compress turns each channel it stores into floats, drops what can be derived again (z of normals
 * and tangents, the last bone weight) and packs the rest. Decompress goes the other way in two
 * phases: it checks counts, derives the layout, checks sizes and unpacks the skin into a local
 * array, and only then changes the mesh. Both directions must agree on the order of
 * texture-coordinate sets, the sign layout and the sum of 31 that ends a vertex's weights.
 */
#include "Runtime/Graphics/Meshes/CompressedMesh.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Graphics/Meshes/SharedMeshData.h"

namespace
{
constexpr uint32_t kAllBitsSet = 0xFFFFFFFFu;
// A mesh's vertices are indexed with 16 bits.
constexpr uint32_t kMaxDecompressedVertexCount = 65535;
// Packed vectors of bit size 0 hold any count in no bytes; indices past this are refused rather
// than allocated.
constexpr uint32_t kMaxDecompressedIndexCount = 1u << 24;
// One row per level. From row 1 to row 3 no bit count rises, so a higher level never stores a
// value more finely.
const MeshCompressionSettings kMeshCompressionLevels[kMeshCompressionLevelCount] = {
    {kAllBitsSet, kAllBitsSet, kAllBitsSet, kAllBitsSet}, {20, 8, 16, 8}, {16, 8, 10, 6}, {10, 6, 8, 4}};

// The channel as floats of the given dimension, converted from whatever it is stored as.
dynamic_array<float> ExtractChannelAsFloats(const VertexData& vertices, int channel, int dimension)
{
    // The array is wrapped as vertex data with a single channel so that the general channel copy
    // does the format conversion. The result has no gaps: 10 vertices of dimension 3 give 30
    // floats.
    const uint32_t count = vertices.GetVertexCount();
    dynamic_array<float> values(static_cast<size_t>(count) * dimension, 0.0f, kMemTempAlloc);
    VertexData view;
    view.InitSingleChannelView(values.data(), count, channel, ChannelFormat{kChannelFormatFloat, static_cast<uint8_t>(dimension)});
    CopyVertexDataChannels(count, 1u << channel, vertices, view);
    return values;
}

// Writes floats of the given dimension into a channel, converting to its stored format.
void WriteChannelFromFloats(VertexData& vertices, int channel, const float* values, int dimension)
{
    const uint32_t count = vertices.GetVertexCount();
    VertexData view;
    // The cast only lets the view wrap the array; the view is the source of the copy below.
    view.InitSingleChannelView(const_cast<float*>(values), count, channel, ChannelFormat{kChannelFormatFloat, static_cast<uint8_t>(dimension)});
    CopyVertexDataChannels(count, 1u << channel, view, vertices);
}

// Finds z from the unit length, so x = 0.6 and y = 0 give 0.8, negated when sign is 0. Packing can
// push x and y off the unit circle: 0.8 and 0.8 leave 1 - 1.28 below zero, so both are scaled to
// about 0.707 and z becomes 0. That scaling changes the caller's x and y, which therefore have to
// be read after the call.
float ReconstructNormalZ(float& x, float& y, uint32_t sign)
{
    const float zSquared = 1.0f - x * x - y * y;
    float z;
    if (zSquared >= 0.0f)
        z = std::sqrt(zSquared);
    else
    {
        const float length = std::sqrt(x * x + y * y);
        x /= length;
        y /= length;
        z = 0.0f;
    }
    return sign == 0 ? -z : z;
}

// Counts single floats, not vectors: a caller that reads n positions asks for 3 * n.
bool PackedFloatsHold(const PackedFloatVector& vector, uint64_t items)
{
    return vector.HasCompleteData() && vector.m_NumItems >= items;
}
} // namespace

// Needs a level from 0 to kMeshCompressionLevelCount - 1, as it indexes the table directly.
const MeshCompressionSettings& GetMeshCompressionSettings(int level)
{
    return kMeshCompressionLevels[level];
}

// Writes only the vectors of channels the mesh has and leaves the others as they were, so the
// object should start out empty.
void CompressedMesh::Compress(const SharedMeshData& mesh, const MeshCompressionSettings& settings)
{
    const VertexData& vertices = mesh.m_VertexData;
    const uint32_t n = vertices.GetVertexCount();

    if (vertices.HasChannel(kShaderChannelVertex))
    {
        const dynamic_array<float> positions = ExtractChannelAsFloats(vertices, kShaderChannelVertex, 3);
        m_Vertices.PackFloats(positions.data(), 3, 12, n, static_cast<int>(settings.vertexBits), false);
    }
    m_Triangles.PackInts(mesh.GetIndices(), mesh.GetIndexCount());

    m_UVInfo = 0;
    uint32_t uvTotal = 0;
    for (int set = 0; set < 4; ++set)
    {
        const int dimension = vertices.GetChannel(kShaderChannelTexCoord0 + set).dimension;
        if (dimension == 0)
            continue;
        // Each set takes four bits: the dimension less one in the lower two, and 4 to mark the set
        // as present, which tells a set of dimension 1 from a missing one. Set 0 with dimension 2
        // gives 5 and set 1 with dimension 4 gives 7 in the next four bits, together 0x75.
        m_UVInfo |= ((static_cast<uint32_t>(dimension) - 1) | 4u) << (4 * set);
        uvTotal += n * static_cast<uint32_t>(dimension);
    }
    if (uvTotal > 0)
    {
        // Sets are joined whole, not interleaved by vertex. With 100 vertices, a set 0 of
        // dimension 2 and a set 1 of dimension 3 make 500 floats, and set 1 starts at item 200.
        // WriteTexCoords finds each start by adding up sizes in this same order.
        dynamic_array<float> uvs(kMemTempAlloc);
        uvs.reserve(uvTotal);
        for (int set = 0; set < 4; ++set)
        {
            const int dimension = vertices.GetChannel(kShaderChannelTexCoord0 + set).dimension;
            if (dimension == 0)
                continue;
            const dynamic_array<float> values = ExtractChannelAsFloats(vertices, kShaderChannelTexCoord0 + set, dimension);
            uvs.append_range(values.begin(), values.end());
        }
        m_UV.PackFloats(uvs.data(), static_cast<int>(uvTotal), 0, 1, static_cast<int>(settings.uvBits), true);
    }

    if (vertices.HasChannel(kShaderChannelNormal))
    {
        const dynamic_array<float> normals = ExtractChannelAsFloats(vertices, kShaderChannelNormal, 3);
        dynamic_array<float> xy(static_cast<size_t>(n) * 2, kMemTempAlloc);
        dynamic_array<uint32_t> signs(n, kMemTempAlloc);
        for (uint32_t v = 0; v < n; ++v)
        {
            xy[2 * v] = normals[3 * v];
            xy[2 * v + 1] = normals[3 * v + 1];
            // Only the side of z is kept, as its size follows from x and y for a unit vector. A
            // normal of another length loses it: (0, 0, 2) comes back as (0, 0, 1).
            signs[v] = normals[3 * v + 2] > 0.0f ? 1 : 0;
        }
        m_Normals.PackFloats(xy.data(), 2, 8, n, static_cast<int>(settings.normalBits), false);
        m_NormalSigns.PackInts(signs.data(), n);
    }
    if (vertices.HasChannel(kShaderChannelTangent))
    {
        const dynamic_array<float> tangents = ExtractChannelAsFloats(vertices, kShaderChannelTangent, 4);
        dynamic_array<float> xy(static_cast<size_t>(n) * 2, kMemTempAlloc);
        dynamic_array<uint32_t> signs(static_cast<size_t>(n) * 2, kMemTempAlloc);
        for (uint32_t v = 0; v < n; ++v)
        {
            xy[2 * v] = tangents[4 * v];
            xy[2 * v + 1] = tangents[4 * v + 1];
            // Two signs per vertex, z at the even place and w at the odd one. Of w nothing but the
            // sign survives, so 0.5 comes back as 1.
            signs[2 * v] = tangents[4 * v + 2] > 0.0f ? 1 : 0;
            signs[2 * v + 1] = tangents[4 * v + 3] > 0.0f ? 1 : 0;
        }
        m_Tangents.PackFloats(xy.data(), 2, 8, n, static_cast<int>(settings.normalBits), false);
        m_TangentSigns.PackInts(signs.data(), 2 * n);
    }
    if (vertices.HasChannel(kShaderChannelColor))
    {
        const dynamic_array<float> colors = ExtractChannelAsFloats(vertices, kShaderChannelColor, 4);
        m_FloatColors.PackFloats(colors.data(), 4, 16, n, static_cast<int>(settings.colorBits), false);
    }

    if (!mesh.m_Skin.empty())
    {
        dynamic_array<uint32_t> weights(kMemTempAlloc);
        dynamic_array<uint32_t> bones(kMemTempAlloc);
        for (const BoneInfluence& influence : mesh.m_Skin)
        {
            // Finds the last slot with a weight, so zeros after it are not stored while zeros
            // before it are. It stays 0 when all four are zero, so such a vertex still stores one
            // weight and keeps its place in the stream.
            int last = 0;
            for (int j = 3; j >= 1; --j)
            {
                if (influence.weight[j] != 0.0f)
                {
                    last = j;
                    break;
                }
            }
            uint32_t sum = 0;
            // Weights are stored in 31sts, rounded down, and the loop stops once they reach 31,
            // the point where DecompressSkin moves on to the next vertex. No count per vertex is
            // stored, so both sides must end a vertex by the same rule.
            for (int j = 0; j < 3 && j <= last && sum <= 30; ++j)
            {
                // Weights lie in 0..1; anything else (NaN included) is taken to the nearer end.
                const float weight = influence.weight[j] > 0.0f ? std::min(influence.weight[j], 1.0f) : 0.0f;
                const uint32_t q = static_cast<uint32_t>(weight * 31.0f);
                weights.push_back(q);
                bones.push_back(static_cast<uint32_t>(influence.boneIndex[j]));
                sum += q;
            }
            // A fourth weight is implied, so only its bone index is stored: 0.4, 0.3, 0.2 and 0.1
            // store 12, 9 and 6, and the reader gives the fourth 31 - 27 = 4. If the first three
            // already reach 31, the reader expects no fourth index and none is written.
            if (last == 3)
            {
                if (sum <= 30)
                    bones.push_back(static_cast<uint32_t>(influence.boneIndex[3]));
            }
            else if (sum <= 30)
                weights.back() += 31 - sum;
        }
        m_Weights.PackInts(weights.data(), static_cast<uint32_t>(weights.size()));
        m_BoneIndices.PackInts(bones.data(), static_cast<uint32_t>(bones.size()));
    }
}

bool CompressedMesh::IsConsistent() const
{
    const uint32_t items = m_Vertices.m_NumItems;
    if (items % 3 != 0)
        return false;
    // Kept in 64 bits so that 2 * n and 4 * n cannot wrap in the comparisons. Without positions n
    // is 0, so any stored normals, tangents or colours make the mesh inconsistent.
    const uint64_t n = items / 3;
    if (m_Normals.m_NumItems != 0 && (m_Normals.m_NumItems != 2 * n || m_NormalSigns.m_NumItems != n))
        return false;
    if (m_Tangents.m_NumItems != 0 && (m_Tangents.m_NumItems != 2 * n || m_TangentSigns.m_NumItems != 2 * n))
        return false;
    return m_FloatColors.m_NumItems == 0 || m_FloatColors.m_NumItems == 4 * n;
}

namespace
{
// The channels the stored vectors carry, with their formats.
struct DecompressedLayout
{
    ChannelFormat formats[kShaderChannelCount];
    uint32_t channels = 0;
    // Colours within 0..1 come back as colour bytes, others as floats.
    bool colorBytes = false;
    // Items of the texture-coordinate vector all sets together read.
    uint64_t uvItems = 0;
};

DecompressedLayout LayoutOf(const CompressedMesh& mesh, uint32_t n)
{
    DecompressedLayout layout;
    // Starts from the default formats; only texture coordinates and colours are replaced below.
    std::memcpy(layout.formats, kDefaultChannelFormats, sizeof(layout.formats));
    uint32_t& channels = layout.channels;
    if (mesh.m_Vertices.m_NumItems > 0)
        channels |= 1u << kShaderChannelVertex;
    if (mesh.m_Normals.m_NumItems > 0)
        channels |= 1u << kShaderChannelNormal;
    if (mesh.m_UVInfo != 0)
    {
        for (int set = 0; set < 4; ++set)
        {
            // Undoes the packing in Compress: 5 has the 4 that marks a present set, and its lower
            // bits, 1, give dimension 2.
            const uint32_t nibble = (mesh.m_UVInfo >> (4 * set)) & 0xF;
            if ((nibble & 4) == 0)
                continue;
            channels |= 1u << (kShaderChannelTexCoord0 + set);
            layout.formats[kShaderChannelTexCoord0 + set] = ChannelFormat{kChannelFormatFloat, static_cast<uint8_t>((nibble & 3) + 1)};
        }
    }
    else if (mesh.m_UV.m_NumItems > 0)
    {
        // Without m_UVInfo the item count decides: exactly four floats per vertex mean sets 0 and
        // 1, any other count set 0 alone. Both keep their default formats.
        channels |= 1u << kShaderChannelTexCoord0;
        if (mesh.m_UV.m_NumItems == 4 * static_cast<uint64_t>(n))
            channels |= 1u << kShaderChannelTexCoord1;
    }
    if (mesh.m_Tangents.m_NumItems > 0)
        channels |= 1u << kShaderChannelTangent;
    const PackedFloatVector& colors = mesh.m_FloatColors;
    // Bytes would clamp values outside 0..1, so such a range selects floats. A NaN in the range
    // fails both comparisons and so selects bytes, where WriteColors turns NaN values into 0.
    layout.colorBytes = !(colors.m_Start < 0.0f || colors.m_Start + colors.m_Range > 1.0f);
    if (colors.m_NumItems > 0)
    {
        channels |= 1u << kShaderChannelColor;
        layout.formats[kShaderChannelColor] = ChannelFormat{layout.colorBytes ? kChannelFormatColor : kChannelFormatFloat, 4};
    }
    for (int set = 0; set < 4; ++set)
    {
        if ((channels & (1u << (kShaderChannelTexCoord0 + set))) != 0)
            layout.uvItems += static_cast<uint64_t>(n) * layout.formats[kShaderChannelTexCoord0 + set].dimension;
    }
    return layout;
}

// Every read stays inside its vector and every allocation within what a mesh can hold: all of it
// is checked before anything changes. A vertex takes one to three weights and up to four bone
// indices.
bool HoldsEveryChannel(const CompressedMesh& mesh, uint32_t n, const DecompressedLayout& layout)
{
    // These limits come before the size checks because a complete vector can still claim a huge
    // count. They bound the temporary arrays of DecompressSkin and keep the 32-bit item offsets in
    // WriteTexCoords from wrapping.
    if (n > kMaxDecompressedVertexCount || mesh.m_Triangles.m_NumItems > kMaxDecompressedIndexCount ||
        mesh.m_Weights.m_NumItems > 3ull * n || mesh.m_BoneIndices.m_NumItems > 4ull * n)
        return false;
    // Positions and texture coordinates are measured against what will be read. For normals,
    // tangents and colours complete data is enough, since IsConsistent has already tied their
    // counts to n; it has to run first.
    return PackedFloatsHold(mesh.m_Vertices, 3ull * n) && mesh.m_Triangles.HasCompleteData() &&
           (layout.uvItems == 0 || PackedFloatsHold(mesh.m_UV, layout.uvItems)) &&
           (mesh.m_Normals.m_NumItems == 0 || (mesh.m_Normals.HasCompleteData() && mesh.m_NormalSigns.HasCompleteData())) &&
           (mesh.m_Tangents.m_NumItems == 0 || (mesh.m_Tangents.HasCompleteData() && mesh.m_TangentSigns.HasCompleteData())) &&
           (mesh.m_FloatColors.m_NumItems == 0 || mesh.m_FloatColors.HasCompleteData()) && mesh.m_Weights.HasCompleteData() &&
           mesh.m_BoneIndices.HasCompleteData();
}

// The bone influences from the weight and bone-index streams: weights in 31sts, up to three stored
// per vertex (a fourth takes what is left of 31); false for streams that run past the vertices or
// the bone indices.
bool DecompressSkin(const CompressedMesh& mesh, uint32_t n, dynamic_array<BoneInfluence>& skin)
{
    // No weights means a mesh without a skin: that is a success, and the skin stays empty.
    if (mesh.m_Weights.m_NumItems == 0)
        return true;
    dynamic_array<uint32_t> weights(mesh.m_Weights.m_NumItems, kMemTempAlloc);
    dynamic_array<uint32_t> bones(mesh.m_BoneIndices.m_NumItems, kMemTempAlloc);
    mesh.m_Weights.UnpackInts(weights.data());
    mesh.m_BoneIndices.UnpackInts(bones.data());
    skin.resize_initialized(n);
    // The state of the walk: v is the vertex being filled, j its next slot and sum its weights so
    // far. All three move on together when a vertex is complete.
    uint32_t v = 0;
    int j = 0;
    uint32_t sum = 0;
    size_t i = 0;
    for (uint32_t q : weights)
    {
        if (v >= n || i >= bones.size())
            return false;
        BoneInfluence& influence = skin[v];
        influence.weight[j] = static_cast<float>(static_cast<double>(q) / 31.0);
        influence.boneIndex[j] = static_cast<int32_t>(bones[i++]);
        sum += q;
        // The vertex is complete, as with 15 and then 16. Its unused slots are set to zero, and
        // the next weight belongs to the next vertex.
        if (sum >= 31)
        {
            for (int k = j + 1; k < 4; ++k)
            {
                influence.weight[k] = 0.0f;
                influence.boneIndex[k] = 0;
            }
            ++v;
            j = 0;
            sum = 0;
        }
        else if (j == 2)
        {
            // Three weights below 31 imply a fourth: 12, 9 and 6 leave 4, so it becomes 4/31. It
            // takes one more bone index but no weight, hence this second bounds check. The
            // subtraction cannot go below zero, as sums of 31 and more took the branch above.
            if (i >= bones.size())
                return false;
            influence.weight[3] = static_cast<float>(static_cast<double>(31 - sum) / 31.0);
            influence.boneIndex[3] = static_cast<int32_t>(bones[i++]);
            ++v;
            j = 0;
            sum = 0;
        }
        else
            ++j;
    }
    return true;
}

// The texture-coordinate sets, one after the other in the shared vector.
void WriteTexCoords(const CompressedMesh& mesh, uint32_t n, const DecompressedLayout& layout, VertexData& vertices,
                    dynamic_array<float>& values)
{
    // Counts floats, not vertices. Missing sets are skipped without moving it, because they take
    // no room in the vector.
    uint32_t firstItem = 0;
    for (int set = 0; set < 4; ++set)
    {
        const int channel = kShaderChannelTexCoord0 + set;
        if ((layout.channels & (1u << channel)) == 0)
            continue;
        const int dimension = layout.formats[channel].dimension;
        values.resize_uninitialized(static_cast<size_t>(n) * dimension);
        mesh.m_UV.UnpackFloats(values.data(), dimension, static_cast<uint32_t>(dimension) * 4, firstItem, static_cast<int32_t>(n));
        WriteChannelFromFloats(vertices, channel, values.data(), dimension);
        firstItem += n * static_cast<uint32_t>(dimension);
    }
}

// Normals from their stored x and y (brought back onto the unit circle when they lie outside it)
// and the sign of z.
void WriteNormals(const CompressedMesh& mesh, uint32_t n, VertexData& vertices, dynamic_array<float>& values)
{
    // The arrays fit because IsConsistent requires 2 * n normal items and n signs whenever normals
    // are stored.
    dynamic_array<float> xy(2ull * n, kMemTempAlloc);
    dynamic_array<uint32_t> signs(mesh.m_NormalSigns.m_NumItems, kMemTempAlloc);
    mesh.m_Normals.UnpackFloats(xy.data(), 2, 8, 0, -1);
    mesh.m_NormalSigns.UnpackInts(signs.data());
    values.resize_uninitialized(3ull * n);
    for (uint32_t v = 0; v < n; ++v)
    {
        float x = xy[2 * v];
        float y = xy[2 * v + 1];
        const float z = ReconstructNormalZ(x, y, signs[v]);
        values[3 * v] = x;
        values[3 * v + 1] = y;
        values[3 * v + 2] = z;
    }
    WriteChannelFromFloats(vertices, kShaderChannelNormal, values.data(), 3);
}

// Tangents like normals, each with two signs: z's and w's.
void WriteTangents(const CompressedMesh& mesh, uint32_t n, VertexData& vertices, dynamic_array<float>& values)
{
    dynamic_array<float> xy(2ull * n, kMemTempAlloc);
    dynamic_array<uint32_t> signs(mesh.m_TangentSigns.m_NumItems, kMemTempAlloc);
    mesh.m_Tangents.UnpackFloats(xy.data(), 2, 8, 0, -1);
    mesh.m_TangentSigns.UnpackInts(signs.data());
    values.resize_uninitialized(4ull * n);
    for (uint32_t v = 0; v < n; ++v)
    {
        float x = xy[2 * v];
        float y = xy[2 * v + 1];
        // Even places hold the sign of z, odd ones that of w, as Compress wrote them.
        const float z = ReconstructNormalZ(x, y, signs[2 * v]);
        values[4 * v] = x;
        values[4 * v + 1] = y;
        values[4 * v + 2] = z;
        values[4 * v + 3] = signs[2 * v + 1] != 0 ? 1.0f : -1.0f;
    }
    WriteChannelFromFloats(vertices, kShaderChannelTangent, values.data(), 4);
}

// Colours as bytes (rounded, clamped to 0..255) or as the stored floats.
void WriteColors(const CompressedMesh& mesh, uint32_t n, bool colorBytes, VertexData& vertices, dynamic_array<float>& values)
{
    values.resize_uninitialized(4ull * n);
    mesh.m_FloatColors.UnpackFloats(values.data(), 4, 16, 0, -1);
    StrideIterator color = vertices.MakeStrideIterator(kShaderChannelColor, 0);
    for (uint32_t v = 0; v < n; ++v, color.pointer += color.stride)
    {
        if (!colorBytes)
        {
            // Four floats are 16 bytes and can be copied as they are, since LayoutOf gave the
            // channel a float format in this case.
            std::memcpy(color.pointer, &values[4 * v], 16);
            continue;
        }
        for (int c = 0; c < 4; ++c)
        {
            const float value = values[4 * v + c];
            // The negated test also sends NaN to 0, which a plain value < 0 would let through to
            // the cast. Adding 0.5 rounds to the nearest: 0.5 becomes 128.
            color.pointer[c] = !(value >= 0.0f) ? 0 : (value > 1.0f ? 255 : static_cast<uint8_t>(value * 255.0f + 0.5f));
        }
    }
}
} // namespace

// On any result but kDecompressDone the mesh is left as it was, while colorBytesWritten is false.
// Keep every step that can fail above the first write to the mesh.
DecompressResult CompressedMesh::Decompress(SharedMeshData& mesh, bool hasBlendShapes, bool& colorBytesWritten) const
{
    colorBytesWritten = false;
    if (!IsConsistent())
    {
        ErrorString("Corrupt compressed mesh");
        return kDecompressInconsistent;
    }
    const uint32_t n = m_Vertices.m_NumItems / 3;
    const DecompressedLayout layout = LayoutOf(*this, n);
    if (!HoldsEveryChannel(*this, n, layout))
        return kDecompressIncomplete;
    // Unpacked into a local array because corrupt streams are noticed only along the way, when
    // part of the skin is already filled.
    dynamic_array<BoneInfluence> skin(kMemGeometry);
    if (!DecompressSkin(*this, n, skin))
        return kDecompressIncomplete;

    // The buffer is sized in bytes, two for each 16-bit index.
    mesh.m_IndexBuffer.resize_uninitialized(static_cast<size_t>(m_Triangles.m_NumItems) * 2);
    m_Triangles.UnpackInts(mesh.GetIndices());

    // Skinned meshes and those with blend shapes get the split stream layout, others a single
    // stream. The skin must therefore be unpacked before this choice.
    const uint32_t* streams = !skin.empty() || hasBlendShapes ? kStreamMasksSplit : kStreamMasksSingleStream;
    mesh.m_VertexData.Clear();
    mesh.m_VertexData.Resize(n, layout.channels, kAllChannelsMask, streams, layout.formats);
    VertexData& vertices = mesh.m_VertexData;
    if (n > 0)
    {
        dynamic_array<float> values(kMemTempAlloc);
        // One scratch array serves all the channel writers; each resizes it to its own need and
        // overwrites what the last one left.
        values.resize_uninitialized(3ull * n);
        m_Vertices.UnpackFloats(values.data(), 3, 12, 0, static_cast<int32_t>(n));
        WriteChannelFromFloats(vertices, kShaderChannelVertex, values.data(), 3);
        WriteTexCoords(*this, n, layout, vertices, values);
        if (m_Normals.m_NumItems > 0)
            WriteNormals(*this, n, vertices, values);
        if (m_Tangents.m_NumItems > 0)
            WriteTangents(*this, n, vertices, values);
        if (m_FloatColors.m_NumItems > 0)
        {
            WriteColors(*this, n, layout.colorBytes, vertices, values);
            // Set only when colours were really written as bytes; layout.colorBytes alone can be
            // true for a mesh without colours.
            colorBytesWritten = layout.colorBytes;
        }
    }
    // The swap also clears old influences: a mesh stored without a skin receives the empty array.
    mesh.m_Skin.swap(skin);
    return kDecompressDone;
}
