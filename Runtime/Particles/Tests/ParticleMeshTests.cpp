/*
 * Draws particles as copies of a mesh and reads back the vertex and index bytes a recording device
 * received. Each test builds small meshes, hands them to a system's renderer, places particles,
 * and then draws with a chosen set of shader channels. That set and the mesh's own channels decide
 * the vertex layout, while the particle's size, rotation, colour and sheet position decide the
 * values. Chunk sizes are checked too, because indices are 16 bits wide.
 */
#include <cmath>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Graphics/Meshes/Tests/MeshTestSupport.h"
#include "Runtime/Particles/Rendering/ParticleMeshes.h"
#include "Runtime/Particles/Tests/ParticleRenderTestSupport.h"

namespace
{
// A mesh of vertexCount vertices along +x with indexCount indices cycling over them, and what the
// test asks for of the optional channels.
void MakeMesh(Mesh& mesh, uint32_t vertexCount, uint32_t indexCount, bool uv0 = false, bool uv2 = false, bool colors = false)
{
    // Vertex 1 lies at (1, 0, 0), vertex 2 at (0, 1, 0) and the others at the origin, so vertex 1
    // alone shows a turn about y and a scale. vertexCount must not be 0 when indices are wanted,
    // as they are taken modulo it.
    std::vector<Vector3f> positions(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v)
        positions[v] = Vector3f(float(v == 1), float(v == 2), 0.0f);
    mesh.SetVertices(positions.data(), vertexCount);
    std::vector<Vector2f> uvs(vertexCount, Vector2f(0.5f, 0.5f));
    if (uv0)
        mesh.SetUVs(0, uvs.data(), vertexCount);
    if (uv2)
        mesh.SetUVs(2, uvs.data(), vertexCount);
    if (colors)
    {
        std::vector<ColorRGBA32> values(vertexCount, ColorRGBA32(255, 0, 255, 127));
        mesh.SetColors32(values.data(), vertexCount);
    }
    std::vector<uint32_t> indices(indexCount);
    for (uint32_t i = 0; i < indexCount; ++i)
        indices[i] = i % vertexCount;
    mesh.SetTriangles(indices.data(), indexCount, 0);
}
} // namespace

class ParticleMeshTest : public ParticleRenderTest
{
protected:
    ParticleSystem& MakeMeshEmitter(Mesh& mesh, uint64_t particles)
    {
        ParticleSystem& system = MakeEmitter("Meshes");
        ParticleSystemRenderer& renderer = *system.GetRenderer();
        renderer.SetRenderMode(kParticleRenderMeshInstances);
        renderer.SetMesh(0, PPtr<Mesh>(&mesh));
        // CacheMeshes follows SetMesh, here and wherever a test swaps the mesh. The renderer
        // refers to the caller's mesh, which therefore has to outlive the drawing.
        renderer.CacheMeshes();
        Place(system, particles);
        return system;
    }
    void Draw(ParticleSystem& system, const ChannelBindingMap& channels)
    {
        Device().ClearDynamicChunks();
        system.GetRenderer()->Render(0, channels);
    }
    static ChannelBindingMap Reading(std::initializer_list<int> channels)
    {
        ChannelBindingMap map;
        for (int channel : channels)
            map.Bind(channel, -1);
        return map;
    }
};

TEST_F(ParticleMeshTest, TheLayoutHoldsWhatTheShaderReadsAndTheMeshesHave)
{
    struct Case
    {
        std::initializer_list<int> reads;
        bool uv0, uv2;
        uint32_t stride;
        const char* what;
    };
    // The strides add up from position 12, normal 12, tangent 16, colour 4 and 8 for a coordinate
    // set. Colour is present even when the shader does not read it: normals give 12 + 12 + 4 = 28,
    // tangents add 16 for 44, and three sets give 12 + 4 + 24 = 40.
    const Case cases[] = {
        {{kShaderChannelVertex, kShaderChannelColor}, true, false, 16, "positions and colours (mask 0x05)"},
        {{kShaderChannelVertex, kShaderChannelNormal}, false, false, 28, "normals (0x07)"},
        {{kShaderChannelVertex, kShaderChannelTangent}, false, false, 44, "tangents bring normals (0x87)"},
        {{kShaderChannelVertex, 4}, true, false, 16, "a coordinate set no mesh has adds none"},
        {{kShaderChannelVertex, 3, 5}, true, true, 40, "sets 0 and 2 bring set 1 too"},
    };
    for (const Case& c : cases)
    {
        TestMesh mesh;
        MakeMesh(*mesh, 3, 3, c.uv0, c.uv2);
        ParticleSystem& system = MakeMeshEmitter(*mesh, 1);
        Draw(system, Reading(c.reads));
        ASSERT_EQ(Device().DynamicChunks().size(), 1u) << c.what;
        EXPECT_EQ(Device().DynamicChunks()[0].stride, c.stride) << c.what;
        // The system stays in the scene, so its renderer is removed before this round's mesh goes
        // out of scope.
        DestroyComponentOf(system, kClassParticleSystemRenderer);
    }
    EXPECT_EQ(MeshParticleLayoutMask(0x05, 0), 0x05u);
    EXPECT_EQ(MeshParticleLayoutMask(0x81, 0), 0x87u);
    // 0x29 asks for positions and coordinate sets 0 and 2; the result adds colour (0x04) and the
    // set between them (0x10).
    EXPECT_EQ(MeshParticleLayoutMask(0x29, 3), 0x3Du);
}

TEST_F(ParticleMeshTest, ParticlesPickTheirMeshByTheirRandomAndChunksKeepIndicesIn16Bits)
{
    // With two meshes 0.5 × 2 lands exactly on the boundary. Randoms of exactly 0 and 1 are
    // possible and must still give a valid index.
    EXPECT_EQ(ChooseParticleMesh(0.5f, 2), 0) << "a boundary takes the lower mesh";
    EXPECT_EQ(ChooseParticleMesh(0.75f, 2), 1);
    EXPECT_EQ(ChooseParticleMesh(1.0f, 2), 1);
    EXPECT_EQ(ChooseParticleMesh(0.0f, 3), 0);

    // 24 vertices and 36 indices a particle: the index test lets the 889th particle in.
    TestMesh box;
    MakeMesh(*box, 24, 36);
    ParticleSystem& boxes = MakeMeshEmitter(*box, 20000);
    Draw(boxes, Reading({kShaderChannelVertex}));
    ASSERT_FALSE(Device().DynamicChunks().empty());
    // 888 particles hold 31968 indices and 889 hold 32004. The 21336 vertices are far from the
    // 16-bit limit, so here the index count closes the chunk.
    EXPECT_EQ(Device().DynamicChunks()[0].vertexCount, 889u * 24);
    EXPECT_EQ(Device().DynamicChunks()[0].indexCount, 889u * 36);
    EXPECT_EQ(Device().DynamicChunks()[0].topology, kPrimitiveTriangles);
    uint64_t drawn = 0;
    for (const RecordedDynamicChunk& chunk : Device().DynamicChunks())
        drawn += chunk.vertexCount / 24;
    EXPECT_EQ(drawn, 20000u);
    EXPECT_EQ(Device().DynamicChunks()[0].indices[36], 24) << "the second particle's indices start after the first's vertices";

    // 1000 vertices a particle: a chunk closes before its vertices pass 65536.
    TestMesh big;
    MakeMesh(*big, 1000, 3);
    ParticleSystem& bigs = MakeMeshEmitter(*big, 100);
    Draw(bigs, Reading({kShaderChannelVertex}));
    ASSERT_EQ(Device().DynamicChunks().size(), 2u);
    // 65 particles make 65000 vertices and a 66th would make 66000. The last particle starts at
    // vertex 64000 and its mesh uses indices 0 to 2, hence 64002 below.
    EXPECT_EQ(Device().DynamicChunks()[0].vertexCount, 65000u);
    uint16_t largest = 0;
    for (uint16_t index : Device().DynamicChunks()[0].indices)
        largest = std::max(largest, index);
    EXPECT_EQ(largest, 64000u + 2u) << "no index wrapped";
}

TEST_F(ParticleMeshTest, VerticesAreTurnedScaledTintedAndMappedIntoTheSheetFrame)
{
    TestMesh plain, coloured;
    MakeMesh(*plain, 3, 3, true);
    MakeMesh(*coloured, 3, 3, true, false, true);
    ParticleSystem& system = MakeMeshEmitter(*plain, 1);
    ParticleStorage& storage = system.GetParticles();
    storage.position[0] = Vector3f(0.0f, 0.0f, 0.0f);
    storage.size[0] = 2.0f;
    storage.rotation[0] = 1.5707964f; // a quarter turn about the default axis (0, 1, 0)
    storage.color[0] = ColorRGBA32(200, 100, 50, 255);
    const ChannelBindingMap reads = Reading({kShaderChannelVertex, kShaderChannelColor, 3});
    Draw(system, reads);
    ASSERT_EQ(Device().DynamicChunks().size(), 1u);
    const RecordedDynamicChunk& chunk = Device().DynamicChunks()[0];
    ASSERT_EQ(chunk.stride, 24u); // position, colour, one coordinate pair
    auto vertexAt = [&](int v) {
        Vector3f p;
        std::memcpy(&p, chunk.vertexBytes.data() + size_t(v) * chunk.stride, sizeof p);
        return p;
    };
    auto colorAt = [&](int v) {
        ColorRGBA32 c;
        std::memcpy(&c, chunk.vertexBytes.data() + size_t(v) * chunk.stride + 12, sizeof c);
        return c;
    };
    auto uvAt = [&](int v) {
        Vector2f uv;
        std::memcpy(&uv, chunk.vertexBytes.data() + size_t(v) * chunk.stride + 16, sizeof uv);
        return uv;
    };
    const Vector3f turned = vertexAt(1); // mesh vertex (1, 0, 0)
    EXPECT_NEAR(turned.x, 0.0f, 1e-5f);
    EXPECT_NEAR(turned.z, -2.0f, 1e-5f) << "x turns to −z about +y, scaled by the size";
    EXPECT_EQ(colorAt(0), ColorRGBA32(200, 100, 50, 255)) << "a mesh without colours keeps the particle's";
    EXPECT_EQ(uvAt(0).x, 0.5f);

    // A 2 × 2 sheet at position 0.3: frame 1 (column 1, row 0) takes (0.5, 0.5) to (0.75, 0.75).
    UVModule& sheet = system.GetUVModule();
    sheet.enabled = true;
    sheet.tilesX = sheet.tilesY = 2;
    sheet.frameOverTime.scalar = 0.3f;
    Draw(system, reads);
    // 0.3 × 4 = 1.2 selects frame 1. Its column starts at u 0.5 and row 0 is the upper half of the
    // texture, so both coordinates become 0.5 + 0.5 / 2.
    EXPECT_FLOAT_EQ(uvAt(0).x, 0.75f);
    EXPECT_FLOAT_EQ(uvAt(0).y, 0.75f);

    // Mesh colours multiply in 8 bits: (particle × (mesh + 1)) >> 8.
    sheet.enabled = false;
    system.GetRenderer()->SetMesh(0, PPtr<Mesh>(coloured.get()));
    system.GetRenderer()->CacheMeshes();
    Draw(system, reads);
    // The mesh colour is (255, 0, 255, 127): green is (100 × 1) >> 8 = 0 and alpha is (255 × 128)
    // >> 8 = 127, while 255 leaves red and blue as they were.
    EXPECT_EQ(colorAt(0), ColorRGBA32(200, 0, 50, 127));
}
