/*
 * Tests skinned mesh renderers from their stored references to the vertices they draw, on a test
 * device that records calls and keeps buffer contents in memory. The fixture builds a renderer
 * with its bones, UpdateSkinnedMeshes prepares the renderers in the scene, and the vertices are
 * then written by geometry jobs, by device skinning or by the cloth pass. Job output may be read
 * only after the renderer waited for its job, which also clears its fence. Renderers with unfit
 * data must be skipped or reduced to their blend shapes, and say so once instead of each frame.
 */
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Jobs/VersionedIndexAllocator.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Meshes/Skinning/SkinMeshInfo.h"
#include "Runtime/Graphics/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Graphics/Renderers/Tests/SkinnedMeshTestSupport.h"
#include "Runtime/Testing/Foundation/CountingPhysics.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/MathTestHelpers.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

namespace
{
// Device skinning reported by the capabilities for the scope's length.
struct DeviceSkinningCaps
{
    // Saves the global flag before it overwrites it, and the destructor puts it back. Without
    // that, a test that changes the flag would alter the tests after it.
    explicit DeviceSkinningCaps(bool on) : m_Previous(gGraphicsCaps.hasGPUSkinning) { gGraphicsCaps.hasGPUSkinning = on; }
    ~DeviceSkinningCaps() { gGraphicsCaps.hasGPUSkinning = m_Previous; }
    bool m_Previous;
};

// Adds to the mesh renderer fixture what skinning needs: bones, settings and a way to read the
// skinned vertices back.
class SkinnedMeshRendererTest : public MeshRendererTest
{
protected:
    // A renderer in the scene on its own game object, with the mesh and one bone transform per bone
    // (bone b at (0, 10 b, 0)) unless withBones is false.
    SkinnedMeshRenderer* CreateSkinned(Mesh* mesh, bool withBones = true, const char* name = "Skinned")
    {
        GameObject& gameObject = Create(name);
        auto* renderer = Add<SkinnedMeshRenderer>(gameObject);
        if (withBones)
        {
            std::vector<PPtr<Transform>> bones;
            // One bone for each bind pose, so the two counts agree and a test that wants a
            // mismatch has to make it on purpose.
            for (size_t b = 0; b < mesh->GetBindPoses().size(); ++b)
            {
                GameObject& bone = Create(("Bone" + std::to_string(b)).c_str());
                bone.GetTransformComponent()->SetPosition(Vector3f(0.0f, 10.0f * float(b), 0.0f));
                bones.emplace_back(bone.GetTransformComponent());
            }
            renderer->SetBones(bones.data(), bones.size());
        }
        // Tests may pass the same mesh for two renderers, so Keep has to accept a mesh it was
        // already given.
        renderer->SetSharedMesh(PPtr<Mesh>(Keep(mesh)));
        // Applies the queued renderer changes, so that the renderer is in place before the test
        // goes on.
        ProcessPendingRendererUpdates(false);
        return renderer;
    }
    // Waits for the job first, since the buffer may still be written to until then. As a side
    // effect the renderer's fence is 0 afterwards, so tests that check for a running job do so
    // before this call.
    std::vector<Vector3f> OutputPositions(SkinnedMeshRenderer& renderer)
    {
        renderer.WaitForGeometryJob();
        auto* buffer = static_cast<NullVertexBuffer*>(renderer.GetOutputVertexBuffer());
        // The output has the layout of the mesh's stream 0, so the mesh's stride finds the
        // positions in it. Without an output buffer the result is empty.
        const size_t stride = renderer.GetMesh()->GetVertexData().GetStream(0).stride;
        return buffer != nullptr ? ReadSkinnedPositions(buffer->data, stride) : std::vector<Vector3f>();
    }
    // Takes a component off its game object and destroys it, as destroying the component does.
    static void DestroyComponent(Component& component)
    {
        // Fetched first, because the component is taken off its object before it is destroyed.
        // Deactivating comes before detaching, while the component can still reach its object.
        GameObject* gameObject = component.GetGameObjectPtr();
        component.Deactivate(kDeactivateDestroyGameObject);
        gameObject->DetachComponentAt(gameObject->GetComponentIndex(&component));
        DestroyObject(&component);
    }
    // Counts since the device's calls were last cleared, not since the last update.
    int GeometryJobsScheduled() const { return m_Device.Count("ScheduleGeometryJobs"); }

    TestSkinnedMeshSettings m_Settings;
};
} // namespace

// Renderers are linked in the order they joined. The list object itself is the head, so its next
// is the first renderer, and taking that one out makes the second the first.
TEST_F(SkinnedMeshRendererTest, RenderersInTheSceneFormTheSkinnedListAndLeaveItWhenDisabledOrDestroyed)
{
    SkinnedMeshRenderer* first = CreateSkinned(CreateSkinnedRowMesh(SingleBoneInfluences({0, 0, 1}), 2));
    SkinnedMeshRenderer* second = CreateSkinned(CreateSkinnedRowMesh(SingleBoneInfluences({0, 0, 1}), 2), true, "Second");
    EXPECT_EQ(CountSkinnedMeshRenderers(), 2);
    EXPECT_EQ(GetSkinnedMeshRendererList().next->owner, first);
    first->SetEnabled(false);
    EXPECT_EQ(CountSkinnedMeshRenderers(), 1);
    EXPECT_EQ(GetSkinnedMeshRendererList().next->owner, second);
    DestroyComponent(*second);
    EXPECT_EQ(CountSkinnedMeshRenderers(), 0);
}

TEST_F(SkinnedMeshRendererTest, BoneTransformsSkinTheOutputBufferThroughAGeometryJob)
{
    // Vertices 0 and 1 follow bone 0 (at the origin), vertex 2 bone 1 (10 up), vertex 3 half each.
    std::vector<BoneInfluence> influences = SingleBoneInfluences({0, 0, 1, 0});
    // The helper gave vertex 3 full weight on bone 0. Halving it and adding bone 1 with the other
    // half puts the vertex midway: (0 + 10) / 2 = 5 up.
    influences[3].weight[0] = 0.5f;
    influences[3].weight[1] = 0.5f;
    influences[3].boneIndex[1] = 1;
    SkinnedMeshRenderer* renderer = CreateSkinned(CreateSkinnedRowMesh(influences, 2));
    UpdateSkinnedMeshes(1, nullptr);

    EXPECT_EQ(GeometryJobsScheduled(), 1);
    // A fence other than 0 means a job is pending. It is checked before OutputPositions, which
    // waits and resets it, as the later check for 0 shows.
    EXPECT_NE(renderer->GetGeometryJobFence(), 0u);
    ASSERT_NE(renderer->GetOutputVertexBuffer(), nullptr);
    EXPECT_EQ(renderer->GetOutputVertexBuffer()->usage, gGraphicsCaps.skinnedOutputsUseMode1 ? 1u : 2u);
    const std::vector<Vector3f> positions = OutputPositions(*renderer);
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_TRUE(VectorsNear(Vector3f(0, 0, 0), positions[0], 1e-5f));
    EXPECT_TRUE(VectorsNear(Vector3f(1, 0, 0), positions[1], 1e-5f));
    EXPECT_TRUE(VectorsNear(Vector3f(2, 10, 0), positions[2], 1e-5f));
    EXPECT_TRUE(VectorsNear(Vector3f(3, 5, 0), positions[3], 1e-5f));
    EXPECT_EQ(renderer->GetGeometryJobFence(), 0u);
    EXPECT_TRUE(renderer->HasSkinnedOutput());
    EXPECT_EQ(renderer->GetChannelMaskSnapshot(), renderer->GetMesh()->GetChannelMask());
}

// The job records outgrow the stack buffer here, so this also covers the larger allocation.
// Whatever the number of workers, the device must see one schedule call for the whole batch.
TEST_F(SkinnedMeshRendererTest, WorkerCountsGiveTheSameVerticesAndManyRenderersShareOneSchedule)
{
    // 30 renderers need 2,400 bytes of job records: past the stack's 1,984.
    std::vector<std::vector<Vector3f>> results;
    for (int processors : {1, 2, 5})
    {
        WorkerPoolScope pool(processors);
        std::vector<SkinnedMeshRenderer*> renderers;
        for (int i = 0; i < 30; ++i)
            renderers.push_back(CreateSkinned(CreateSkinnedRowMesh(SingleBoneInfluences({0, 1, 2, 1, 0}), 3)));
        // Drops the calls of earlier rounds, so that the count of 1 holds for this update alone.
        m_Device.ClearCalls();
        UpdateSkinnedMeshes(1, nullptr);
        EXPECT_EQ(GeometryJobsScheduled(), 1);
        std::vector<Vector3f> all;
        for (SkinnedMeshRenderer* renderer : renderers)
        {
            const std::vector<Vector3f> positions = OutputPositions(*renderer);
            // Appended in creation order, so the same index means the same vertex in each run.
            all.insert(all.end(), positions.begin(), positions.end());
            // Takes this round's renderers out of the scene, or the next update would skin them
            // again.
            DestroyComponent(*renderer);
        }
        results.push_back(all);
    }
    ASSERT_EQ(results[0].size(), 150u);
    // Vertex 2 of the first renderer follows bone 2, which sits 20 up. This ties the first run to
    // known values before the others are compared with it.
    EXPECT_TRUE(VectorsNear(Vector3f(2, 20, 0), results[0][2], 1e-5f));
    // The tolerance is 0: how the work is split must not change a result even by rounding.
    for (size_t r = 1; r < results.size(); ++r)
        for (size_t i = 0; i < results[0].size(); ++i)
            EXPECT_TRUE(VectorsNear(results[0][i], results[r][i], 0.0f)) << "run " << r << " vertex " << i;
}

// An index equal to the bind-pose count is already one too far. The check belongs to the mesh and
// bones together, so two renderers of one mesh each report it, and a new report needs new data.
TEST_F(SkinnedMeshRendererTest, InfluencesPastTheBindPosesSkipTheRendererAndAreLoggedOnceUntilTheMeshOrBonesChange)
{
    // Bone 10 with 10 bind poses: no job may read matrix 10.
    Mesh* mesh = CreateSkinnedRowMesh(SingleBoneInfluences({0, 3, 10}), 10);
    SkinnedMeshRenderer* first = CreateSkinned(mesh);
    SkinnedMeshRenderer* second = CreateSkinned(mesh, true, "Second");
    // Its index 4 with four bind poses is wrong as well, so giving it to the second renderer later
    // has to cause a new report and not silence.
    Mesh* other = Keep(CreateSkinnedRowMesh(SingleBoneInfluences({0, 4}), 4));
    LogCapture capture;
    // Counts by message and by renderer, since both renderers log the same text and a plain count
    // could not show which one repeated itself.
    const auto logged = [&capture](const SkinnedMeshRenderer* renderer) {
        return std::count_if(capture.Entries().begin(), capture.Entries().end(), [renderer](const CapturedLogEntry& entry) {
            return entry.message == "Bone influences do not match bones." && entry.instanceID == renderer->GetInstanceID();
        });
    };
    const auto frames = [](int count) {
        for (int i = 0; i < count; ++i)
            UpdateSkinnedMeshes(1, nullptr);
    };
    frames(30);
    EXPECT_EQ(logged(first), 1);
    EXPECT_EQ(logged(second), 1);
    EXPECT_EQ(capture.Entries().size(), 2u);
    // A refused renderer yields no skinning info, so there is no job and no fence, and drawing
    // finds no skinned output.
    EXPECT_EQ(first->PrepareSkin(kSkinOnDeviceAllowed, nullptr), nullptr);
    EXPECT_EQ(first->GetGeometryJobFence(), 0u);
    EXPECT_FALSE(first->HasSkinnedOutput());

    // Each change is new data, still wrong: logged once more by the renderers it reaches, then
    // quiet again for 30 frames. The counts are the totals after the change.
    const std::vector<PPtr<Transform>> bones(first->GetBones().begin(), first->GetBones().end());
    const std::vector<Matrix4x4f> elevenPoses(11, Matrix4x4f::identity);
    // Index 11 is past the ten bind poses now and past the eleven set afterwards, so the data
    // stays wrong through both changes.
    const std::vector<BoneInfluence> pastEleven = SingleBoneInfluences({0, 11, 1});
    // The rows build on each other and must run in this order. Setting equal bones again counts as
    // a change for that renderer alone, changed mesh data reaches both renderers, and new bounds
    // reach neither.
    const struct
    {
        const char* change;
        std::function<void()> apply;
        long first;
        long second;
    } cases[] = {
        {"the first's bones set again", [&] { first->SetBones(bones.data(), bones.size()); }, 2, 1},
        {"the mesh's bounds only", [&] { mesh->RecalculateBounds(); }, 2, 1},
        {"the mesh's influences", [&] { mesh->SetBoneWeights(pastEleven.data(), uint32_t(pastEleven.size())); }, 3, 2},
        {"the mesh's bind-pose count", [&] { mesh->SetBindPoses(elevenPoses.data(), uint32_t(elevenPoses.size())); }, 4, 3},
        {"another wrong mesh for the second", [&] { second->SetSharedMesh(PPtr<Mesh>(other)); }, 4, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.change);
        c.apply();
        frames(30);
        EXPECT_EQ(logged(first), c.first);
        EXPECT_EQ(logged(second), c.second);
    }
    // Four reports from each renderer. A larger total would mean some other message slipped in.
    EXPECT_EQ(capture.Entries().size(), 8u) << "nothing else is logged";

    // A negative index is cached as -2 and refused for any bone count.
    Mesh* negative = CreateSkinnedRowMesh(SingleBoneInfluences({0, -1, 1}), 2);
    // The fixture takes the mesh over, as no renderer was created for it here.
    Keep(negative);
    EXPECT_FALSE(negative->CheckBoneIndicesBelow(1000));
}

// Without bone transforms the renderer relies on the mesh's bone hashes. When their count differs
// from the bind poses, bones are left out, but the shapes still deform the mesh.
TEST_F(SkinnedMeshRendererTest, BoneHashesThatDoNotMatchTheBindPosesLeaveOnlyTheBlendShapesAndAreLoggedOnce)
{
    // Ten bind poses against twelve hashes, while the influences themselves are within range, so
    // the hash count is the sole mismatch.
    Mesh* mesh = CreateSkinnedRowMesh(SingleBoneInfluences({0, 1, 1}), 10, 12);
    AddBlendShapeChannels(*mesh, 1);
    SkinnedMeshRenderer* renderer = CreateSkinned(mesh, false);
    renderer->SetBlendShapeWeight(0, 1.0f);
    LogCapture capture;
    for (int i = 0; i < 30; ++i)
        UpdateSkinnedMeshes(1, nullptr);
    EXPECT_EQ(capture.Count("Bones do not match bindpose."), 1);
    // The mismatch lies within the mesh, so the report names the mesh and not the renderer that
    // came across it.
    EXPECT_EQ(capture.Entries().front().instanceID, mesh->GetInstanceID());
    EXPECT_FALSE(renderer->IsBoundToAnimator());
    const std::vector<Vector3f> positions = OutputPositions(*renderer);
    ASSERT_EQ(positions.size(), 3u);
    // Vertex 0 is lifted by the shape to z = 1, and vertex 2 stays at its rest position (2, 0, 0),
    // so no bone moved either of them.
    EXPECT_TRUE(VectorsNear(Vector3f(0, 0, 1), positions[0], 1e-5f));
    EXPECT_TRUE(VectorsNear(Vector3f(2, 0, 0), positions[2], 1e-5f));
    // Eleven bind poses for the twelve hashes: new data, logged once more.
    const std::vector<Matrix4x4f> poses(11, Matrix4x4f::identity);
    mesh->SetBindPoses(poses.data(), uint32_t(poses.size()));
    for (int i = 0; i < 30; ++i)
        UpdateSkinnedMeshes(1, nullptr);
    EXPECT_EQ(capture.Count("Bones do not match bindpose."), 2);
}

// Bad references are judged when a renderer loaded from a file awakens. Each is set to zero in
// place, so that bones after a bad one keep the indices the influences use.
TEST_F(SkinnedMeshRendererTest, StoredReferencesOfAnotherClassOrToNothingAreReportedWithTheRendererAndLetGo)
{
    Mesh* mesh = Keep(CreateSkinnedRowMesh(SingleBoneInfluences({0, 1, 2}), 3));
    GameObject& stray = Create("Stray");
    // No object has this ID, nor has any file it (loaded IDs are positive and far below).
    const int nothing = 1 << 30;
    // Both IDs belong to live objects, so a reference to them resolves to something, but to the
    // wrong class in the field it is put in.
    const int strayID = stray.GetInstanceID(), meshID = mesh->GetInstanceID();
    const std::string prefix = "SkinnedMeshRenderer 'Body' has corrupt stored data (";
    const struct
    {
        const char* name;
        int meshReference;
        std::vector<int> boneReplacements; // by bone: 0 keeps the bone transform
        int rootReference;
        int awakeMode;
        std::string message; // empty: nothing logged
        bool meshKept;
        std::vector<bool> bonesKept;
        bool rootKept;
    } cases[] = {
        {"sound references", meshID, {0, 0, 0}, 0, kAwakeLoadedFromFile, "", true, {true, true, true}, true},
        {"a mesh reference to a game object", strayID, {0, 0, 0}, 0, kAwakeLoadedFromFile,
         prefix + "its mesh reference names an object of class GameObject); it is left without mesh.", false, {true, true, true}, true},
        {"a mesh reference to nothing", nothing, {0, 0, 0}, 0, kAwakeLoadedFromFile,
         prefix + "its mesh reference names no object); it is left without mesh.", false, {true, true, true}, true},
        {"a bone reference to a game object", meshID, {0, strayID, 0}, 0, kAwakeLoadedFromFile,
         prefix + "its bone reference 1 names an object of class GameObject); it is left without that bone.", true, {true, false, true},
         true},
        {"two bad bone references", meshID, {meshID, 0, nothing}, 0, kAwakeLoadedFromFile,
         prefix + "its bone reference 0 names an object of class Mesh, and 1 more of its 3 bone references name no transform); it is "
                  "left without those bones.",
         true, {false, true, false}, true},
        {"a root bone reference to a mesh", meshID, {0, 0, 0}, meshID, kAwakeLoadedFromFile,
         prefix + "its root bone reference names an object of class Mesh); it is left without root bone.", true, {true, true, true}, false},
        // Made from code, a renderer may outlive what it names: that is no damage of stored data.
        {"a reference to nothing awoken from code", nothing, {0, nothing, 0}, 0, kAwakeCreatedFromCode, "", true, {true, true, true}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SkinnedMeshRenderer* renderer = CreateSkinned(mesh, true, "Body");
        // What the renderer's read leaves in its fields before the loader awakens it.
        std::vector<PPtr<Transform>> bones(renderer->GetBones().begin(), renderer->GetBones().end());
        // The replacement goes in as a raw ID, because that is how a wrong reference reaches the
        // field: no typed pointer could name an object of another class.
        for (size_t b = 0; b < bones.size(); ++b)
            if (c.boneReplacements[b] != 0)
                bones[b] = PPtr<Transform>(c.boneReplacements[b]);
        // A copy for the comparison below, as awakening may clear entries in the renderer's own
        // list.
        const std::vector<PPtr<Transform>> stored = bones;
        renderer->SetBones(bones.data(), bones.size());
        renderer->SetSharedMesh(PPtr<Mesh>(c.meshReference));
        renderer->SetRootBone(PPtr<Transform>(c.rootReference));

        LogCapture capture;
        renderer->AwakeAfterLoad(c.awakeMode);
        if (c.message.empty())
            EXPECT_TRUE(capture.Entries().empty()) << capture.Entries().front().message;
        else
        {
            ASSERT_EQ(capture.Entries().size(), 1u);
            EXPECT_EQ(capture.Entries().front().message, c.message);
            EXPECT_EQ(capture.Entries().front().instanceID, renderer->GetInstanceID());
        }
        // The kept ID and the resolved mesh are separate things. The renderer awoken from code
        // keeps its reference to nothing, yet GetMesh returns null for it.
        EXPECT_EQ(renderer->GetSharedMesh().GetInstanceID(), c.meshKept ? c.meshReference : 0);
        EXPECT_EQ(renderer->GetMesh(), c.meshKept && c.meshReference == meshID ? mesh : nullptr);
        ASSERT_EQ(renderer->GetBones().size(), stored.size()) << "the other bones keep their indices";
        for (size_t b = 0; b < stored.size(); ++b)
            EXPECT_EQ(renderer->GetBones()[b].GetInstanceID(), c.bonesKept[b] ? stored[b].GetInstanceID() : 0) << "bone " << b;
        EXPECT_EQ(renderer->GetRootBone().GetInstanceID(), c.rootKept ? c.rootReference : 0);
        // Reported once: what was let go has nothing more to say.
        renderer->AwakeAfterLoad(c.awakeMode);
        EXPECT_EQ(capture.Entries().size(), c.message.empty() ? 0u : 1u);
        // Whatever was let go, an update must cope with the missing mesh or bones.
        UpdateSkinnedMeshes(1, nullptr);
        renderer->WaitForGeometryJob();
        DestroyComponent(*renderer);
    }
}

// The active count is the index of the last weight above the threshold plus one, so a zero before
// it is included: 0, 0.5, 0.00005 gives 2. A weight of exactly 0.0001 is not above it.
TEST_F(SkinnedMeshRendererTest, BlendShapesAboveTheThresholdAndWithinTheChannelsAreActive)
{
    struct Case
    {
        std::vector<float> weights;
        int channels;
        int active;
    };
    const Case cases[] = {
        {{0.0f, 0.5f, 0.00005f}, 3, 2},
        {{0.0001f, 0.00005f, 0.0f}, 3, 0},
        {{0.0f, 0.0f, 0.3f}, 3, 3},
        {{0.0f, 0.0f, 0.3f}, 2, 0}, // the third weight has no channel
        {{0.7f}, 3, 1},
    };
    for (const Case& c : cases)
    {
        Mesh* mesh = CreateSkinnedRowMesh(SingleBoneInfluences({0, 0, 0}), 1);
        AddBlendShapeChannels(*mesh, c.channels);
        SkinnedMeshRenderer* renderer = CreateSkinned(mesh);
        for (size_t i = 0; i < c.weights.size(); ++i)
            renderer->SetBlendShapeWeight(int(i), c.weights[i]);
        SkinMeshInfo* info = renderer->PrepareSkin(kSkinKeepOutputBuffer, nullptr);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->blendShapeCount, c.active) << c.weights.size() << " weights, " << c.channels << " channels";
        // With no active shape the pointer has to be null, so the skinning code can tell from
        // either field.
        EXPECT_EQ(info->blendShapes != nullptr, c.active > 0);
        for (int i = 0; i < c.active; ++i)
            EXPECT_EQ(info->blendWeights[i], c.weights[size_t(i)]);
        // PrepareSkin hands the info to its caller, who has to free it once it is no longer used.
        FreeSkinMeshInfo(info);
    }
}

TEST_F(SkinnedMeshRendererTest, QualityChoosesTheBonesPerVertexAndTheirWeights)
{
    std::vector<BoneInfluence> influences = SingleBoneInfluences({0, 1, 2});
    // Three uneven weights make the reduction visible: the fourth is 0, and keeping two or one
    // bones really drops something.
    influences[1] = {{0.5f, 0.25f, 0.25f, 0.0f}, {1, 0, 2, 0}};
    SkinnedMeshRenderer* renderer = CreateSkinned(CreateSkinnedRowMesh(influences, 3));
    struct Case
    {
        int quality;
        int levelBlendWeights;
        int bonesPerVertex;
    };
    // A quality other than 0 wins over the level's setting, as 4 with a setting of 1 shows.
    // Quality 0 takes the setting as it is.
    for (const Case& c : {Case{2, 4, 2}, Case{1, 4, 1}, Case{4, 1, 4}, Case{0, 1, 1}, Case{0, 2, 2}, Case{0, 4, 4}})
    {
        renderer->SetQuality(c.quality);
        m_Settings.blendWeights = c.levelBlendWeights;
        SkinMeshInfo* info = renderer->PrepareSkin(kSkinKeepOutputBuffer, nullptr);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->bonesPerVertex, c.bonesPerVertex) << "quality " << c.quality;
        // The mesh keeps a separate array for each number of bones, and the info points into it
        // without a copy, so the mesh must outlive the info.
        EXPECT_EQ(info->influences, renderer->GetMesh()->GetBoneWeights(c.bonesPerVertex));
        if (c.bonesPerVertex == 2)
        {
            const auto* two = static_cast<const BoneInfluence2*>(info->influences);
            // The two strongest weights, 0.5 and 0.25, are scaled to a sum of 1 and become 2/3 and
            // 1/3. Unscaled, the vertex would be pulled towards the origin.
            EXPECT_FLOAT_EQ(two[1].weight[0] + two[1].weight[1], 1.0f);
            EXPECT_FLOAT_EQ(two[1].weight[0], 0.5f / 0.75f);
            EXPECT_EQ(two[1].boneIndex[0], 1);
        }
        FreeSkinMeshInfo(info);
    }
}

// One update mixes both ways of skinning: the middle renderer has an active shape and goes to the
// workers, the other two to the device.
TEST_F(SkinnedMeshRendererTest, DeviceSkinningNeedsThePlayerSettingThePoseBufferAndNoActiveBlendShape)
{
    DeviceSkinningCaps caps(true);
    // The caps, the pose buffers and the player setting are all turned on, so what sends a
    // renderer to the workers below is its own state.
    m_Device.SetMakesSkinPoseBuffers(true);
    m_Settings.gpuSkinning = true;
    Mesh* blended = CreateSkinnedRowMesh(SingleBoneInfluences({0, 1, 1}), 2);
    AddBlendShapeChannels(*blended, 1);
    SkinnedMeshRenderer* first = CreateSkinned(CreateSkinnedRowMesh(SingleBoneInfluences({0, 1, 1}), 2));
    SkinnedMeshRenderer* withShape = CreateSkinned(blended);
    withShape->SetBlendShapeWeight(0, 0.5f);
    // Four vertices rather than three, so that the vertex total tells the two device renderers
    // apart from any other pair: 3 + 4 = 7.
    SkinnedMeshRenderer* last = CreateSkinned(CreateSkinnedRowMesh(SingleBoneInfluences({1, 1, 0, 0}), 2));
    first->SetQuality(2);

    UpdateSkinnedMeshes(1, nullptr);
    const std::vector<NullDeviceSkinRecord>& skinned = m_Device.GetDeviceSkinnings();
    ASSERT_EQ(skinned.size(), 2u);
    EXPECT_EQ(skinned[0].destination, first->GetOutputVertexBuffer());
    EXPECT_EQ(skinned[0].pose, first->GetPoseBuffer());
    EXPECT_EQ(skinned[0].data.bonesPerVertex, 2);
    EXPECT_EQ(skinned[0].data.skinWeights, first->GetMesh()->GetSkinWeightsBuffer(2));
    EXPECT_EQ(skinned[0].data.vertexCount, 3u);
    EXPECT_FALSE(skinned[0].data.lastOfPass);
    // The device reads stream 0 as the mesh lays it out, whatever other channels it carries.
    const VertexData& vertices = first->GetMesh()->GetVertexData();
    EXPECT_EQ(skinned[0].data.sourceStride, vertices.GetStream(0).stride);
    EXPECT_NE(skinned[0].data.sourceStride, 0u);
    // The normal's offset only means something if the mesh has that channel.
    if (vertices.HasChannel(kShaderChannelNormal))
    {
        EXPECT_EQ(skinned[0].data.normalOffset, vertices.GetChannel(kShaderChannelNormal).offset);
    }
    EXPECT_EQ(skinned[1].destination, last->GetOutputVertexBuffer());
    // The flag goes to the last renderer that the device really skins, and the one on the workers
    // in between does not disturb it.
    EXPECT_TRUE(skinned[1].data.lastOfPass);
    EXPECT_EQ(first->GetOutputVertexBuffer()->usage, 3u);
    // The pose buffer holds the skinning matrices: bone 1 sits 10 up.
    const auto* pose = static_cast<NullSkinPoseBuffer*>(first->GetPoseBuffer());
    ASSERT_EQ(pose->matrices.size(), 2u);
    EXPECT_TRUE(VectorsNear(Vector3f(0, 10, 0), pose->matrices[1].GetPosition(), 1e-5f));
    EXPECT_EQ(m_Device.GetFrameStats().Draws().skinningOperations, 2);
    EXPECT_EQ(m_Device.GetFrameStats().Draws().skinnedVertices, 7);
    // The blend shape keeps its renderer on the worker jobs.
    EXPECT_EQ(GeometryJobsScheduled(), 1);
    EXPECT_NE(withShape->GetGeometryJobFence(), 0u);
    EXPECT_EQ(withShape->GetOutputVertexBuffer()->usage, gGraphicsCaps.skinnedOutputsUseMode1 ? 1u : 2u);

    m_Settings.gpuSkinning = false;
    EXPECT_FALSE(first->CanSkinOnGPU());
    m_Settings.gpuSkinning = true;
    // A made-up address that only has to differ from null. It is taken back below before anything
    // could use it as a cloth.
    first->SetCloth(reinterpret_cast<void*>(0x40));
    EXPECT_FALSE(first->CanSkinOnGPU());
    first->SetCloth(nullptr);
    EXPECT_TRUE(first->CanSkinOnGPU());
}

// The setting and the pose buffers are both there, so the missing capability alone has to keep the
// work off the device, and no pose buffer may be made in vain.
TEST_F(SkinnedMeshRendererTest, WithoutDeviceSupportEveryRendererSkinsOnTheWorkers)
{
    DeviceSkinningCaps caps(false);
    m_Device.SetMakesSkinPoseBuffers(true);
    m_Settings.gpuSkinning = true;
    SkinnedMeshRenderer* renderer = CreateSkinned(CreateSkinnedRowMesh(SingleBoneInfluences({0, 1, 1}), 2));
    UpdateSkinnedMeshes(1, nullptr);
    EXPECT_FALSE(renderer->CanSkinOnGPU());
    EXPECT_EQ(renderer->GetPoseBuffer(), nullptr);
    EXPECT_TRUE(m_Device.GetDeviceSkinnings().empty());
    EXPECT_EQ(GeometryJobsScheduled(), 1);
}

TEST_F(SkinnedMeshRendererTest, ADestroyedBoneIsIdentityAndTheRootFallsBackToTheRenderersTransform)
{
    SkinnedMeshRenderer* renderer = CreateSkinned(CreateSkinnedRowMesh(SingleBoneInfluences({0, 1, 2}), 3));
    GameObject& root = Create("Root");
    root.GetTransformComponent()->SetPosition(Vector3f(5, 0, 0));
    renderer->SetRootBone(PPtr<Transform>(root.GetTransformComponent()));
    EXPECT_EQ(renderer->GetActualRootBone(), root.GetTransformComponent());

    // Resolved to a plain pointer while the bone still exists. The renderer's own reference stays
    // in its list and resolves to nothing afterwards.
    Transform* bone1 = renderer->GetBones()[1].Resolve();
    DestroyComponent(*bone1);
    Matrix4x4f matrices[3];
    // One lost bone is no failure as long as others resolve. Bone 2 keeps its place at index 2, 20
    // up.
    ASSERT_TRUE(renderer->CalculateBoneWorldMatrices(matrices, 3));
    EXPECT_TRUE(VectorsNear(Vector3f(0, 20, 0), matrices[2].GetPosition(), 1e-5f));
    EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, matrices[1], 0.0f));
    // Skinning matrices are taken in the root bone's space.
    ASSERT_TRUE(renderer->CalculateSkinningMatrices(root.GetTransformComponent()->GetWorldToLocalMatrixNoScale(), matrices, 3));
    // The root sits at x = 5, so bone 2 at (0, 20, 0) becomes (-5, 20, 0) in its space.
    EXPECT_TRUE(VectorsNear(Vector3f(-5, 20, 0), matrices[2].GetPosition(), 1e-5f));
    // More bones than transforms, or none resolving, fail.
    EXPECT_FALSE(renderer->CalculateBoneWorldMatrices(matrices, 4));

    // With the chosen root gone, the renderer's own transform takes over, so callers still get a
    // valid space to skin in.
    DestroyComponent(*root.GetTransformComponent());
    EXPECT_EQ(renderer->GetActualRootBone(), renderer->GetGameObjectPtr()->GetTransformComponent());
}

TEST_F(SkinnedMeshRendererTest, FailedMatricesSkipTheRenderer)
{
    SkinnedMeshRenderer* renderer = CreateSkinned(CreateSkinnedRowMesh(SingleBoneInfluences({0, 1, 1}), 2));
    // Walks a copy, so that nothing the destruction does to the renderer's list can disturb the
    // loop.
    for (const PPtr<Transform>& bone : std::vector<PPtr<Transform>>(renderer->GetBones().begin(), renderer->GetBones().end()))
        DestroyComponent(*bone.Resolve());
    EXPECT_EQ(renderer->PrepareSkin(kSkinOnDeviceAllowed, nullptr), nullptr);
    UpdateSkinnedMeshes(1, nullptr);
    // The update skips the renderer as well, so it has no job to wait for.
    EXPECT_EQ(renderer->GetGeometryJobFence(), 0u);
}

TEST_F(SkinnedMeshRendererTest, ARendererDestroyedWhileItsGeometryJobRunsWaitsForIt)
{
    WorkerPoolScope pool(4);
    // Thousands of vertices give the job enough work that it may still be running when the
    // renderer is destroyed.
    SkinnedMeshRenderer* renderer = CreateSkinned(CreateSkinnedRowMesh(SingleBoneInfluences(std::vector<int>(3000, 1)), 2));
    UpdateSkinnedMeshes(1, nullptr);
    // Copied out before the destruction, since the renderer can no longer be asked for it
    // afterwards.
    const GeometryJobFence fence = renderer->GetGeometryJobFence();
    ASSERT_NE(fence, 0u);
    const size_t buffers = m_Device.CountLinkedVertexBuffers();
    DestroyComponent(*renderer);
    // The job ended (its fence freed) before the output buffer was deleted.
    EXPECT_FALSE(m_Device.GetGeometryJobFences().IsValid(fence));
    // Exactly one buffer less: the output is released, and the mesh's own buffers stay.
    EXPECT_EQ(m_Device.CountLinkedVertexBuffers(), buffers - 1);
}

// Cloth splits skinning in two: the first pass writes vertices to memory and passes them to
// physics, and FinishClothSkinning later copies them to the vertex buffer and takes over the
// bounds.
TEST_F(SkinnedMeshRendererTest, TheClothPassSkinsIntoTheCPUOutputAndTheFinishWritesItAndTheBounds)
{
    CountingPhysics physics;
    physics.clothWorldBounds = AABB(Vector3f(7, 0, 0), Vector3f(1, 2, 3));
    // A token that the test physics records and hands back for comparison; it does not point to a
    // cloth.
    void* cloth = reinterpret_cast<void*>(0x80);
    SkinnedMeshRenderer* plain = CreateSkinned(CreateSkinnedRowMesh(SingleBoneInfluences({0, 1, 1}), 2));
    SkinnedMeshRenderer* clothed = CreateSkinned(CreateSkinnedRowMesh(SingleBoneInfluences({0, 1, 1}), 2), true, "Cloth");
    clothed->SetCloth(cloth);
    clothed->GetGameObjectPtr()->GetTransformComponent()->SetPosition(Vector3f(2, 0, 0));

    dynamic_array<SkinnedMeshRenderer*> prepared(kMemTempAlloc);
    // Called with a list, the update handles just the renderers with cloth and returns them in it.
    // The plain one has no fence afterwards and is left for the other pass.
    UpdateSkinnedMeshes(0, &prepared);
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0], clothed);
    EXPECT_EQ(plain->GetGeometryJobFence(), 0u);
    ASSERT_EQ(physics.clothUpdates.size(), 1u);
    const CountingPhysics::ClothUpdate& update = physics.clothUpdates[0];
    const size_t stride = clothed->GetMesh()->GetVertexData().GetStream(0).stride;
    EXPECT_EQ(update.cloth, cloth);
    EXPECT_EQ(update.positions, clothed->GetCPUOutput().data());
    // The normals follow the position in each vertex, three floats or 12 bytes in. A channel the
    // mesh lacks, like the tangents here, is passed as null.
    EXPECT_EQ(update.normals, clothed->GetCPUOutput().data() + 12);
    EXPECT_EQ(update.tangents, nullptr);
    EXPECT_EQ(size_t(update.stride), stride);
    const std::vector<Vector3f> skinned = ReadSkinnedPositions(
        std::vector<uint8_t>(clothed->GetCPUOutput().begin(), clothed->GetCPUOutput().end()), stride);
    ASSERT_EQ(skinned.size(), 3u);
    // Vertex 1 starts at x = 1 and bone 1 lifts it by 10. The renderer stands at x = 2, so in its
    // space x is 1 - 2 = -1.
    EXPECT_TRUE(VectorsNear(Vector3f(-1, 10, 0), skinned[1], 1e-5f));

    // Needs the list the cloth pass filled; until this call the simulated vertices exist only in
    // the CPU output.
    FinishClothSkinning(prepared);
    EXPECT_EQ(ReadSkinnedPositions(static_cast<NullVertexBuffer*>(clothed->GetOutputVertexBuffer())->data, stride).size(), 3u);
    EXPECT_TRUE(VectorsNear(Vector3f(-1, 10, 0), OutputPositions(*clothed)[1], 1e-5f));
    // Recomputes the local box from the cloth bounds the finish stored. The centre goes from 7 to
    // 7 - 2 = 5 along x, and the extents stay as they are.
    clothed->UpdateTransformInfo();
    // The cloth's world box in the root's space (the renderer sits 2 along x).
    EXPECT_TRUE(VectorsNear(Vector3f(5, 0, 0), clothed->GetTransformInfo().localAABB.m_Center, 1e-5f));
    EXPECT_TRUE(VectorsNear(Vector3f(1, 2, 3), clothed->GetTransformInfo().localAABB.m_Extent, 1e-5f));
}

TEST_F(SkinnedMeshRendererTest, DrawingReadsStreamZeroFromTheSkinnedOutput)
{
    SkinnedMeshRenderer* renderer = CreateSkinned(CreateSkinnedRowMesh(SingleBoneInfluences({0, 1, 1}), 2));
    ChannelBindingMap channels;
    // Before the first update there is no skinned output, and the draw has to fall back to the
    // mesh's own stream.
    renderer->Render(0, channels);
    ASSERT_EQ(m_Device.GetDraws().size(), 1u);
    EXPECT_NE(m_Device.GetDraws()[0].streams[0].buffer, renderer->GetOutputVertexBuffer()); // nothing skinned yet
    UpdateSkinnedMeshes(1, nullptr);
    renderer->Render(0, channels);
    ASSERT_EQ(m_Device.GetDraws().size(), 2u);
    EXPECT_EQ(m_Device.GetDraws()[1].streams[0].buffer, renderer->GetOutputVertexBuffer());
    // Bone-skinned vertices are drawn in the root's space without its scale.
    renderer->GetGameObjectPtr()->GetTransformComponent()->SetLocalScale(Vector3f(2, 2, 2));
    // The worldMatrix must leave out the scale of 2, which the bones already account for: (1, 0,
    // 0) maps to itself and not to (2, 0, 0).
    renderer->UpdateTransformInfo();
    EXPECT_TRUE(VectorsNear(Vector3f(1, 0, 0), renderer->GetTransformInfo().worldMatrix.MultiplyPoint3(Vector3f(1, 0, 0)), 1e-5f));
}

TEST_F(SkinnedMeshRendererTest, TheStoredFormListsTheSkinningFieldsAfterTheRenderers)
{
    SkinnedMeshRenderer* renderer = CreateSkinned(CreateSkinnedRowMesh(SingleBoneInfluences({0, 0, 0}), 1));
    std::vector<std::string> fields;
    // Picks the lines of depth 1 and cuts out name and type, up to the third space: "1 m_Quality
    // int" followed by more text gives "m_Quality int". If no third space follows, the rest of the
    // line is taken.
    for (const std::string& line : DescribeObjectTree(*renderer))
        if (line.rfind("1 ", 0) == 0)
            fields.push_back(line.substr(2, line.find(' ', line.find(' ', 2) + 1) - 2));
    const std::vector<std::string> skinning = {"m_Quality int", "m_Mesh PPtr<Mesh>", "m_Bones vector", "m_BlendShapeWeights vector",
                                               "m_RootBone PPtr<Transform>", "m_AABB AABB"};
    // Must hold before the next line steps back from the end by that many entries.
    ASSERT_GE(fields.size(), skinning.size());
    EXPECT_EQ(std::vector<std::string>(fields.end() - std::ptrdiff_t(skinning.size()), fields.end()), skinning);
    // The last six entries were just matched, so finding the materials at all means that they come
    // before the skinning fields.
    EXPECT_NE(std::find(fields.begin(), fields.end(), "m_Materials vector"), fields.end());
}
