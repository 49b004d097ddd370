/*
 * Draws a two-bone cube through a real GLES context and reads pixels back to see that it stretches
 * with the Animator's pose. Each pass of the test advances the clip, evaluates the pose, skins the
 * mesh and then renders, in that order, because each step uses the result of the one before. The
 * fixture holds the scene and the assets, and TearDown releases both ahead of the drawing context.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "Runtime/Animation/Animator/Tests/AnimatorTestScene.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
#include "Runtime/Graphics/Meshes/SharedMeshData.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"

namespace
{
// A cube x, z in [-0.25, 0.25], y in [-0.75, -0.25]: its bottom corners on bone 0 ("Bone0", the
// Animator's own node), its top corners on bone 1 ("Bone0/Bone1", one unit up at rest, so its
// bind pose takes that unit back off).
Mesh* CreateStretchCube()
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    std::vector<BoneInfluence> influences(8);
    std::vector<Vector3f> corners;
    for (int i = 0; i < 8; ++i)
    {
        // The bits of i choose the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 6 (binary
        // 110) is (-0.25, -0.25, 0.25), a top corner on bone 1.
        const bool top = (i & 2) != 0;
        corners.emplace_back((i & 1) != 0 ? 0.25f : -0.25f, top ? -0.25f : -0.75f, (i & 4) != 0 ? 0.25f : -0.25f);
        influences[size_t(i)].weight[0] = 1.0f;
        influences[size_t(i)].boneIndex[0] = top ? 1 : 0;
    }
    mesh->SetBoneWeights(influences.data(), 8);
    mesh->SetVertices(corners.data(), 8);
    // Two triangles for each of the six sides; the first six indices are the side at z = -0.25,
    // corners 0 to 3.
    const uint32_t faces[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    mesh->SetTriangles(faces, 36, 0);
    Matrix4x4f bindPoses[2];
    bindPoses[0].SetIdentity();
    // At rest a top corner goes from -0.25 to -1.25 by the bind pose and back to -0.25 by the bone
    // at 1. With the bone at 2 it lands at 0.75.
    bindPoses[1].SetTranslate(Vector3f(0, -1, 0));
    mesh->SetBindPoses(bindPoses, 2);
    // The hashes follow the order of the bind poses and of the bone indices in the influences.
    mesh->GetBoneNameHashes().push_back(AnimatorStringToHash("Bone0"));
    mesh->GetBoneNameHashes().push_back(AnimatorStringToHash("Bone0/Bone1"));
    return mesh;
}

class SkinnedMeshOnMesa : public GLESDrawTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        CreateRendererSceneRegistryIfNeeded();
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
    }
    void TearDown() override
    {
        // Scene objects point at the assets, so the scene goes first. The base TearDown comes
        // last, after everything that may still need its device.
        m_Scene.reset();
        for (Object* object : m_Assets)
            DestroyObject(object);
        ProcessPendingRendererUpdates(true);
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        GLESDrawTest::TearDown();
    }

    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    std::vector<Object*> m_Assets;
};
} // namespace

// The Animator lifts Bone1 one more unit over a second: the cube's top follows it, the bottom stays.
TEST_P(SkinnedMeshOnMesa, TheCubeIsDrawnInTheAnimatorsPose)
{
    WorkerPoolScope pool(3);
    StartDrawing(GetParam());
    MakeProgram(ColorProgramText(GetParam() == 3, false));
    BindLastProgram();

    GameObject& hero = m_Scene->Create("Hero");
    SceneBuilder::Activate(hero);
    auto* avatar = ORLEN_NEW(TestAvatar, kMemBaseObject)(2);
    GenericClipDescription description;
    // Only y has two keys: Bone1 rises from 1, its rest height, to 2, so the pass at 0 s shows the
    // cube unstretched.
    description.curves = {{TransformCurve("Bone0/Bone1", kBindPosition), {{{0, 0}}, {{0, 1}, {1, 2}}, {{0, 0}}}}};
    AnimationClip* clip = AnimationClip::Create(description);
    AnimatorController* controller = AnimatorController::CreateForClip(*clip, false);
    Mesh* cube = CreateStretchCube();
    // Listed before the assertions below, so TearDown frees them even if one fails. It destroys
    // them in this order, the controller before the clip it was made from.
    m_Assets = {controller, clip, avatar, cube};
    LabelledString error;
    auto* animator = static_cast<Animator*>(AddComponentWithRequirements(hero, kClassAnimator, nullptr, &error));
    ASSERT_NE(animator, nullptr) << error.c_str();
    // The scene has no game objects for Bone0 or Bone1; both exist only as nodes of the avatar's
    // skeleton.
    animator->m_HasTransformHierarchy = false;
    animator->SetAvatar(avatar);
    animator->SetRuntimeAnimatorController(controller);
    auto* renderer = static_cast<SkinnedMeshRenderer*>(AddComponentWithRequirements(hero, kClassSkinnedMeshRenderer, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error.c_str();
    renderer->SetSharedMesh(PPtr<Mesh>(cube));
    ProcessPendingRendererUpdates(false);

    const std::vector<uint8_t> white{255, 255, 255, 255};
    const std::vector<uint8_t> black{0, 0, 0, 255};
    for (float seconds : {0.0f, 1.0f})
    {
        animator->GetPlayState()->Advance(seconds);
        GetDirectorManager().RunStage(3);
        GetDirectorManager().RunStage(4);
        UpdateSkinnedMeshes(1, nullptr);
        // Without a clear, the second pass would be drawn over the pixels and depth of the first.
        m_Device->Clear(1, ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
        renderer->Render(0, *LastOutput().channels);
        const std::vector<uint8_t> pixels = ReadTarget();
        // 16 pixels span -1 … 1: the bottom face's row 3 (y -0.56), row 7 (y -0.06) above the rest
        // pose's top, row 12 (y 0.56) below the lifted top at 0.75.
        EXPECT_EQ(PixelAt(pixels, m_Size, 8, 3), white) << seconds << " s: the bottom stays";
        // The one pixel that differs between the passes: the top is at -0.25 at rest and at 0.75
        // after a second.
        EXPECT_EQ(PixelAt(pixels, m_Size, 8, 12), seconds > 0 ? white : black) << seconds << " s";
        // Row 14 is centred at y 0.81, just above the lifted top, so a cube raised too far would
        // show here.
        EXPECT_EQ(PixelAt(pixels, m_Size, 8, 14), black) << seconds << " s: above the top";
        // Column 2 is centred at x -0.69, outside the cube's -0.25; column 8, at 0.06, is inside.
        EXPECT_EQ(PixelAt(pixels, m_Size, 2, 3), black) << seconds << " s: left of the cube";
    }
    // The test never binds the renderer itself, so this shows that the updates above did.
    EXPECT_TRUE(renderer->IsBoundToAnimator());
    EXPECT_TRUE(renderer->HasSkinnedOutput());
}

INSTANTIATE_TEST_SUITE_P(GLES, SkinnedMeshOnMesa, testing::Values(2, 3));
