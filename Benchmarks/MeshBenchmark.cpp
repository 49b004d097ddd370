// Reading a 65,535-vertex mesh (position, normal, colour, one texture set and triangles) with
// LinearRead against a memcpy of the same bytes, and unpacking packed bit vectors of 6, 10, 16 and
// 20 bits. An unpack writes four bytes a value whatever its bit size, so its main peer copies the
// unpacked floats; the second figure of each size keeps the peer that copies only the packed bytes.
// Baking batched vertices (position, normal, colour, one texture set, tangent) into world space
// through its batching kernel against the general per-vertex loop.
#include "Benchmarks/Common/CopyBytesPeer.h"
#include "Benchmarks/Common/RatioReporter.h"
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshesClasses.h"
#include "Runtime/Graphics/Meshes/PackedBitVector.h"
#include "Runtime/Graphics/Meshes/VertexTransforms.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"

namespace
{
// The indices run from 0 to 65534, so each fits in 16 bits. The count is also a multiple of 3, so
// the triangles use every vertex.
constexpr uint32_t kBenchmarkVertexCount = 65535;

// The static flag runs the registration once, before the first mesh is created by class ID. The
// caller owns the mesh and must pass it to DestroyObject.
Mesh* NewBenchmarkMesh()
{
    static const bool registered = [] {
        RegisterMeshesClasses();
        EnsureObjectModelTestEnvironment();
        return true;
    }();
    (void)registered;
    return static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemDefault, kCreateObjectDefault));
}

// Builds and saves the mesh on the first call, then returns the same bytes, so the reader and the
// memcpy work on identical input. The mesh can be destroyed inside because the stream is copied
// out as plain bytes.
const std::vector<uint8_t>& LargeMeshStream()
{
    static const std::vector<uint8_t> bytes = [] {
        Mesh* mesh = NewBenchmarkMesh();
        std::vector<Vector3f> positions(kBenchmarkVertexCount);
        std::vector<Vector3f> normals(kBenchmarkVertexCount, Vector3f(0, 1, 0));
        std::vector<ColorRGBA32> colors(kBenchmarkVertexCount, ColorRGBA32(200, 100, 50, 255));
        std::vector<Vector2f> uvs(kBenchmarkVertexCount);
        for (uint32_t v = 0; v < kBenchmarkVertexCount; ++v)
        {
            // Lays the vertices on a grid 256 wide: vertex 300 sits at (44, 1, 0) with texture
            // coordinates (44/255, 1/255).
            positions[v] = Vector3f(float(v % 256), float(v / 256), 0);
            uvs[v] = Vector2f(float(v % 256) / 255.0f, float(v / 256) / 255.0f);
        }
        mesh->SetVertices(positions.data(), kBenchmarkVertexCount);
        mesh->SetNormals(normals.data(), kBenchmarkVertexCount);
        mesh->SetColors32(colors.data(), kBenchmarkVertexCount);
        mesh->SetUVs(0, uvs.data(), kBenchmarkVertexCount);
        std::vector<uint32_t> triangles;
        // Testing v + 2 keeps all three corners in range. The last triangle starts at 65532 and
        // ends at 65534, giving 21,845 triangles and 65,535 indices with no vertex shared.
        for (uint32_t v = 0; v + 2 < kBenchmarkVertexCount; v += 3)
            triangles.insert(triangles.end(), {v, v + 1, v + 2});
        mesh->SetTriangles(triangles.data(), static_cast<uint32_t>(triangles.size()), 0);
        dynamic_array<uint8_t> out(kMemDefault);
        SaveObjectToBytes(*mesh, out, 0);
        DestroyObject(mesh);
        return std::vector<uint8_t>(out.begin(), out.end());
    }();
    return bytes;
}

void ReadLargeMeshOrlen(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = LargeMeshStream();
    Mesh* mesh = NewBenchmarkMesh();
    for (auto _ : state)
    {
        // A new reader and transfer start each iteration at byte 0. The mesh is reused, so from
        // the second iteration on the read goes into a mesh that already holds this data.
        MemoryCacheReader reader(bytes.data(), bytes.size());
        LinearRead transfer(0, kMemDefault);
        transfer.GetCursor().InitRead(reader, 0, bytes.size());
        mesh->RedirectTransferLinearRead(transfer);
        transfer.GetCursor().EndRead();
        benchmark::DoNotOptimize(mesh->GetVertexData().GetDataPtr());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    DestroyObject(mesh);
}

void ReadLargeMeshMemcpy(benchmark::State& state)
{
    CopyBytesPeer(state, LargeMeshStream());
}

// 262,144 values: 1,048,576 bytes as floats, but only 196,608 bytes of payload at 6 bits each.
constexpr uint32_t kPackedValueCount = 1 << 18;

// Packs the values once per bit size and shares the result between the unpacking and the packed
// memcpy. The array has slots for 0 to 32 bits, so a larger size would index past its end. A slot
// with no items counts as not yet packed.
const PackedFloatVector& PackedValues(int bits)
{
    static PackedFloatVector vectors[33];
    PackedFloatVector& vector = vectors[bits];
    if (vector.m_NumItems == 0)
    {
        std::vector<float> values(kPackedValueCount);
        // A ramp from 0 to 9.99 that repeats every 1,000 values; item 1234 is 2.34.
        for (uint32_t i = 0; i < kPackedValueCount; ++i)
            values[i] = float(i % 1000) * 0.01f;
        vector.PackFloats(values.data(), 1, 4, kPackedValueCount, bits, false);
    }
    return vector;
}

template<int Bits>
void UnpackOrlen(benchmark::State& state)
{
    // Fetched before the loop, so a first call that still has to pack does not show up in the
    // timing.
    const PackedFloatVector& vector = PackedValues(Bits);
    std::vector<float> out(kPackedValueCount);
    for (auto _ : state)
    {
        vector.UnpackFloats(out.data(), 1, 4, 0, -1);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the packed bytes read, not the floats written, so the byte rate grows with the bit
    // size even when the time per value stays the same.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(vector.m_Data.size()));
}

template<int Bits>
void UnpackMemcpyPacked(benchmark::State& state)
{
    const PackedFloatVector& vector = PackedValues(Bits);
    // Copied into a std::vector<uint8_t>, the type the mesh stream is also passed as. This copy is
    // made before CopyBytesPeer is entered.
    CopyBytesPeer(state, std::vector<uint8_t>(vector.m_Data.begin(), vector.m_Data.end()));
}

void UnpackMemcpyFloats(benchmark::State& state)
{
    // The contents are left at zero because the cost of the copy depends on its size, 1 MiB here,
    // and not on the values.
    CopyBytesPeer(state, std::vector<uint8_t>(kPackedValueCount * sizeof(float)));
}

// Position, normal, colour, texture coordinate 0, tangent: the copied colour and coordinate are
// three words between the normal and the tangent.
constexpr uint32_t kBatchVertexCount = 1024;
// The stride is 12 + 12 + 4 + 8 + 16 bytes, which puts the normal at 12, the colour at 24, the
// texture coordinate at 28 and the tangent at 36. The offsets passed to the transforms must follow
// any change to this layout.
constexpr uint32_t kBatchVertexStride = 52;

// One body serves both figures, so they share input, matrix and output size and differ only in the
// function called. Kernel is a compile-time constant, so the branch need not cost anything in the
// loop.
template<bool Kernel>
void TransformBatchVertices(benchmark::State& state)
{
    std::vector<float> source(kBatchVertexCount * kBatchVertexStride / 4);
    // Fills every word, including colour and texture coordinate, with values from -4.0 to 5.6.
    // Those two are only carried along, so it does not matter that the colour holds float bits.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = float(i % 97) * 0.1f - 4.0f;
    const uint8_t* vertices = reinterpret_cast<const uint8_t*>(source.data());
    std::vector<uint8_t> out(kBatchVertexCount * kBatchVertexStride);
    Matrix4x4f matrix;
    // Get takes row then column, so these add a stretch and a shear on x and, in column 3, a
    // translation along x and z.
    matrix.Get(0, 0) = 1.5f;
    matrix.Get(0, 1) = 0.25f;
    matrix.Get(0, 3) = 3.0f;
    matrix.Get(2, 3) = -2.0f;
    for (auto _ : state)
    {
        // 12 and 36 are the normal and tangent offsets. The block at vertices + 24 is the 12 bytes
        // of colour and texture coordinate that are copied unchanged. Both calls must keep the
        // same arguments for the comparison to hold.
        if (Kernel)
            TransformMeshVertices(out.data(), matrix, kBatchVertexCount, vertices, 12, 36, kBatchVertexStride, vertices + 24, 12,
                                  kBatchVertexStride, 0);
        else
            TransformMeshVerticesGeneral(out.data(), matrix, kBatchVertexCount, vertices, 12, 36, kBatchVertexStride, vertices + 24, 12,
                                         kBatchVertexStride, 0);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
} // namespace

BENCHMARK(ReadLargeMeshOrlen)->Name("ReadMesh65535Vertices/Orlen");
BENCHMARK(ReadLargeMeshMemcpy)->Name("ReadMesh65535Vertices/Floor:memcpy");
BENCHMARK(UnpackOrlen<6>)->Name("UnpackFloats6Bits/Orlen");
// The same copy is registered for every bit size, since the unpacked floats take 1 MiB whatever
// they were packed to. Each entry needs its own name to stand beside its partner.
BENCHMARK(UnpackMemcpyFloats)->Name("UnpackFloats6Bits/Peer:memcpy of the floats");
BENCHMARK(UnpackOrlen<10>)->Name("UnpackFloats10Bits/Orlen");
BENCHMARK(UnpackMemcpyFloats)->Name("UnpackFloats10Bits/Peer:memcpy of the floats");
BENCHMARK(UnpackOrlen<16>)->Name("UnpackFloats16Bits/Orlen");
BENCHMARK(UnpackMemcpyFloats)->Name("UnpackFloats16Bits/Peer:memcpy of the floats");
BENCHMARK(UnpackOrlen<20>)->Name("UnpackFloats20Bits/Orlen");
BENCHMARK(UnpackMemcpyFloats)->Name("UnpackFloats20Bits/Peer:memcpy of the floats");
BENCHMARK(UnpackOrlen<6>)->Name("UnpackFloats6BitsPackedPeer/Orlen");
BENCHMARK(UnpackMemcpyPacked<6>)->Name("UnpackFloats6BitsPackedPeer/Peer:memcpy of the packed bytes");
BENCHMARK(UnpackOrlen<10>)->Name("UnpackFloats10BitsPackedPeer/Orlen");
BENCHMARK(UnpackMemcpyPacked<10>)->Name("UnpackFloats10BitsPackedPeer/Peer:memcpy of the packed bytes");
BENCHMARK(UnpackOrlen<16>)->Name("UnpackFloats16BitsPackedPeer/Orlen");
BENCHMARK(UnpackMemcpyPacked<16>)->Name("UnpackFloats16BitsPackedPeer/Peer:memcpy of the packed bytes");
BENCHMARK(UnpackOrlen<20>)->Name("UnpackFloats20BitsPackedPeer/Orlen");
BENCHMARK(UnpackMemcpyPacked<20>)->Name("UnpackFloats20BitsPackedPeer/Peer:memcpy of the packed bytes");
BENCHMARK(TransformBatchVertices<true>)->Name("TransformMeshVertices1024/Orlen");
BENCHMARK(TransformBatchVertices<false>)->Name("TransformMeshVertices1024/Peer:general loop");

ORLEN_BENCHMARK_MAIN()
