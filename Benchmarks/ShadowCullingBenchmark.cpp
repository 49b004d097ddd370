// Shadow-caster culling of 100,000 renderers for one directional light (its caster volume, the
// layer, LOD and caster tests, on one worker) against copying the same renderers' bounds with
// memcpy: what it costs to look at every caster once, against just reading them.
#include "Benchmarks/Common/RatioReporter.h"
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightingClasses.h"
#include "Runtime/Lighting/ShadowCasterCulling.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"

namespace
{
// Sets up one scene of stub renderers, their bounds, a sun and a hand-filled camera description,
// and culls it again on each pass. The scene is a function-local static shared by both benchmarks,
// which only read it. The cull benchmark copies the parameters and the shadow data into a new
// CullResults each time, starts the cull and waits for its job before it reads how many casters
// were kept.
constexpr int kCasterCount = 100000;

struct BenchmarkCaster : BaseRenderer
{
    BenchmarkCaster() : BaseRenderer(kRendererMesh) {}
    void Render(int, const ChannelBindingMap&) override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Orlen::Material> GetMaterial(int) const override { return PPtr<Orlen::Material>(); }
    void UpdateTransformInfo() override {}
};

// A camera at the origin looking along +z (60°, 0.3 to 100, shadows to 50), a sun shining down at
// an angle, and casters spread through and around the view.
struct ShadowCullingScene
{
    ShadowCullingScene()
    {
        // The lighting classes are registered before CreateGameObject below asks for a Light by
        // name.
        RegisterLightingClasses();
        EnsureObjectModelTestEnvironment();
        casters = std::make_unique<BenchmarkCaster[]>(kCasterCount);
        nodes.resize(kCasterCount);
        bounds.resize(kCasterCount);
        for (int i = 0; i < kCasterCount; ++i)
        {
            // nodes[i] and bounds[i] describe the same caster, so both arrays must keep the same
            // length and order.
            nodes[size_t(i)].renderer = &casters[size_t(i)];
            const float angle = float(i) * 0.01f;
            const float radius = float(i % 1000) * 0.1f;
            // The casters wind around the origin at radii from 0 to 99.9 and heights from -10 to
            // 29. Caster 1234, for example, has radius 23.4 and height 24. Some therefore lie
            // behind the camera or past the shadow distance.
            bounds[size_t(i)] = AABB(Vector3f(radius * std::cos(angle), float(i % 40) - 10.0f, radius * std::sin(angle)), Vector3f(0.5f, 0.5f, 0.5f));
        }
        sun = CreateGameObject("Sun", "Transform", "Light", nullptr);
        sun->GetTransformComponent()->SetRotation(AxisAngleToQuaternion(Normalize(Vector3f(1.0f, 0.0f, 0.3f)), 1.2f));
        light = static_cast<Light*>(sun->FindComponentDerivedFrom(kClassLight));
        light->SetType(kLightDirectional);

        Matrix4x4f projection, view;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
        // The projection looks along -z, so flipping z turns the camera towards world +z: a point
        // at z = 10 lands at -10 in view space.
        view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        ShadowCullData& data = cullData;
        data.worldToClip = data.cullingClip = projection * view;
        // The matrix includes the perspective projection, so the full inverse is needed, not one
        // for affine matrices.
        InvertMatrix4x4Full(data.cullingClip, data.clipToWorld);
        ExtractProjectionPlanes(data.cullingClip, data.shadowPlanes);
        // Copied before the far plane is replaced below, so the camera planes still reach to 100
        // while the shadow planes end at 50.
        for (int p = 0; p < 6; ++p)
            data.cameraPlanes[p] = data.shadowPlanes[p];
        // This plane keeps what has z up to 50: z = 40 gives -40 + 50 = 10, inside, and z = 60
        // gives -10, outside.
        data.shadowPlanes[5] = Plane(Vector3f(0.0f, 0.0f, -1.0f), 50.0f);
        data.shadowDistance = 50.0f;
        data.projectionNear = 0.3f;
        data.projectionFar = 100.0f;
        // This is 50 / 100, and must change along with the two distances above.
        data.shadowDistanceOverProjectionFar = 0.5f;
        // The list holds plain pointers into the two vectors, so they must not be resized after
        // this.
        parameters.nodeLists[kDynamicNodeList] = NodeList{bounds.data(), nodes.data(), uint32_t(nodes.size())};
    }

    std::unique_ptr<BenchmarkCaster[]> casters;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    GameObject* sun = nullptr;
    Light* light = nullptr;
    ShadowCullData cullData;
    CullingParameters parameters;
};

ShadowCullingScene& Scene()
{
    static ShadowCullingScene scene;
    return scene;
}

void CullCastersOrlen(benchmark::State& state)
{
    ShadowCullingScene& scene = Scene();
    WorkerPoolScope pool(1);
    size_t kept = 0;
    for (auto _ : state)
    {
        // New results on each pass start the cull from empty lists; building them and copying the
        // inputs is part of the measured time.
        CullResults results;
        results.cullingParameters = scene.parameters;
        results.shadowCullData = scene.cullData;
        VisibleLight visible;
        visible.light = scene.light;
        visible.lightType = kLightDirectional;
        results.visibleLights.push_back(visible);
        // The record at index 0 belongs to the visible light at index 0, so one is added for each
        // light.
        results.shadowCullRecords.push_back(ShadowCasterCullRecord());
        CullShadowCastersForLights(1, results.cullingParameters, results);
        // The index list is complete only when the job is done, and results must not go out of
        // scope while the job still uses it.
        WaitForJobGroup(results.shadowCullRecords[0].casterCullingJob);
        kept = results.shadowCullRecords[0].casterIndices[kDynamicNodeList].size;
        benchmark::DoNotOptimize(kept);
    }
    // Counts the casters looked at, not those kept, which matches the number of bounds the memcpy
    // side copies.
    state.SetItemsProcessed(int64_t(state.iterations()) * kCasterCount);
    state.counters["kept"] = double(kept);
}

void CopyBoundsPeer(benchmark::State& state)
{
    ShadowCullingScene& scene = Scene();
    std::vector<AABB> copy(scene.bounds.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), scene.bounds.data(), scene.bounds.size() * sizeof(AABB));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCasterCount);
}
} // namespace

BENCHMARK(CullCastersOrlen)->Name("ShadowCasterCull100k/Orlen");
BENCHMARK(CopyBoundsPeer)->Name("ShadowCasterCull100k/Floor:memcpy of the bounds");

ORLEN_BENCHMARK_MAIN();
