/*
 * Draws real meshes through MeshRenderer on a GLES device and checks single pixels of the target.
 * Both tests take the same path: start drawing for the parameter, make and bind a colour program,
 * build meshes and renderers, render, then read the target back. The program has to exist before
 * the render call, because the channel map handed to the renderer is taken from the last program
 * output.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/opengles/Tests/DrawGLESTestContext.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"

namespace
{
// Declarations cached by the vertex formats belong to the device that made them: each test's
// device starts and ends with none.
class MeshRendererOnMesa : public GLESDrawTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override { GetMeshVertexFormatManager().ForgetVertexDeclarations(); }
    void TearDown() override
    {
        // The declarations go before the base class cleans up, so that none outlives the device
        // that made it.
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        GLESDrawTest::TearDown();
    }
};
} // namespace

// The program reads a colour the mesh does not have: the device's default stream feeds it white.
TEST_P(MeshRendererOnMesa, AMeshWithoutColoursDrawsWhiteWhereItCovers)
{
    StartDrawing(GetParam());
    // The flag is true just for parameter 3, so the program text always matches the value given to
    // StartDrawing.
    MakeProgram(ColorProgramText(GetParam() == 3, false));
    BindLastProgram();

    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    // The quad spans x from -1 to 0 and y from -1 to 1: the left half of the target is covered,
    // the right half is not.
    const Vector3f corners[4] = {Vector3f(-1, -1, 0), Vector3f(0, -1, 0), Vector3f(0, 1, 0), Vector3f(-1, 1, 0)};
    mesh->SetVertices(corners, 4);
    const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(mesh->SetTriangles(quad, 6, 0));
    auto* renderer = static_cast<MeshRenderer*>(CreateObjectOfClass(kClassMeshRenderer, 0, kMemBaseObject, kCreateObjectDefault));
    renderer->SetSharedMesh(PPtr<Mesh>(mesh));

    renderer->Render(0, *LastOutput().channels);

    const std::vector<uint8_t> pixels = ReadTarget();
    EXPECT_EQ(PixelAt(pixels, m_Size, 2, 8), (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(pixels, m_Size, 6, 1), (std::vector<uint8_t>{255, 255, 255, 255}));
    // Column 12 lies right of the quad, so it must still hold the opaque black background.
    EXPECT_EQ(PixelAt(pixels, m_Size, 12, 8), (std::vector<uint8_t>{0, 0, 0, 255}));
    DestroyObject(renderer);
    DestroyObject(mesh);
}

// Two small cubes, one left and one right of the centre, merged into one dynamic batch: both are
// drawn from the batch's world-space vertices, the middle between them stays clear.
TEST_P(MeshRendererOnMesa, ADynamicBatchOfTwoCubesDrawsBoth)
{
    StartDrawing(GetParam());
    MakeProgram(ColorProgramText(GetParam() == 3, false));
    BindLastProgram();

    auto* cube = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    std::vector<Vector3f> corners;
    // Each bit of i picks the sign of one axis: i = 5 has bits 1 and 4 set and gives (0.25, -0.5,
    // 0.25).
    for (int i = 0; i < 8; ++i)
        corners.emplace_back((i & 1) != 0 ? 0.25f : -0.25f, (i & 2) != 0 ? 0.5f : -0.5f, (i & 4) != 0 ? 0.25f : -0.25f);
    cube->SetVertices(corners.data(), 8);
    // Two triangles per cube face, in the order back and front in z, bottom, top, left, right.
    const uint32_t faces[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    ASSERT_TRUE(cube->SetTriangles(faces, 36, 0));
    MeshRenderer* renderers[2];
    BatchInstance instances[2];
    for (int i = 0; i < 2; ++i)
    {
        renderers[i] = static_cast<MeshRenderer*>(CreateObjectOfClass(kClassMeshRenderer, 0, kMemBaseObject, kCreateObjectDefault));
        renderers[i]->SetSharedMesh(PPtr<Mesh>(cube));
        instances[i].renderer = renderers[i];
        // Shifted by 0.6 either way, the cubes cover x from -0.85 to -0.35 and from 0.35 to 0.85,
        // which leaves a gap around 0.
        instances[i].worldMatrix.SetTranslate(Vector3f(i == 0 ? -0.6f : 0.6f, 0, 0));
    }
    const int batchesBefore = m_Device->GetFrameStats().Draws().dynamicBatches;
    const BatchInstanceList list{instances, 2, 1};
    renderers[0]->RenderMultiple(&list, *LastOutput().channels);

    // The pixels alone could not tell one batch from two separate draws; the counter going up by
    // exactly one does.
    EXPECT_EQ(m_Device->GetFrameStats().Draws().dynamicBatches, batchesBefore + 1);
    const std::vector<uint8_t> pixels = ReadTarget();
    const std::vector<uint8_t> white{255, 255, 255, 255};
    EXPECT_EQ(PixelAt(pixels, m_Size, 3, 8), white) << "left cube";
    EXPECT_EQ(PixelAt(pixels, m_Size, 12, 8), white) << "right cube";
    EXPECT_EQ(PixelAt(pixels, m_Size, 8, 8), (std::vector<uint8_t>{0, 0, 0, 255})) << "between them";
    EXPECT_EQ(PixelAt(pixels, m_Size, 3, 1), (std::vector<uint8_t>{0, 0, 0, 255})) << "below the left cube";
    for (MeshRenderer* renderer : renderers)
        DestroyObject(renderer);
    DestroyObject(cube);
}

// Both tests run once with 2 and once with 3.
INSTANTIATE_TEST_SUITE_P(GLES, MeshRendererOnMesa, testing::Values(2, 3));
