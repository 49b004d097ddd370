#pragma once
#include <cstdint>
#include "Runtime/Graphics/Meshes/PackedBitVector.h"

class SharedMeshData;

// Bit counts of one compression level.
struct MeshCompressionSettings
{
    uint32_t vertexBits;
    uint32_t normalBits;
    uint32_t uvBits;
    uint32_t colorBits;
};

inline constexpr int kMeshCompressionLevelCount = 4;
// Levels 0 (never used to compress) to 3; level must be below kMeshCompressionLevelCount.
const MeshCompressionSettings& GetMeshCompressionSettings(int level);

enum DecompressResult
{
    kDecompressDone,
    // The item counts do not fit one vertex count: logged, geometry left as it was.
    kDecompressInconsistent,
    // Bit data shorter than its items, or weights and bone indices that do not describe the
    // vertices: nothing is written; the caller refuses the record.
    kDecompressIncomplete,
};

// A mesh's geometry as bit-packed vectors.
struct CompressedMesh
{
    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_Normals;
    PackedFloatVector m_Tangents;
    PackedIntVector m_Weights;
    PackedIntVector m_NormalSigns;
    PackedIntVector m_TangentSigns;
    PackedFloatVector m_FloatColors;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    uint32_t m_UVInfo = 0;

    // Fills this (empty) record from the geometry with one level's bit counts.
    void Compress(const SharedMeshData& mesh, const MeshCompressionSettings& settings);
    bool IsConsistent() const;
    // Rebuilds the index buffer, vertex data and bone influences. The streams follow the stream
    // assignment: split for skinned data or when the mesh has blend shapes. colorBytesWritten tells
    // whether the colour channel came back as colour bytes.
    DecompressResult Decompress(SharedMeshData& mesh, bool hasBlendShapes, bool& colorBytesWritten) const;
};
