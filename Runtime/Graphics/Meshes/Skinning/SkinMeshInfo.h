#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Core/GeometryJobs.h"

struct BlendShapeData;
class ThreadSharedObject;

// Everything one skinning job reads and writes, in one allocation (label TempJobAlloc, 64-byte
// aligned): this header, zeroed and padded to a multiple of 64 bytes, then the bone matrices, then
// the blend weights. The skinned-mesh update fills it on the main thread and hands it to a worker
// with SkinMeshJob, which owns it from then on and frees it when done. As a geometry job's user
// data it starts with the output the device fills with the mapped buffer it writes into.
//
// A vertex holds its position (3 floats) at byte 0, the normal (3 floats) and tangent (4 floats)
// at their offsets. Influences are one record a vertex: for 1 bone an SInt32 index, for 2 bones
// two weights then two indices, for 4 bones four weights then four indices.
struct SkinMeshInfo
{
    GeometryJobOutput output;          // vertices set at job start: they replace destination
    int32_t bonesPerVertex;            // 1, 2 or 4
    const void* influences;
    int32_t boneCount;
    const void* source;                // rest pose
    void* destination;
    int32_t sourceStride;
    int32_t destinationStride;
    int32_t normalOffset;
    int32_t tangentOffset;
    bool hasNormals;
    bool hasTangents;
    int32_t vertexCount;
    Matrix4x4f* boneMatrices;          // into this allocation
    float* blendWeights;               // one per blend-shape channel, into this allocation
    int32_t blendShapeCount;
    const BlendShapeData* blendShapes;
    JobGroupHandle dependency;         // waited for before the matrices are read
    ThreadSharedObject* sharedMeshData;  // keeps the mesh data alive; released under VertexData
    bool skinOnDevice;                 // the device skins it (SkinOnGPU); no job runs over it
    VertexBuffer* skinWeightsBuffer;   // the device's copy of influences, for device skinning
};

// The longest vertex the kernels take (their last-vertex copies live on the stack).
inline constexpr int32_t kMaxSkinVertexStride = 240;

// One record with room for boneCount matrices (one when both counts are 0) and blendShapeCount
// weights; boneMatrices is set when matrices have room, blendWeights when blendShapeCount > 0.
SkinMeshInfo* AllocateSkinMeshInfo(int boneCount, int blendShapeCount);
// Null: nothing. Waits for the dependency, releases the mesh data and frees the record.
void FreeSkinMeshInfo(SkinMeshInfo* info);
// The worker job (a JobFunction and GeometryJobFunction over a SkinMeshInfo): skins, then frees
// the record. A mapped output smaller than the skinned vertices is refused with an error.
void SkinMeshJob(void* info);
// Schedules SkinMeshJob for the record on the worker pool; the handle is waited on before the
// destination is read.
JobGroupHandle ScheduleSkinMeshJob(JobGroupHandle& handle, SkinMeshInfo* info);

// Blend shapes, then bones, into destination. A record whose bone indices, blend-shape vertex
// indices, ranges, strides or offsets would reach outside its arrays is not used with them: the
// fault is logged and the destination gets the unskinned rest pose instead.
void SkinMesh(SkinMeshInfo& info);
// out = source with the weighted blend-shape frames added (out holds vertexCount x sourceStride bytes).
void ApplyBlendShapes(const SkinMeshInfo& info, uint8_t* out);

// The fault of a record the kernels must not run on, or null when everything lies inside its
// arrays. Bone indices are checked against boneCount, blend-shape vertex indices against
// vertexCount, frame and delta runs against their arrays. The text goes to the log.
const char* FindSkinMeshInfoFault(const SkinMeshInfo& info, char* buffer, int bufferSize);

// The skinning of SkinMesh step 5 on vertices already blended: the vector-unit kernels where the
// layout is the packed one they take, the generic kernels otherwise.
void SkinMeshVertices(const SkinMeshInfo& info, const void* source);
// The vector-unit kernels of the math library for packed layouts (12, 24 or 40 bytes, normal at
// 12, tangent at 24, the same stride on both sides); false when they decline the layout (tangents
// without normals among them).
bool SkinVerticesVectorised(const SkinMeshInfo& info, const void* source);
// The generic kernels, for every layout: 16-byte blocks per field, the fourth float of each block
// copied from the source, and the last vertex skinned through a local copy so that no block
// passes the end of either buffer.
void SkinVerticesGeneric(const SkinMeshInfo& info, const void* source);
