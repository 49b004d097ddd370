/*
 * Draws particles as copies of meshes, with every vertex transformed on the CPU and written into
 * dynamic vertex buffer chunks. RenderMeshParticles gathers the drawable meshes, derives one
 * vertex layout that fits them all, picks a mesh for each particle from its random seed, then
 * fills and draws one chunk after another in storage order. Because the layout is shared, a mesh
 * that lacks a channel reads a constant in its place. The mesh list has to be built before the
 * layout, since the meshes decide how many texture sets there are and how wide each one is.
 */
#include "Runtime/Particles/Rendering/ParticleMeshes.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/GfxDevice/Core/DynamicVBO.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/VertexData.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Particles/Modules/ParticleRandom.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/Rendering/ParticleRenderData.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"

namespace
{
constexpr int kTextureSets = 4;
constexpr uint32_t kChannelUV0 = 3;
constexpr uint32_t kChannelTangent = 7;
// Bits of the channel mask: 0x80 is 1 << kChannelTangent and 0x02 is the normal.
constexpr uint32_t kNormalsAndTangents = 0x82;
constexpr uint32_t kNormalsOnly = 0x02;

// A channel reader: a stride of 0 reads the constant at `pointer` for every vertex.
struct ChannelReader
{
    const uint8_t* pointer = nullptr;
    uint32_t stride = 0;
    const uint8_t* At(uint32_t vertex) const { return pointer + uint64_t(vertex) * stride; }
};

// One drawable mesh as raw readers. It owns nothing: the pointers lead into the mesh, the index
// lists of the params or the constants below, so it is good only while those stay in place. A
// uvDimensions entry of 0 marks a set that reads zeros.
struct MeshSource
{
    uint32_t vertexCount = 0;
    ChannelReader positions, normals, tangents, colors;
    ChannelReader uvReaders[kTextureSets];
    int uvDimensions[kTextureSets] = {};
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
};

// Zero-stride readers keep pointers to these constants, so they need static lifetime. Four floats
// cover the widest read, a tangent.
const float kZeros[4] = {0.0f, 0.0f, 0.0f, 0.0f};
const uint32_t kOpaqueWhitePacked = 0xFFFFFFFFu;

ChannelReader ReadOr(const Mesh& mesh, int channel, int format, int dimension, const void* constant)
{
    const StrideIterator it = mesh.GetChannelStrideIterator(channel, format, dimension);
    if (it.pointer == nullptr)
        return ChannelReader{static_cast<const uint8_t*>(constant), 0};
    return ChannelReader{it.pointer, it.stride};
}

// The meshes a pass can draw: the leading cached meshes with indices, vertices and float positions.
int BuildSources(const ParticleRenderParams& params, uint32_t shaderChannels, MeshSource* sources, ChannelFormat* formats, int& textureSets)
{
    const ParticleSystemRenderer& renderer = *params.settings;
    int count = 0;
    textureSets = 0;
    for (int j = 0; j < params.meshCount; ++j)
    {
        const Mesh* mesh = renderer.GetCachedMesh(j);
        // Stops instead of skipping, so a gap ends the list: with meshes A, null, C only A is
        // drawn.
        if (mesh == nullptr || params.meshIndexCounts[j] == 0 || mesh->GetVertexCount() == 0)
            break;
        MeshSource& source = sources[count];
        const StrideIterator positions = mesh->GetChannelStrideIterator(kShaderChannelVertex, kChannelFormatFloat, 3);
        if (positions.pointer == nullptr)
            break; // positions that are not three floats cannot be placed
        source.vertexCount = mesh->GetVertexCount();
        source.positions = ChannelReader{positions.pointer, positions.stride};
        source.normals = ReadOr(*mesh, kShaderChannelNormal, kChannelFormatFloat, 3, kZeros);
        source.tangents = ReadOr(*mesh, kShaderChannelTangent, kChannelFormatFloat, 4, kZeros);
        source.colors = ReadOr(*mesh, kShaderChannelColor, kChannelFormatColor, 4, &kOpaqueWhitePacked);
        for (int k = 0; k < kTextureSets; ++k)
        {
            const int dimension = mesh->GetVertexData().GetChannel(int(kChannelUV0) + k).dimension;
            // Asks for a single float, so the set's real width has to come from the vertex data
            // above.
            const StrideIterator uv = mesh->GetChannelStrideIterator(int(kChannelUV0) + k, kChannelFormatFloat, 1);
            if (dimension == 0 || (shaderChannels & (1u << (kChannelUV0 + k))) == 0 || uv.pointer == nullptr)
            {
                source.uvReaders[k] = ChannelReader{reinterpret_cast<const uint8_t*>(kZeros), 0};
                continue;
            }
            source.uvReaders[k] = ChannelReader{uv.pointer, uv.stride};
            source.uvDimensions[k] = dimension;
            // The shared width is the largest any mesh needs, starting from the caller's 2. If one
            // mesh has 4 floats in this set, a mesh with 2 is padded with zeros.
            formats[kChannelUV0 + k].dimension = uint8_t(std::max<int>(formats[kChannelUV0 + k].dimension, dimension));
            // Highest used set plus one, so gaps get a slot too: sets 0 and 2 in use give 3.
            textureSets = std::max(textureSets, k + 1);
        }
        source.indices = params.meshIndexLists[j];
        source.indexCount = params.meshIndexCounts[j];
        ++count;
    }
    return count;
}

void WriteFloats(uint8_t* out, const float* values, int count)
{
    std::memcpy(out, values, size_t(count) * sizeof(float));
}

// One particle's vertices in the layout; answers the bytes written.
uint64_t WriteMeshParticle(const MeshSource& source, const ParticleStorage& storage, const ParticleRenderData& data, uint64_t i,
                           const ParticleRenderParams& params, const ChannelInfo* layout, uint32_t layoutMask, uint32_t stride,
                           int textureSets, uint8_t* out)
{
    const Vector3f axis = storage.UsesRotationAxes() ? storage.rotationAxis[i] : Vector3f(0.0f, 1.0f, 0.0f);
    const float axisLength = Magnitude(axis);
    // An axis of nearly zero length cannot be normalized, so the particle turns about Y instead.
    const Vector3f unitAxis = axisLength > 1e-5f ? axis / axisLength : Vector3f(0.0f, 1.0f, 0.0f);
    // A quaternion takes the sine and cosine of half the angle, in radians: a half turn about Y
    // gives roughly (0, 1, 0, 0).
    const float half = storage.rotation[i] * 0.5f;
    const float s = std::sin(half), c = std::cos(half);
    const Quaternionf rotation(unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, c);
    Matrix4x4f turn;
    turn.SetTR(storage.position[i], rotation);
    Matrix4x4f place = turn;
    const float size = data.sizes[i];
    // Scales the first twelve elements and leaves the last four, the translation, so the mesh
    // grows around the particle's position. The unscaled matrix is kept for normals and tangents,
    // whose length must not follow the size.
    for (int e = 0; e < 12; ++e)
        place[e] *= size;

    const ColorRGBA32 tint = data.colors[i];
    const bool normals = (layoutMask & (1u << kShaderChannelNormal)) != 0;
    const bool tangents = (layoutMask & (1u << kChannelTangent)) != 0;
    float frameU = 0.0f, frameV = 0.0f, blend = 0.0f;
    if (params.hasSheet)
    {
        // The whole part selects the tile and the fraction is the blend towards the next one. With
        // 4 x 4 tiles and a tileCount of 16, position 0.35 gives 5.6: frame 5, blend 0.6, column
        // 1, row 1, so frameU is 0.25 and frameV is 1 - 0.25 - 0.25 = 0.5. Rows count down from
        // the top, hence the subtraction from 1.
        const float f = data.sheetPositions[i] * params.tileCount;
        const uint32_t frame = f > 0.0f ? uint32_t(f) : 0u;
        blend = f - float(frame);
        frameU = params.invTilesX * float(frame % uint32_t(params.tilesX));
        frameV = 1.0f - params.invTilesY - params.invTilesY * float(frame / uint32_t(params.tilesX));
    }
    for (uint32_t v = 0; v < source.vertexCount; ++v, out += stride)
    {
        const Vector3f position = place.MultiplyPoint3(*reinterpret_cast<const Vector3f*>(source.positions.At(v)));
        WriteFloats(out + layout[kShaderChannelVertex].offset, &position.x, 3);
        if (normals)
        {
            const Vector3f normal = turn.MultiplyVector3(*reinterpret_cast<const Vector3f*>(source.normals.At(v)));
            WriteFloats(out + layout[kShaderChannelNormal].offset, &normal.x, 3);
        }
        const uint8_t* meshColor = source.colors.At(v);
        uint8_t* color = out + layout[kShaderChannelColor].offset;
        const uint8_t particle[4] = {tint.r, tint.g, tint.b, tint.a};
        // Adding 1 to the mesh color lets a shift replace a division by 255 while white stays
        // exact: 255 leaves the particle's value unchanged, 0 gives 0, and 128 with 128 gives 64.
        for (int b = 0; b < 4; ++b)
            color[b] = uint8_t((uint32_t(particle[b]) * (uint32_t(meshColor[b]) + 1)) >> 8);
        for (int k = 0; k < textureSets; ++k)
        {
            const ChannelInfo& channel = layout[kChannelUV0 + k];
            float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            const int dimension = source.uvDimensions[k];
            const float* uv = reinterpret_cast<const float*>(source.uvReaders[k].At(v));
            if (params.hasSheet)
            {
                // Shrinks the mesh's own coordinates to one tile and moves them to the chosen
                // frame. The blend is passed on only when the mesh's set has a third float to hold
                // it.
                values[0] = params.invTilesX * (dimension > 0 ? uv[0] : 0.0f) + frameU;
                values[1] = params.invTilesY * (dimension > 1 ? uv[1] : 0.0f) + frameV;
                if (dimension >= 3)
                    values[2] = blend;
            }
            else
            {
                for (int d = 0; d < dimension; ++d)
                    values[d] = uv[d];
            }
            // Copies the layout's width, not the mesh's, so the padding zeros are written as well
            // and no float of the slot is left uninitialized.
            WriteFloats(out + channel.offset, values, channel.dimension);
        }
        if (tangents)
        {
            const float* tangent = reinterpret_cast<const float*>(source.tangents.At(v));
            const Vector3f turned = turn.MultiplyVector3(Vector3f(tangent[0], tangent[1], tangent[2]));
            // The fourth component is a sign for the bitangent, not a direction, so it is copied
            // without being turned.
            const float values[4] = {turned.x, turned.y, turned.z, tangent[3]};
            WriteFloats(out + layout[kChannelTangent].offset, values, 4);
        }
    }
    return uint64_t(source.vertexCount) * stride;
}
} // namespace

uint32_t MeshParticleLayoutMask(uint32_t shaderChannels, int textureSets)
{
    // The shift moves the tangent bit (0x80) onto the normal bit (0x02), so tangents always bring
    // normals along. The next line adds one bit per texture set from bit 3 up, and 5 for position
    // and color, which are always written. A shader asking for 0x80 with one texture set gets 0x80
    // | 0x02 | 0x08 | 0x05 = 0x8F.
    const uint32_t normalTangent = (shaderChannels & kNormalsAndTangents) | ((shaderChannels >> 6) & 2u);
    return normalTangent | ((8u << textureSets) - 8u) | 5u;
}

// Splits 0 to 1 into equal slices, one per mesh. Both ends of a slice count and the first match
// wins, so with 4 meshes 0.25 picks mesh 0 and 0.26 picks mesh 1. A value that fits no slice gets
// the last mesh. meshCount must be at least 1, or the answer is -1.
int ChooseParticleMesh(float r, int meshCount)
{
    for (int j = 0; j < meshCount; ++j)
        if (float(j) / float(meshCount) <= r && r <= float(j + 1) / float(meshCount))
            return j;
    return meshCount - 1;
}

bool MeshChunkTakesParticle(uint32_t chunkVertices, uint32_t chunkIndices, uint32_t meshVertices)
{
    if (chunkVertices == 0)
        return true; // every chunk takes its first particle
    // The index limit looks at what the chunk already holds, so the last particle may pass it:
    // with 36 indices each, 888 particles make 31968 and one more is still taken. The vertex limit
    // includes the new mesh, because 16-bit indices reach only vertex 65535.
    return chunkIndices <= 31999 && uint64_t(chunkVertices) + meshVertices <= 65536;
}

void RenderMeshParticles(const ParticleRenderParams& params, const ParticleStorage& storage, const ParticleRenderData& data,
                         const ChannelBindingMap& channels)
{
    const uint32_t shaderChannels = channels.GetChannelMask();
    ChannelFormat formats[kShaderChannelCount];
    std::copy(kDefaultChannelFormats, kDefaultChannelFormats + kShaderChannelCount, formats);
    for (int k = 0; k < kTextureSets; ++k)
        formats[kChannelUV0 + k].dimension = 2;
    MeshSource sources[ParticleSystemRenderer::kMaxMeshes];
    int textureSets = 0;
    const int meshCount = BuildSources(params, shaderChannels, sources, formats, textureSets);
    if (meshCount == 0)
        return;
    const uint32_t layoutMask = MeshParticleLayoutMask(shaderChannels, textureSets);
    const uint32_t normalTangent = layoutMask & kNormalsAndTangents;
    if (normalTangent != kNormalsAndTangents && normalTangent != kNormalsOnly && normalTangent != 0)
    {
        ErrorString("Invalid normalTangentMask");
        return;
    }
    ChannelInfo layout[kShaderChannelCount];
    const uint32_t stride = BuildDefaultChannelLayout(layoutMask, formats, layout);
    VertexDeclaration* declaration = GetMeshVertexFormatManager().GetVertexFormat(layout)->GetVertexDeclaration(layoutMask, nullptr);

    GfxDevice& device = GetGfxDevice();
    // Vertices are written in simulation space; this matrix takes them to the world.
    device.SetWorldMatrix(params.simulationToWorld);
    DynamicVBO& vbo = device.GetDynamicVBO();
    const uint64_t count = storage.GetCount();
    dynamic_array<uint8_t> choice(kMemTempAlloc);
    choice.resize_uninitialized(count);
    // Chosen before any chunk is sized, since the vertex and index counts depend on the mesh. The
    // seed decides, so a particle keeps its mesh from frame to frame while its seed and the mesh
    // count stay the same.
    for (uint64_t i = 0; i < count; ++i)
        choice[i] = uint8_t(ChooseParticleMesh(ParticleRandom01(storage.randomSeed[i], kParticleRandomMeshChoice), meshCount));

    for (uint64_t first = 0; first < count;)
    {
        uint32_t vertices = 0, indices = 0;
        uint64_t end = first;
        // Counts first and writes later, because the chunk is requested with its exact size. An
        // empty chunk accepts any mesh, so each pass moves on by at least one particle and the
        // outer loop ends.
        while (end < count && MeshChunkTakesParticle(vertices, indices, sources[choice[end]].vertexCount))
        {
            vertices += sources[choice[end]].vertexCount;
            indices += sources[choice[end]].indexCount;
            ++end;
        }
        DynamicVBOChunkHandle chunk;
        // A failed request ends the whole draw: chunks already drawn stay, and the remaining
        // particles are left out.
        if (!vbo.GetChunk(stride, vertices, indices, kPrimitiveTriangles, chunk))
            return;
        uint8_t* out = static_cast<uint8_t*>(chunk.vertices);
        uint16_t* outIndices = chunk.indices;
        uint32_t base = 0;
        for (uint64_t i = first; i < end; ++i)
        {
            const MeshSource& source = sources[choice[i]];
            out += WriteMeshParticle(source, storage, data, i, params, layout, layoutMask, stride, textureSets, out);
            // Mesh indices start at 0, so they are shifted by the vertices already in this chunk:
            // after one 24-vertex particle, index 0 of the next becomes 24.
            for (uint32_t k = 0; k < source.indexCount; ++k)
                *outIndices++ = uint16_t(source.indices[k] + base);
            base += source.vertexCount;
        }
        // The chunk is handed back with the counts written before it is drawn; its pointers are
        // not used after this.
        vbo.ReleaseChunk(chunk, vertices, indices);
        vbo.DrawChunk(chunk, &channels, declaration);
        first = end;
    }
}
