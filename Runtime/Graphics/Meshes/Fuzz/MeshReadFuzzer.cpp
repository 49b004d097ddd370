// Random and damaged stored meshes read the way a serialised file is read (the matching read
// against the mesh's own layout or a damaged one, the linear reads in both byte orders), and random
// compressed-mesh records decoded. Reads stay inside the bytes, the mesh's checks refuse geometry
// that would reach outside its arrays, and every later use of the mesh stays inside them.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshStoredRecords.h"
#include "Runtime/Graphics/Meshes/MeshesClasses.h"
#include "Runtime/Serialization/Transfer/MatchingRead/BasicTypeConversions.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"

namespace
{
// Drops every console message, because damaged input makes the mesh's checks log again and again.
int SwallowMeshReadConsole(int, const char*, va_list) { return 0; }

// The matching read needs both halves: the tree describes the layout in which the stream's bytes
// were written.
struct StoredMeshSample
{
    TypeTree tree;
    std::vector<uint8_t> stream;
};

// The list is filled once at start-up and must not be empty when inputs arrive, since each input
// picks its sample by a remainder of the list's size.
std::vector<StoredMeshSample>& StoredMeshSamples()
{
    static std::vector<StoredMeshSample> samples;
    return samples;
}

// A mesh with every kind of geometry, stored as is and compressed.
void CollectStoredMeshSamples()
{
    // Sample 0 holds plain geometry and sample 1 goes through the packed vectors, so both stored
    // forms get damaged.
    for (uint8_t compression : {uint8_t(0), uint8_t(2)})
    {
        Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 2, kMemDefault, kCreateObjectFromNonMainThread));
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
        const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
        const ColorRGBA32 colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}};
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        mesh->SetVertices(positions, 4);
        mesh->SetNormals(normals, 4);
        mesh->SetColors32(colors, 4);
        mesh->SetUVs(0, uvs, 4);
        mesh->SetSubMeshCount(2, false);
        const uint32_t triangles[6] = {0, 1, 2, 1, 3, 2};
        const uint32_t strip[4] = {0, 1, 2, 3};
        mesh->SetTriangles(triangles, 6, 0);
        mesh->SetTriangles(strip, 4, 1, kMeshTopologyTriangleStrip);
        BoneInfluence skin[4];
        for (int v = 0; v < 4; ++v)
        {
            // The weights sum to one and the second bone differs for each vertex (0 to 3), which
            // gives the stored influences distinct values.
            skin[v].weight[0] = 0.75f;
            skin[v].weight[1] = 0.25f;
            skin[v].boneIndex[1] = v;
        }
        mesh->SetBoneWeights(skin, 4);
        // This only sets a field; it takes effect when the object is written below, so it has to
        // come before the save.
        mesh->SetMeshCompression(compression);
        StoredMeshSample sample;
        // Tree and bytes are made with the same options value, so that the one describes the
        // other.
        BuildTypeTreeOfObject(*mesh, sample.tree, 0);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        SaveObjectToBytes(*mesh, bytes, 0);
        sample.stream.assign(bytes.begin(), bytes.end());
        DeleteUnregisteredObject(mesh);
        StoredMeshSamples().push_back(std::move(sample));
    }
}

// Reads the fields in order with no type tree to guide it. The slot must be the one that takes
// this Kind of transfer.
template<class Kind>
void ReadMeshLinearly(Object& object, CacheReaderBase& reader, uint64_t size, uint32_t options, void (Object::*slot)(Kind&))
{
    Kind transfer(options, object.GetMemoryLabel());
    transfer.GetCursor().InitRead(reader, 0, size);
    (object.*slot)(transfer);
    transfer.GetCursor().EndRead();
}

// Uses everything the read left: geometry reads, normals, bounds and a second write.
void ExerciseReadMesh(Mesh& mesh)
{
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh.GetTriangles(triangles);
    // ExtractVertices takes no length, so the array is sized from the same vertex count it goes
    // by.
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    mesh.ExtractVertices(positions.data());
    mesh.RecalculateBounds();
    mesh.RecalculateNormals();
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(mesh, bytes, 0);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The class must be registered before the samples are collected, because collecting them
    // creates and saves meshes.
    RegisterMeshesClasses();
    EnsureObjectModelTestEnvironment();
    SetConsoleHook(&SwallowMeshReadConsole);
    RegisterBasicTypeConversions();
    CollectStoredMeshSamples();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Byte 0 picks the sample, byte 1 holds the mode bits and the rest is payload.
    if (size < 2)
        return 0;
    const uint8_t mode = data[1];
    if ((mode & 0x80) != 0)
    {
        // A compressed record straight from the bytes.
        MemoryCacheReader reader(data + 2, size - 2);
        LinearRead transfer(0, kMemDefault);
        transfer.GetCursor().InitRead(reader, 0, size - 2);
        CompressedMesh compressed;
        transfer.Transfer(compressed);
        transfer.GetCursor().EndRead();
        SharedMeshData* shared = ORLEN_NEW(SharedMeshData, kMemVertexData)();
        bool colorBytes = false;
        // The result is ignored: a refused record is as good an outcome as a decoded one, and only
        // the memory accesses on the way matter.
        compressed.Decompress(*shared, (mode & 1) != 0, colorBytes);
        shared->Release();
        return 0;
    }

    const StoredMeshSample& stored = StoredMeshSamples()[data[0] % StoredMeshSamples().size()];
    TypeTree tree = stored.tree;
    // Works on a copy, so damage from one input never reaches the next and a failing input can be
    // replayed alone.
    std::vector<uint8_t> stream = stored.stream;
    if (mode & 2)
        stream.assign(data + 2, data + size);
    else
    {
        // The factor 29 spreads the damage. With payload bytes 5 and 10 on a 100-byte stream, byte
        // 5 is XORed with 5 and byte 39 (29 + 10) with 10.
        for (size_t i = 2, k = 0; i < size && !stream.empty(); ++i, ++k)
            stream[(k * 29 + data[i]) % stream.size()] ^= data[i];
        // Bit 7 is clear here, so the stream keeps 0 to 7 sixteenths of its length: mode 0x54 cuts
        // 160 bytes to 50.
        if (mode & 4)
            stream.resize(stream.size() * (mode >> 4) / 16);
    }
    const uint32_t options = kTransferFromSerializedFile | ((mode & 8) ? kTransferSwapByteOrder : 0u);

    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 2, kMemDefault, kCreateObjectFromNonMainThread));
    MemoryCacheReader reader(stream.data(), stream.size());
    ReadObjectWithMatchingRead(*mesh, tree.Root(), reader, 0, stream.size(), options);
    ExerciseReadMesh(*mesh);
    // The same mesh is read again without a reset, so each read also has to cope with what the one
    // before it left.
    ReadMeshLinearly<LinearRead>(*mesh, reader, stream.size(), options, &Object::RedirectTransferLinearRead);
    ExerciseReadMesh(*mesh);
    ReadMeshLinearly<LinearReadSwapped>(*mesh, reader, stream.size(), options, &Object::RedirectTransferLinearReadSwapped);
    ExerciseReadMesh(*mesh);
    DeleteUnregisteredObject(mesh);
    return 0;
}
