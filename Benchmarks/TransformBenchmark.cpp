// Transform world matrices against a plain loop of the same matrix products. The peer builds each
// local matrix from position, rotation and scale and multiplies it onto its father's world matrix,
// exactly the arithmetic the transform does on a cache miss, with nothing else around it: no cache
// flags, no chain collection, no change announcement.
//   WorldMatrix30DeepUncached: every read finds the 30-level chain invalidated (the invalidation is
//     part of the Orlen figure).
//   WorldMatrix30DeepCached: repeated reads of an unchanged chain; the peer recomputes.
//   ChangeTo1000Children: a position change on a father of 1,000 children, then every child's world
//     matrix read; the peer multiplies the 1,000 local matrices onto the father's.
#include <cmath>
#include <vector>
#include "Benchmarks/Common/RatioReporter.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"

namespace
{
constexpr int kChainDepth = 30;
constexpr int kChildCount = 1000;

struct Pose
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
};

Pose SamplePose(int i)
{
    const float f = float(i);
    return {Vector3f(std::sin(f), 0.5f, std::cos(f)), AxisAngleToQuaternion(Normalize(Vector3f(1.0f, f, 0.3f)), 0.1f * f),
            i % 2 == 0 ? Vector3f(1.0f, 1.1f, 0.9f) : Vector3f::one};
}

Transform& MakeTransform(Transform* father, const Pose& pose)
{
    Transform* transform = ObjectCast<Transform>(CreateObjectOfClass(Transform::kClassID, 0, kMemTransform, kCreateObjectDefault));
    transform->Reset();
    if (father != nullptr)
        transform->SetParent(father, Transform::kKeepLocalValues);
    transform->SetLocalTRS(pose.position, pose.rotation, pose.scale);
    return *transform;
}

// The same local matrix the transform builds: TR for a scale within 1e-4 of one, else TRS.
void LocalMatrixOf(const Pose& pose, Matrix4x4f& out)
{
    if (ComputeScaleKind(pose.scale) != kNoScaleTransform)
        out.SetTRS(pose.position, pose.rotation, pose.scale);
    else
        out.SetTR(pose.position, pose.rotation);
}

struct Scene
{
    std::vector<Pose> chainPoses;
    Transform* chainRoot = nullptr;
    Transform* chainLeaf = nullptr;
    std::vector<Pose> childPoses;
    Transform* father = nullptr;
    std::vector<Transform*> children;

    Scene()
    {
        EnsureObjectModelTestEnvironment();

        Transform* walk = nullptr;
        for (int i = 0; i < kChainDepth; ++i)
        {
            chainPoses.push_back(SamplePose(i));
            walk = &MakeTransform(walk, chainPoses.back());
            if (i == 0)
                chainRoot = walk;
        }
        chainLeaf = walk;

        father = &MakeTransform(nullptr, SamplePose(7));
        for (int i = 0; i < kChildCount; ++i)
        {
            childPoses.push_back(SamplePose(i + 100));
            children.push_back(&MakeTransform(father, childPoses.back()));
        }
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void PlainChainProduct(benchmark::State& state)
{
    const Scene& scene = TheScene();
    Matrix4x4f world;
    Matrix4x4f local;
    for (auto _ : state)
    {
        LocalMatrixOf(scene.chainPoses[0], world);
        for (int i = 1; i < kChainDepth; ++i)
        {
            LocalMatrixOf(scene.chainPoses[size_t(i)], local);
            MultiplyMatrices3x4(world, local, world);
        }
        benchmark::DoNotOptimize(world);
    }
}

void WorldMatrixUncached(benchmark::State& state)
{
    Scene& scene = TheScene();
    Matrix4x4f world;
    for (auto _ : state)
    {
        scene.chainRoot->InvalidateHierarchyCache();
        benchmark::DoNotOptimize(scene.chainLeaf->GetLocalToWorldMatrix(world));
        benchmark::DoNotOptimize(world);
    }
}

void WorldMatrixCached(benchmark::State& state)
{
    Scene& scene = TheScene();
    Matrix4x4f world;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(scene.chainLeaf->GetLocalToWorldMatrix(world));
        benchmark::DoNotOptimize(world);
    }
}

void ChangeTo1000Children(benchmark::State& state)
{
    Scene& scene = TheScene();
    Matrix4x4f world;
    float x = 0.0f;
    for (auto _ : state)
    {
        x = x == 0.0f ? 1.0f : 0.0f;
        scene.father->SetLocalPosition({x, 0.0f, 0.0f});
        for (Transform* child : scene.children)
        {
            child->GetLocalToWorldMatrix(world);
            benchmark::DoNotOptimize(world);
        }
    }
}

void PlainChildProducts(benchmark::State& state)
{
    const Scene& scene = TheScene();
    Pose fatherPose = SamplePose(7);
    Matrix4x4f fatherWorld;
    Matrix4x4f local;
    Matrix4x4f world;
    float x = 0.0f;
    for (auto _ : state)
    {
        x = x == 0.0f ? 1.0f : 0.0f;
        fatherPose.position = {x, 0.0f, 0.0f};
        LocalMatrixOf(fatherPose, fatherWorld);
        for (const Pose& pose : scene.childPoses)
        {
            LocalMatrixOf(pose, local);
            MultiplyMatrices3x4(fatherWorld, local, world);
            benchmark::DoNotOptimize(world);
        }
    }
}
} // namespace

BENCHMARK(WorldMatrixUncached)->Name("WorldMatrix30DeepUncached/Orlen");
BENCHMARK(PlainChainProduct)->Name("WorldMatrix30DeepUncached/Peer:plain loop");
BENCHMARK(WorldMatrixCached)->Name("WorldMatrix30DeepCached/Orlen");
BENCHMARK(PlainChainProduct)->Name("WorldMatrix30DeepCached/Peer:plain loop");
BENCHMARK(ChangeTo1000Children)->Name("ChangeTo1000Children/Orlen");
BENCHMARK(PlainChildProducts)->Name("ChangeTo1000Children/Peer:plain loop");

ORLEN_BENCHMARK_MAIN();
