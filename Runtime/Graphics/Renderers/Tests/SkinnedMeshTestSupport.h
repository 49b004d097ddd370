#pragma once
#include <cstring>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Meshes/BlendShapeData.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/SharedMeshData.h"
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"

// A row of vertices i = 0 … n-1 at (i, 0, 0) with normals +Y, two triangles a quad, skinned by the
// given influences (one per vertex); boneCount identity bind poses and bone name hashes 1000 + b.
inline Mesh* CreateSkinnedRowMesh(const std::vector<BoneInfluence>& influences, int boneCount, int boneHashCount = -1)
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetName("SkinnedRow");
    // Influences first: a skinned mesh keeps positions and normals in a stream of their own.
    mesh->SetBoneWeights(influences.data(), uint32_t(influences.size()));
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    for (size_t i = 0; i < influences.size(); ++i)
    {
        positions.emplace_back(float(i), 0.0f, 0.0f);
        normals.emplace_back(0.0f, 1.0f, 0.0f);
    }
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetNormals(normals.data(), uint32_t(normals.size()));
    std::vector<uint32_t> triangles;
    for (uint32_t i = 0; i + 2 < influences.size(); ++i)
        triangles.insert(triangles.end(), {i, i + 1, i + 2});
    mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
    std::vector<Matrix4x4f> bindPoses(size_t(boneCount), Matrix4x4f::identity);
    mesh->SetBindPoses(bindPoses.data(), uint32_t(bindPoses.size()));
    for (int b = 0; b < (boneHashCount < 0 ? boneCount : boneHashCount); ++b)
        mesh->GetBoneNameHashes().push_back(1000u + uint32_t(b));
    return mesh;
}

// One bone of weight 1 per vertex.
inline std::vector<BoneInfluence> SingleBoneInfluences(const std::vector<int>& bones)
{
    std::vector<BoneInfluence> influences(bones.size());
    for (size_t i = 0; i < bones.size(); ++i)
    {
        influences[i].weight[0] = 1.0f;
        influences[i].boneIndex[0] = bones[i];
    }
    return influences;
}

// Blend-shape channels, one frame each (full weight 1): channel c moves vertex 0 by c + 1 along z.
inline void AddBlendShapeChannels(Mesh& mesh, int count)
{
    BlendShapeData data;
    for (int c = 0; c < count; ++c)
    {
        BlendShapeVertex vertex;
        vertex.vertex = Vector3f(0.0f, 0.0f, float(c + 1));
        vertex.index = 0;
        data.vertices.push_back(vertex);
        MeshBlendShape shape;
        shape.firstVertex = uint32_t(c);
        shape.vertexCount = 1;
        data.shapes.push_back(shape);
        MeshBlendShapeChannel channel;
        channel.frameIndex = c;
        channel.frameCount = 1;
        data.channels.push_back(channel);
        data.fullWeights.push_back(1.0f);
    }
    mesh.SetBlendShapeData(data);
}

// The positions a skinned output buffer holds: stride bytes a vertex, the position first.
inline std::vector<Vector3f> ReadSkinnedPositions(const std::vector<uint8_t>& bytes, size_t stride)
{
    std::vector<Vector3f> positions;
    for (size_t offset = 0; stride != 0 && offset + sizeof(Vector3f) <= bytes.size(); offset += stride)
    {
        Vector3f position;
        std::memcpy(&position, bytes.data() + offset, sizeof(position));
        positions.push_back(position);
    }
    return positions;
}

// Settings a test chooses; installed while it lives.
class TestSkinnedMeshSettings : public ISkinnedMeshSettings
{
public:
    TestSkinnedMeshSettings() { SetISkinnedMeshSettings(this); }
    ~TestSkinnedMeshSettings() override { SetISkinnedMeshSettings(nullptr); }
    int GetQualityBlendWeights() override { return blendWeights; }
    bool IsGPUSkinningEnabled() override { return gpuSkinning; }

    int blendWeights = 4;
    bool gpuSkinning = false;
};
