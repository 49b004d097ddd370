// Render loops: a frame of 1,000 textured cubes through the forward loop (object lists, pass choice,
// light blocks, sort, per-object state, batching and the mesh draws on the OpenGL ES device)
// against a plain GLES loop issuing the same 1,000 draws on the same headless Mesa context; both
// frames end with glFinish. The forward loop's parallel sort of 100,000 pass entries against
// oneTBB's parallel sort under the same comparator on as many threads. And a 2048 x 2048 shadow map
// of the same 1,000 cubes against a plain GLES depth-only pass (described where it is set up).
//
// What each frame asks of the GPU, the same on both sides: the 64x64 colour target without depth
// or stencil, no clear, no blending, no culling (the pass says Cull Off; the plain loop turns
// culling off each frame), one GLSL program of the same text (the pass's own, compiled once by each side),
// 1,000 indexed draws of the same 24-vertex, 36-index cube (position, normal, uv interleaved in
// one static buffer, 16-bit indices), per draw the MVP and object-to-world matrices, once per
// frame the light position and a black light colour (the scene has no light), and one 2x1 RGBA
// texture sampled bilinearly with repeat wrapping, as the engine's texture is. The forward side
// additionally builds the object lists, light blocks, the sort and the batches on the CPU, which
// is what the ratio measures.
#include "Benchmarks/Common/RatioReporter.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <tbb/global_control.h>
#include <tbb/parallel_sort.h>
#include <vector>
#include "Platform/Shell/GLContext.h"
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraClasses.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoopSort.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/ShadowMapRendering.h"
#include "Runtime/Camera/RenderLoops/Tests/ForwardLoopTestScene.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshDrawing.h"
#include "Runtime/Graphics/Renderers/BatchInstance.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/ShadowMapJob.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The grid in ForwardFrameScene puts 40 cubes in a row, so 1,000 fill 25 rows. The shadow job's
// bounds are written by hand for that extent and must grow if this count does.
constexpr int kCubeCount = 1000;
constexpr int kFrameTargetSize = 64;
// Must stay even. SortScene makes half as many objects and gives entry i the object i / 2; with 5
// entries there would be 2 objects, and entry 4 would point at object 2, past the end.
constexpr int kSortedEntryCount = 100000;
const char* const kBenchmarkProgramFragments[] = {"gles"};

// A cube drawn as the mesh renderer draws: its mesh's submesh through the device, a batch one
// instance after another with each instance's matrix.
class BenchmarkCubeRenderer : public BaseRenderer
{
public:
    // Fills in the transform by hand and clears both dirty flags, because UpdateTransformInfo does
    // nothing here. The boxes are centre and half-extent: a cube at (-30, -18, 0) spans -30.5 to
    // -29.5 in x. The mesh and the material are borrowed and must outlive the renderer.
    BenchmarkCubeRenderer(Mesh& mesh, Orlen::Material& material, const Vector3f& position)
        : BaseRenderer(kRendererMesh), m_Mesh(mesh), m_Material(&material)
    {
        m_TransformDirty = 0;
        m_BoundsDirty = 0;
        m_TransformInfo.worldMatrix.SetPosition(position);
        m_TransformInfo.worldAABB = AABB(position, Vector3f(0.5f, 0.5f, 0.5f));
        m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    }
    // Sets no matrix itself, so it draws with the world matrix the device already holds;
    // RenderMultiple sets one per instance.
    void Render(int subsetIndex, const ChannelBindingMap& channels) override { DrawMeshRaw(channels, m_Mesh, subsetIndex, nullptr); }
    bool SupportsRenderMultiple() const override { return true; }
    // The untyped pointer must refer to a BatchInstanceList. An empty list draws nothing.
    void RenderMultiple(const void* instances, const ChannelBindingMap& channels) override
    {
        const BatchInstanceList& list = *static_cast<const BatchInstanceList*>(instances);
        GfxDevice& device = GetGfxDevice();
        for (uint32_t i = 0; i < list.count; ++i)
        {
            // Has to come before the draw, since DrawMeshRaw is given no matrix; without it the
            // whole batch would land on one cube's position.
            device.SetWorldMatrixAndType(list.instances[i].worldMatrix, static_cast<uint32_t>(list.instances[i].transformType));
            DrawMeshRaw(channels, m_Mesh, list.instances[i].subsetIndex, nullptr);
        }
    }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Orlen::Material> GetMaterial(int) const override { return PPtr<Orlen::Material>(m_Material); }
    void UpdateTransformInfo() override {}

private:
    Mesh& m_Mesh;
    Orlen::Material* m_Material;
};

// The engine objects and the plain GLES objects on one context, shared by the forward and the
// shadow map benchmarks. The constructor returns early when a step fails, leaving ready false and
// later pointers null, so callers test ready before they touch anything else.
struct ForwardFrameScene
{
    // Declared first and therefore destroyed last, after the members that were made while it was
    // current.
    std::unique_ptr<plat::GLContext> context;
    GfxDeviceGLES* device = nullptr;
    RenderSurfaceBase* target = nullptr;
    Mesh* mesh = nullptr;
    Orlen::Material* material = nullptr;
    Camera* camera = nullptr;
    RenderLoop* loop = nullptr;
    // The loop keeps a pointer to this member, and its visible nodes point at the renderers in
    // cubes, so the scene must not be moved or copied once built.
    CullResults results;
    std::vector<std::unique_ptr<BenchmarkCubeRenderer>> cubes;
    Matrix4x4f worldToCamera;
    // The peer's own objects, with the same geometry and program.
    GpuProgram* peerProgram = nullptr;
    CreateGpuProgramOutput peerOutput;
    // Element 0 holds the vertices and element 1 the indices. The plain shadow pass draws from the
    // same two buffers.
    GLuint peerBuffers[2] = {};
    GLuint peerTexture = 0;
    bool ready = false;

    ForwardFrameScene()
    {
        // The context has to be current before the device is created and before any GL call is
        // made. The null test comes first so that MakeCurrent is not called on a failed creation.
        context.reset(plat::GLContext::Create(3));
        if (context == nullptr || !context->MakeCurrent())
            return;
        RegisterCamerasClasses();
        EnsurePersistenceTestEnvironment();
        CreateWorkerPool();
        TextureIdMap::Initialize();
        device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGLLevelES30));
        if (device == nullptr)
            return;
        // Makes this the device that GetGfxDevice returns, which is how RenderMultiple finds it.
        SetGfxDevice(device);
        // Set before the shader text is parsed further down. The count of 1 must match the length
        // of the array.
        Pipeform::SetAcceptedGLESProgramFragments(kBenchmarkProgramFragments, 1);
        target = device->CreateRenderColorSurface(device->CreateTextureID(), kFrameTargetSize, kFrameTargetSize, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
        device->SetRenderTargets(FramebufferGLES::SetupForSurfaces(target, nullptr));
        device->SetViewport(RectInt(0, 0, kFrameTargetSize, kFrameTargetSize));
        // With the camera 60 units away, a 60 degree field of view shows about 34.4 units to
        // either side at the cubes' near faces (59.5 * tan 30). The grid reaches 30.5 at most, so
        // all the cubes are in view.
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 200.0f);
        device->SetProjectionMatrix(projection);

        Texture2D* texture = CreateTexture2DObject(kAwakeCreatedFromCode, kMemTexture);
        texture->InitTexture(2, 1, kTextureFormatRGBA32, 0, 1, 1, 0);
        // Red on the left, green on the right. BuildPeer uploads the same two texels as bytes, and
        // the two must be changed together.
        texture->SetPixel(0, 0, 0, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
        texture->SetPixel(0, 1, 0, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
        texture->Apply(false, false);
        Shader* shader = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
        shader->SetTextAndParse(ForwardBaseShaderText());
        material = Orlen::Material::CreateMaterial(shader, 0);
        material->SetTexture(FastPropertyName::Init("_MainTex"), texture);
        mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        FillTexturedCube(*mesh);

        camera = static_cast<Camera*>(CreateObjectOfClass(kClassCamera, 0, kMemBaseObject, kCreateObjectDefault));
        loop = CreateRenderLoop(*camera);
        // The view moves the world 60 units along z, then mirrors z, since the camera looks down
        // its negative z axis. A cube centre at z = 0 goes to 60 and then to -60, which is in
        // front of the camera.
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        Matrix4x4f back;
        back.SetPosition(Vector3f(0.0f, 0.0f, 60.0f));
        worldToCamera = flip * back;
        loop->worldToCameraMatrix = worldToCamera;
        loop->queueStart = kOpaqueQueueStart;
        loop->queueEnd = kOpaqueQueueEnd;
        loop->suppressCustomRenderers = true;
        loop->cullResults = &results;
        for (int i = 0; i < kCubeCount; ++i)
        {
            // Rows of 40, 1.5 apart, centred near the origin. Cube 0 sits at (-30, -18); cube 999
            // has column 39 and row 24 and sits at (28.5, 18). Unit cubes at this spacing leave
            // gaps of 0.5, so they do not intersect.
            const Vector3f position(-30.0f + 1.5f * float(i % 40), -18.0f + 1.5f * float(i / 40), 0.0f);
            // Held by unique_ptr so that a renderer keeps its address when the vector grows; the
            // visible node below stores the raw pointer. Nodes and cubes are pushed together, so
            // node i belongs to cube i, which the shadow job relies on.
            cubes.push_back(std::make_unique<BenchmarkCubeRenderer>(*mesh, *material, position));
            VisibleNode& node = results.visibleNodes.push_back(VisibleNode());
            node.renderer = cubes.back().get();
            node.transformInfo = cubes.back()->GetTransformInfo();
        }
        ready = BuildPeer();
    }

    // Compiles the pass's program text a second time and uploads the geometry and texture with
    // direct GL calls. Returns false, and so leaves the scene not ready, when the program cannot
    // be created or is not supported.
    bool BuildPeer()
    {
        peerProgram = device->CreateGpuProgram(ForwardBaseProgram(true), peerOutput);
        if (peerProgram == nullptr || !peerProgram->IsSupported())
            return false;
        ApiLayerGLES& api = device->GetApi();
        // Position, normal, texture coordinates interleaved, as the cube mesh holds them.
        std::vector<Vector3f> positions, normals;
        std::vector<Vector2f> uvs;
        std::vector<uint32_t> triangles;
        BuildTexturedCube(positions, normals, uvs, triangles);
        std::vector<float> vertices;
        // Eight floats a vertex, 32 bytes: position at byte 0, normal at 12, texture coordinates
        // at 24. The attribute pointers in both plain loops depend on this layout; 24 vertices
        // take 768 bytes.
        for (size_t v = 0; v < positions.size(); ++v)
            vertices.insert(vertices.end(), {positions[v].x, positions[v].y, positions[v].z, normals[v].x, normals[v].y, normals[v].z, uvs[v].x, uvs[v].y});
        // Narrows the 32-bit indices to match GL_UNSIGNED_SHORT in the plain draws. With 24
        // vertices the largest index is 23, so nothing is cut off.
        std::vector<uint16_t> indices(triangles.begin(), triangles.end());
        GLES_CALL(api, glGenBuffers)(2, peerBuffers);
        GLES_CALL(api, glBindBuffer)(GL_ARRAY_BUFFER, peerBuffers[0]);
        GLES_CALL(api, glBufferData)(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
        GLES_CALL(api, glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, peerBuffers[1]);
        GLES_CALL(api, glBufferData)(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), GL_STATIC_DRAW);
        const uint8_t texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
        GLES_CALL(api, glGenTextures)(1, &peerTexture);
        GLES_CALL(api, glBindTexture)(GL_TEXTURE_2D, peerTexture);
        GLES_CALL(api, glTexImage2D)(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        // The engine's texture samples bilinearly without mipmaps and repeats.
        GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // The calls above changed buffer and texture bindings without going through the device, so
        // its record of GL state no longer holds and must be dropped.
        device->InvalidateState();
        return true;
    }
};

// Built on the first call, by whichever benchmark runs first, and not while benchmarks are being
// registered. A failed set-up is kept and not tried again.
ForwardFrameScene& GetForwardFrameScene()
{
    static ForwardFrameScene scene;
    return scene;
}

void ForwardFrameOrlen(benchmark::State& state)
{
    ForwardFrameScene& scene = GetForwardFrameScene();
    if (!scene.ready)
    {
        state.SkipWithError("no headless OpenGL ES device");
        return;
    }
    GfxDeviceGLES& device = *scene.device;
    for (auto _ : state)
    {
        // Both lists are emptied before the build, so frames start from the same state. The build
        // is part of the measured time, as are the sort and the draws.
        scene.loop->opaqueObjects.resize_uninitialized(0);
        scene.loop->transparentObjects.resize_uninitialized(0);
        BuildRenderObjectLists(*scene.loop, scene.results, RenderLoopReplacement());
        DoForwardLoop(*scene.loop, scene.loop->opaqueObjects, true, false, scene.results.visibleLights, false);
        // Waiting inside the timed loop counts the GPU's work too; otherwise an iteration could
        // end with draws still queued and their cost would fall on a later one.
        device.FinishRendering();
        device.ResetFrameStats();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCubeCount);
}

// Looks up locations and the combined view and projection once, outside the timed loop, then sets
// the frame's state and issues the draws directly. It needs the target that the scene, or the end
// of a shadow benchmark, has set on the device.
void ForwardFramePlainGLES(benchmark::State& state)
{
    ForwardFrameScene& scene = GetForwardFrameScene();
    if (!scene.ready)
    {
        state.SkipWithError("no headless OpenGL ES device");
        return;
    }
    GfxDeviceGLES& device = *scene.device;
    ApiLayerGLES& api = device.GetApi();
    // The loop below sets no framebuffer or viewport of its own, so the device's must be in place
    // before the first direct call.
    device.BeforeDrawCall();  // the target is bound
    const GLuint program = static_cast<GlslGpuProgramGLES*>(scene.peerProgram)->GetGLProgram();
    // A uniform that the GLSL compiler removed gives location -1, which the glUniform calls
    // silently ignore, so these need no test. Attributes do, and get one in the loop.
    const GLint mvpLocation = GLES_CALL(api, glGetUniformLocation)(program, "glstate_matrix_mvp");
    const GLint worldLocation = GLES_CALL(api, glGetUniformLocation)(program, "_Object2World");
    const GLint lightPositionLocation = GLES_CALL(api, glGetUniformLocation)(program, "_WorldSpaceLightPos0");
    const GLint lightColorLocation = GLES_CALL(api, glGetUniformLocation)(program, "_LightColor0");
    const GLint textureLocation = GLES_CALL(api, glGetUniformLocation)(program, "_MainTex");
    const GLint attributes[3] = {GLES_CALL(api, glGetAttribLocation)(program, "_glesVertex"),
                                 GLES_CALL(api, glGetAttribLocation)(program, "_glesNormal"),
                                 GLES_CALL(api, glGetAttribLocation)(program, "_glesMultiTexCoord0")};
    // Starts from the device's own projection, so both sides transform the cubes alike. Matrices
    // apply from right to left: world, then view, then projection.
    const Matrix4x4f viewProjection = device.GetDeviceProjectionMatrix() * scene.worldToCamera;
    const float lightPosition[4] = {0.0f, 0.0f, -1.0f, 0.0f};
    const float lightColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (auto _ : state)
    {
        // The device's state reset (at the end of every run of this loop) turns back-face culling
        // on; the pass draws both faces, so this loop must say so too.
        GLES_CALL(api, glDisable)(GL_CULL_FACE);
        GLES_CALL(api, glUseProgram)(program);
        GLES_CALL(api, glActiveTexture)(GL_TEXTURE0);
        GLES_CALL(api, glBindTexture)(GL_TEXTURE_2D, scene.peerTexture);
        GLES_CALL(api, glUniform1i)(textureLocation, 0);
        GLES_CALL(api, glUniform4fv)(lightPositionLocation, 1, lightPosition);
        GLES_CALL(api, glUniform4fv)(lightColorLocation, 1, lightColor);
        GLES_CALL(api, glBindBuffer)(GL_ARRAY_BUFFER, scene.peerBuffers[0]);
        GLES_CALL(api, glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, scene.peerBuffers[1]);
        for (int a = 0; a < 3; ++a)
        {
            // A location of -1 cast to GLuint would become a huge index and raise a GL error.
            if (attributes[a] < 0)
                continue;
            GLES_CALL(api, glEnableVertexAttribArray)(GLuint(attributes[a]));
            // The stride is 32 bytes and the offset a * 12: 0 for position, 12 for normal and 24
            // for texture coordinates, which have two components instead of three. With a buffer
            // bound, the pointer argument is a byte offset.
            GLES_CALL(api, glVertexAttribPointer)(GLuint(attributes[a]), a == 2 ? 2 : 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                                                   reinterpret_cast<const void*>(uintptr_t(a * 3 * sizeof(float))));
        }
        for (const auto& cube : scene.cubes)
        {
            const Matrix4x4f& world = cube->GetTransformInfo().worldMatrix;
            const Matrix4x4f mvp = viewProjection * world;
            GLES_CALL(api, glUniformMatrix4fv)(mvpLocation, 1, GL_FALSE, mvp.m_Data);
            GLES_CALL(api, glUniformMatrix4fv)(worldLocation, 1, GL_FALSE, world.m_Data);
            // The null pointer means offset 0 in the bound index buffer, not client memory; 36
            // indices are the cube's 12 triangles.
            GLES_CALL(api, glDrawElements)(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        }
        GLES_CALL(api, glFinish)();
    }
    // Program, buffers, texture and culling were changed directly, so the device must forget what
    // it believes is bound before the engine draws again.
    device.InvalidateState();
    state.SetItemsProcessed(int64_t(state.iterations()) * kCubeCount);
}

// 100,000 entries over 50,000 objects of a few materials, queues, lightmaps and distances.
struct SortScene
{
    // Entries refer to objects by index, so sorting moves the small entries and leaves this array
    // alone.
    std::vector<RenderObjectData> objects;
    std::vector<ForwardPassEntry> entries;
    SortScene()
    {
        // The fixed seed gives both sorts, and repeated runs with the same standard library, the
        // same input.
        std::mt19937 random(77);
        objects.resize(kSortedEntryCount / 2);
        for (RenderObjectData& object : objects)
        {
            // Equal for all objects, so this field can never decide an order and the comparison
            // has to look further.
            object.sortingKey = kDefaultRendererSortKey;
            // One of 2000, 2050 or 2100.
            object.queue = static_cast<int16_t>(2000 + 50 * int(random() % 3));
            // About a quarter of the objects get an index from 0 to 2; the rest get the value with
            // all bits set.
            object.lightmapIndex = random() % 4 == 0 ? static_cast<uint32_t>(random() % 3) : 0xFFFFFFFFu;
            object.staticBatchIndex = static_cast<int32_t>(random() % 4);
            // Whole numbers from 0 down to -9999. With 50,000 objects over 10,000 values, equal
            // distances are common.
            object.distance = -static_cast<float>(random() % 10000);
        }
        for (int i = 0; i < kSortedEntryCount; ++i)
        {
            ForwardPassEntry entry;
            // Two entries per object: entries 6 and 7 both refer to object 3. Their low flag bits
            // are 0 and 1, and the even one alone carries kFirstPassBit, while both are marked as
            // belonging to an object with several passes.
            entry.objectIndex = i / 2;
            entry.flags = static_cast<uint32_t>(i % 2) | (kForwardPassBase << 8) | (i % 2 == 0 ? ForwardPassEntry::kFirstPassBit : 0u) |
                          ForwardPassEntry::kMultiplePassesBit;
            entries.push_back(entry);
        }
        // Without the shuffle an object's two entries would sit side by side and in order, an
        // unusually easy input.
        std::shuffle(entries.begin(), entries.end(), random);
    }
};

SortScene& GetSortScene()
{
    static SortScene scene;
    return scene;
}

void ForwardSortOrlen(benchmark::State& state)
{
    // The pool exists already if the frame scene was built earlier, but not when a filter runs the
    // sorts alone. The sorts need no GL context.
    if (!WorkerPoolExists())
        CreateWorkerPool();
    SortScene& scene = GetSortScene();
    std::vector<ForwardPassEntry> entries;
    // Holds a raw pointer into the objects, which must not be resized while a sort runs.
    const ForwardOpaqueLess less{scene.objects.data(), false};
    for (auto _ : state)
    {
        // Restores the shuffled order; otherwise later iterations would sort sorted data. The copy
        // is timed, equally on both sides, and reuses the vector's storage after the first
        // iteration.
        entries = scene.entries;
        JobGroupHandle done;
        // The work is finished only after the wait on the group, so the entries must stay in place
        // and untouched until then.
        ParallelIntroSort(entries.data(), static_cast<int>(entries.size()), less, done);
        WaitForJobGroup(done);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSortedEntryCount);
}

// The same comparison sorted by oneTBB's parallel sort (unstable, like the engine's introsort) on as
// many threads as the engine's pool has with the main thread.
void ForwardSortTbbParallelSort(benchmark::State& state)
{
    if (!WorkerPoolExists())
        CreateWorkerPool();
    // The limit lasts as long as this object lives, so it has to stay in scope around the whole
    // loop. Seven workers, for example, give a limit of 8.
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<size_t>(GetWorkerThreadCount() + 1));
    SortScene& scene = GetSortScene();
    std::vector<ForwardPassEntry> entries;
    const ForwardOpaqueLess less{scene.objects.data(), false};
    for (auto _ : state)
    {
        entries = scene.entries;
        tbb::parallel_sort(entries.begin(), entries.end(), less);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSortedEntryCount);
}

// A 2048 x 2048 spot shadow map of the 1,000 cubes: the job's caster records, sorted by draw state
// and batched with the caster pass, drawn by RenderShadowMap into a "Shadowmap" of the temporary
// pool, against a plain GLES depth-only pass of the same 1,000 draws into a depth texture of the
// same size and format (16-bit depth with comparison, no colour attachment, the same polygon offset,
// back faces culled), each ending with glFinish.
constexpr int kShadowMapSize = 2048;
constexpr float kSpotRange = 100.0f;

// One text for both stages, chosen by the VERTEX and FRAGMENT defines. The line breaks matter,
// because preprocessor directives need lines of their own. The text is also pasted between quotes
// in the shader source, so it must contain no double quote.
std::string ShadowCasterProgram()
{
    return "!!GLES3#version 300 es\n#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nin highp vec4 _glesVertex;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
           "#ifdef FRAGMENT\nout lowp vec4 o;\nvoid main() { o = vec4(0.0); }\n#endif\n";
}

// Adds a shadow job and a depth-only framebuffer to the frame scene, whose device, cubes and
// buffers it borrows. Initialising frame builds that scene if no benchmark has yet, and a frame
// scene that is not ready leaves this one not ready as well.
struct ShadowMapScene
{
    ForwardFrameScene& frame = GetForwardFrameScene();
    VisibleLight light;
    std::unique_ptr<ShadowMapJobHeader> job;
    Orlen::Material* casterMaterial = nullptr;
    GpuProgram* peerProgram = nullptr;
    CreateGpuProgramOutput peerOutput;
    GLuint peerDepthTexture = 0;
    GLuint peerFramebuffer = 0;
    bool ready = false;

    ShadowMapScene()
    {
        if (!frame.ready)
            return;
        // Needed before the first shadow map, which the benchmark hands back to this pool after
        // drawing.
        CreateTempTexturePool();
        Shader* shader = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
        const std::string program = ShadowCasterProgram();
        shader->SetTextAndParse("Shader \"Benchmark/Caster\" { SubShader { Pass { Tags { \"LightMode\" = \"ShadowCaster\" } "
                                "Program \"vp\" { SubProgram \"gles3\" { \"" + program + "\" } } Program \"fp\" { SubProgram \"gles3\" { \"" +
                                program + "\" } } } } }");
        casterMaterial = Orlen::Material::CreateMaterial(shader, 0);

        light.lightType = kLightSpot;
        // The box must enclose all the casters. The cubes span -30.5 to 29 in x, -18.5 to 18.5 in
        // y and -0.5 to 0.5 in z, so it leaves a small margin.
        job = std::make_unique<ShadowMapJobHeader>(frame.results, light, MinMaxAABB(Vector3f(-31, -19, -1), Vector3f(31, 19, 1)));
        job->width = job->height = kShadowMapSize;
        job->format = kRTFormatShadowMap;
        job->lightType = kLightSpot;
        job->range = kSpotRange;
        job->shadowType = 1;
        job->bias = 0.05f;
        // The light looks from the camera's place. At 59.5 units, 70 degrees cover about 41.7
        // units to either side, so the whole grid falls inside the map. The near plane is at 4 and
        // the far plane at 100, around cube depths of 59.5 to 60.5.
        job->spotView = frame.worldToCamera;
        job->spotProjection.SetPerspective(70.0f, 1.0f, kSpotRange * 0.04f, kSpotRange);
        for (int i = 0; i < kCubeCount; ++i)
        {
            // One renderer, one part and one caster per cube, all at index i, so the three arrays
            // must be filled in step. A caster's parts are the half-open range from firstPart to
            // endPart: caster 7 owns part 7 alone.
            BenchmarkCubeRenderer& cube = *frame.cubes[size_t(i)];
            ShadowCasterRenderer entry;
            entry.renderer = &cube;
            entry.nodeIndex = i;
            entry.materialCount = 1;
            job->renderers.push_back(entry);
            ShadowCasterPart part;
            part.shader = shader;
            part.material = casterMaterial;
            job->casterParts.push_back(part);
            ShadowCasterData caster;
            // Points into the cube itself, which the frame scene owns at a fixed address, so the
            // box lives as long as the job needs it.
            caster.bounds = &cube.GetTransformInfo().worldAABB;
            caster.rendererIndex = i;
            caster.firstPart = i;
            caster.endPart = i + 1;
            job->casters.push_back(caster);
        }
        ready = BuildPeer(program);
    }

    bool BuildPeer(const std::string& program)
    {
        peerProgram = frame.device->CreateGpuProgram(program, peerOutput);
        if (peerProgram == nullptr || !peerProgram->IsSupported())
            return false;
        ApiLayerGLES& api = frame.device->GetApi();
        GLES_CALL(api, glGenTextures)(1, &peerDepthTexture);
        GLES_CALL(api, glBindTexture)(GL_TEXTURE_2D, peerDepthTexture);
        // Null data allocates the storage without filling it; the plain pass clears it at the
        // start of each frame.
        GLES_CALL(api, glTexImage2D)(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                                     nullptr);
        // The default minification filter expects mipmaps, and this texture has one level.
        GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        GLES_CALL(api, glGenFramebuffers)(1, &peerFramebuffer);
        GLES_CALL(api, glBindFramebuffer)(GL_FRAMEBUFFER, peerFramebuffer);
        GLES_CALL(api, glFramebufferTexture2D)(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, peerDepthTexture, 0);
        // There is no colour attachment to write to. The setting belongs to the bound framebuffer
        // object, so doing it once here is enough.
        const GLenum none = GL_NONE;
        GLES_CALL(api, glDrawBuffers)(1, &none);
        // Must be asked while the peer's framebuffer is still bound; an incomplete one leaves the
        // scene not ready.
        const bool complete = GLES_CALL(api, glCheckFramebufferStatus)(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        frame.device->InvalidateState();
        return complete;
    }
};

ShadowMapScene& GetShadowMapScene()
{
    static ShadowMapScene scene;
    return scene;
}

void ShadowMapOrlen(benchmark::State& state)
{
    ShadowMapScene& scene = GetShadowMapScene();
    if (!scene.ready)
    {
        state.SkipWithError("no headless OpenGL ES device");
        return;
    }
    GfxDeviceGLES& device = *scene.frame.device;
    Pipeform::GlobalShaderState& context = Pipeform::GetGlobalShaderState();
    for (auto _ : state)
    {
        RenderTexture* map = RenderShadowMap(*scene.job, context);
        device.FinishRendering();
        if (map == nullptr)
        {
            state.SkipWithError("no shadow map");
            break;
        }
        // The map is made inactive before it goes back to the pool, so the pool never holds the
        // texture that is still being rendered to. Releasing it in each iteration lets the next
        // one reuse it instead of piling up maps.
        RenderTexture::SetActive(nullptr);
        GetTempTexturePool()->ReleaseTemporary(map);
        device.ResetFrameStats();
    }
    // The forward benchmarks set no target themselves and expect the 64 x 64 one, so it is put
    // back, also after a failed map.
    device.SetRenderTargets(FramebufferGLES::SetupForSurfaces(scene.frame.target, nullptr));
    state.SetItemsProcessed(int64_t(state.iterations()) * kCubeCount);
}

void ShadowMapPlainGLES(benchmark::State& state)
{
    ShadowMapScene& scene = GetShadowMapScene();
    if (!scene.ready)
    {
        state.SkipWithError("no headless OpenGL ES device");
        return;
    }
    GfxDeviceGLES& device = *scene.frame.device;
    ApiLayerGLES& api = device.GetApi();
    const GLuint program = static_cast<GlslGpuProgramGLES*>(scene.peerProgram)->GetGLProgram();
    const GLint mvpLocation = GLES_CALL(api, glGetUniformLocation)(program, "glstate_matrix_mvp");
    const GLint position = GLES_CALL(api, glGetAttribLocation)(program, "_glesVertex");
    // Taken from the job, so that both sides project the cubes with the same light matrices.
    const Matrix4x4f viewProjection = scene.job->spotProjection * scene.job->spotView;
    for (auto _ : state)
    {
        GLES_CALL(api, glBindFramebuffer)(GL_FRAMEBUFFER, scene.peerFramebuffer);
        GLES_CALL(api, glViewport)(0, 0, kShadowMapSize, kShadowMapSize);
        GLES_CALL(api, glColorMask)(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // Has to precede the clear, because glClear leaves depth untouched while depth writes are
        // masked off.
        GLES_CALL(api, glDepthMask)(GL_TRUE);
        GLES_CALL(api, glEnable)(GL_DEPTH_TEST);
        GLES_CALL(api, glDepthFunc)(GL_LEQUAL);
        GLES_CALL(api, glEnable)(GL_CULL_FACE);
        GLES_CALL(api, glEnable)(GL_POLYGON_OFFSET_FILL);
        GLES_CALL(api, glPolygonOffset)(1.0f, 1.0f);
        GLES_CALL(api, glClearDepthf)(1.0f);
        GLES_CALL(api, glClear)(GL_DEPTH_BUFFER_BIT);
        GLES_CALL(api, glUseProgram)(program);
        GLES_CALL(api, glBindBuffer)(GL_ARRAY_BUFFER, scene.frame.peerBuffers[0]);
        GLES_CALL(api, glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, scene.frame.peerBuffers[1]);
        GLES_CALL(api, glEnableVertexAttribArray)(GLuint(position));
        // Reads just the position from the shared 32-byte vertices and skips the normal and
        // texture coordinates.
        GLES_CALL(api, glVertexAttribPointer)(GLuint(position), 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        for (const auto& cube : scene.frame.cubes)
        {
            const Matrix4x4f mvp = viewProjection * cube->GetTransformInfo().worldMatrix;
            GLES_CALL(api, glUniformMatrix4fv)(mvpLocation, 1, GL_FALSE, mvp.m_Data);
            GLES_CALL(api, glDrawElements)(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        }
        GLES_CALL(api, glFinish)();
    }
    // Undone by hand before the device drops its record of GL state; a colour mask left off would
    // discard the colour writes of later direct draws.
    GLES_CALL(api, glDisable)(GL_POLYGON_OFFSET_FILL);
    GLES_CALL(api, glColorMask)(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    device.InvalidateState();
    device.SetRenderTargets(FramebufferGLES::SetupForSurfaces(scene.frame.target, nullptr));
    state.SetItemsProcessed(int64_t(state.iterations()) * kCubeCount);
}

// The lambda runs during static initialisation, before main, and the constant exists to trigger
// it. Registering just records the functions, so no context or scene is created here. The two
// sides of a comparison share the name before the slash.
const bool s_RenderLoopBenchmarksRegistered = [] {
    benchmark::RegisterBenchmark("ForwardFrame1000TexturedCubes/Orlen", ForwardFrameOrlen)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ForwardFrame1000TexturedCubes/Peer:PlainGLES", ForwardFramePlainGLES)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ForwardSort100000Entries/Orlen", ForwardSortOrlen)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ForwardSort100000Entries/Peer:tbb::parallel_sort", ForwardSortTbbParallelSort)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ShadowMap2048With1000Casters/Orlen", ShadowMapOrlen)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ShadowMap2048With1000Casters/Peer:PlainGLESDepthPass", ShadowMapPlainGLES)->Unit(benchmark::kMicrosecond);
    return true;
}();
}

ORLEN_BENCHMARK_MAIN();
