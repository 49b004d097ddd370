// One frame's skinning of a skinned renderer with 10,000 vertices (position and normal) of four
// bones each: the skinned-mesh update (bone matrices from ten bone transforms, the record, the
// geometry job writing the device's mapped output buffer, waited for) against a plain loop of the
// same matrix blend into a buffer of the same size.
#include "Benchmarks/Common/RatioReporter.h"
#include <cmath>
#include <memory>
#include <vector>
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/SharedMeshData.h"
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Graphics/Renderers/RenderersClasses.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
// Builds a mesh, ten bone transforms and a renderer on a null graphics device, then skins the same
// vertices in two ways. One static data object serves both benchmarks: the engine side goes
// through the renderer and the device's output buffer, the plain loop through float arrays filled
// from the same positions, normals and bone matrices. The constructor's order matters, since the
// peer's matrices are read from the bones only after these are placed in the hierarchy.
constexpr int kVertexCount = 10000;
constexpr int kBoneCount = 10;
constexpr int kStride = 24;

std::vector<BoneInfluence> MakeInfluences()
{
    std::vector<BoneInfluence> influences(kVertexCount);
    for (int v = 0; v < kVertexCount; ++v)
        for (int k = 0; k < 4; ++k)
        {
            // Four weights of 0.25 add up to 1, so blending keeps the scale of the bone matrices.
            influences[size_t(v)].weight[k] = 0.25f;
            // The steps of 3 give four different bones to each vertex: vertex 8 uses bones 8, 1, 4
            // and 7. No influence is a repeat or has zero weight.
            influences[size_t(v)].boneIndex[k] = (v + k * 3) % kBoneCount;
        }
    return influences;
}

struct SkinnedMeshBenchmarkData
{
    // Members are destroyed in reverse order, so the device, declared first, outlives the scene.
    NullGfxDevice device{kGfxRendererNull, 64, 64};
    std::unique_ptr<SceneBuilder> scene;
    Mesh* mesh = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
    std::vector<BoneInfluence> influences = MakeInfluences();
    std::vector<Matrix4x4f> bones = std::vector<Matrix4x4f>(kBoneCount);
    // Six floats per vertex, position then normal, which is the 24 bytes of kStride.
    std::vector<float> source = std::vector<float>(size_t(kVertexCount) * 6);
    std::vector<float> mapped = std::vector<float>(size_t(kVertexCount) * 6);

    SkinnedMeshBenchmarkData()
    {
        RegisterRenderersClasses();
        EnsureObjectModelTestEnvironment();
        CreateRendererSceneRegistryIfNeeded();
        // Set before the mesh and the renderer exist, so that what they ask of the graphics device
        // goes to this one.
        SetGfxDevice(&device);
        mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->SetBoneWeights(influences.data(), kVertexCount);
        std::vector<Vector3f> positions(kVertexCount);
        std::vector<Vector3f> normals(kVertexCount);
        for (int v = 0; v < kVertexCount; ++v)
        {
            positions[size_t(v)] = Vector3f(std::sin(float(v)), std::cos(float(v) * 0.5f), float(v) * 0.001f);
            normals[size_t(v)] = Vector3f(0, 1, 0);
        }
        mesh->SetVertices(positions.data(), kVertexCount);
        mesh->SetNormals(normals.data(), kVertexCount);
        // A single triangle gives the mesh some indices; the work measured here goes by the vertex
        // count, not by the triangles.
        const uint32_t triangle[3] = {0, 1, 2};
        mesh->SetTriangles(triangle, 3, 0);
        // With identity bind poses, a bone's skinning matrix comes down to the matrix of its
        // transform, which is why the peer can use those matrices as they are.
        const std::vector<Matrix4x4f> bindPoses(kBoneCount, Matrix4x4f::identity);
        mesh->SetBindPoses(bindPoses.data(), kBoneCount);

        scene = std::make_unique<SceneBuilder>();
        GameObject& root = scene->Create("Skinned");
        std::vector<PPtr<Transform>> boneTransforms;
        for (int b = 0; b < kBoneCount; ++b)
        {
            GameObject& bone = scene->Create("Bone", &root);
            // Each bone gets its own place and turn, so the ten matrices differ: bone 9 sits at
            // (9, 4.5, 0), turned by 1.08 radians about x.
            bone.GetTransformComponent()->SetLocalPosition(Vector3f(float(b), 0.5f * float(b), 0));
            bone.GetTransformComponent()->SetLocalRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.12f * float(b)));
            boneTransforms.emplace_back(bone.GetTransformComponent());
        }
        SceneBuilder::Activate(root);
        renderer = static_cast<SkinnedMeshRenderer*>(CreateObjectOfClass(kClassSkinnedMeshRenderer, 0, kMemBaseObject, kCreateObjectDefault));
        root.AttachComponent(*renderer);
        // The position in this list is the number that boneIndex refers to, so it must hold
        // kBoneCount entries in the order of creation.
        renderer->SetBones(boneTransforms.data(), boneTransforms.size());
        renderer->SetSharedMesh(PPtr<Mesh>(mesh));
        ProcessPendingRendererUpdates(false);

        // The peer's inputs: the same positions, normals and bone matrices.
        for (int v = 0; v < kVertexCount; ++v)
        {
            // The normal (0, 1, 0) is written out here and must stay equal to the one given to the
            // mesh above.
            const float values[6] = {positions[size_t(v)].x, positions[size_t(v)].y, positions[size_t(v)].z, 0, 1, 0};
            std::copy(values, values + 6, source.begin() + v * 6);
        }
        // Read after the bones have their parent, position and rotation, as the world matrix
        // depends on all three.
        for (int b = 0; b < kBoneCount; ++b)
            bones[size_t(b)] = boneTransforms[size_t(b)]->GetLocalToWorldMatrix();
    }
};

SkinnedMeshBenchmarkData& GetData()
{
    static SkinnedMeshBenchmarkData data;
    return data;
}

void SkinnedMeshUpdateOrlen(benchmark::State& state)
{
    SkinnedMeshBenchmarkData& data = GetData();
    for (auto _ : state)
    {
        UpdateSkinnedMeshes(1, nullptr);
        // Waiting inside the loop puts the job's work into the measured time and keeps a pass from
        // starting while the previous one still writes.
        data.renderer->WaitForGeometryJob();
    }
    // The cast fits because the device set above is a NullGfxDevice. A missing buffer, or one that
    // is not 10,000 * 24 = 240,000 bytes, is reported as an error, so an update that did no
    // skinning cannot pass for a fast one.
    const auto* output = static_cast<NullVertexBuffer*>(data.renderer->GetOutputVertexBuffer());
    if (output == nullptr || output->data.size() != size_t(kVertexCount) * kStride)
        state.SkipWithError("the renderer was not skinned");
    state.SetItemsProcessed(int64_t(state.iterations()) * kVertexCount);
}

void SkinnedMeshUpdatePlainLoop(benchmark::State& state)
{
    SkinnedMeshBenchmarkData& data = GetData();
    for (auto _ : state)
    {
        for (int v = 0; v < kVertexCount; ++v)
        {
            const BoneInfluence& influence = data.influences[size_t(v)];
            // Must start at zero for each vertex, as the four weighted matrices are added into it.
            float m[16] = {};
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < 16; ++i)
                    m[i] += influence.weight[k] * data.bones[size_t(influence.boneIndex[k])].m_Data[i];
            const float* in = data.source.data() + size_t(v) * 6;
            float* out = data.mapped.data() + size_t(v) * 6;
            for (int row = 0; row < 3; ++row)
            {
                // The matrices are stored by column, so a row takes every fourth float: row 1 is
                // m[1], m[5], m[9] and the translation m[13].
                out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row];
                // A normal is a direction, so the translation is left out. The result is not
                // normalized again.
                out[3 + row] = m[row] * in[3] + m[4 + row] * in[4] + m[8 + row] * in[5];
            }
        }
        benchmark::DoNotOptimize(data.mapped.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kVertexCount);
}
} // namespace

BENCHMARK(SkinnedMeshUpdateOrlen)->Name("SkinnedMesh10000Vertices4Bones/Orlen");
BENCHMARK(SkinnedMeshUpdatePlainLoop)->Name("SkinnedMesh10000Vertices4Bones/Peer:plain loop into a mapped buffer");
ORLEN_BENCHMARK_MAIN()
