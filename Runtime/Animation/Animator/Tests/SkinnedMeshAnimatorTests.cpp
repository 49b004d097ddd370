/*
 * Checks which skeleton node a skinned renderer takes as its root, what makes it lose its
 * Animator, and where its vertices end up. The fixture supplies a null device and builders for the
 * mesh, the Animator and the renderer; a test either calls BindToAnimator itself or leaves the
 * binding to the frame and skinning update. The mesh's path hashes join the two sides: they are
 * matched to nodes of the avatar's skeleton, as the Animator runs without a transform hierarchy.
 * Skinned positions are read back from the null device's vertex buffer.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Animation/Animator/Tests/AnimatorTestScene.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Utilities/CRC32.h"
#include "Runtime/Graphics/Meshes/Skinning/SkinMeshInfo.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Graphics/Renderers/Tests/SkinnedMeshTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/MathTestHelpers.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"

namespace
{
// Skinned renderers following an Animator over the test avatar's chain "Bone0" / "Bone1" / "Bone2"
// (each one unit above the last), drawn on a null device.
class SkinnedMeshAnimatorTest : public AnimatorScene
{
protected:
    void SetUp() override
    {
        CreateRendererSceneRegistryIfNeeded();
        m_Previous = GetGfxDeviceUnchecked();
        // m_Device is a member of the fixture, so the global device may point at it no longer than
        // the test lives; TearDown puts the previous one back.
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // The base teardown and the renderer updates still pending run while the null device is
        // set; restoring the previous device first would hand it buffers it did not create.
        AnimatorScene::TearDown();
        ProcessPendingRendererUpdates(true);
        SetGfxDevice(m_Previous);
    }

    // A mesh of three vertices at (i, 0, 0), vertex i on bone i of the chain; its bones are named
    // by the chain's paths.
    Mesh& MakeChainMesh()
    {
        // Hash i below belongs to bone index i of the influences, so the order of the paths
        // matters: swapping two would tie vertices to the wrong nodes.
        Mesh* mesh = CreateSkinnedRowMesh(SingleBoneInfluences({0, 1, 2}), 3, 0);
        for (const char* path : {"Bone0", "Bone0/Bone1", "Bone0/Bone1/Bone2"})
            mesh->GetBoneNameHashes().push_back(AnimatorStringToHash(path));
        m_Assets.push_back(mesh);
        return *mesh;
    }
    // An optimised Animator on the game object with the avatar, playing a clip that lifts Bone2
    // from 1 to 3 units above Bone1 over a second.
    Animator& MakeOptimisedAnimator(GameObject& gameObject)
    {
        // The three key lists are x, y and z. Only y moves, from 1 to 3, so at 0.5 s Bone2 stands
        // 2 units above Bone1.
        GenericClipCurve lift{TransformCurve("Bone0/Bone1/Bone2", kBindPosition), {{{0, 0}}, {{0, 1}, {1, 3}}, {{0, 0}}}};
        GenericClipDescription clip;
        clip.curves = {lift};
        AnimatorController& controller = MakeController(MakeClip(clip), false);
        Animator& animator = MakeAnimator(gameObject);
        // No Rebind is called here, so the flag is already in place when the avatar and controller
        // are set.
        animator.m_HasTransformHierarchy = false;
        animator.SetAvatar(&MakeAvatar(3));
        animator.SetRuntimeAnimatorController(&controller);
        return animator;
    }
    SkinnedMeshRenderer& AddSkinned(GameObject& gameObject, Mesh& mesh)
    {
        LabelledString error;
        auto* renderer = static_cast<SkinnedMeshRenderer*>(AddComponentWithRequirements(gameObject, kClassSkinnedMeshRenderer, nullptr, &error));
        // A fatal ASSERT_ needs a function returning void, hence EXPECT_ here.
        EXPECT_NE(renderer, nullptr) << error.c_str();
        renderer->SetSharedMesh(PPtr<Mesh>(&mesh));
        ProcessPendingRendererUpdates(false);
        return *renderer;
    }
    std::vector<Vector3f> OutputPositions(SkinnedMeshRenderer& renderer)
    {
        // The geometry job writes the buffer read below, so it has to finish first.
        renderer.WaitForGeometryJob();
        auto* buffer = static_cast<NullVertexBuffer*>(renderer.GetOutputVertexBuffer());
        // Without an output buffer the result is empty, which a caller has to check before
        // indexing.
        return buffer != nullptr ? ReadSkinnedPositions(buffer->data, renderer.GetMesh()->GetVertexData().GetStream(0).stride)
                                 : std::vector<Vector3f>();
    }

    NullGfxDevice m_Device{kGfxRendererNull, 64, 64};
    GfxDevice* m_Previous = nullptr;
};

TEST_F(SkinnedMeshAnimatorTest, TheRootIsTheAnimatorsOwnNodeOrTheMeshsRootHashOrTheRelativePath)
{
    GameObject& hero = MakeHero();
    Animator& animator = MakeOptimisedAnimator(hero);
    Mesh& mesh = MakeChainMesh();

    SkinnedMeshRenderer& own = AddSkinned(hero, mesh);
    own.BindToAnimator();
    ASSERT_TRUE(own.IsBoundToAnimator());
    EXPECT_EQ(own.GetBoundAnimator(), &animator);
    // This renderer sits on the Animator's own game object, so there is no path below it to look
    // up and node 0 is the root.
    EXPECT_EQ(own.GetRootSkeletonIndex(), 0);
    EXPECT_EQ(std::vector<uint16_t>(own.GetSkeletonIndices().begin(), own.GetSkeletonIndices().end()), (std::vector<uint16_t>{0, 1, 2}));

    // Elsewhere: the path below the Animator, "Bone0/Bone1", names node 1.
    GameObject& bone0 = m_Scene->Create("Bone0", &hero);
    GameObject& bone1 = m_Scene->Create("Bone1", &bone0);
    SceneBuilder::Activate(bone0);
    SkinnedMeshRenderer& below = AddSkinned(bone1, mesh);
    below.BindToAnimator();
    ASSERT_TRUE(below.IsBoundToAnimator());
    EXPECT_EQ(below.GetRootSkeletonIndex(), 1);
    // The mesh's root hash wins over the path.
    mesh.SetRootBoneNameHash(AnimatorStringToHash("Bone0/Bone1/Bone2"));
    below.BindToAnimator();
    EXPECT_EQ(below.GetRootSkeletonIndex(), 2);
    // A root the skeleton lacks leaves the renderer unbound.
    mesh.SetRootBoneNameHash(CRC32End(CRC32Update(CRC32Begin(), "Nowhere", 7)));
    LogCapture log;
    // The renderer is still bound from the call before, so a failed bind must also drop the old
    // binding, not just decline a new one.
    below.BindToAnimator();
    EXPECT_FALSE(below.IsBoundToAnimator());
    EXPECT_EQ(log.Count("The input bones do not match the skeleton of the Avatar(Hero Avatar).\nPlease check if the Avatar is generated in "
                        "optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer."),
              1);
}

TEST_F(SkinnedMeshAnimatorTest, TheAnimatorClearingOrGoingUnbindsItsRenderers)
{
    GameObject& hero = MakeHero();
    Animator& animator = MakeOptimisedAnimator(hero);
    SkinnedMeshRenderer& renderer = AddSkinned(hero, MakeChainMesh());
    renderer.BindToAnimator();
    ASSERT_TRUE(renderer.IsBoundToAnimator());
    animator.ClearObject(); // raises event 3
    EXPECT_FALSE(renderer.IsBoundToAnimator());
    EXPECT_TRUE(renderer.GetSkeletonIndices().empty());
    // Other events leave the binding alone.
    renderer.BindToAnimator();
    // The renderer was bound again after ClearObject, so clearing an Animator does not stop later
    // binds. The callback is called directly, with the renderer as its first argument.
    SkinnedMeshRenderer::OnAnimatorEvent(&renderer, &animator, kObjectEventBecameVisible);
    EXPECT_TRUE(renderer.IsBoundToAnimator());
    // A destroyed Animator raises only its destruction event.
    animator.Deactivate(kDeactivateDestroyGameObject);
    // Detached before it is destroyed, so that hero, which lives on in the scene, does not keep a
    // pointer to a deleted component.
    hero.DetachComponentAt(hero.GetComponentIndex(&animator));
    DestroyObject(&animator);
    EXPECT_FALSE(renderer.IsBoundToAnimator());
}

TEST_F(SkinnedMeshAnimatorTest, TheSkinnedVerticesFollowThePoseWhateverTheWorkers)
{
    std::vector<std::vector<Vector3f>> results;
    for (int processors : {1, 2, 5})
    {
        WorkerPoolScope pool(processors);
        GameObject& hero = MakeHero();
        Animator& animator = MakeOptimisedAnimator(hero);
        SkinnedMeshRenderer& renderer = AddSkinned(hero, MakeChainMesh());
        Frame(0.5f, {&animator});
        // Nothing in this test calls BindToAnimator; the binding checked next comes about through
        // the frame and this update.
        UpdateSkinnedMeshes(1, nullptr);
        EXPECT_TRUE(renderer.IsBoundToAnimator());
        results.push_back(OutputPositions(renderer));
        // The next pose waits for the bone matrices read from this one.
        Frame(0.25f, {&animator});
        EXPECT_TRUE(IsJobGroupFinished(animator.GetEvaluationFence()));
        // Each run starts from an empty scene, and the old one goes while this run's worker pool
        // still exists.
        m_Scene = std::make_unique<SceneBuilder>();
    }
    // Stops the test before the indexing below if no output buffer was found.
    ASSERT_EQ(results[0].size(), 3u);
    // Bone1 one unit up, Bone2 at 0.5 s another 2: 1 + 2.
    EXPECT_TRUE(VectorsNear(Vector3f(0, 0, 0), results[0][0], 1e-4f));
    // A vertex moves by its bone's whole height, not by the change since rest: vertex 1 goes from
    // (1, 0, 0) to (1, 1, 0).
    EXPECT_TRUE(VectorsNear(Vector3f(1, 1, 0), results[0][1], 1e-4f));
    EXPECT_TRUE(VectorsNear(Vector3f(2, 3, 0), results[0][2], 1e-4f));
    // Compared without the tolerance used above: the number of workers must not change the result
    // at all.
    for (size_t r = 1; r < results.size(); ++r)
        EXPECT_EQ(results[r], results[0]) << "run " << r;
}

TEST_F(SkinnedMeshAnimatorTest, WithoutTheModuleNothingIsSkinnedByBones)
{
    GameObject& hero = MakeHero();
    MakeOptimisedAnimator(hero);
    SkinnedMeshRenderer& renderer = AddSkinned(hero, MakeChainMesh());
    SetIAnimation(nullptr);
    SkinMeshInfo* info = renderer.PrepareSkin(kSkinKeepOutputBuffer, nullptr);
    // The module is put back before the first assertion, since a failing ASSERT_ returns at once
    // and would leave later tests without it.
    InitializeAnimationModule();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(renderer.IsBoundToAnimator());
    // The mesh names three bones, yet none is passed on: without the module there is no skeleton
    // to take matrices from.
    EXPECT_EQ(info->boneCount, 0);
    EXPECT_EQ(info->boneMatrices, nullptr);
    // The caller owns what PrepareSkin returns and has to free it.
    FreeSkinMeshInfo(info);
}
} // namespace
